#ifndef KWEMAPVIEWMOUSEITEMFOCUSHANDLER_H
#define KWEMAPVIEWMOUSEITEMFOCUSHANDLER_H

#include <QPoint>
#include <QPointer>

#include "RyQMapViewMouseItemFocusHandler.h"

class KwEMapViewModeManager;
class RyQCoordDataSubject;
class RyQMap;

/// Besides giving the focus to the item under a still mouse, shows in the
/// cursor what a press would do there: move (over a selected item), resize
/// (over a handle of the selected item, the arrows turned with the item),
/// rotate (over a rotation handle), or the mode's own cursor.
class KwEMapViewMouseItemFocusHandler : public RyQMapViewMouseItemFocusHandler
{
  Q_OBJECT
public:
  /// The cursor shape meaning "the rotate cursor".
  enum { ROTATE_SHAPE = 10 };

  /// With followsSelectMode the handler focuses items and shows its
  /// cursors only while the manager's select mode is on; without, it
  /// never focuses and always shows them.
  KwEMapViewMouseItemFocusHandler(KwEMapViewModeManager *modeManager, RyQMapView *view,
                                  bool followsSelectMode, QObject *parent = nullptr,
                                  const char *name = nullptr);
  ~KwEMapViewMouseItemFocusHandler() override;

  void connectView(RyQMapView *mapView) override;
  void disconnectView(RyQMapView *mapView) override;

  /// The cursor shape last set: 0 the mode's cursor, ROTATE_SHAPE, or a
  /// Qt cursor shape.
  int shownShape() const { return myShownShape; }
  /// The resize cursor over handle n (1 or more) of a decorator with more
  /// than two handles, turned by angle degrees.
  static int resizeShape(double angle, int handle);

public slots:
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseLeft() override;
  virtual void handleSelectModeChanged(bool isOn);
  virtual void handleSelectionChanged();
  virtual void redoHandleMouseMoved();

protected:
  void showShape(int shape);

  QPointer<KwEMapViewModeManager> myModeMgr;
  QPointer<RyQMapView> myMapViewPtr;
  QPointer<RyQMap> myMap;
  bool myIsFollowingSelectMode;
  bool myIsSelectMode = false;
  int mySelectedCount = 0;
  QPointer<RyQCoordDataSubject> myFollowedSubject;
  int myShownShape = 0;
  bool myIsPressed = false;
  QPoint myLastPosition;
  int myLastState = 0;
  int myLastButton = 0;
};

#endif
