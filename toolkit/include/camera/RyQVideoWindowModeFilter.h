#ifndef RYQVIDEOWINDOWMODEFILTER_H
#define RYQVIDEOWINDOWMODEFILTER_H

#include <QCursor>
#include <QObject>
#include <QPointer>

class RyQVideoWindow;

/// Shows the "point camera" cursor on a video window while Control alone
/// is held anywhere in the application (a left click then points the
/// camera), and the arrow otherwise; the point button of the camera tool
/// bar can force the point cursor on.  Installed as an event filter of the
/// application; it never consumes an event.
class RyQVideoWindowModeFilter : public QObject
{
  Q_OBJECT

public:
  explicit RyQVideoWindowModeFilter(RyQVideoWindow *videoWindow);

  bool eventFilter(QObject *watched, QEvent *event) override;
  bool isPointCursorOn() const { return myIsPointCursorOn; }
  const QCursor &pointCursor() const { return myPointCursor; }

public slots:
  virtual void handleKeyboardPrefsChanged();
  virtual void setPointCursorOn(bool isOn);

private:
  QPointer<RyQVideoWindow> myVideoWindowPtr;
  int myModeKey;
  QCursor myPointCursor;
  QCursor myNormalCursor;
  bool myIsPointCursorOn = false;
};

#endif // RYQVIDEOWINDOWMODEFILTER_H
