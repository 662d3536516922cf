#ifndef KWECMDMAPLINESETENDY_H
#define KWECMDMAPLINESETENDY_H

#include "KwECmdMapLine.h"

/// Sets the y coordinate of a line's end point; its x stays.
class KwECmdMapLineSetEndY : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetEndY(RyQMap *map, RyQLineData *line, int y);
  ~KwECmdMapLineSetEndY() override;
};

#endif
