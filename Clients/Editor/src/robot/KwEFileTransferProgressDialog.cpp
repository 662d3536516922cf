/*
 * Shows the progress of a file transfer manager's requests in a dialog driven by the manager's
 * signals. A pending or started request brings the window up; a completed one writes its outcome
 * and decides which buttons remain and whether to close. The running request is held in
 * myCurrentRequest and changed through setCurrentRequest, so the animation follows it. Cancelling
 * clears that pointer first, and the completion that follows looks the request up again by id.
 * Automatic closing goes through closeLater, whose flags are reset by showEvent so that the same
 * dialog can be shown again for another run.
 */
#include "KwEFileTransferProgressDialog.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

#include "KwEConfigChecker.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEProgressLabel.h"
#include "RyLog.h"
#include "RyQCheckBox.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

// Builds the parts chosen by the option bits and connects the manager, toolkit and commander
// signals. Parts left out stay null, which is why later code tests the optional widgets before
// use. For example, options 9 (1 + 8) gives the pending label and Cancel, but no check box, OK or
// Cancel All.
KwEFileTransferProgressDialog::KwEFileTransferProgressDialog(const QString &caption,
                                                             RyQFileTransferMgr *mgr,
                                                             QObject *prefs, QWidget *parent,
                                                             const char *name, bool modal,
                                                             Qt::WindowFlags f, int options)
  : QDialog(parent, f),
    myTransferMgrPtr(mgr),
    myUserPrefsPtr(qobject_cast<KwEFileTransferUserPrefs *>(prefs)),
    myTransferMsgLabel(nullptr),
    myPendingLabel(nullptr),
    myProgressLabel(nullptr),
    myErrorLabel(nullptr),
    myAutoCloseCheckBox(nullptr),
    myOkBtn(nullptr),
    myCancelBtn(nullptr),
    myCancelAllBtn(nullptr),
    myCloseBtn(nullptr),
    myCloseTimer(nullptr),
    myCurrentRequest(nullptr),
    myIsClosePending(false),
    myIsClosing(false),
    myCloseTimeout(DEFAULT_CLOSE_TIMEOUT)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  // Without a manager the constructor stops here: no widget exists and no signal is connected. The
  // text getters and setStartMessage therefore test their labels for null.
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  const int robotId = mgr->robotId();
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (RYQ_ASSERT(toolkit != NULL))
    connect(toolkit, qOverload<int, bool>(&RyQRobotToolkit::connectionChanged), this,
            &KwEFileTransferProgressDialog::handleConnectionChanged);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  if (RYQ_ASSERT(commander != NULL))
    connect(commander, &RyQRobotCommander::robotCommandSent, this,
            &KwEFileTransferProgressDialog::handleRobotCommandSent);

  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  layout->addSpacing(5);
  // The line break gives the label the height of two lines from the start, as the built-in start
  // messages also end in one.
  myTransferMsgLabel = new RyQLabel(QStringLiteral("\n"), this, "transferMsgLabel");
  // Robot and file names are outside text.
  myTransferMsgLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(myTransferMsgLabel, 3);
  if ((options & PENDING_LABEL) != 0) {
    myPendingLabel = new RyQLabel(this, "pendingLabel");
    myPendingLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(myPendingLabel);
  }
  myProgressLabel = new KwEProgressLabel(this, "progressLabel");
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
    myProgressLabel->setPixmaps(
        env->getPixmap(QStringLiteral("transfer_progress.png"), QStringLiteral("transfer/")),
        env->getPixmap(QStringLiteral("disabled_transfer_progress.png"),
                       QStringLiteral("transfer/disabled/")),
        env->getPixmap(QStringLiteral("file_bar.png"), QStringLiteral("transfer/")));
  myProgressLabel->setStartX(31);
  myProgressLabel->setEndX(165);
  layout->addWidget(myProgressLabel, 0, Qt::AlignHCenter);
  myErrorLabel = new RyQLabel(this, "errorLabel");
  myErrorLabel->setTextFormat(Qt::PlainText);
  myErrorLabel->setText(QString());
  layout->addWidget(myErrorLabel);
  layout->addSpacing(5);
  if ((options & AUTO_CLOSE_CHECK_BOX) != 0) {
    myAutoCloseCheckBox =
        new RyQCheckBox(tr("Automatically close this window when complete"), this, "autoClose");
    layout->addWidget(myAutoCloseCheckBox);
    layout->addSpacing(5);
    // The stored preference is applied before toggled is connected, so setting the initial state
    // does not write it straight back to the preferences. Without preferences the box still works,
    // but its state is not saved.
    if (myUserPrefsPtr) {
      myAutoCloseCheckBox->setChecked(myUserPrefsPtr->isAutoCloseProgressDialog());
      connect(myAutoCloseCheckBox, &QAbstractButton::toggled, myUserPrefsPtr.data(),
              &KwEFileTransferUserPrefs::setAutoCloseProgressDialog);
    }
  }
  layout->addStretch();
  auto *bar = new RyQPushButtonBar(this, "buttonBar");
  layout->addWidget(bar);
  if ((options & OK_BUTTON) != 0) {
    myOkBtn = new RyQPushButton(tr("OK"), bar, "okButton");
    connect(myOkBtn, &QAbstractButton::clicked, this, &KwEFileTransferProgressDialog::accept);
  }
  if ((options & CANCEL_BUTTON) != 0) {
    myCancelBtn = new RyQPushButton(tr("&Cancel"), bar, "cancelButton");
    connect(myCancelBtn, &QAbstractButton::clicked, this,
            &KwEFileTransferProgressDialog::handleCancel);
  }
  if ((options & CANCEL_ALL_BUTTON) != 0) {
    myCancelAllBtn = new RyQPushButton(tr("Cancel &All"), bar, "cancelAllButton");
    connect(myCancelAllBtn, &QAbstractButton::clicked, this,
            &KwEFileTransferProgressDialog::handleCancelAll);
  }
  // Close is made whatever the options say, since showButtonsFor needs it as the one button left
  // when all transfers have ended.
  myCloseBtn = new RyQPushButton(tr("&Close"), bar, "closeButton");
  connect(myCloseBtn, &QAbstractButton::clicked, this, &KwEFileTransferProgressDialog::accept);
  showButtonsFor(false);
  connect(mgr, &RyQFileTransferMgr::transferPending, this,
          &KwEFileTransferProgressDialog::handleTransferPending);
  connect(mgr, &RyQFileTransferMgr::transferStarted, this,
          &KwEFileTransferProgressDialog::handleTransferStarted);
  connect(mgr, &RyQFileTransferMgr::transferComplete, this,
          &KwEFileTransferProgressDialog::handleTransferComplete);
  // Single shot: one start by closeLater gives at most one handleCloseTimeout.
  myCloseTimer = new QTimer(this);
  myCloseTimer->setSingleShot(true);
  connect(myCloseTimer, &QTimer::timeout, this, &KwEFileTransferProgressDialog::handleCloseTimeout);
}

