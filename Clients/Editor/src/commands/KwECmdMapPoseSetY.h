#ifndef KWECMDMAPPOSESETY_H
#define KWECMDMAPPOSESETY_H

#include "KwECmdMapPoseSetPoint.h"

/// Sets the y coordinate of a pose; the other coordinate stays.
class KwECmdMapPoseSetY : public KwECmdMapPoseSetPoint
{
  Q_OBJECT
public:
  KwECmdMapPoseSetY(RyQMap *map, RyQPoseData *pose, int y);
  ~KwECmdMapPoseSetY() override;
};

#endif
