#ifndef RYQCLIENTACTIONDATA_H
#define RYQCLIENTACTIONDATA_H

#include <QString>

#include "RyQDataSubject.h"

/// Requests from a robot server to the client (beep, take a screenshot),
/// carried onto the GUI thread.  The requests are posted straight to the
/// event queue, so they arrive even while nobody listens.
class RyQClientActionData : public RyQDataSubject
{
  Q_OBJECT

public:
  enum ActionSignalId
  {
    BEEP_SIGNAL_ID = 79482,
    SCREENSHOT_SIGNAL_ID = 79483
  };

  explicit RyQClientActionData(int robotId);
  ~RyQClientActionData() override;

  int robotId() override;
  /// Rings the display's bell on the GUI thread; any thread.
  virtual void requestBeep();
  virtual bool isScreenshotAvailable();
  /// Emits screenshotRequested() on the GUI thread; any thread.
  virtual void requestScreenshot(const QString &fileName);
  /// No notification.
  virtual void setScreenshotAvailable(bool isAvailable);

signals:
  void screenshotRequested(const QString &fileName);

protected:
  void customEvent(QEvent *event) override;

  int myRobotId;
  bool myIsScreenshotAvailable;
};

#endif // RYQCLIENTACTIONDATA_H