KwEFileTransferProgressDialog::~KwEFileTransferProgressDialog() = default;

QString KwEFileTransferProgressDialog::transferMessage() const
{
  return myTransferMsgLabel != nullptr ? myTransferMsgLabel->text() : QString();
}

QString KwEFileTransferProgressDialog::pendingMessage() const
{
  return myPendingLabel != nullptr ? myPendingLabel->text() : QString();
}

QString KwEFileTransferProgressDialog::errorMessage() const
{
  return myErrorLabel != nullptr ? myErrorLabel->text() : QString();
}

// Gives an empty name when the manager is gone or its robot has no toolkit, so messages built from
// it still work, just without the name.
QString KwEFileTransferProgressDialog::robotName()
{
  RyQRobotToolkit *toolkit =
      myTransferMgrPtr ? RyQRobotToolkit::getIt(myTransferMgrPtr->robotId()) : nullptr;
  return toolkit != nullptr ? toolkit->getRobotName() : QString();
}

// Takes effect at the next closeLater; a timer that is already running keeps its old delay.
// Negative values are refused and the previous delay stays.
void KwEFileTransferProgressDialog::setCloseTimeout(int msecs)
{
  if (!RYQ_ASSERT(msecs >= 0))
    return;
  myCloseTimeout = msecs;
}

