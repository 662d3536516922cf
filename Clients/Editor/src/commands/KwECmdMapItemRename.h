/*
 * Declares an undoable rename that keeps both names, so either can be put back.
 */
#ifndef KWECMDMAPITEMRENAME_H
#define KWECMDMAPITEMRENAME_H

#include "KwECmdMapItem.h"

/// Renames an object; consecutive renames of the same object merge.
class KwECmdMapItemRename : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemRename(RyQMap *map, RyQCoordDataSubject *subject, const QString &newName);
  ~KwECmdMapItemRename() override;
  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;

private:
  void refile();

  QString myNewName;
  QString myOldName;
  // Set in the constructor; refile does nothing while it is false.
  bool myIsNamePresenceChange = false;
};

#endif
