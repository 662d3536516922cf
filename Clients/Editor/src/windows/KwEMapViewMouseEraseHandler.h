#ifndef KWEMAPVIEWMOUSEERASEHANDLER_H
#define KWEMAPVIEWMOUSEERASEHANDLER_H

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <memory>

#include "RyQMapRect.h"
#include "RyQMapViewMouseHandler.h"
#include "RyQRect.h"

class KwECmdMapPointsErase;
class RyQLineData;
class RyQMapItemUserPrefs;
class RyQMapView;
class RyQRectData;

/// The eraser: a square of a chosen size (millimetres) that follows the
/// mouse; while the button is down it erases the scan points under it and
/// cuts the scan data lines it touches, keeping their parts outside.  A
/// fast drag is filled in by stepping the square along the path in steps
/// of a quarter of its size (at least a millimetre).  One stroke, from
/// press to release, is one undo step.
class KwEMapViewMouseEraseHandler : public RyQMapViewMouseHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseEraseHandler(RyQMapView *view, int button, int state);
  /// Takes the square off the map.
  ~KwEMapViewMouseEraseHandler() override;

  virtual int eraserSize();
  /// One step of erasing points in the rectangle; whether a command was
  /// pushed.
  virtual bool erasePoints(const RyQRect &rect);
  /// One step of cutting the lines of the working list in place; whether
  /// a line was touched.
  virtual bool eraseLines(const RyQRect &rect, QList<RyQLineData *> &lines);

  RyQMapRect *eraser() const { return myEraserPtr.data(); }
  bool isErasing() const { return myIsErasing; }
  bool isEnabled() const { return myIsEnabled; }
  /// The square (integer millimetres) where the last event left it.
  QRect eraserRect() const { return myEraserRect; }

public slots:
  virtual void setEraserSize(int size);
  virtual void setEnabled(bool isEnabled);
  void handleMousePressed(QPoint position, int state, int button) override;
  void handleMouseReleased(QPoint position, int state, int button) override;
  void handleMouseMoved(QPoint position, int state, int button) override;
  void handleMouseEntered() override;
  void handleMouseLeft() override;
  virtual void handleViewChanged(double centerX, double centerY, double zoom);

protected:
  /// Centres the square on the map point (truncated to millimetres).
  void moveSquareTo(int x, int y);
  /// The square as four doubles, normalised.
  RyQRect squareRect() const;
  /// The bounds of a line from its integer ends, grown by 1 mm.
  static RyQRect lineBox(RyQLineData *line);
  void fillLineCache();

  QPointer<RyQMapView> myMapViewPtr;
  QPointer<RyQMapRect> myEraserPtr;
  int myButton;
  int myState;
  bool myIsErasing = false;
  bool myIsMacroOpen = false;
  bool myIsEnabled = false;
  RyQRect myLastRect;
  /// The map point (whole millimetres) the square was last centred on.
  QPoint myLastCenter;
  QPointF myLastScreenPoint;
  int myEraserSize = 500;
  QRect myEraserRect;
  QPointer<KwECmdMapPointsErase> myLastEraseCmd;
  bool myIsLineCacheValid = false;
  QList<QPointer<RyQLineData>> myLineCache;
  std::unique_ptr<RyQRectData> myRectData;
  RyQMapItemUserPrefs *myPrefs = nullptr;
};

#endif
