/*
 * Decides merges in two stages: mergeFollowing accepts only an insert command on the same, still
 * existing insert data, then leaves the answer to the virtual mergeSameInsert, which refuses
 * unless a derived class overrides it.
 */
#include "KwECmdMapInsert.h"

#include "KwEMapInsertData.h"
#include "RyQGlobal.h"

KwECmdMapInsert::KwECmdMapInsert(KwEMapInsertData *data)
  : KwECommand(QString(), true, 1), myMapInsertDataPtr(data)
{
}

KwECmdMapInsert::~KwECmdMapInsert() = default;

bool KwECmdMapInsert::mergeSameInsert(KwECmdMapInsert *) { return false; }

bool KwECmdMapInsert::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapInsert *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myMapInsertDataPtr))
    return false;
  if (other->myMapInsertDataPtr != myMapInsertDataPtr)
    return false;
  return mergeSameInsert(other);
}