// The type indexes the three stored messages, so it is checked before the array is touched. A null
// text brings back the built-in message for that type, because handleTransferStarted tests isNull;
// an empty text that is not null counts as a message of its own.
void KwEFileTransferProgressDialog::setStartMessage(int type, const QString &text)
{
  if (!RYQ_ASSERT((type >= 0) && (type < 3)))
    return;
  myStartMessages[type] = text;
  if (myTransferMsgLabel != nullptr)
    myTransferMsgLabel->setText(text);
}

// The one place that ties the animation to the running request: a request starts it, null stops
// it. The dialog borrows the pointer and does not delete it. Setting the same request again
// changes nothing, so a running animation is not disturbed.
void KwEFileTransferProgressDialog::setCurrentRequest(RyQFileTransferRequest *request)
{
  if (request == myCurrentRequest)
    return;
  myCurrentRequest = request;
  if (myProgressLabel == nullptr)
    return;
  if (request != nullptr) {
    // Downloads run the animation in the ascending direction, uploads and deletes in the other.
    myProgressLabel->setAscending(request->getType() == RyQFileTransferRequest::GET_FILE);
    myProgressLabel->setAnimating(true);
  } else {
    myProgressLabel->setAnimating(false);
  }
}

void KwEFileTransferProgressDialog::clearMessages()
{
  if (myTransferMsgLabel != nullptr)
    myTransferMsgLabel->setText(QString());
  if (myPendingLabel != nullptr)
    myPendingLabel->setText(QString());
  if (myErrorLabel != nullptr)
    myErrorLabel->setText(QString());
}

// Reads the count afresh from the manager instead of keeping its own, so it can be called after
// any change of the queue. A count of 3 gives "3 files are pending.", 1 gives the singular text
// and 0 empties the label.
void KwEFileTransferProgressDialog::updatePendingMessage()
{
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  if (myPendingLabel == nullptr)
    return;
  const int count = myTransferMgrPtr->getPendingRequestCount();
  // The message can contain file and robot names, so it is escaped before it goes to the log.
  qDebug("KwEFileTransferProgressDialog::updatePendingMessage():\nnumTransfersPending = "
         "%i\nmyTransferMsgLabel = %s",
         count, RyLog::escaped(qUtf8Printable(transferMessage())).c_str());
  if (count > 1)
    myPendingLabel->setText(tr("\t%1 files are pending.").arg(count));
  else if (count == 1)
    myPendingLabel->setText(tr("\t%1 file is pending.").arg(count));
  else
    myPendingLabel->setText(QStringLiteral(""));
}

// Switches between two sets of buttons that are not shown together. Buttons whose option was not
// chosen are null and skipped.
void KwEFileTransferProgressDialog::showButtonsFor(bool isAllEnded)
{
  for (RyQPushButton *button : {myOkBtn, myCancelBtn, myCancelAllBtn})
    if (button != nullptr)
      button->setVisible(!isAllEnded);
  if (myCloseBtn != nullptr) {
    myCloseBtn->setVisible(isAllEnded);
    // The default role comes and goes with the button's visibility, so a hidden Close is not the
    // dialog's default.
    myCloseBtn->setDefault(isAllEnded);
    // Focus is moved only in a visible dialog; the constructor also calls this, before the window
    // is shown.
    if (isAllEnded && isVisible())
      myCloseBtn->setFocus();
  }
}

