#ifndef KWEMAPVIEWMOUSEITEMPICKHANDLER_H
#define KWEMAPVIEWMOUSEITEMPICKHANDLER_H

#include <QPoint>
#include <QPointer>

#include "RyQMapViewMouseHandler.h"
#include "RyQRect.h"

class RyQMapCoordItem;
class RyQMapView;

/// Base of the mouse handlers that act on the one map item under a click
/// (pop-up menu, goal drag and pick, double-click edit): pickItem finds
/// the item under the mouse and, unless told otherwise, makes it the only
/// selected item.
class KwEMapViewMouseItemPickHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT
public:
  /// Button and keyboard state are the stored values (RyQKeys).
  KwEMapViewMouseItemPickHandler(RyQMapView *view, int button, int state,
                                 QObject *parent = nullptr, const char *name = nullptr);
  ~KwEMapViewMouseItemPickHandler() override;

  /// The coordinate item under (x, y) for the configured button and a
  /// state whose modifiers are the configured ones or Control alone; none
  /// otherwise.  A decorator handle gives its decorated item, or none with
  /// anyItem; with anyItem an unselectable item is passed over for a
  /// selectable one.  With select-on-pick the result becomes the only
  /// selected item.
  virtual RyQMapCoordItem *pickItem(int x, int y, int state, int button, bool anyItem);
  virtual bool isSelectOnPick();
  virtual void setSelectOnPick(bool isSelectOnPick);

  RyQMapView *mapView() const { return myMapViewPtr.data(); }
  int button() const { return myButton; }
  int state() const { return myState; }

  /// The map rectangle of the 5 by 5 pixel square around a view point, in
  /// which the mouse handlers look for items and handles.
  static RyQRect hitSquare(RyQMapView *view, const QPoint &position);

protected:
  QPointer<RyQMapView> myMapViewPtr;
  int myButton;
  int myState;
  bool myIsSelectOnPick = true;
};

#endif
