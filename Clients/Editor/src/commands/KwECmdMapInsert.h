#ifndef KWECMDMAPINSERT_H
#define KWECMDMAPINSERT_H

#include <QPointer>

#include "KwECommand.h"
#include "KwEMapInsertData.h"

/// Base of the commands of inserting one map into another: turning the
/// placed map while it is placed, and the merge itself.  A change of the
/// map's content.
class KwECmdMapInsert : public KwECommand
{
  Q_OBJECT
public:
  explicit KwECmdMapInsert(KwEMapInsertData *data);
  ~KwECmdMapInsert() override;

  KwEMapInsertData *mapInsertData() const { return myMapInsertDataPtr; }

  /// Takes a following command of the same placement into this one; false
  /// here.
  virtual bool mergeSameInsert(KwECmdMapInsert *following);
  /// Merges only a following insert command of the same placement.
  bool mergeFollowing(QtCommand *following) override;

protected:
  QPointer<KwEMapInsertData> myMapInsertDataPtr;
};

#endif
