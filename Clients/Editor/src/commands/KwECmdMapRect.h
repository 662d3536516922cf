#ifndef KWECMDMAPRECT_H
#define KWECMDMAPRECT_H

#include <QPointer>

#include "KwECommand.h"

class RyQMap;
class RyQRectData;

/// Base of the commands that reshape or turn one map rectangle.  Undo puts
/// back the value read when the command was made; consecutive commands of
/// the same class on the same rectangle merge into one step (corner moves
/// only for the same corner), so a whole drag undoes at once.
class KwECmdMapRect : public KwECommand
{
  Q_OBJECT
public:
  ~KwECmdMapRect() override;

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

  QPointer<RyQMap> myMap;
  QPointer<RyQRectData> myRectDataPtr;
};

#endif
