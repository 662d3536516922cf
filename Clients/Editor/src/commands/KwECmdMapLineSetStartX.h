#ifndef KWECMDMAPLINESETSTARTX_H
#define KWECMDMAPLINESETSTARTX_H

#include "KwECmdMapLine.h"

/// Sets the x coordinate of a line's start point; its y stays.
class KwECmdMapLineSetStartX : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetStartX(RyQMap *map, RyQLineData *line, int x);
  ~KwECmdMapLineSetStartX() override;
};

#endif
