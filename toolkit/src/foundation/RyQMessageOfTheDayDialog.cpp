/*
 * Shows and edits the message of the day of one robot, with OK, Cancel and Apply, and sends a
 * changed text to that robot as a command. setRobotId loads a robot's text and hooks up its
 * message manager and commander; id 0 empties the dialog. A save is asynchronous: save sends the
 * command and starts a timer, and either handleCommandComplete or handleSaveTimeout ends the wait.
 * The flags for modified, saving and processing events decide whether closing or switching robots
 * goes ahead, asks first or is put off. Environment signals report lost connections and shutdowns.
 */
#include "RyQMessageOfTheDayDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTextLayout>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "RyLog.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMessageBox.h"
#include "RyQMessageMgr.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyUtil.h"

// In milliseconds and shared by all dialogs. It is read when a save starts, so a new value does
// not touch a wait already running.
int RyQMessageOfTheDayDialog::ourSaveTimeout = 30000;

namespace
{
/// The text broken into lines no wider than the width, at blanks where it
/// has them and anywhere within a word too long for a line.
QString wrappedText(const QString &text, const QFont &font, QPaintDevice *device, int width)
{
  if (QFontMetrics(font, device).horizontalAdvance(text) <= width)
    return text;
  QTextLayout layout(text, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  // A line's extent is known only once its width is set, so its start and length are read after
  // setLineWidth. Trimming drops the blank left at a break. An invalid line means that the text is
  // used up.
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
  {
    line.setLineWidth(width);
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines.join(QLatin1Char('\n'));
}
} // namespace

// myRobotId starts at 0 so that the setRobotId call at the end sees a change and loads the robot.
// That call needs every widget and the timer to exist, so it comes after they are built.
RyQMessageOfTheDayDialog::RyQMessageOfTheDayDialog(int robotId, const QString &caption,
                                                   QWidget *parent, const char *name,
                                                   Qt::WindowFlags flags,
                                                   bool isFollowCurrentRobot)
  : QDialog(parent, flags),
    myRobotId(0),
    myIsFollowCurrentRobot(isFollowCurrentRobot),
    myIsEditable(true),
    myIsModified(false),
    myIsCloseAfterSave(false),
    myIsConnected(false),
    myIsSaving(false),
    myIsDoneRequested(false),
    myIsProcessingEvents(false),
    myDoneResult(QDialog::Rejected),
    mySaveTimer(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setWindowTitle(caption);
  setSizeGripEnabled(true);
  setMinimumWidth(200);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(10);

  // Names and texts come from the robot server: always plain text.
  myTitleLabel = new RyQLabel(this);
  myTitleLabel->setTextFormat(Qt::PlainText);
  QFont bold = myTitleLabel->font();
  bold.setWeight(QFont::Bold);
  myTitleLabel->setFont(bold);
  layout->addWidget(myTitleLabel);

  myTextEdit = new QTextEdit(this);
  myTextEdit->setAcceptRichText(false);
  myTextEdit->setTabChangesFocus(true);
  connect(myTextEdit, &QTextEdit::textChanged, this,
          &RyQMessageOfTheDayDialog::handleTextChanged);
  layout->addWidget(myTextEdit, 3);

  myLastUpdateLabel = new RyQLabel(this);
  myLastUpdateLabel->setTextFormat(Qt::PlainText);
  // Two line breaks make three empty lines; their height becomes the label's minimum, so the
  // layout does not jump when a shorter text is set later.
  myLastUpdateLabel->setText(QStringLiteral("\n\n"));
  myLastUpdateLabel->setMinimumHeight(myLastUpdateLabel->sizeHint().height());
  layout->addWidget(myLastUpdateLabel);

  myStatusLabel = new RyQLabel(this);
  myStatusLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(myStatusLabel);

  auto *bar = new RyQPushButtonBar(this, nullptr, true, true);
  myOkButton = new RyQPushButton(tr("&OK"), bar);
  connect(myOkButton, &QAbstractButton::clicked, this, &RyQMessageOfTheDayDialog::handleOk);
  myCancelButton = new RyQPushButton(tr("&Cancel"), bar);
  // Connected to the dialog's own reject, which asks about an unsaved edit before it closes.
  connect(myCancelButton, &QAbstractButton::clicked, this, &RyQMessageOfTheDayDialog::reject);
  myApplyButton = new RyQPushButton(tr("&Apply"), bar);
  connect(myApplyButton, &QAbstractButton::clicked, this,
          &RyQMessageOfTheDayDialog::handleApply);
  layout->addWidget(bar);

  mySaveTimer = new QTimer(this);
  mySaveTimer->setSingleShot(true);
  connect(mySaveTimer, &QTimer::timeout, this, &RyQMessageOfTheDayDialog::handleSaveTimeout);

  adjustSize();
  if (myIsFollowCurrentRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
  setRobotId(robotId);
  connectEnvironment();
}

RyQMessageOfTheDayDialog::~RyQMessageOfTheDayDialog()
{
  // The environment may already be gone when the dialog is destroyed, hence the null check.
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
    disconnect(env, nullptr, this, nullptr);
}

void RyQMessageOfTheDayDialog::setSaveTimeout(int msecs) { ourSaveTimeout = msecs; }

int RyQMessageOfTheDayDialog::getSaveTimeout() { return ourSaveTimeout; }

int RyQMessageOfTheDayDialog::robotId() { return myRobotId; }

// Called by the constructor and again at each showing. The unique connections keep a second call
// from making each slot run twice for one signal.
void RyQMessageOfTheDayDialog::connectEnvironment()
{
  RyQEnv *env = RyQEnv::getIt();
  connect(env, &RyQEnv::robotConnectionChanged, this,
          &RyQMessageOfTheDayDialog::handleRobotConnectionChanged, Qt::UniqueConnection);
  connect(env, &RyQEnv::robotToolkitShutdown, this,
          &RyQMessageOfTheDayDialog::handleRobotToolkitShutdown, Qt::UniqueConnection);
}

QString RyQMessageOfTheDayDialog::robotNameText(int robotId)
{
  const QString name = RyQEnv::getIt()->getRobotName(robotId);
  return RyQ::isStringEmpty(name) ? tr("the robot") : name;
}

// Blocks until the user has answered the box, while events go on being handled. State such as
// myIsSaving should therefore be settled before this is called.
void RyQMessageOfTheDayDialog::warn(const QString &text)
{
  RyQMessageBox::warning(this, RyQEnv::getIt()->getAppName(), text, tr("OK"), QString(),
                         QString(), 0, 0, Qt::PlainText);
}

// Switches to another robot, or to none with id 0; the id already shown changes nothing. The
// switch may not have happened on return: while a save is pending, or when the user chooses to
// save first, it is put off and tried again through a posted event.
void RyQMessageOfTheDayDialog::setRobotId(int newId)
{
  if (newId == myRobotId)
    return;
  if (myRobotId != 0)
  {
    // The pending answer belongs to the old robot, and its commander must stay connected until
    // that answer comes. Each retry lands here again until the answer or the timeout clears
    // myIsSaving.
    if (myIsSaving)
    {
      deferRobotSwitch(newId);
      return;
    }
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
    // Asked only while the old robot is connected, since otherwise the edit could not be sent.
    // Button 1 (No) is also the escape button, so closing the question drops the edit and goes on
    // with the switch.
    if (myIsModified && toolkit != nullptr && toolkit->isConnected())
    {
      const int answer = RyQMessageBox::question(
          this, RyQEnv::getIt()->getAppName(),
          tr("The Message of the Day has been modified.\n\n"
             "Do you want to save the changes on %1?")
              .arg(robotNameText(myRobotId)),
          tr("Yes"), tr("No"), QString(), 0, 1, Qt::PlainText);
      if (answer == 0)
      {
        // Apply rather than OK, because the dialog must stay open to show the next robot. If the
        // command cannot be sent, the edit stays modified and the retried switch asks again.
        handleApply();
        deferRobotSwitch(newId);
        return;
      }
      myIsModified = false;
    }
  }

  // Let go of the old robot.
  if (myMessageMgr)
  {
    disconnect(myMessageMgr.data(), nullptr, this, nullptr);
    // The label is itself the receiver of the last-updated signal, so disconnecting the dialog
    // does not cover it. Left connected, the old robot would go on writing into the label.
    disconnect(myMessageMgr.data(), nullptr, myLastUpdateLabel, nullptr);
  }
  if (myCommander)
    disconnect(myCommander.data(), nullptr, this, nullptr);
  myMessageMgr = nullptr;
  myCommander = nullptr;

  myIsModified = false;
  myIsConnected = false;
  myRobotId = newId;
  QString title;
  QString text;
  QString lastUpdate;
  // Read-only unless both the manager and the commander are found below and the command is
  // available as well as enabled.
  myIsEditable = false;
  RyQRobotToolkit *toolkit = (newId != 0) ? RyQRobotToolkit::getIt(newId) : nullptr;
  if (toolkit != nullptr)
  {
    myIsConnected = toolkit->isConnected();
    title = toolkit->isCentralServer()
                ? tr("Central %1 Message of the Day").arg(toolkit->getRobotName())
                : tr("Robot %1's Message of the Day").arg(toolkit->getRobotName());
    RyQMessageMgr *manager = RyQMessageMgr::getIt(newId);
    RyQRobotCommander *commander = RyQRobotCommander::getIt(newId);
    if (manager != nullptr && commander != nullptr)
    {
      myIsEditable = commander->isCommandAvailable(RyQRobotCommander::SET_MOTD) &&
                     commander->isCommandEnabled(RyQRobotCommander::SET_MOTD);
      text = manager->getMessageOfTheDay();
      lastUpdate = manager->getMessageOfTheDayLastUpdated();
      myMessageMgr = manager;
      myCommander = commander;
      connect(commander, &RyQRobotCommander::commandComplete, this,
              &RyQMessageOfTheDayDialog::handleCommandComplete);
      connect(manager, &RyQMessageMgr::messageOfTheDayChanged, this,
              &RyQMessageOfTheDayDialog::handleMessageOfTheDayChanged);
      connect(manager, &RyQMessageMgr::messageOfTheDayLastUpdatedChanged, myLastUpdateLabel,
              &QLabel::setText);
    }
  }

  showHeading(title);
  myTextEdit->setPlainText(text);
  myTextEdit->setReadOnly(!myIsEditable);
  // Loading the text is no change of the user's.
  myIsModified = false;
  myLastUpdateLabel->setText(lastUpdate);
  myStatusLabel->clear();
  // Setting the text ran handleTextChanged, which marked the dialog as modified. The buttons are
  // worked out again here, after the flag is cleared, so that Apply starts disabled.
  updateButtons();
}

// Wraps the heading to the width of the screen and grows the dialog to fit. The heading is kept
// unwrapped in myHeading, so that showEvent can wrap it afresh from the full text.
void RyQMessageOfTheDayDialog::showHeading(const QString &heading)
{
  // The robot's name is the server's and may be of any length.
  myHeading = heading;
  const QScreen *shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const QRect room = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
  // What a window manager's frame takes (nothing before the dialog is
  // first shown, or without one).
  const QSize frame = frameGeometry().size() - size();
  const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
  const int labelRoom = room.width() - frame.width() - margins.left() - margins.right();
  // The label may want a pixel or two more than its lines' advance.
  int lineWidth = labelRoom;
  // Each round narrows the lines by what the label wants beyond its room. With room for 1000
  // pixels and a label that asks for 1003, the next round wraps at 997.
  for (int round = 0; round < 3; ++round)
  {
    myTitleLabel->setText(
        wrappedText(heading, myTitleLabel->font(), myTitleLabel, qMax(lineWidth, 1)));
    const int over = myTitleLabel->sizeHint().width() - labelRoom;
    if (over <= 0)
      break;
    lineWidth -= over;
  }
  // Grown, never shrunk: a size the user gave it is kept where it is enough.
  if (layout() != nullptr)
    layout()->activate();
  // Each dimension is handled by itself: a dialog of 400x300 with a hint of 650x280 becomes
  // 650x300, provided the screen less the frame has that much room.
  const QSize wanted = size().expandedTo(sizeHint()).boundedTo(room.size() - frame);
  if (wanted != size())
    resize(wanted);
  if (isVisible())
  {
    // Kept on the screen as it grows.
    const QRect now = frameGeometry();
    // The right edge is pulled in first, then the left edge takes precedence. On a screen from 0
    // to 1023, a window from 900 to 1099 moves by -76; one from 0 to 1199 does not move, so its
    // left side stays in view. The same holds for top and bottom.
    const int dx = qMax(qMin(0, room.right() - now.right()), room.left() - now.left());
    const int dy = qMax(qMin(0, room.bottom() - now.bottom()), room.top() - now.top());
    if (dx != 0 || dy != 0)
      move(pos() + QPoint(dx, dy));
  }
}

// Gives the pending save a chance to be answered, then posts the switch again. While events are
// processed here, done, closeEvent and hideEvent hold back and set myIsDoneRequested, so the
// dialog is not finished underneath its caller; a request made meanwhile is carried out afterwards
// and the switch is dropped.
void RyQMessageOfTheDayDialog::deferRobotSwitch(int robotId)
{
  myIsDoneRequested = false;
  myIsProcessingEvents = true;
  RyUtil::sleep(50);
  QApplication::processEvents(QEventLoop::AllEvents, 3000);
  myIsProcessingEvents = false;
  if (myIsDoneRequested)
  {
    done(myDoneResult);
    return;
  }
  // Posted rather than called, so that repeated retries return to the event loop instead of
  // nesting ever deeper. customEvent picks it up.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(SET_ROBOT_SIGNAL_ID,
                                                           new QVariant(robotId)));
}

void RyQMessageOfTheDayDialog::updateButtons()
{
  // OK does not need a modified text: without a change it just closes the dialog. Apply would have
  // nothing to do then.
  myOkButton->setEnabled(myIsEditable && myIsConnected);
  myApplyButton->setEnabled(myIsEditable && myIsModified && myIsConnected);
  myCancelButton->setEnabled(true);
}

void RyQMessageOfTheDayDialog::handleTextChanged()
{
  myIsModified = true;
  updateButtons();
  myStatusLabel->clear();
}

void RyQMessageOfTheDayDialog::handleOk() { save(true); }

void RyQMessageOfTheDayDialog::handleApply() { save(false); }

// Sends a modified, editable text and returns without waiting for the answer. With isClose set,
// the dialog closes only when success is reported; if there is nothing to save, it closes at once.
void RyQMessageOfTheDayDialog::save(bool isClose)
{
  if (myRobotId != 0 && myIsModified && myIsEditable && myTextEdit != nullptr)
  {
    RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
    if (commander != nullptr)
    {
      if (commander->sendCommand(RyQRobotCommander::SET_MOTD, myTextEdit->toPlainText()))
      {
        myStatusLabel->setText(tr("Saving message..."));
        myIsSaving = true;
        myIsCloseAfterSave = isClose;
        mySaveTimer->start(ourSaveTimeout);
        return;
      }
      warn(tr("The Message of the Day cannot be set on %1.").arg(robotNameText(myRobotId)));
    }
    else
    {
      warn(tr("The connection to %1 has been lost.  The Message of the Day cannot be saved.")
               .arg(robotNameText(myRobotId)));
    }
    // The edit stays, so that it can be saved once the robot is back.
    return;
  }
  if (isClose)
    accept();
}

void RyQMessageOfTheDayDialog::handleCommandComplete(int commandType, bool isSuccess)
{
  // Only the answer to this dialog's own save counts: another save's
  // answer must not mark this edit as saved.
  if (commandType != RyQRobotCommander::SET_MOTD || !myIsSaving)
    return;
  int robot = myRobotId;
  QString name;
  // The name is taken from the commander that sent the signal; without such a sender, myRobotId
  // and the general wording serve instead.
  if (auto *commander = qobject_cast<RyQRobotCommander *>(sender()))
  {
    robot = commander->robotId();
    name = RyQEnv::getIt()->getRobotName(robot);
  }
  if (RyQ::isStringEmpty(name))
    name = tr("the robot");

  // The wait ends before anything else is done, so the timeout cannot report a missing answer
  // while a warning box below is open.
  mySaveTimer->stop();
  myIsSaving = false;
  if (isSuccess)
  {
    myStatusLabel->setText(tr("Message successfully saved"));
    RyQMessageMgr *manager = RyQMessageMgr::getIt(robot);
    if (manager != nullptr)
      manager->setMessageOfTheDay(myTextEdit->toPlainText());
    myIsModified = false;
    updateButtons();
    if (myIsCloseAfterSave)
    {
      myIsCloseAfterSave = false;
      accept();
    }
    return;
  }
  // The dialog stays with the edit, and a later Apply only saves.
  myIsCloseAfterSave = false;
  myStatusLabel->clear();
  warn(tr("An error occurred while attempting to save the Message of the Day on %1.")
           .arg(name));
}

// Ends the wait but leaves the text marked as modified, since the outcome is unknown. With
// myIsSaving cleared, an answer that arrives later, with no new save under way, is ignored by
// handleCommandComplete.
void RyQMessageOfTheDayDialog::handleSaveTimeout()
{
  if (!myIsSaving)
    return;
  myIsSaving = false;
  myIsCloseAfterSave = false;
  const QString text =
      tr("%1 did not answer; the Message of the Day may not have been saved.")
          .arg(robotNameText(myRobotId));
  myStatusLabel->setText(text);
  updateButtons();
  warn(text);
}

void RyQMessageOfTheDayDialog::handleMessageOfTheDayChanged(const QString &) {}

// Cancel, a close by the window frame and the loss of the connection with no edit pending all come
// through here. Yes hands over to OK, so the dialog stays until the save succeeds; No discards the
// edit; Cancel, also the escape button, leaves everything as it was. During a save nothing is
// asked.
void RyQMessageOfTheDayDialog::reject()
{
  if (!myIsSaving && myIsModified)
  {
    const int answer = RyQMessageBox::question(
        this, RyQEnv::getIt()->getAppName(),
        tr("The message has been modified.\n\nDo you want to save the changes on %1?")
            .arg(robotNameText(myRobotId)),
        tr("Yes"), tr("No"), tr("Cancel"), 0, 2, Qt::PlainText);
    if (answer == 0)
    {
      handleOk();
      return;
    }
    if (answer == 2)
      return;
    // Cleared before setRobotId, which would otherwise ask about the same edit again. Going to
    // robot 0 also unloads the discarded text: a dialog that follows the current robot then loads
    // the message anew at its next showing, where an unchanged id would return early.
    myIsModified = false;
    setRobotId(0);
  }
  QDialog::reject();
}

// accept and reject both end here. During deferRobotSwitch only the result is noted, and that
// method calls done again with it once its event processing is over.
void RyQMessageOfTheDayDialog::done(int result)
{
  myDoneResult = result;
  myIsDoneRequested = true;
  if (myIsProcessingEvents)
    return;
  myStatusLabel->clear();
  QDialog::done(result);
}

void RyQMessageOfTheDayDialog::handleRobotConnectionChanged(int robotId, bool isConnected)
{
  if (robotId != myRobotId)
    return;
  myIsConnected = isConnected;
  updateButtons();
  if (isConnected)
    return;
  // An unsaved edit keeps the dialog open, so that the text can still be saved after a reconnect;
  // the status label tells why OK and Apply are disabled. With nothing to lose, the dialog closes.
  if (myIsModified)
  {
    RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
    const QString description =
        (toolkit != nullptr) ? toolkit->getRobotDescription(false) : QString();
    myStatusLabel->setText(tr("The connection to %1 has been lost.").arg(description));
  }
  else
  {
    reject();
  }
}

void RyQMessageOfTheDayDialog::handleRobotToolkitShutdown(int robotId,
                                                          const QString &robotName)
{
  if (robotId != myRobotId)
    return;
  qDebug("RyQMessageOfTheDayDialog::handleRobotToolkitShutdown(%s) hiding dialog",
         RyLog::escaped(qPrintable(robotName)).c_str());
  // Hiding goes past reject, so no question is asked; hideEvent then drops the modified mark.
  hide();
}

void RyQMessageOfTheDayDialog::showEvent(QShowEvent *event)
{
  if (myIsFollowCurrentRobot)
  {
    RyQEnv *env = RyQEnv::getIt();
    env->addRobotIdListener(this);
    // Letting go of the listener on hiding cuts every connection from the
    // environment; the robot signals are wanted while the dialog lives.
    connectEnvironment();
    // Catches up with a change of the current robot made while the dialog was hidden and not
    // listening.
    if (env->getCurrentRobotId() != myRobotId)
      setRobotId(env->getCurrentRobotId());
  }
  // Fitted again now that the window's frame is known.
  showHeading(myHeading);
  QDialog::showEvent(event);
}

void RyQMessageOfTheDayDialog::hideEvent(QHideEvent *event)
{
  if (myIsFollowCurrentRobot)
    RyQEnv::getIt()->removeRobotIdListener(this);
  myIsDoneRequested = true;
  // Hiding counts as giving up the edit, so a later setRobotId does not ask about it. In the
  // middle of deferRobotSwitch the mark is left alone.
  if (!myIsProcessingEvents)
  {
    myIsModified = false;
    QDialog::hideEvent(event);
  }
}

void RyQMessageOfTheDayDialog::closeEvent(QCloseEvent *event)
{
  myIsDoneRequested = true;
  if (myIsProcessingEvents)
  {
    if (event != nullptr)
      event->ignore();
    return;
  }
  if (!myIsSaving && myIsModified)
  {
    // The window frame asks like the dialog's other ways out.
    reject();
    if (event != nullptr)
    {
      // The dialog is still visible if the user chose Cancel, or chose Yes and the save is not yet
      // answered; the close is then refused.
      if (isVisible())
        event->ignore();
      else
        event->accept();
    }
    return;
  }
  // Reached with no edit, or with a save still running. The base class calls reject for a visible
  // dialog, which then closes without a question.
  myIsModified = false;
  QDialog::closeEvent(event);
}

// Receives the switch posted by deferRobotSwitch and tries it again with the id carried in the
// event. Other events go on to the base class.
void RyQMessageOfTheDayDialog::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr && signalEvent->getSignalId() == SET_ROBOT_SIGNAL_ID)
  {
    if (signalEvent->getSignalParam() != nullptr)
      setRobotId(signalEvent->getSignalParam()->toInt());
    return;
  }
  QDialog::customEvent(event);
}
