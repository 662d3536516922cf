#ifndef KWECMDMAPLINESETENDX_H
#define KWECMDMAPLINESETENDX_H

#include "KwECmdMapLine.h"

/// Sets the x coordinate of a line's end point; its y stays.
class KwECmdMapLineSetEndX : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetEndX(RyQMap *map, RyQLineData *line, int x);
  ~KwECmdMapLineSetEndX() override;
};

#endif
