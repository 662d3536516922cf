/*
 * Sets an absolute rotation and undoes it by setting the one read in the constructor, so the
 * command must be made before the rotation changes.
 */
#include "KwECmdMapInsertSetRotation.h"

#include "KwEMapInsertData.h"

KwECmdMapInsertSetRotation::KwECmdMapInsertSetRotation(KwEMapInsertData *data, double rotation)
  : KwECmdMapInsert(data), myNewRotation(rotation)
{
  if (data != nullptr) {
    myOldRotation = data->rotation();
    setDescription(tr("Rotate %1").arg(data->getMapObjectName()));
  }
}

KwECmdMapInsertSetRotation::~KwECmdMapInsertSetRotation() = default;

void KwECmdMapInsertSetRotation::doRedo()
{
  if (myMapInsertDataPtr)
    myMapInsertDataPtr->setRotation(myNewRotation);
}

void KwECmdMapInsertSetRotation::undo()
{
  if (myMapInsertDataPtr)
    myMapInsertDataPtr->setRotation(myOldRotation);
}

bool KwECmdMapInsertSetRotation::mergeSameInsert(KwECmdMapInsert *following)
{
  auto *other = qobject_cast<KwECmdMapInsertSetRotation *>(following);
  if (other == nullptr)
    return false;
  // The old rotation stays as it is: merging 0 to 10 with 10 to 25 gives 0 to 25, undone in one
  // step.
  myNewRotation = other->myNewRotation;
  return true;
}