// The id is not needed: only the number of waiting requests is shown. The buttons are set before
// show(), so a dialog reopened after a finished run does not appear with Close.
void KwEFileTransferProgressDialog::handleTransferPending(int)
{
  updatePendingMessage();
  showButtonsFor(false);
  show();
}

// Makes the request current, then shows its custom or built-in start message, the pending count
// and the cancel buttons.
void KwEFileTransferProgressDialog::handleTransferStarted(int id)
{
  qDebug("KwEFileTransferProgressDialog::handleTransferStarted(%i)", id);
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  // This check reports but does not return: a request still marked as current is simply replaced
  // by the new one.
  RYQ_ASSERT(myCurrentRequest == NULL);
  setCurrentRequest(myTransferMgrPtr->findRequest(id));
  if (!RYQ_ASSERT(myCurrentRequest != NULL))
    return;
  // Old texts are cleared only if the dialog is hidden. In an open one the error of an earlier
  // request stays through the start, so handleTransferComplete can tell a first error from a
  // further one.
  if (!isVisible())
    clearMessages();
  const int type = myCurrentRequest->getType();
  // The range check protects the array from an unexpected type. Such a type also matches no case
  // below, so the label ends up empty.
  QString message = (type >= 0 && type < 3) ? myStartMessages[type] : QString();
  if (message.isNull()) {
    switch (type) {
    case RyQFileTransferRequest::GET_FILE:
      message = tr("Downloading %1 from %2...\n")
                    .arg(RyQFileData::getFileName(myCurrentRequest->getFileName()), robotName());
      break;
    case RyQFileTransferRequest::PUT_FILE:
      // An upload names its source, the local file, which the request holds as the other file
      // name. A download or delete names the robot file.
      message =
          tr("Uploading %1 to %2...\n")
              .arg(RyQFileData::getFileName(myCurrentRequest->getOtherFileName()), robotName());
      break;
    case RyQFileTransferRequest::DELETE_FILE:
      message = tr("Deleting %1 from %2...\n")
                    .arg(RyQFileData::getFileName(myCurrentRequest->getFileName()), robotName());
      break;
    default:
      break;
    }
  }
  // Takes back the bold weight that handleTransferComplete sets at the end of a run.
  QFont font = myTransferMsgLabel->font();
  font.setWeight(QFont::Normal);
  myTransferMsgLabel->setFont(font);
  myTransferMsgLabel->setText(message);
  updatePendingMessage();
  // handleCancel and handleCancelAll disable their button once pressed; a newly started request
  // makes both usable again.
  if (myCancelBtn != nullptr)
    myCancelBtn->setEnabled(true);
  if (myCancelAllBtn != nullptr)
    myCancelAllBtn->setEnabled(true);
  showButtonsFor(false);
  show();
}

