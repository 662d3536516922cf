#ifndef RYQVIDEOSTATUSLABEL_H
#define RYQVIDEOSTATUSLABEL_H

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include "RyQOptionalMessageBox.h"

class QTimer;
class RyQVideoData;
class RyQVideoWindow;

/// A small camera icon beside a camera's video that watches how long ago
/// the last picture came.  Once a second it compares that age with the
/// alert time: when the age reaches it, it shows a "critical" icon, paints
/// an orange border around the video window and pops up an optional
/// warning ("/videoDelayAlert") that counts the time since the last
/// picture; when pictures flow again it takes all of that back and hides.
/// A paused producer or a disconnected robot hides it.  Its tool tip says
/// how long the video has not been updated.  Camera names are shown as
/// plain text.
class RyQVideoStatusLabel : public QLabel
{
  Q_OBJECT

public:
  /// The states: pictures in time, producer paused, alert.
  enum State
  {
    NORMAL = 0,
    PAUSED = 1,
    ALERT = 2
  };
  static constexpr const char *ALERT_KEY = "/videoDelayAlert";

  /// An alert time of 0 or less turns the alert off.
  RyQVideoStatusLabel(RyQVideoData *videoData, int alertTime, QWidget *parent = nullptr);
  ~RyQVideoStatusLabel() override;

  void setVideoData(RyQVideoData *videoData);
  virtual RyQVideoData *videoData();
  virtual int getState() { return myState; }
  virtual void setVideoWindow(RyQVideoWindow *videoWindow);
  /// The alert box, once made.
  RyQOptionalMessageBox *alertBox() { return myAlertBox; }
  /// "10 seconds", "1 minute", "2 minutes" for an age in ms.
  static QString ageText(int ageMs);
  QTimer *getTimer() { return myTimer; }

public slots:
  virtual void handleTimeout();
  virtual void handleConnectionChanged(bool isConnected);

protected:
  bool event(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  /// Shows the status pixmap of the index.
  void showPixmap(int index);
  /// Tells the box the alert is over and lets it close itself.
  void endAlertBox(const QString &text);

  QPointer<RyQVideoWindow> myVideoWindow;
  QPointer<RyQVideoData> myVideoData;
  QString myDisplayName;
  int myAlertTime;
  QTimer *myTimer;
  QPixmap myStatusPixmaps[3];
  int myState = NORMAL;
  bool myIsAlertAllowed = true;
  QPointer<RyQOptionalMessageBox> myAlertBox;
  bool myIsAlertBoxShown = false;
};

#endif // RYQVIDEOSTATUSLABEL_H
