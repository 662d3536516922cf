#ifndef RYQCLIENTROBOTPREFSBOX_H
#define RYQCLIENTROBOTPREFSBOX_H

#include "RyQUserPrefsBox.h"

class QLineEdit;
class RyQCheckBox;
class RyQClientRobotAdvancedPrefsBox;
class RyQClientRobotUserPrefs;
class RyQLabel;
class RyQLoginInfoBox;
class RyQPushButton;
class RyQUserPrefsSingleDialog;

/// The page "&Comm": the robot server to connect to, TCP only, retrying a
/// failed connect, a note that these take effect at the next start, the
/// serial port of a push-to-talk switch, and "&Advanced..." for the request
/// intervals.  Both pages edit one working
/// set, owned by this page; the persistent set is the process-wide client
/// robot set (the current robot's networked toolkit's, and the same set
/// while no robot is connected).
class RyQClientRobotPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  explicit RyQClientRobotPrefsBox(RyQClientRobotUserPrefs *prefs = nullptr,
                                  QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQClientRobotPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setClientRobotUserPrefs(RyQClientRobotUserPrefs *prefs);
  virtual RyQClientRobotUserPrefs *getClientRobotUserPrefs();
  virtual void updateRestartNote();

  RyQLoginInfoBox *loginInfoBox() const { return myLoginInfoBox; }
  RyQCheckBox *tcpOnlyCheckBox() const { return myTcpOnlyCheckBox; }
  RyQCheckBox *retryConnectCheckBox() const { return myRetryConnectCheckBox; }
  RyQLabel *noteLabel() const { return myNoteLabel; }
  QLineEdit *talkSwitchPortEdit() const { return myTalkSwitchPortEdit; }
  RyQPushButton *advancedButton() const { return myAdvancedButton; }
  RyQUserPrefsSingleDialog *advancedDialog() const { return myAdvancedDialog; }
  RyQClientRobotAdvancedPrefsBox *advancedBox() const { return myAdvancedBox; }

  /// The current robot's client robot set; the process-wide one when the
  /// current robot has no networked toolkit.
  static RyQClientRobotUserPrefs *findPersistentPrefs();

public slots:
  void savePrefs() override;
  void resetPrefs() override;
  virtual void handleTcpOnlyToggled(bool isOn);
  virtual void handleRetryConnectToggled(bool isOn);
  virtual void handleTalkSwitchPortEdited(const QString &port);
  virtual void handleAdvancedButtonClicked();

protected:
  RyQUserPrefs *getPersistentPrefs() override;

  RyQClientRobotUserPrefs *myOriginalPrefs;
  RyQLoginInfoBox *myLoginInfoBox;
  RyQCheckBox *myTcpOnlyCheckBox;
  RyQCheckBox *myRetryConnectCheckBox;
  RyQLabel *myNoteLabel;
  QLineEdit *myTalkSwitchPortEdit;
  RyQPushButton *myAdvancedButton;
  RyQUserPrefsSingleDialog *myAdvancedDialog;
  RyQClientRobotAdvancedPrefsBox *myAdvancedBox;
};

#endif // RYQCLIENTROBOTPREFSBOX_H
