#ifndef RYQTOOLBARMAP_H
#define RYQTOOLBARMAP_H

#include <QPointer>

#include "RyQHasMapView.h"
#include "RyQToolBar.h"

class QToolButton;
class RyQActionsMap;
class RyQMapView;

/// A tool bar that pans and zooms the map view of the active window.  A
/// derived tool bar adds the zoom and pan buttons (auto-repeating) next to
/// the actions of its map action set; every button is enabled only while
/// the active window shows a map, and the pan buttons are disabled while
/// the view keeps a robot centred.
class RyQToolBarMap : public RyQToolBar, public RyQHasMapView
{
  Q_OBJECT

public:
  RyQToolBarMap(RyQActionsMap *mapActions, const QString &settingsGroup,
                QMainWindow *mainWindow, const char *name = nullptr);
  ~RyQToolBarMap() override;

  RyQMapView *getMapView() override;
  virtual void createZoomButtons();
  virtual void createPanButtons();
  virtual RyQActionsMap *getMapActions();

  /// Pan directions of the view, also the index of each pan button.
  enum PanDirection
  {
    PAN_RIGHT = 0,
    PAN_UP = 1,
    PAN_LEFT = 2,
    PAN_DOWN = 3,
    PAN_DIRECTION_COUNT = 4
  };
  QToolButton *panButton(int direction) const;
  QToolButton *zoomInButton() const { return myZoomInButton; }
  QToolButton *zoomOutButton() const { return myZoomOutButton; }

public slots:
  virtual void handleWindowActivated(QWidget *window);
  virtual void handlePanUp();
  virtual void handlePanDown();
  virtual void handlePanLeft();
  virtual void handlePanRight();
  virtual void handleZoomIn();
  virtual void handleZoomOut();
  virtual void handleTrackingRobotChanged();

protected:
  virtual void connectView();
  void pan(int direction);
  void zoom(double factor);

  QPointer<RyQActionsMap> myMapActions;
  QPointer<RyQMapView> myMapView;
  QToolButton *myPanButtons[PAN_DIRECTION_COUNT];
  QToolButton *myZoomInButton;
  QToolButton *myZoomOutButton;
};

#endif // RYQTOOLBARMAP_H
