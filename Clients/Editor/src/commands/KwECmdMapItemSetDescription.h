/*
 * Declares an undoable change of description that stores the texts before and after it.
 */
#ifndef KWECMDMAPITEMSETDESCRIPTION_H
#define KWECMDMAPITEMSETDESCRIPTION_H

#include "KwECmdMapItem.h"

/// Sets an object's description; consecutive edits of one object merge.
class KwECmdMapItemSetDescription : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemSetDescription(RyQMap *map, RyQCoordDataSubject *subject,
                              const QString &newDescription);
  ~KwECmdMapItemSetDescription() override;
  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;

private:
  QString myNewDescription;
  // Read from the object at construction and kept through merges, so undo reaches back before the
  // first merged edit.
  QString myOldDescription;
};

#endif
