#ifndef KWEMAPVIEWMOUSEITEMMOVEHANDLER_H
#define KWEMAPVIEWMOUSEITEMMOVEHANDLER_H

#include <QPointF>
#include <QPointer>

#include "RyQMapViewMouseHandler.h"

class RyQMapView;

/// Drags every selected map item with the mouse.  A press on a selectable
/// item arms the drag (selecting the item alone first when it was not
/// selected); each later move pushes one move command, and the whole drag
/// is one undo step.  The items follow the mouse by exactly its offset
/// since the press, in whole millimetres: no fraction is lost from one
/// move event to the next.  Nothing moves until the mouse has left a dead
/// zone of about 2 pixels round the press.
class KwEMapViewMouseItemMoveHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseItemMoveHandler(RyQMapView *view, int button, int state,
                                 QObject *parent = nullptr, const char *name = nullptr,
                                 bool isSelectOnPress = true);
  ~KwEMapViewMouseItemMoveHandler() override;

  bool isPressed() const { return myIsPressed; }

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;

protected:
  QPointer<RyQMapView> myMapViewPtr;
  int myButton;
  int myState;
  bool myIsSelectOnPress;
  bool myIsPressed = false;
  bool myIsFirstMovePending = true;
  QPointF myStartPoint;
  QPointF myLastPoint;
  /// The whole-millimetre offset from the press already applied.
  int myMovedX = 0;
  int myMovedY = 0;
};

#endif
