#ifndef KWECMDMAPLINESETSTARTY_H
#define KWECMDMAPLINESETSTARTY_H

#include "KwECmdMapLine.h"

/// Sets the y coordinate of a line's start point; its x stays.
class KwECmdMapLineSetStartY : public KwECmdMapLine
{
  Q_OBJECT
public:
  KwECmdMapLineSetStartY(RyQMap *map, RyQLineData *line, int y);
  ~KwECmdMapLineSetStartY() override;
};

#endif
