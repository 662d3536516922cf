#ifndef RYQVIDEOKEYTOGGLEAXISHANDLER_H
#define RYQVIDEOKEYTOGGLEAXISHANDLER_H

#include <QObject>
#include <QPointer>
#include <QString>

class RyQVideoWindow;

/// Turns the video window's centred cross on and off with a key and
/// keyboard state (Ctrl + A as the video controls set it up).  A child of
/// the window.
class RyQVideoKeyToggleAxisHandler : public QObject
{
  Q_OBJECT

public:
  RyQVideoKeyToggleAxisHandler(RyQVideoWindow *videoWindow, int key, int state, int stateMask);

public slots:
  virtual void handleKeyPressed(const QString &text, int state, int key);

private:
  QPointer<RyQVideoWindow> myVideoWindowPtr;
  int myStateMask;
  int myKey;
  int myState;
};

#endif // RYQVIDEOKEYTOGGLEAXISHANDLER_H
