#ifndef KWEROBOTLOGINDIALOG_H
#define KWEROBOTLOGINDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QString>

#include "KwEShowsToolkitInitStatus.h"

class RyQClientRobotToolkit;
class RyQLabel;
class RyQLoginInfoBox;
class RyQPushButton;
class RyQRobotServerInfo;
class RyQRobotToolkit;
class RyQStringHistoryUserPrefs;
class RyQUserInfo;

/// The modal dialog in which the user connects the editor to a robot
/// server (or a central server) before a robot-server task: transferring
/// files, opening or saving a map on a robot, downloading a robot's tasks.
///
/// Connect reuses a connection that is open for the same server, user and
/// password; a connection of another login is closed first.  The server is
/// the same by its name, or by the address its host name resolves to (a
/// connection made under another of its names, a robot reached through a
/// central server): the name is looked up without holding the user
/// interface, for at most the connect time-out, and Cancel ends that wait
/// at once.  A connection found so under another name is used as it is,
/// and is not the dialog's to end; one that ends before it came up (shut
/// down, or its attempts given up) leaves the login to go on by itself.
/// A name that answers only after the attempt began is compared by its
/// address then: the connection in use serves the login.  Otherwise the
/// toolkit initialiser opens a new one, reporting its progress here.  Once
/// the robot's toolkit is initialised and connected, the server and user
/// name go into their histories, the dialog checks that the server offers
/// what the task needs, and hands the server's name to the task's robot
/// chooser.  The password lives only in the form and in the new toolkit's
/// login: it is never logged, shown or stored.
class KwERobotLoginDialog : public QDialog, public KwEShowsToolkitInitStatus
{
  Q_OBJECT
public:
  /// What a task needs of the server.
  enum Ability
  {
    FILE_OPERATIONS = 0,
    TASK_DOWNLOADING = 1
  };

  /// The robot chooser is any object with a slot "activate(const
  /// QString&)" (a RyQActionPlusString); it gets "host" or "host:port".
  KwERobotLoginDialog(const QString &caption, int ability, QObject *robotChooser,
                      RyQStringHistoryUserPrefs *userNamePrefs,
                      RyQStringHistoryUserPrefs *serverPrefs, QWidget *parent = nullptr,
                      const char *name = nullptr, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwERobotLoginDialog() override;

  /// Why a connected server cannot be used for the ability; empty for an
  /// ability without a text.  It does not test the ability itself.
  static QString checkServerAbility(RyQRobotToolkit *toolkit, int ability);
  /// Whether the toolkit offers what the ability needs.
  static bool hasServerAbility(RyQRobotToolkit *toolkit, int ability);

  RyQLoginInfoBox *loginBox() const { return myLoginBox; }
  RyQLabel *statusLabel() const { return myStatusLabel; }
  RyQPushButton *connectButton() const { return myConnectButton; }
  int attemptRobotId() const { return myRobotId; }
  bool isConnecting() const { return myIsConnecting; }

public slots:
  virtual void polish();
  virtual void setSelectedRobotServer(const QString &server);
  void handleStatusMessageChanged(const QString &text) override;
  void handleErrorMessageChanged(const QString &text) override;
  void reset() override;
  void clear() override;
  void accept() override;
  void reject() override;
  virtual void handleInitialized();
  /// The environment tells of a toolkit's shutdown.
  void handleRobotToolkitShutdown(int robotId, const QString &robotName);

protected:
  virtual void completeLogin();
  /// Ends the attempt: with shutDown the attempt's toolkit is shut down.
  virtual void reset(bool shutDown);
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  /// The login as the form holds it.
  RyQUserInfo formLogin() const;
  /// Logs in to the server of the form: through a connection in use, or
  /// a new one.
  void logIn();
  /// The connection in use serves the login when it was made with this
  /// user and password (otherwise it is shut down): waits for it to come
  /// up; false when it does not serve.
  bool useConnectionInUse(RyQRobotToolkit *held, const RyQUserInfo &userInfo,
                          const RyQRobotServerInfo &serverInfo);
  /// The connection in use will not serve: logIn() again, from the event
  /// loop.
  void logInAgain();
  /// Whether the open connection was made with this user and password;
  /// when it was not, it is shut down (a new one will serve the login).
  bool isSameLogin(RyQClientRobotToolkit *toolkit, const RyQUserInfo &userInfo);
  /// Enables the form, and Connect as the form allows.
  void enableForm();
  /// Gives a field of the shown form the keyboard focus, its text
  /// selected, so that what is typed next replaces it.
  void focusField(QWidget *field);
  /// The first field of the form (user name, password, server) that is
  /// empty; the password field when none is.
  QWidget *firstEmptyField() const;

  int myAbility;
  QPointer<QObject> myRobotChooserPtr;
  QPointer<RyQStringHistoryUserPrefs> myUserNamePrefsPtr;
  QPointer<RyQStringHistoryUserPrefs> myServerPrefsPtr;
  RyQLoginInfoBox *myLoginBox;
  RyQLabel *myStatusLabel;
  RyQPushButton *myConnectButton;
  int myRobotId;
  bool myIsConnecting;
  bool myIsCancelled;
  /// myRobotId is a connection found in use under another name.
  bool myIsInUse = false;
  /// The server as the user typed it ("host" or "host:port").
  QString myServerText;
};

#endif // KWEROBOTLOGINDIALOG_H
