#ifndef KWECMDMAPRECT_H
#define KWECMDMAPRECT_H

#include <QPointer>

#include "KwECommand.h"
#include "RyQRectData.h"

class RyQMap;

/// Base of the commands that reshape or turn one map rectangle.  The change
/// is carried out once; undo then puts back the rectangle's whole geometry
/// as it was before, and redo the one the change gave, exactly: a turn
/// undone by turning back would move the rectangle by the rounding of its
/// centre, and a corner set back through a turned frame would change its
/// size.  Consecutive commands of the same class on the same rectangle
/// merge into one step (corner moves only for the same corner), so a whole
/// drag undoes at once; the merged step is made from the first one's start
/// in one go, so a drag ends where one change to its last value would.
class KwECmdMapRect : public KwECommand
{
  Q_OBJECT
public:
  ~KwECmdMapRect() override;

  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;
  /// Takes the other command's new values.
  virtual bool takeNewValues(KwECmdMapRect *other) = 0;

protected:
  KwECmdMapRect(RyQMap *map, RyQRectData *rect);
  /// Whether the rectangle, the map and its data still exist (reported
  /// when not).
  bool canChange();
  /// Marks the rectangle's type edited in the map data.
  void markEdited();
  /// The change itself, made on the rectangle the first time the command
  /// runs.
  virtual void applyChange() = 0;

  QPointer<RyQMap> myMap;
  QPointer<RyQRectData> myRectDataPtr;

private:
  bool myHasRun = false;
  RyQRectData::Geometry myOldGeometry;
  RyQRectData::Geometry myNewGeometry;
};

#endif