// Turns the result code into an outcome message and an error text, then ends the current request.
// The error text also decides about closing: if it is not empty, the automatic close at the end
// does not happen.
void KwEFileTransferProgressDialog::handleTransferComplete(int id, int code)
{
  qDebug("KwEFileTransferProgressDialog::handleTransferComplete(%i) status = %i", id, code);
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  // This is also the normal way for a cancelled request, since handleCancel and handleCancelAll
  // have already cleared the current one. The lookup by id is needed to learn its type for the
  // message.
  if (myCurrentRequest == nullptr || myCurrentRequest->getId() != id) {
    qDebug("KwEFileTransferProgressDialog::handleTransferComplete(%i) request mismatch error, "
           "searching for request",
           id);
    setCurrentRequest(myTransferMgrPtr->findRequest(id));
    // Without the request its type is unknown, so nothing is shown and the messages and buttons
    // stay as they were.
    if (myCurrentRequest == nullptr) {
      RyQ::reportAssert("myCurrentRequest != NULL", __FILE__, __LINE__);
      qDebug("KwEFileTransferProgressDialog::handleTransferComplete(%i) exiting early", id);
      return;
    }
  }
  const int type = myCurrentRequest->getType();
  QString message;
  QString errorText;
  if (code == 0) {
    if (type == RyQFileTransferRequest::GET_FILE)
      message = tr("Download complete.");
    else if (type == RyQFileTransferRequest::PUT_FILE)
      message = tr("Upload complete.");
    else
      message = tr("Delete complete.");
  } else if (code == RyQFileTransferMgr::CANCELLED) {
    // The user asked for it: no error, and nothing that keeps the dialog
    // open.
    if (type == RyQFileTransferRequest::GET_FILE)
      message = tr("Download cancelled.");
    else if (type == RyQFileTransferRequest::PUT_FILE)
      message = tr("Upload cancelled.");
    else
      message = tr("Delete cancelled.");
    // A cancel adds no error but keeps one that is already shown. So a failure followed by a
    // cancelled request still leaves the dialog open, while a cancel alone lets it close.
    errorText = myErrorLabel->text().isEmpty() ? QString() : myErrorLabel->text();
  } else {
    if (type == RyQFileTransferRequest::GET_FILE)
      message = tr("Error downloading file.");
    else if (type == RyQFileTransferRequest::PUT_FILE)
      message = tr("Error uploading file.");
    else
      message = tr("Error deleting file.");
    // The first failure shows the manager's own text. If another fails while that text is still
    // there, the general text replaces it and sends the user to the log.
    if (myErrorLabel->text().isEmpty()) {
      errorText = myTransferMgrPtr->getErrorMessage(id, code);
      // A failure without a description gets a single space: invisible to the user, but not empty,
      // so it still counts as an error here and in later completions.
      if (errorText.isEmpty())
        errorText = QStringLiteral(" ");
    } else {
      errorText = tr("Multiple errors have occurred.  Please consult the log\nfor more details.");
    }
  }
  myTransferMsgLabel->setText(message);
  myErrorLabel->setText(errorText);
  updatePendingMessage();
  // Done after the type has been used, and it stops the animation. The next handleTransferStarted
  // expects no current request.
  setCurrentRequest(nullptr);
  // Every request has its end (a file client may still wind a cancelled
  // one down, but nothing is left that Cancel could reach).
  if (myTransferMgrPtr->getCurrentTransferId() < 0 && !myTransferMgrPtr->hasPendingRequests())
    showButtonsFor(true);
  // Stricter than the test before it: the manager must also report no transfer in progress. The
  // bold final message and the automatic close wait for this, though Close may already be visible.
  if (!myTransferMgrPtr->isTransferInProgress() && !myTransferMgrPtr->hasPendingRequests()) {
    QFont font = myTransferMsgLabel->font();
    font.setWeight(QFont::Bold);
    myTransferMsgLabel->setFont(font);
    // A dialog built without the check box counts as set to close automatically.
    if ((myAutoCloseCheckBox == nullptr || myAutoCloseCheckBox->isChecked()) &&
        errorText.isEmpty())
      closeLater();
  }
}

// Cancels the running request and leaves the waiting ones queued. The text is written and the
// current request cleared before cancelCurrent, so a completion that arrives during that call has
// the last word.
void KwEFileTransferProgressDialog::handleCancel()
{
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  if (myCancelBtn != nullptr)
    myCancelBtn->setEnabled(false);
  // Read before the cancel, so closing depends on the queue as it was when the button was pressed.
  // With two requests waiting the dialog stays open for them; with none it closes, whatever the
  // check box says.
  const bool wasPending = myTransferMgrPtr->hasPendingRequests();
  if (myCurrentRequest == nullptr) {
    RyQ::reportAssert("myCurrentRequest", __FILE__, __LINE__);
  } else {
    const int type = myCurrentRequest->getType();
    if (type == RyQFileTransferRequest::GET_FILE)
      myTransferMsgLabel->setText(tr("Cancelling download of file %1...")
                                      .arg(RyQFileData::getFileName(myCurrentRequest->getFileName())));
    else if (type == RyQFileTransferRequest::PUT_FILE)
      myTransferMsgLabel->setText(
          tr("Cancelling upload of file %1...")
              .arg(RyQFileData::getFileName(myCurrentRequest->getOtherFileName())));
    else
      myTransferMsgLabel->setText(QString());
    setCurrentRequest(nullptr);
  }
  updatePendingMessage();
  myTransferMgrPtr->cancelCurrent();
  if (!wasPending)
    closeLater();
}

