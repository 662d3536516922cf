#ifndef RYQLOGININFOBOX_H
#define RYQLOGININFOBOX_H

#include <QPointer>
#include <QWidget>

class RyQComboBox;
class RyQLineEdit;
class RyQPushButton;
class RyQStringHistoryUserPrefs;

/// The form in which the user names the robot server (or servers) and the
/// login to use: recent servers, recent user names, a password, optionally
/// the password again and a "&Connect" button.  It checks what is typed,
/// offers the remembered entries and says when the form is complete enough
/// to connect; it keeps no connection logic and writes no history.
class RyQLoginInfoBox : public QWidget
{
  Q_OBJECT

public:
  enum Field
  {
    FIELD_USER_NAME = 1,
    FIELD_PASSWORD = 2,
    FIELD_VERIFY_PASSWORD = 4,
    FIELD_ROBOT_SERVER = 8,
    FIELD_CONNECT_BUTTON = 16
  };

  RyQLoginInfoBox(RyQStringHistoryUserPrefs *userNamePrefs, RyQStringHistoryUserPrefs *serverPrefs,
                  QWidget *parent = nullptr, const char *name = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags(),
                  int labelAlignment = Qt::AlignLeft | Qt::AlignVCenter,
                  int fields = FIELD_USER_NAME | FIELD_PASSWORD | FIELD_ROBOT_SERVER,
                  bool isSingleServer = true);
  ~RyQLoginInfoBox() override;

  /// Null when the box has no such field.
  virtual QString getUserName();
  virtual QString getPassword();
  /// 1 with a single server, else the number of comma-separated parts.
  virtual int getServerCount();
  /// A null text for a part outside the list.
  virtual QString getServerHostName(int index = 0);
  /// 7272 when no port is given or the part is outside the list.
  virtual int getServerPort(int index = 0);
  virtual QString getServerText();
  /// The server text; another name for getServerText.
  QString getServerName() { return getServerText(); }
  /// Both password fields exist, hold the same text and it is not empty.
  virtual bool isPasswordVerified();
  virtual bool isConnectable();

  /// Fills the server list: the current text first, then the earlier ones
  /// from the most recent.
  virtual void setServerHistory(RyQStringHistoryUserPrefs *prefs);
  /// Fills the user-name list: the current text (even empty) first, then
  /// the earlier ones from the oldest.
  virtual void setUserNameHistory(RyQStringHistoryUserPrefs *prefs);
  virtual void setCurrentServer(const QString &server);
  RyQPushButton *getConnectButton() const { return myConnectButton; }
  RyQComboBox *userNameBox() const { return myUserNameBox; }
  RyQComboBox *serverBox() const { return myServerBox; }
  RyQLineEdit *passwordEdit() const { return myPasswordEdit; }
  RyQLineEdit *verifyPasswordEdit() const { return myVerifyPasswordEdit; }

public slots:
  virtual void handleTextChanged(const QString &text);
  virtual void clear();
  virtual void clearPassword();

signals:
  void userNameChanged(const QString &text);
  void serverNameChanged(const QString &text);
  void connectButtonClicked();
  void connectableChanged(bool isConnectable);

protected:
  virtual void adjustComboWidth(RyQComboBox *box);
  virtual void setConnectable(bool isConnectable);
  QStringList serverParts();

  QPointer<RyQStringHistoryUserPrefs> myUserNamePrefsPtr;
  QPointer<RyQStringHistoryUserPrefs> myServerPrefsPtr;
  RyQComboBox *myUserNameBox;
  RyQLineEdit *myPasswordEdit;
  RyQLineEdit *myVerifyPasswordEdit;
  RyQComboBox *myServerBox;
  RyQPushButton *myConnectButton;
  bool myIsConnectable;
  bool myIsSingleServer;
};

#endif // RYQLOGININFOBOX_H
