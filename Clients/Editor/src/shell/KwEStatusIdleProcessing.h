#ifndef KWESTATUSIDLEPROCESSING_H
#define KWESTATUSIDLEPROCESSING_H

#include <QPointer>
#include <QWidget>

#include "RyQHasAnimation.h"
#include "RyQHasModifiableRobotId.h"

class QLabel;
class QStatusBar;
class RyQRobotStatusData;

/// The status-bar item "Update Pending": an animated robot shown while the
/// robot of the active edit window (a local copy of a robot's file) will
/// carry out an update, such as a configuration change, once it is idle.
class KwEStatusIdleProcessing : public QWidget,
                                public RyQHasModifiableRobotId,
                                public RyQHasAnimation
{
  Q_OBJECT

public:
  static constexpr int FRAME_COUNT = 12;

  KwEStatusIdleProcessing(int robotId, QStatusBar *parent, bool isAnimationContinuous,
                          bool hasText);
  ~KwEStatusIdleProcessing() override;

  int robotId() override;
  void animate() override { nextAnimationStep(); }
  int frame() const { return myFrame; }
  QString text() const;

public slots:
  void setRobotId(int robotId) override;
  virtual void nextAnimationStep();
  virtual void handleIdleProcessingPendingChanged(bool isPending);
  virtual void handleRobotStatusDataDestroyed();
  virtual void handleEditWindowActivated(QWidget *window);

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

  int myRobotId = 0;
  bool myIsAnimationContinuous;
  QLabel *myPixmapLabel;
  QLabel *myTextLabel = nullptr;
  int myFrame = 0;
  int myCycleCount = 0;
  /// Registered with the animator (which is asked for only then).
  bool myIsAnimating = false;
  QPointer<RyQRobotStatusData> myRobotStatusData;
};

#endif // KWESTATUSIDLEPROCESSING_H