// Like handleCancel, but since nothing is to follow it closes in every case, without looking at
// the queue or the check box.
void KwEFileTransferProgressDialog::handleCancelAll()
{
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  if (myCancelAllBtn != nullptr)
    myCancelAllBtn->setEnabled(false);
  myTransferMsgLabel->setText(tr("Cancelling all pending requests..."));
  if (myPendingLabel != nullptr)
    myPendingLabel->setText(QString());
  setCurrentRequest(nullptr);
  myTransferMgrPtr->cancelAll();
  closeLater();
}

// Closes after the set delay, or at once when it is 0. Further calls while a close is pending do
// not restart the timer: with 800 ms, calls at 0 and 500 ms still close the dialog at 800 ms.
void KwEFileTransferProgressDialog::closeLater()
{
  if (myCloseTimer != nullptr && myCloseTimeout > 0) {
    if (!myIsClosePending) {
      myIsClosePending = true;
      myCloseTimer->start(myCloseTimeout);
    }
    return;
  }
  myIsClosing = true;
  QDialog::accept();
}

// Does nothing if the dialog was already closed in the meantime, for example by the user pressing
// Close during the delay. A delayed close ends through reject(), so its result code is Rejected,
// while an immediate one gives Accepted.
void KwEFileTransferProgressDialog::handleCloseTimeout()
{
  if (myIsClosing)
    return;
  myIsClosing = true;
  reject();
}

void KwEFileTransferProgressDialog::accept()
{
  myIsClosing = true;
  QDialog::accept();
}

// Prepares the flags for another run. If myIsClosePending stayed set from the last one, closeLater
// would not start its timer and the dialog would stay open.
void KwEFileTransferProgressDialog::showEvent(QShowEvent *event)
{
  myIsClosePending = false;
  myIsClosing = false;
  QDialog::showEvent(event);
}

// Reacts to the reload command alone, and only while visible, so a reload sent at another time
// neither opens the dialog nor changes its text.
void KwEFileTransferProgressDialog::handleRobotCommandSent(int command)
{
  if (command != KwEConfigChecker::RELOAD_CONFIG || !isVisible())
    return;
  if (!RYQ_ASSERT(myTransferMgrPtr))
    return;
  myTransferMsgLabel->setText(tr("Reloaded the configuration data on %1.").arg(robotName()));
}

// Acts on a lost connection, not on a new one, and stays quiet while the application shuts down.
void KwEFileTransferProgressDialog::handleConnectionChanged(int robotId, bool connected)
{
  if (connected || (RyQEnv::getIt() != nullptr && RyQEnv::getIt()->isShuttingDown()))
    return;
  qDebug("KwEFileTransferProgressDialog::handleConnectionChanged(%i)", robotId);
  if (myTransferMgrPtr) {
    // Disconnecting first keeps later manager signals, such as completions of cancelled requests,
    // from replacing the message below or showing the dialog again. The connections are made in
    // the constructor alone, so from here on this dialog follows no further transfers.
    disconnect(myTransferMgrPtr.data(), nullptr, this, nullptr);
    if (RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myTransferMgrPtr->robotId()))
      disconnect(toolkit, nullptr, this, nullptr);
    if (RyQRobotCommander *commander = RyQRobotCommander::getIt(myTransferMgrPtr->robotId()))
      disconnect(commander, nullptr, this, nullptr);
  }
  setCurrentRequest(nullptr);
  myTransferMsgLabel->setText(tr("Lost connection to the robot."));
  // The manager cancels whatever was left: nothing here can be cancelled.
  showButtonsFor(true);
  closeLater();
}
