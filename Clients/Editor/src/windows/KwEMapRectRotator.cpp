/*
 * Supplies the rectangle's part of a rotation drag by building the command that sets a given angle
 * on the subject behind the real item.
 */
#include "KwEMapRectRotator.h"

#include "KwECmdMapRectSetRotation.h"
#include "RyQGlobal.h"
#include "RyQMapRect.h"
#include "RyQRectData.h"

KwEMapRectRotator::KwEMapRectRotator() = default;

KwEMapRectRotator::~KwEMapRectRotator() = default;

RyQMapRect *KwEMapRectRotator::rectItem()
{
  return qobject_cast<RyQMapRect *>(realMapItem());
}

RyQRectData *KwEMapRectRotator::rectData()
{
  RyQMapRect *item = rectItem();
  // A missing item and a subject of another type both give null, for which createRotateCommand()
  // returns no command.
  return item != nullptr ? qobject_cast<RyQRectData *>(item->subject()) : nullptr;
}

KwECommand *KwEMapRectRotator::createRotateCommand(double angle)
{
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (mapItem() != NULL)))
    return nullptr;
  return new KwECmdMapRectSetRotation(mapItem()->map(), rect, angle);
}
