#ifndef KWECMDMAPITEMMOVE_H
#define KWECMDMAPITEMMOVE_H

#include "KwECmdMapItem.h"

/// Moves one or several objects by an offset in map units.  Consecutive
/// moves of the same objects in the same order merge into one step.
class KwECmdMapItemMove : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemMove(RyQMap *map, RyQCoordDataSubject *subject, int dx, int dy);
  KwECmdMapItemMove(RyQMap *map, const QList<RyQCoordDataSubject *> &subjects, int dx, int dy);
  ~KwECmdMapItemMove() override;
  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;
  virtual void moveBy(int dx, int dy);

  int offsetX() const { return myDx; }
  int offsetY() const { return myDy; }

private:
  KwESubjectList mySubjects;
  int myDx;
  int myDy;
};

#endif
