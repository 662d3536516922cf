/*
 * Supplies the command that the base rotator pushes for each counted move of a drag; the placement
 * is looked up again each time, and a null result makes the base drop that move.
 */
#include "KwEMapInsertItemRotator.h"

#include "KwECmdMapInsertSetRotation.h"
#include "KwEMapInsertData.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"

KwEMapInsertItemRotator::KwEMapInsertItemRotator() = default;

KwEMapInsertItemRotator::~KwEMapInsertItemRotator() = default;

KwECommand *KwEMapInsertItemRotator::createRotateCommand(double angle)
{
  if (!RYQ_ASSERT(realMapItem() != NULL))
    return nullptr;
  auto *data = qobject_cast<KwEMapInsertData *>(realMapItem()->subject());
  if (!RYQ_ASSERT(data != NULL))
    return nullptr;
  return new KwECmdMapInsertSetRotation(data, angle);
}
