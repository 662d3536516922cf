#include "KwEMapInsertData.h"

#include <cmath>

#include "RyQGlobal.h"
#include "RyQMapData.h"

KwEMapInsertData::KwEMapInsertData(RyQMapData *insertedMapData, QObject *parent)
  : RyQCoordDataSubject(2, RyQ::NULL_ROBOT_ID, false, parent), myMapData(insertedMapData)
{
}

KwEMapInsertData::~KwEMapInsertData() = default;

RyQMapData *KwEMapInsertData::mapData()
{
  return myMapData;
}

double KwEMapInsertData::rotation()
{
  lock("KwEMapInsertData::rotation()");
  const double result = myRotation;
  unlock("KwEMapInsertData::rotation()");
  return result;
}

void KwEMapInsertData::rotateBy(double angle)
{
  if (!std::isfinite(angle))
    return;
  lock("KwEMapInsertData::rotateBy()");
  myRotation = std::fmod(myRotation + angle, 360.0);
  if (myRotation < 0)
    myRotation += 360.0;
  unlock("KwEMapInsertData::rotateBy()");
  emitDataChanged();
}

void KwEMapInsertData::setRotation(double rotation)
{
  const double current = this->rotation();
  if (rotation == current)
    return;
  if (rotation > current)
    rotateBy(rotation - current);
  else
    rotateBy(360.0 - (current - rotation));
}

RyQCoordDataSubject *KwEMapInsertData::clone()
{
  auto *copy = new KwEMapInsertData(myMapData);
  copy->recursiveBlockSignals(true);
  copyDataTo(copy);
  copy->myRotation = rotation();
  copy->recursiveBlockSignals(false);
  return copy;
}
