#ifndef KWECMDMAPITEMDELETE_H
#define KWECMDMAPITEMDELETE_H

#include "KwECmdMapItem.h"

/// Takes objects out of the map.  While done, the command owns the objects
/// it took and deletes them when it goes.
class KwECmdMapItemDelete : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemDelete(RyQMap *map, const QList<RyQCoordDataSubject *> &subjects);
  ~KwECmdMapItemDelete() override;
  void doRedo() override;
  void undo() override;

private:
  KwESubjectList mySubjects;
  QList<RyQCoordDataSubject *> myTaken;
};

#endif
