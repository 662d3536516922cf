#ifndef RYQMESSAGEOFTHEDAYDIALOG_H
#define RYQMESSAGEOFTHEDAYDIALOG_H

#include <QDialog>
#include <QPointer>

#include "RyQHasModifiableRobotId.h"

class QTextEdit;
class QTimer;
class RyQLabel;
class RyQMessageMgr;
class RyQPushButton;
class RyQRobotCommander;

/// Shows a robot's (or a central server's) message of the day, lets the
/// user edit it when the server allows that, and saves it back with the
/// robot commander's set-message-of-the-day command.
///
/// The dialog shows one robot, fixed or following the environment's
/// current robot.  A save stays in progress until the server answers, or
/// until the save time-out ends it with an error; the edited text then
/// stays, so that the user can try again.  Every way out of the dialog
/// (OK, Cancel, Escape, the window frame) asks before an unsaved edit is
/// dropped.
class RyQMessageOfTheDayDialog : public QDialog, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// Signal id of the event by which a robot switch waits for a save.
  static constexpr unsigned int SET_ROBOT_SIGNAL_ID = 79610;

  RyQMessageOfTheDayDialog(int robotId, const QString &caption,
                           QWidget *parent = nullptr, const char *name = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags(),
                           bool isFollowCurrentRobot = false);
  ~RyQMessageOfTheDayDialog() override;

  /// How long a save waits for the server's answer (30000 ms unless set).
  static void setSaveTimeout(int msecs);
  static int getSaveTimeout();

  int robotId() override;

  bool isModified() const { return myIsModified; }
  bool isSaving() const { return myIsSaving; }
  bool isEditable() const { return myIsEditable; }
  QTextEdit *textEdit() const { return myTextEdit; }
  RyQLabel *titleLabel() const { return myTitleLabel; }
  RyQLabel *lastUpdateLabel() const { return myLastUpdateLabel; }
  RyQLabel *statusLabel() const { return myStatusLabel; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }
  RyQPushButton *applyButton() const { return myApplyButton; }

public slots:
  /// Shows another robot; asks first whether to save an edit on the robot
  /// shown, and waits while a save is running.
  void setRobotId(int robotId) override;
  /// Saves and closes.
  virtual void handleOk();
  /// Saves and stays.
  virtual void handleApply();
  void reject() override;
  void done(int result) override;
  virtual void handleCommandComplete(int commandType, bool isSuccess);
  virtual void handleTextChanged();
  /// A change from the server never replaces the text shown.
  virtual void handleMessageOfTheDayChanged(const QString &message);
  virtual void handleRobotConnectionChanged(int robotId, bool isConnected);
  virtual void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected slots:
  /// The server did not answer a save in time.
  virtual void handleSaveTimeout();

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void customEvent(QEvent *event) override;

  void save(bool isClose);
  void updateButtons();
  /// Lets the events run a while, then posts the switch to itself again.
  void deferRobotSwitch(int robotId);
  /// The robot's name for the texts of the dialog.
  QString robotNameText(int robotId);
  /// Connects the environment's robot signals, once.
  void connectEnvironment();
  /// Shows the heading and makes the dialog large enough for it, within
  /// the screen: a heading wider than the screen goes on further lines.
  void showHeading(const QString &heading);
  void warn(const QString &text);

  int myRobotId;
  bool myIsFollowCurrentRobot;
  RyQLabel *myTitleLabel;
  /// The heading the title label shows (perhaps on several lines).
  QString myHeading;
  QTextEdit *myTextEdit;
  RyQLabel *myLastUpdateLabel;
  RyQLabel *myStatusLabel;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;
  RyQPushButton *myApplyButton;
  bool myIsEditable;
  bool myIsModified;
  bool myIsCloseAfterSave;
  bool myIsConnected;
  bool myIsSaving;
  bool myIsDoneRequested;
  bool myIsProcessingEvents;
  int myDoneResult;
  QTimer *mySaveTimer;
  /// The robot's manager and commander the dialog is connected to.
  QPointer<RyQMessageMgr> myMessageMgr;
  QPointer<RyQRobotCommander> myCommander;

  static int ourSaveTimeout;
};

#endif // RYQMESSAGEOFTHEDAYDIALOG_H
