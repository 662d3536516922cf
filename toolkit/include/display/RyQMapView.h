#ifndef RYQMAPVIEW_H
#define RYQMAPVIEW_H

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <map>
#include <memory>

#include "RyQRect.h"
#include "RyQSystemEventFunctorImpl.h"
#include "RyQWMatrix.h"

class RyQMap;
class RyQMapRobot;
class RyQMapCoordItem;
class RyQMapData;
class RyQMapItem;
class RyQMapViewToolTip;
class RyQMapViewUserPrefs;

/// The widget that shows one RyQMap.
///
/// It keeps the chain of matrices from map millimetres (x right, y up) to
/// widget pixels and back, the view's centre, zoom (pixels per millimetre)
/// and rotation (degrees counter-clockwise); it draws reference lines and
/// asks the map to draw its layers into an off-screen buffer, which it
/// copies to the screen; it keeps per-layer visible and selectable switches
/// and shows the tooltip of the item under the mouse.
///
/// Input reaches the view handlers as signals carrying the toolkit's
/// stored button, modifier and key numbers (RyQKeys), the state being the
/// one before the event: mouse (position, state, button), wheel (position,
/// state, delta), keys (text, state, key code).
class RyQMapView : public QWidget, public RyQSystemEventFunctorImpl
{
  Q_OBJECT

public:
  enum LineType
  {
    LINE_TYPE_ORIGIN = 0,
    LINE_TYPE_SIGNED_ORIGIN = 1,
    LINE_TYPE_CENTER = 2,
    LINE_TYPE_GRID = 3,
    LINE_TYPE_ORIGIN_ON_TOP = 4,
    LINE_TYPE_COUNT = 5
  };

  /// Pan directions: screen right, up, left and down for rotations that
  /// are multiples of 90 degrees.
  enum PanDirection
  {
    PAN_RIGHT = 0,
    PAN_UP = 1,
    PAN_LEFT = 2,
    PAN_DOWN = 3
  };

  /// The fixed range of zooms that setZoom accepts.
  static constexpr double ZOOM_LOWER_LIMIT = 0.0001;
  static constexpr double ZOOM_UPPER_LIMIT = 10;

