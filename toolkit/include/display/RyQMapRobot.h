#ifndef RYQMAPROBOT_H
#define RYQMAPROBOT_H

#include <QColor>
#include <QPointF>
#include <QString>

#include "RyQMapPose.h"

class RyQRobotData;

/// A connected robot on the map: its outline at the robot's position and
/// heading, sized from the robot's footprint, with a heading line from the
/// centre to the front.  It follows the robot data subject and announces
/// every position update with positionChanged(), so that views can follow
/// the robot.
///
/// The position, heading, colours and hit testing are the pose item's; the
/// robot draws in screen pixels (so the outline stays true in a rotated
/// view), never shows a label and draws no selection frame.  The footprint
/// is read from the robot data at construction only.
class RyQMapRobot : public RyQMapPose
{
  Q_OBJECT

public:
  /// The last argument is not used: a robot follows its subject always.
  RyQMapRobot(RyQRobotData *robotData, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
              int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapRobot() override;

  void paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level) override;
  const RyQRect &computeBoundingRect() override;
  bool isDrawnIn(const RyQRect &rect, RyQMapView *view) override;
  void setVisible(bool isVisible) override;
  /// Also forgets the cached disabled colours.
  void setColor(const QColor &color) override;
  /// False: a focused or selected robot is not raised above other items.
  bool isDrawnOnTop() override;
  /// Whether the robot has a name.
  bool hasToolTip() override;
  bool isToolTipWanted() override;
  /// The robot name, with the subtype on a second line; built once.
  QString toolTipText() override;
  RyQMapCoordItem *clone(RyQCoordDataSubject *subject) override;
  /// The robot's icon: a filled circle with a line down from its centre.
  void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                  int flag) override;
  void updateFromSubject() override;

  virtual RyQRobotData *robotData();
  virtual double robotWidth();
  virtual double robotLength();
  virtual double robotLengthFront();
  virtual double robotLengthRear();
  /// 0 ellipse, 1 rectangle, any other value no outline (heading line only).
  virtual int outlineStyle();
  virtual QPointF position();
  /// The length on screen, in pixels, from which the heading line is drawn.
  virtual double minPixels();
  /// A width that is not a finite number above 0 is refused.
  virtual void setRobotWidth(double w);
  /// A length that is not a finite number above 0 is refused.
  virtual void setRobotLength(double len);
  virtual void setOutlineStyle(int style);

  /// The colour of the heading line (the preferences' secondary colour).
  const QColor &headingColor() const { return mySecondaryColor; }
  const QString &robotName() const { return myRobotName; }
  const QString &robotSubtype() const { return myRobotSubtype; }

public slots:
  void handleDataInitialized() override;

signals:
  void positionChanged();

protected:
  QString myRobotName;
  QString myRobotSubtype;
  QString myRobotToolTipText;
  int myOutlineStyle;
  double myWidth;
  double myLength;
  double myLengthFront;
  double myLengthRear;
  bool myIsDisabledColorsValid;
  QColor myDisabledColor;
  QColor myDisabledFocusColor;
};

#endif // RYQMAPROBOT_H
