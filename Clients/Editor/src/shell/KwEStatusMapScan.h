#ifndef KWESTATUSMAPSCAN_H
#define KWESTATUSMAPSCAN_H

#include <QLabel>
#include <QPixmap>

class QAction;
class QMenu;
class QStatusBar;
class QTimer;

/// The status-bar item of scan processing: an icon for the controller's
/// state (no scan, a scan open, a request running) and, while a request
/// runs, a small robot that drives back and forth over a blue trail, with
/// the controller's status message kept in the status bar.  Visible while
/// a scan window is active, or while a scan is open or a request runs.
/// Its pop-up menu switches the animation off and on.
class KwEStatusMapScan : public QLabel
{
  Q_OBJECT

public:
  /// Animation step, milliseconds.
  static constexpr int ANIMATION_MSECS = 150;

  explicit KwEStatusMapScan(QStatusBar *parent);
  ~KwEStatusMapScan() override;

  virtual void updatePixmap();

  bool isAnimationShown() const { return myIsAnimationShown; }
  QTimer *timer() const { return myTimer; }
  int robotX() const { return myRobotX; }
  int maxX() const { return myMaxX; }
  bool isMovingRight() const { return myIsMovingRight; }
  /// The pop-up menu's "Show animation" entry; none before the first
  /// right click.
  QAction *animationAction() const { return myAnimationAction; }

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleScanningChanged(bool isScanning);
  virtual void handleRequestInProgressChanged(bool isInProgress);
  virtual void handleRequestComplete(int requestType, bool isSuccess, const QString &text);
  virtual void handleTimeout();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

  QStatusBar *myStatusBar;
  QPixmap myInactivePixmap;
  QPixmap myActivePixmap;
  QPixmap myInProgressPixmap;
  QPixmap myRobotPixmap;
  QTimer *myTimer = nullptr;
  bool myIsScanning = false;
  bool myIsRequestInProgress = false;
  bool myIsMovingRight = true;
  int myRobotX = 0;
  int myMaxX = 75;
  int myTrackX = 8;
  int myTrackY = 4;
  int myRobotXOffset = 0;
  int myRobotY = 0;
  QMenu *myPopupMenu = nullptr;
  bool myIsAnimationShown = true;
  QAction *myAnimationAction = nullptr;
};

#endif // KWESTATUSMAPSCAN_H