  RyQMapView(RyQMap *map, QWidget *parent = nullptr, const char *name = nullptr,
             Qt::WindowFlags flags = Qt::WindowFlags());
  /// With preferences owned elsewhere (shared).
  RyQMapView(RyQMap *map, RyQMapViewUserPrefs *prefs, QWidget *parent = nullptr,
             const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQMapView() override;

  virtual void setMap(RyQMap *map);
  virtual RyQMap *map();
  virtual RyQMapData *mapData();
  /// The view preferences, made (as the view's child) on first call.
  virtual RyQMapViewUserPrefs *userPrefs(bool persistent = true);
  /// The robot item the view follows; null when none (or when it was
  /// deleted).
  virtual RyQMapRobot *trackedRobot();
  virtual bool isDirectional();
  /// The effective rotation in degrees; exactly 0 means not rotated.
  virtual double rotation();
  virtual double userDegreesRotated();
  virtual double directionalDegreesRotated();
  /// Follows the robot item (none for null): centres on it and, with a fit
  /// ratio above the robot's smaller side in pixels, zooms in so that side
  /// takes that many pixels.
  virtual void setTrackedRobot(RyQMapRobot *robot, double fitRatio);
  /// Pixels per millimetre.
  virtual double zoom();
  virtual const RyQRect &visibleMapRect();
  virtual const RyQRect &screenRect();
  virtual const RyQWMatrix &screenToMapMatrix();
  /// Zooms by the factor about the point (map coordinates).
  virtual void setScale(const QPointF &point, double scale);
  /// Moves the centre by the fraction of the visible extent.
  virtual void pan(int direction, double fraction);
  virtual void centerOn(const QPointF &point);
  /// Fits the rectangle into the view, times the ratio, at the view's
  /// rotation.
  virtual void moveAround(const RyQRect &rect, double ratio);
  /// The width and height of the smallest upright box around a width x
  /// height rectangle turned by the degrees; exact at multiples of 90.
  static QSizeF turnedExtent(double width, double height, double degrees);
  virtual bool isLineTypeVisible(int type);
  virtual QColor lineTypeColor(int type);
  virtual int gridSize();
  virtual void setLineTypeVisible(int type, bool isVisible);
  virtual void setLineTypeColor(int type, const QColor &color);
  virtual bool setGridSize(int size);
  virtual bool isFocusFrameShown();
  virtual void setFocusFrameShown(bool isShown);
  virtual bool isFrameShown();
  virtual void setFrameColor(const QColor &color);
  virtual void setFrameShown(bool isShown);
  /// The item under the screen point (tolerance in pixels); the answer for
  /// the last point is remembered until the point, map or matrices change.
  virtual RyQMapItem *itemAt(const QPoint &point, int tolerance, bool selectableOnly);
  virtual RyQMapItem *focusItem();
  virtual void setFocusItem(RyQMapItem *item);
  virtual void setLayerVisible(int layer, bool isVisible);
  virtual bool isLayerVisible(int layer);
  virtual void setLayerSelectable(int layer, bool isSelectable);
  virtual bool isLayerSelectable(int layer);
  virtual QSize preferredSize();
  virtual QSize minimumPreferredSize();
  bool isKeyAutoRepeat() override;
  virtual double minZoom();
  virtual double maxZoom();
  /// The zooms from which the map is drawn in more detail; high > medium.
  virtual bool setResolutionZooms(double highResStartZoom, double mediumResStartZoom);
  virtual double highResStartZoom();
  virtual double mediumResStartZoom();
  virtual void setWorldMatrix(const RyQWMatrix &matrix);
  virtual void resetWorldMatrix();
  virtual const RyQWMatrix &worldMatrix();

  /// The one operation that sets centre and zoom; zooms outside
  /// 0.0001 .. 10 are ignored.
  virtual void setZoom(const QPointF &center, double zoom);
  virtual void updateRotation();
  virtual void updateMatrices();
  virtual void updateScreenRect(const QSize &size);
  virtual void setDirectional(bool isDirectional);
  virtual void setUserDegreesRotated(double degrees);
  virtual void setDirectionalDegreesRotated(double degrees);
  virtual bool setMinZoom(double zoom);
  virtual bool setMaxZoom(double zoom);

  QPointF mapToScreen(const QPointF &point);
  RyQRect mapToScreen(const RyQRect &rect);
  QPointF mapFromScreen(const QPointF &point);
  RyQRect mapFromScreen(const RyQRect &rect);
  /// The map point at the middle of the view.
  QPointF center();
  bool hasWorldMatrix() const { return myIsWorldMatrixSet; }
  /// The detail level (1 near .. 4 far) the map is drawn with at the zoom.
  int detailLevel(double zoom);

  /// Sets the background colour; the view still never erases itself.
  void setPaletteBackgroundColor(const QColor &color);

public slots:
  /// The tracked robot moved: recentre when it left the visible area, else
  /// move halfway toward it (every time in directional mode).
  virtual void trackRobot();
  virtual void trackRobotDestroyed();
  virtual void handlePrefsChanged();
  virtual void resendLastMouseMove();
  virtual void handleLayerAdded(int layer);
  virtual void handleMapDataSet();

signals:
  void trackingRobotChanged();
  void layerVisibleChanged(int layer, bool isVisible);
  void viewChanged(double centerX, double centerY, double zoom);
  void rotationChanged(double rotation);
  void mapSet();
  void mousePressed(QPoint position, int state, int button);
  void mouseReleased(QPoint position, int state, int button);
  void mouseMoved(QPoint position, int state, int button);
  void mouseDoubleClicked(QPoint position, int state, int button);
  void wheeled(QPoint position, int state, int delta);
  void keyPressed(const QString &text, int state, int key);
  void keyReleased(const QString &text, int state, int key);
  void mouseEntered();
  void mouseLeft();
  void shown();
  void focusChanged(bool hasFocus);
  void resized(int width, int height);
  void insufficientResources();

protected:
  bool event(QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

  /// Draws the screen area (and the map area it shows) into the buffer.
  void drawBuffer(const QRect &screenArea, const RyQRect &mapArea);

private:
  void init(RyQMap *map, const char *name);
  /// Notes where the mouse is and which buttons go down or up.
  void trackMouse(QMouseEvent *event);
  /// A button that the view saw go down but that is up by the time of
  /// this move lost its release to a modal dialog (one opened by the
  /// press or a double-click): its handlers get that release now, where
  /// the view last saw the mouse, so that no drag stays under way.
  void releaseLostButtons(QMouseEvent *move);
  void drawOriginLines(QPainter *painter, const RyQRect &v, const QColor &positive,
                       const QColor &negative);

  QPointer<RyQMap> myMap;
  RyQMapViewUserPrefs *myUserPrefs;
  RyQWMatrix myScreenMatrix;
  RyQWMatrix myZoomMatrix;
  RyQWMatrix myWorldMatrix;
  RyQWMatrix myInverseWorldMatrix;
  bool myIsWorldMatrixSet;
  RyQWMatrix myRotatedZoomMatrix;
  RyQWMatrix myInverseViewMatrix;
  RyQWMatrix myViewMatrix;
  RyQRect myVisibleMapRect;
  RyQRect myScreenRect;
  QPixmap myBuffer;
  bool myIsDirectional;
  bool myLineTypeShown[LINE_TYPE_COUNT];
  QColor myLineTypeColor[LINE_TYPE_COUNT];
  QColor myFrameColor;
  int myGridSize;
  QPointer<RyQMapItem> myFocusItem;
  QPointer<RyQMapRobot> myTrackedRobot;
  double myMinZoom;
  double myMaxZoom;
  double myHighResStartZoom;
  double myFixedDetailZoom;
  double myMediumResStartZoom;
  std::map<int, bool> myLayerVisible;
  std::map<int, bool> myLayerSelectable;
  double myUserDegreesRotated;
  double myDirectionalDegreesRotated;
  double myRotation;
  bool myIsFocusFrameShown;
  bool myIsFrameShown;
  bool myIsKeyAutoRepeat;
  bool myIsShownEmitted;
  bool myIsWholeRepaintDone;
  QPoint myLastPickedPoint;
  QPointer<RyQMapCoordItem> myLastPickedItem;
  QPointF myLastMovePos;
  QPointF myLastMoveGlobalPos;
  Qt::MouseButton myLastMoveButton;
  Qt::MouseButtons myLastMoveButtons;
  Qt::KeyboardModifiers myLastMoveModifiers;
  /// The buttons that went down on the view and have not come up yet, and
  /// where the view last saw the mouse.
  Qt::MouseButtons myHeldButtons = Qt::NoButton;
  QPointF myLastMousePos;
  QPointF myLastMouseGlobalPos;
  bool myIsResendingMove = false;
  std::unique_ptr<RyQMapViewToolTip> myToolTip;
};

#endif // RYQMAPVIEW_H
