#ifndef KWECMDMAPLINE_H
#define KWECMDMAPLINE_H

#include <QPoint>
#include <QPointer>

#include "KwECommand.h"

class RyQLineData;
class RyQMap;

/// Base of the commands that move one end point of a map line.  Undo puts
/// back the point the end had when the command was made; consecutive
/// commands of the same class on the same end of the same line merge into
/// one step, so a whole drag undoes at once.
class KwECmdMapLine : public KwECommand
{
  Q_OBJECT
public:
  ~KwECmdMapLine() override;

  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;
  /// Takes the other command's new point.
  virtual bool takeNewValues(KwECmdMapLine *other);

  QPoint newPoint() const { return myNewPoint; }
  QPoint oldPoint() const { return myOldPoint; }
  bool isStart() const { return myIsStart; }

protected:
  KwECmdMapLine(RyQMap *map, RyQLineData *line, bool isStart);
  void setPoint(const QPoint &point);

  QPointer<RyQMap> myMap;
  QPointer<RyQLineData> myLineDataPtr;
  bool myIsStart;
  QPoint myNewPoint;
  QPoint myOldPoint;
};

#endif
