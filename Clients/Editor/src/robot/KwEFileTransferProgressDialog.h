#ifndef KWEFILETRANSFERPROGRESSDIALOG_H
#define KWEFILETRANSFERPROGRESSDIALOG_H

#include <QDialog>
#include <QPointer>
#include <QString>

class KwEFileTransferUserPrefs;
class KwEProgressLabel;
class QTimer;
class RyQCheckBox;
class RyQFileTransferMgr;
class RyQFileTransferRequest;
class RyQLabel;
class RyQPushButton;

/// Follows the requests of one robot's file transfer manager: which one
/// runs, how many wait, how each ended and the first error in words.  It
/// can cancel the running request or all of them, and closes itself after
/// the last request when set to (after a delay, 0 for at once); after an
/// error it stays open with the error until the user closes it.
///
/// A request the user cancelled is shown as cancelled, not as an error,
/// and does not keep the dialog open.
class KwEFileTransferProgressDialog : public QDialog
{
  Q_OBJECT
public:
  /// Options: which parts the dialog has.
  enum Option
  {
    PENDING_LABEL = 1,
    AUTO_CLOSE_CHECK_BOX = 2,
    OK_BUTTON = 4,
    CANCEL_BUTTON = 8,
    CANCEL_ALL_BUTTON = 16,
    ALL_OPTIONS = 255
  };
  static constexpr int DEFAULT_CLOSE_TIMEOUT = 800;

  KwEFileTransferProgressDialog(const QString &caption, RyQFileTransferMgr *mgr, QObject *prefs,
                                QWidget *parent = nullptr, const char *name = nullptr,
                                bool modal = false, Qt::WindowFlags f = Qt::WindowFlags(),
                                int options = ALL_OPTIONS);
  ~KwEFileTransferProgressDialog() override;

  /// Delay of the automatic close in milliseconds; 0 closes at once.
  virtual void setCloseTimeout(int msecs);
  /// The text shown while a request of that type runs, instead of the
  /// built-in one; shown at once too.
  virtual void setStartMessage(int type, const QString &text);

  QString transferMessage() const;
  QString pendingMessage() const;
  QString errorMessage() const;
  RyQPushButton *cancelButton() const { return myCancelBtn; }
  RyQPushButton *cancelAllButton() const { return myCancelAllBtn; }
  RyQPushButton *okButton() const { return myOkBtn; }
  /// "&Close", shown alone once every transfer has ended.
  RyQPushButton *closeButton() const { return myCloseBtn; }
  RyQCheckBox *autoCloseCheckBox() const { return myAutoCloseCheckBox; }
  bool isClosing() const { return myIsClosing; }

public slots:
  void accept() override;
  virtual void handleCancel();
  virtual void handleCancelAll();
  virtual void handleTransferPending(int id);
  virtual void handleTransferStarted(int id);
  virtual void handleTransferComplete(int id, int code);
  virtual void handleCloseTimeout();
  virtual void handleRobotCommandSent(int command);
  virtual void handleConnectionChanged(int robotId, bool connected);

protected:
  virtual void closeLater();
  virtual void clearMessages();
  virtual void updatePendingMessage();
  virtual void setCurrentRequest(RyQFileTransferRequest *request);
  /// While a transfer runs or waits: the buttons of the options; once all
  /// have ended, "&Close" alone (nothing is left to cancel).
  void showButtonsFor(bool isAllEnded);
  void showEvent(QShowEvent *event) override;
  QString robotName();

  QPointer<RyQFileTransferMgr> myTransferMgrPtr;
  QPointer<KwEFileTransferUserPrefs> myUserPrefsPtr;
  QString myStartMessages[3];
  RyQLabel *myTransferMsgLabel;
  RyQLabel *myPendingLabel;
  KwEProgressLabel *myProgressLabel;
  RyQLabel *myErrorLabel;
  RyQCheckBox *myAutoCloseCheckBox;
  RyQPushButton *myOkBtn;
  RyQPushButton *myCancelBtn;
  RyQPushButton *myCancelAllBtn;
  RyQPushButton *myCloseBtn;
  QTimer *myCloseTimer;
  RyQFileTransferRequest *myCurrentRequest;
  bool myIsClosePending;
  bool myIsClosing;
  int myCloseTimeout;
};

#endif // KWEFILETRANSFERPROGRESSDIALOG_H
