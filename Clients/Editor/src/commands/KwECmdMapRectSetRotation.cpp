/*
 * Stores a target rotation that the base class applies through applyChange(); undo uses the
 * geometry kept there, not a reverse turn.
 */
#include "KwECmdMapRectSetRotation.h"

#include "RyQGlobal.h"
#include "RyQRectData.h"

KwECmdMapRectSetRotation::KwECmdMapRectSetRotation(RyQMap *map, RyQRectData *rect,
                                                   double rotation)
  : KwECmdMapRect(map, rect), myNewRotation(rotation)
{
  if (!RYQ_ASSERT(myRectDataPtr))
    return;
  setDescription(tr("Rotate %1").arg(displayedName(rect, map)));
}

KwECmdMapRectSetRotation::~KwECmdMapRectSetRotation() = default;

void KwECmdMapRectSetRotation::applyChange()
{
  myRectDataPtr->setRotation(myNewRotation);
}

bool KwECmdMapRectSetRotation::takeNewValues(KwECmdMapRect *other)
{
  auto *otherSetCmd = qobject_cast<KwECmdMapRectSetRotation *>(other);
  if (!RYQ_ASSERT(otherSetCmd != NULL))
    return false;
  // The angle is absolute, so it replaces rather than adds: turning to 10 and then to 25 merges
  // into a turn to 25.
  myNewRotation = otherSetCmd->myNewRotation;
  return true;
}
