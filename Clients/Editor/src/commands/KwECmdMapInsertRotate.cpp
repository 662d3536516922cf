/*
 * Turns the placed map by a relative angle and undoes it by turning on to a full circle;
 * mergeSameInsert adds up the angles of following turns.
 */
#include "KwECmdMapInsertRotate.h"

#include <cmath>

#include "KwEMapInsertData.h"

KwECmdMapInsertRotate::KwECmdMapInsertRotate(KwEMapInsertData *data, double angle)
  : KwECmdMapInsert(data), myAngle(reduce(angle))
{
  if (data != nullptr)
    setDescription(tr("Rotate %1").arg(data->getMapObjectName()));
}

KwECmdMapInsertRotate::~KwECmdMapInsertRotate() = default;

double KwECmdMapInsertRotate::reduce(double angle)
{
  // 450 becomes 90 and 720 becomes 360, not 0. Infinity is left as it is, since fmod would make it
  // NaN.
  if (angle > 360 && std::isfinite(angle))
    angle = std::fmod(angle, 360.0) == 0 ? 360 : std::fmod(angle, 360.0);
  return angle;
}

void KwECmdMapInsertRotate::doRedo()
{
  if (myMapInsertDataPtr)
    myMapInsertDataPtr->rotate(myAngle);
}

void KwECmdMapInsertRotate::undo()
{
  // A turn of 90 is taken back by 270 more.
  if (myMapInsertDataPtr)
    myMapInsertDataPtr->rotate(360 - myAngle);
}

bool KwECmdMapInsertRotate::mergeSameInsert(KwECmdMapInsert *following)
{
  auto *other = qobject_cast<KwECmdMapInsertRotate *>(following);
  if (other == nullptr)
    return false;
  myAngle = reduce(myAngle + other->myAngle);
  return true;
}
