#ifndef KWEROBOTVOICEBOX_H
#define KWEROBOTVOICEBOX_H

#include <QPointer>
#include <QWidget>

class QSlider;
class QToolButton;
class RyQActionsRobot;
class RyQAudioData;

/// The voice row of the robot pane: the robot actions' Listen toggle, a
/// Talk toggle that sends this computer's microphone to the robot, and the
/// robot's speaker volume and microphone record level (0 to 100 %).
///
/// Each control is enabled only while the robot's server and this
/// computer allow it: listening and talking need a sound device here and
/// the server's sound requests, the levels need the server's set requests.
/// The Talk toggle also shows talking that a push-to-talk switch started.
class KwERobotVoiceBox : public QWidget
{
  Q_OBJECT

public:
  KwERobotVoiceBox(RyQAudioData *audio, RyQActionsRobot *robotActions,
                   QWidget *parent = nullptr);
  ~KwERobotVoiceBox() override;

  /// Whether the robot's audio offers anything this row can show.
  static bool hasVoice(RyQAudioData *audio);

  QToolButton *listenButton() const { return myListenButton; }
  QToolButton *talkButton() const { return myTalkButton; }
  QSlider *volumeSlider() const { return myVolumeSlider; }
  QSlider *recordLevelSlider() const { return myRecordLevelSlider; }

public slots:
  /// Shows what the audio data now allows and reports.
  virtual void updateVoice();

protected slots:
  virtual void handleTalkToggled(bool isOn);
  virtual void handleVolumeChanged();
  virtual void handleRecordLevelChanged();

protected:
  QSlider *makeLevelSlider(const QString &label, const QString &toolTip, const char *name);
  /// Shows a level the server reported (0 to 1; below 0 while unknown).
  void showLevel(QSlider *slider, double level);

  QPointer<RyQAudioData> myAudio;
  QToolButton *myListenButton = nullptr;
  QToolButton *myTalkButton = nullptr;
  QSlider *myVolumeSlider = nullptr;
  QSlider *myRecordLevelSlider = nullptr;
  /// Set while the row itself moves a control, so that nothing is sent.
  bool myIsUpdating = false;
};

#endif // KWEROBOTVOICEBOX_H
