/*
 * Shows the messages of one robot in boxes and keeps its message of the day. showMessage and
 * closeMessage post events, which customEvent handles on the manager's own thread. A message gets
 * a box at once if one is free and no other waits; otherwise it joins a bounded queue, which
 * openWaiting empties as boxes are destroyed. The message of the day has a box of its own outside
 * that limit. One mutex guards the shared state; methods lock it again while their caller holds
 * it, so it has to be recursive.
 */
#include "RyQMessageMgr.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QMutexLocker>
#include <QTimer>
#include <algorithm>
#include <map>

#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyQApplication.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotToolkit.h"
#include "RyQUnaskedWindows.h"

namespace {

// The message manager of each robot: a manager enters itself here for its
// robot id, so that the windows of a robot find it.
QMutex &managerMutex()
{
  static QMutex mutex;
  return mutex;
}

std::map<int, RyQMessageMgr *> &managerTable()
{
  static std::map<int, RyQMessageMgr *> table;
  return table;
}

QWidget *mainWidget()
{
  RyQApplication *app = qobject_cast<RyQApplication *>(QCoreApplication::instance());
  return (app != nullptr) ? app->mainWidget() : nullptr;
}

QMessageBox::Icon toIcon(int icon)
{
  switch (icon)
  {
  case 1: return QMessageBox::Information;
  case 2: return QMessageBox::Warning;
  case 3: return QMessageBox::Critical;
  case 4: return QMessageBox::Question;
  default: return QMessageBox::NoIcon;
  }
}

// The characters of a message's texts, as a waiting message holds them.
qint64 textSize(const RyQShowMessageEvent &event)
{
  // Counts characters, not bytes. The same sum is added when a message is queued and subtracted
  // when it leaves, so the running totals stay right only while the texts of a held event do not
  // change.
  return event.myCaption.size() + event.myText.size() + event.myButtons[0].size() +
         event.myButtons[1].size() + event.myButtons[2].size() + event.mySettingsKey.size();
}

// Where a box up before another leaves the next one: below and right of
// its title bar.
constexpr int BOX_OFFSET = 32;
const char *const BASE_TITLE = "ryqBaseTitle";

} // namespace

RyQShowMessageEvent::RyQShowMessageEvent(qint64 messageId, const QString &caption,
                                         const QString &text, const QDateTime &time, int icon,
                                         const QString &button0, const QString &button1,
                                         const QString &button2, int defaultButton,
                                         int escapeButton, const QString &settingsKey)
  : QEvent(eventType()), myMessageId(messageId), myCaption(caption), myText(text), myTime(time),
    myIcon(icon), myButtons{button0, button1, button2}, myDefaultButton(defaultButton),
    myEscapeButton(escapeButton), mySettingsKey(settingsKey)
{
}

QEvent::Type RyQShowMessageEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::SHOW_MESSAGE);
}

RyQCloseMessageEvent::RyQCloseMessageEvent(qint64 messageId, const QString &reason)
  : QEvent(eventType()), myMessageId(messageId), myReason(reason)
{
}

QEvent::Type RyQCloseMessageEvent::eventType()
{
  return RyQEventTypes::toType(RyQEventTypes::CLOSE_MESSAGE);
}

RyQMessageMgr::RyQMessageMgr(int robotId, bool isAlwaysShow)
  : QObject(nullptr), myRobotId(robotId), myIsMotdDismissed(false), myDayCount(-1),
    myMotdTimer(new QTimer(this)), myIsAlwaysShow(isAlwaysShow), myIsShow(isAlwaysShow),
    myLogLimiter(new RyLogLimiter())
{
  {
    QMutexLocker locker(&managerMutex());
    // A second manager for the same robot id takes the place of the first in the table.
    managerTable()[robotId] = this;
  }
  connect(myMotdTimer, &QTimer::timeout, this, &RyQMessageMgr::handleMessageOfTheDayTimeout);
  // The timer keeps the age in the message of the day right as days pass.
  myMotdTimer->start(MOTD_TIMER_MS);
}

RyQMessageMgr::~RyQMessageMgr()
{
  {
    QMutexLocker locker(&managerMutex());
    auto it = managerTable().find(myRobotId);
    // The entry may belong to a newer manager of the same robot by now, which must stay findable.
    if (it != managerTable().end() && it->second == this)
      managerTable().erase(it);
  }
  hideAllMessages();
  // The boxes belong to the main widget; those of this robot go with it,
  // closing ones too.
  for (auto &box : myOpenBoxes)
    if (!box.isNull())
      box->deleteLater();
  if (!myMotdBox.isNull())
    myMotdBox->deleteLater();
}

RyQMessageMgr *RyQMessageMgr::getIt(int robotId)
{
  // A robot without a toolkit has no manager to offer, even if one is still in the table.
  if (RyQRobotToolkit::getIt(robotId) == nullptr)
    return nullptr;
  QMutexLocker locker(&managerMutex());
  auto it = managerTable().find(robotId);
  return (it != managerTable().end()) ? it->second : nullptr;
}

int RyQMessageMgr::robotId() { return myRobotId; }

void RyQMessageMgr::destroy()
{
  // Posted ahead of the deferred delete, so that customEvent emits destroyed and cuts the
  // connections while the manager is still whole.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DELETE_LATER_SIGNAL_ID));
  deleteLater();
}

void RyQMessageMgr::lock() { myMutex.lock(); }

void RyQMessageMgr::unlock() { myMutex.unlock(); }

bool RyQMessageMgr::isShowMessages()
{
  QMutexLocker locker(&myMutex);
  return myIsShow;
}

void RyQMessageMgr::setShowMessages(bool isShow)
{
  QMutexLocker locker(&myMutex);
  // A manager built with isAlwaysShow ignores a request to stop showing.
  myIsShow = myIsAlwaysShow || isShow;
}

// The answer to messagePending: whoever got that signal passes the id back here to have the box
// shown. An id without a box is ignored.
void RyQMessageMgr::showPendingMessage(qint64 messageId)
{
  QMutexLocker locker(&myMutex);
  RyQMessageBox *box = findMessageBox(messageId);
  if (box != nullptr)
    showBox(box);
}

bool RyQMessageMgr::isMotdShowableLocked()
{
  // A dismissed message of the day stays out of the count and out of showAllMessages until
  // updateMessageOfTheDay brings a new text that is not empty.
  return !myIsMotdDismissed && !myMessageOfTheDay.isEmpty() && !myMotdBox.isNull();
}

void RyQMessageMgr::showAllMessages()
{
  QMutexLocker locker(&myMutex);
  for (auto &entry : myMessages)
  {
    if (RYQ_ASSERT(!entry.second.isNull()))
      showBox(entry.second.data());
  }
  if (isMotdShowableLocked())
  {
    myMotdBox->setText(formatMessageOfTheDay());
    myMotdBox->setButtonsEnabled(true);
    myMotdBox->show();
  }
}

void RyQMessageMgr::hideAllMessages()
{
  QMutexLocker locker(&myMutex);
  for (auto &entry : myMessages)
    if (!entry.second.isNull())
      entry.second->hide();
  if (!myMotdBox.isNull())
    myMotdBox->hide();
}

int RyQMessageMgr::getMessageCount()
{
  QMutexLocker locker(&myMutex);
  // A box that is closing has left myMessages and no longer counts here, though getOpenBoxCount
  // counts it until it is destroyed.
  return static_cast<int>(myMessages.size() + myWaiting.size()) +
         (isMotdShowableLocked() ? 1 : 0);
}

int RyQMessageMgr::getWaitingMessageCount()
{
  QMutexLocker locker(&myMutex);
  return static_cast<int>(myWaiting.size());
}

bool RyQMessageMgr::isMessageWaiting(qint64 messageId)
{
  QMutexLocker locker(&myMutex);
  return myWaitingById.count(messageId) != 0;
}

int RyQMessageMgr::getOpenBoxCount()
{
  QMutexLocker locker(&myMutex);
  int count = 0;
  for (const auto &box : myOpenBoxes)
    count += box.isNull() ? 0 : 1;
  return count;
}

void RyQMessageMgr::showMessage(qint64 messageId, const QString &caption, const QString &text,
                                int icon, const QString &button0, const QString &button1,
                                const QString &button2, int defaultButton, int escapeButton,
                                const QString &settingsKey)
{
  auto event = std::make_unique<RyQShowMessageEvent>(messageId, caption, text,
                                                     QDateTime::currentDateTime(), icon, button0,
                                                     button1, button2, defaultButton,
                                                     escapeButton, settingsKey);
  const qint64 size = textSize(*event);
  // Held from the checks through the post, so that shows from several threads enter myPostedShows
  // in the same order as the event queue, and the handler cannot run before the counts are in
  // place.
  QMutexLocker locker(&myMutex);
  if (isInUseLocked(messageId))
  {
    // A server can repeat a message without end: dropped at once, as it
    // would be when handled.
    tellInUseLocked(*event);
    return;
  }
  int waiting = 0;
  if (!isRoomToPostLocked(size, &waiting))
  {
    tellRefusedLocked(messageId, waiting);
    return;
  }
  // The raw pointer serves as a mark to compare in takePostedLocked; it is not followed, since Qt
  // owns the event once it is posted.
  myPostedShows.emplace_back(event.get(), size);
  myPostedText += size;
  ++myPostedShowIds[messageId];
  QCoreApplication::postEvent(this, event.release());
}

void RyQMessageMgr::closeMessage(qint64 messageId, const QString &reason)
{
  QMutexLocker locker(&myMutex);
  if (messageId != MOTD_ID)
  {
    // Each close takes one message of the id: one up or waiting, or one
    // posted before it.  A close beyond those finds nothing when handled.
    if (!isInUseLocked(messageId))
    {
      std::string leftOut;
      if (allowLogLine("notFound", &leftOut))
        qDebug("RyQMessageMgr::doCloseMessage() cannot find msg ID = %lld, close reason = %s%s",
               static_cast<long long>(messageId), RyLog::escaped(qUtf8Printable(reason)).c_str(),
               leftOut.c_str());
      return;
    }
    ++myPostedCloseIds[messageId];
  }
  QCoreApplication::postEvent(this, new RyQCloseMessageEvent(messageId, reason));
}

bool RyQMessageMgr::isInUseLocked(qint64 messageId)
{
  // In use once the shows and closes posted are handled: up or waiting, on
  // its way to either (the GUI thread lets the lock go on the way), or
  // shown by more posted shows than closes after them.
  const bool isHeld = myMessages.count(messageId) != 0 || myWaitingById.count(messageId) != 0 ||
                      myShowingIds.count(messageId) != 0;
  auto shows = myPostedShowIds.find(messageId);
  auto closes = myPostedCloseIds.find(messageId);
  // Example: a box is up and one close is posted, 1 + 0 > 1 is false, so a new show of the id is
  // accepted. With that show posted too, 1 + 1 > 1 holds, and a further show is dropped as a
  // repeat.
  return (isHeld ? 1 : 0) + (shows != myPostedShowIds.end() ? shows->second : 0) >
         (closes != myPostedCloseIds.end() ? closes->second : 0);
}

// Marks an id as on its way from an event or the queue to its box. In that stretch the lock is let
// go and the id may be in no other table, so without the mark isInUseLocked could take it for
// free. Each call needs a matching endShowingLocked.
void RyQMessageMgr::beginShowingLocked(qint64 messageId) { ++myShowingIds[messageId]; }

void RyQMessageMgr::endShowingLocked(qint64 messageId)
{
  auto it = myShowingIds.find(messageId);
  if (it != myShowingIds.end() && --it->second <= 0)
    myShowingIds.erase(it);
}

void RyQMessageMgr::tellInUseLocked(const RyQShowMessageEvent &event)
{
  std::string leftOut;
  if (allowLogLine("inUse", &leftOut))
    qWarning("RyQMessageMgr::showMessage() ID = %lld already in use, the following msg not "
             "displayed: %s%s",
             static_cast<long long>(event.myMessageId),
             RyLog::escaped(qUtf8Printable(event.myText)).c_str(), leftOut.c_str());
}

// Works out how many messages would wait once all posted ones and this one are handled, and
// whether that keeps within both limits. Example: 2 boxes free, none waiting, 3 shows posted. With
// the new one posted is 4, of which 2 get boxes and 2 wait, so waiting is set to 1, the number
// ahead of the new message.
bool RyQMessageMgr::isRoomToPostLocked(qint64 size, int *waiting)
{
  // The posted messages take the boxes that are free in the order they
  // came (none while others wait); the rest will wait.
  const int freeBoxes =
      myWaiting.empty() ? std::max(0, MAX_OPEN_BOXES - getOpenBoxCount()) : 0;
  const int posted = static_cast<int>(myPostedShows.size()) + 1;
  const int boxed = std::min(freeBoxes, posted);
  qint64 boxedText = 0;
  // Index posted - 1 stands for the new message, which is not in myPostedShows yet, so its size
  // comes from the argument.
  for (int i = 0; i < boxed; ++i)
    boxedText += (i < posted - 1) ? myPostedShows[static_cast<size_t>(i)].second : size;
  const qint64 waitingCount = static_cast<qint64>(myWaiting.size()) + posted - boxed;
  const qint64 waitingText = myWaitingText + myPostedText + size - boxedText;
  *waiting = static_cast<int>(waitingCount - 1);
  return waitingCount <= MAX_WAITING_MESSAGES && waitingText <= MAX_WAITING_TEXT;
}

void RyQMessageMgr::tellRefusedLocked(qint64 messageId, int waiting)
{
  std::string leftOut;
  if (allowLogLine("refused", &leftOut))
    qWarning("%sRyQMessageMgr::showMessage() ID = %lld refused: %d messages wait for a box "
             "already%s",
             RyQ::logPrefix(myRobotId), static_cast<long long>(messageId), waiting,
             leftOut.c_str());
}

// Undoes the counting of showMessage or closeMessage when the event arrives. It has to run once
// for each event before the event is acted on, or the id would be counted both as posted and as
// shown.
void RyQMessageMgr::takePostedLocked(const QEvent *event, qint64 messageId)
{
  std::map<qint64, int> &ids = (event->type() == RyQCloseMessageEvent::eventType())
                                   ? myPostedCloseIds
                                   : myPostedShowIds;
  if (event->type() == RyQShowMessageEvent::eventType())
  {
    // Shows the manager did not post itself (the message of the day) are
    // not counted.
    if (myPostedShows.empty() || myPostedShows.front().first != event)
      return;
    myPostedText -= myPostedShows.front().second;
    myPostedShows.pop_front();
  }
  // Closes of the message of the day are posted without being counted, so finding no entry is
  // normal.
  auto it = ids.find(messageId);
  if (it != ids.end() && --it->second <= 0)
    ids.erase(it);
}

RyQMessageBox *RyQMessageMgr::findMessageBox(qint64 messageId)
{
  QMutexLocker locker(&myMutex);
  if (messageId == MOTD_ID)
    return myMotdBox.data();
  auto it = myMessages.find(messageId);
  // Can be null for a listed id as well, when the box was destroyed and handleBoxDestroyed has not
  // yet cleared the entry.
  return (it != myMessages.end()) ? it->second.data() : nullptr;
}

bool RyQMessageMgr::isMessageOfTheDayAvailable()
{
  QMutexLocker locker(&myMutex);
  return !myMessageOfTheDay.isEmpty() && !myMotdBox.isNull();
}

QString RyQMessageMgr::getMessageOfTheDay()
{
  QMutexLocker locker(&myMutex);
  return myMessageOfTheDay;
}

QString RyQMessageMgr::getMessageOfTheDayLastUpdated()
{
  QMutexLocker locker(&myMutex);
  return (myDayCount >= 0) ? myLastUpdatedText : QString();
}

// Shows the message on request even after the user dismissed it, as the dismissed flag is not
// asked here. Before the first box is made it does nothing.
void RyQMessageMgr::showMessageOfTheDay()
{
  QMutexLocker locker(&myMutex);
  if (myMotdBox.isNull())
    return;
  myMotdBox->setText(formatMessageOfTheDay());
  myMotdBox->setButtonsEnabled(true);
  myMotdBox->show();
}

void RyQMessageMgr::updateMessageOfTheDay(const QString &text, const QDateTime &lastUpdated)
{
  lock();
  // The text alone decides: the same text with a newer time changes nothing.
  if (text == myMessageOfTheDay)
  {
    unlock();
    return;
  }
  myMessageOfTheDay = text;
  // Makes updateLastUpdatedText build its line anew. If the old and the new message were both from
  // today, the day count would be 0 for both and the old time would stay.
  myDayCount = -1;
  myLastUpdated = lastUpdated;
  if (!text.isEmpty())
    myIsMotdDismissed = false;
  // One refresh waits at a time, and shows the message as it is then: a
  // server changing it faster than the GUI thread follows makes no more.
  const bool isPosted = myIsMotdRefreshPosted;
  myIsMotdRefreshPosted = true;
  unlock();
  if (!isPosted)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(MOTD_REFRESH_SIGNAL_ID));
}

void RyQMessageMgr::refreshMessageOfTheDay()
{
  lock();
  // Cleared before the text is read, under the same lock: a change that comes later posts a
  // refresh of its own, and one that came earlier is shown by this run.
  myIsMotdRefreshPosted = false;
  const QString text = myMessageOfTheDay;
  const QDateTime lastUpdated = myLastUpdated;
  const bool hasBox = !myMotdBox.isNull();
  unlock();
  if (!text.isEmpty())
  {
    // The manager lets its lock go first, since this may show a window and emit signals. The texts
    // of the event are not what the box shows: openBox formats the stored message itself.
    doShowMessage(RyQShowMessageEvent(MOTD_ID, QString(), text, lastUpdated, 1, QString(),
                                      QString(), QString(), 0, 0, QString()));
    emit messageOfTheDayChanged(text);
  }
  else if (hasBox)
  {
    doCloseMessage(MOTD_ID, QString());
  }
}

// Unlike updateMessageOfTheDay this opens no box and leaves a dismissal in force. It stamps the
// message with the current time, refreshes the box if that is visible, and announces the text
// through a posted event.
void RyQMessageMgr::setMessageOfTheDay(const QString &text)
{
  lock();
  myMessageOfTheDay = text;
  myLastUpdated = QDateTime::currentDateTime();
  myDayCount = -1;
  handleMessageOfTheDayTimeout();
  unlock();
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(MOTD_CHANGED_SIGNAL_ID,
                                                           new QVariant(text)));
}

QString RyQMessageMgr::formatMessageOfTheDay()
{
  QMutexLocker locker(&myMutex);
  QString title;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (toolkit != nullptr)
  {
    title = toolkit->isCentralServer() ? tr("Central %1 Message of the Day")
                                       : tr("Robot %1's Message of the Day");
    title = title.arg(toolkit->getRobotName());
  }
  updateLastUpdatedText();
  // The server's text is text, not markup.
  QString body = myMessageOfTheDay.toHtmlEscaped();
  // Has to follow the escaping, which would otherwise turn the inserted breaks into visible text.
  body.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  // The three texts go in through a single arg call, which replaces all places in one pass. With
  // chained calls a "%2" in the server's text would be taken for a place to fill.
  return QStringLiteral("<qt><b><center><nobr>%1</nobr></center></b><p>%2</p><br><p><nobr>%3"
                        "</nobr></p></qt>")
      .arg(title.toHtmlEscaped(), body, myLastUpdatedText.toHtmlEscaped());
}

// Rebuilds the line telling the message's age and announces it with a posted event. Returns false,
// with nothing changed, while the age in days is the same as last time, so that the timer causes
// no needless redraws.
bool RyQMessageMgr::updateLastUpdatedText()
{
  QMutexLocker locker(&myMutex);
  QString text;
  if (myLastUpdated.isValid() && myLastUpdated.toSecsSinceEpoch() != 0)
  {
    // Counts calendar days, not spans of 24 hours: a message from 23:50 read at 00:10 gives 1 and
    // is called yesterday's, though it is 20 minutes old.
    const int dayCount = static_cast<int>(myLastUpdated.date().daysTo(QDate::currentDate()));
    if (dayCount == myDayCount)
      return false;
    myDayCount = dayCount;
    const QString time = QLocale::c().toString(myLastUpdated, QStringLiteral("M/d, h:mm AP"));
    if (dayCount < 0)
      text = tr("(Last updated: %1)").arg(time);
    else if (dayCount == 0)
      text = tr("(Last updated today: %1)").arg(time);
    else if (dayCount == 1)
      text = tr("(Last updated yesterday: %1)").arg(time);
    else
      text = tr("(Last updated %1 days ago: %2)").arg(dayCount).arg(time);
  }
  else
  {
    myDayCount = -1;
  }
  myLastUpdatedText = text;
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(MOTD_LAST_UPDATED_SIGNAL_ID,
                                                           new QVariant(text)));
  return true;
}

// Gives the message a box or a place in the queue. Returns false if its id is in use or the queue
// is full; a message the user silenced counts as handled and returns true.
bool RyQMessageMgr::doShowMessage(const RyQShowMessageEvent &event)
{
  const qint64 id = event.myMessageId;
  // The message of the day skips the queue and the duplicate check, as it reuses its one box.
  if (id != MOTD_ID)
  {
    lock();
    if (findMessageBox(id) != nullptr || myWaitingById.count(id) != 0)
    {
      tellInUseLocked(event);
      unlock();
      return false;
    }
    // While boxes are all taken, or others wait already, the message
    // waits its turn; one the user silenced is not kept.  (Whether it is
    // to be shown is asked again when it gets its box.)
    if (getOpenBoxCount() >= MAX_OPEN_BOXES || !myWaiting.empty())
    {
      if (isSilenced(event))
      {
        unlock();
        return true;
      }
      const bool isKept = addWaiting(event);
      unlock();
      // Needed even with all boxes taken: openWaiting also writes the number of waiting messages
      // into the titles of the open boxes.
      if (isKept)
        postOpenWaiting();
      return isKept;
    }
    unlock();
  }
  return openBox(event);
}

// Makes the box for a message, or refreshes the one of the message of the day. It checks neither
// for a duplicate id nor for a free box; doShowMessage and openWaiting see to that first.
bool RyQMessageMgr::openBox(const RyQShowMessageEvent &event)
{
  const qint64 id = event.myMessageId;
  // Asked again here, because the user may have silenced the message while it waited.
  if (id != MOTD_ID && isSilenced(event))
    return true;
  lock();
  const QString text = (id == MOTD_ID) ? formatMessageOfTheDay() : event.myText;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  const bool isCentral = (toolkit != nullptr) && toolkit->isCentralServer();
  RyQMessageBox *box = nullptr;
  if (id == MOTD_ID && !myMotdBox.isNull())
  {
    box = myMotdBox.data();
    box->setText(text);
    box->setButtonsEnabled(true);
    const bool isShow = myIsShow;
    unlock();
    if (isShow)
      box->show();
    else
      emit messagePending(myRobotId, id);
  }
  else
  {
    if (event.mySettingsKey.isEmpty())
    {
      // Other boxes delete themselves on closing, and that frees their place for the next message.
      // The box of the message of the day is kept, so that it can be hidden and shown again.
      box = new RyQMessageBox(mainWidget(), nullptr, Qt::Dialog);
      if (id != MOTD_ID)
        box->setAttribute(Qt::WA_DeleteOnClose);
    }
    else
    {
      box = new RyQOptionalMessageBox(event.mySettingsKey, mainWidget(), nullptr, Qt::Dialog);
      box->setAttribute(Qt::WA_DeleteOnClose);
    }
    // The robot's boxes come while the user works: they take none of the
    // keys typed for another window and wait for a click.
    RyQUnaskedWindows::mark(box);
    box->setAutoClose(false);
    const QString appName = RyQEnv::getIt()->getAppName();
    const QString title = event.myCaption.isEmpty()
                              ? appName
                              : QStringLiteral("%1 - %2").arg(appName, event.myCaption);
    box->setWindowTitle(title);
    // Keeps the title without the count of waiting messages, so that openWaiting can build each
    // new title from it rather than adding one count after another.
    box->setProperty(BASE_TITLE, title);
    box->setTextFormat((id == MOTD_ID) ? Qt::RichText : Qt::PlainText);
    box->setText(text);
    box->setIcon(toIcon(event.myIcon));
    // The first button gets a label in any case, so that a message without button texts can still
    // be answered; the other two are set when they have a text.
    box->setButtonText(0, event.myButtons[0].isEmpty() ? tr("OK") : event.myButtons[0]);
    for (int i = 1; i < 3; ++i)
      if (!event.myButtons[i].isEmpty())
        box->setButtonText(i, event.myButtons[i]);
    box->setDefaultButton(event.myDefaultButton);
    box->setEscapeButton(event.myEscapeButton);
    box->adjustSize();
    if (id == MOTD_ID)
    {
      myMotdBox = box;
      connect(box, &RyQMessageBox::buttonClicked, this,
              &RyQMessageMgr::handleMessageOfTheDayButtonClicked);
    }
    else
    {
      // The two tables differ in how long they keep a box: myMessages until its message is closed,
      // which frees the id, myOpenBoxes until the box is destroyed, which frees the place on the
      // screen.
      myMessages[id] = box;
      myOpenBoxes.emplace_back(box);
      connect(box, &RyQMessageBox::aboutToClose, this, &RyQMessageMgr::handleMessageAboutToClose);
      connect(box, &RyQMessageBox::buttonClicked, this,
              &RyQMessageMgr::handleMessageButtonClicked);
      connect(box, &QObject::destroyed, this, &RyQMessageMgr::handleBoxDestroyed);
    }
    // Without a main window to belong to, the message is announced as pending, just as when
    // showing is turned off.
    const bool isShow = myIsShow && mainWidget() != nullptr;
    unlock();
    if (isShow)
      showBox(box);
    else
      emit messagePending(myRobotId, id);
  }
  // In an application with several robots, only messages of a central server call for the user's
  // attention.
  if (!RyQEnv::getIt()->isMultiRobot() || isCentral)
    RyQMessageBox::beginAttention();
  return true;
}

void RyQMessageMgr::showBox(RyQMessageBox *box)
{
  if (box == nullptr)
    return;
  // A box that is up or has been moved before keeps its place, so showing it again does not undo
  // where the user put it. The message of the day is not shifted either.
  const bool isFirstShowing = !box->isVisible() && !box->testAttribute(Qt::WA_Moved) &&
                              box != myMotdBox.data();
  box->show();
  if (!isFirstShowing)
    return;
  // Placed over the main window as a dialog is, or further down and right
  // where another box up is there already: the first place that is free,
  // so that none hides another whole.
  QList<QPoint> taken;
  {
    QMutexLocker locker(&myMutex);
    for (const auto &other : myOpenBoxes)
      if (!other.isNull() && other.data() != box && other->isVisible())
        taken << other->pos();
  }
  // Read after show(), which is when a dialog gets its place. Example: if first is (100,100) and
  // boxes are at (100,100) and (132,132), step 1 gives the second of these, which is taken, and
  // step 2 gives (164,164), which is free.
  const QPoint first = box->pos();
  QPoint place = first;
  for (int step = 1; taken.contains(place) && step <= MAX_OPEN_BOXES; ++step)
    place = first + QPoint(BOX_OFFSET, BOX_OFFSET) * step;
  if (place != first)
    box->move(place);
}

bool RyQMessageMgr::addWaiting(const RyQShowMessageEvent &event)
{
  QMutexLocker locker(&myMutex);
  const qint64 size = textSize(event);
  // The number of messages and their total text are limited separately, so neither many short
  // messages nor a few huge ones can grow the queue without bound. isRoomToPostLocked applies the
  // same limits earlier, by forecast.
  if (static_cast<int>(myWaiting.size()) >= MAX_WAITING_MESSAGES ||
      myWaitingText + size > MAX_WAITING_TEXT)
  {
    tellRefusedLocked(event.myMessageId, static_cast<int>(myWaiting.size()));
    return false;
  }
  // A copy is needed, as Qt deletes a posted event once it has been handled.
  myWaiting.push_back(std::make_unique<RyQShowMessageEvent>(
      event.myMessageId, event.myCaption, event.myText, event.myTime, event.myIcon,
      event.myButtons[0], event.myButtons[1], event.myButtons[2], event.myDefaultButton,
      event.myEscapeButton, event.mySettingsKey));
  // The index holds iterators into the queue, so the queue must be a container whose iterators
  // stay valid while other entries are added or removed.
  myWaitingById[event.myMessageId] = std::prev(myWaiting.end());
  myWaitingText += size;
  return true;
}

bool RyQMessageMgr::removeWaiting(qint64 messageId)
{
  QMutexLocker locker(&myMutex);
  auto it = myWaitingById.find(messageId);
  if (it == myWaitingById.end())
    return false;
  // The order matters: the size is read while the event still exists, and the index entry goes
  // last because it holds the iterator used by both lines before.
  myWaitingText -= textSize(**it->second);
  myWaiting.erase(it->second);
  myWaitingById.erase(it);
  return true;
}

// Has openWaiting run later from the event loop instead of inside the caller, which may hold the
// lock or be in the middle of a box's destruction. Requests made before that run are merged into
// one.
void RyQMessageMgr::postOpenWaiting()
{
  QMutexLocker locker(&myMutex);
  if (myIsOpenWaitingPosted)
    return;
  myIsOpenWaitingPosted = true;
  QMetaObject::invokeMethod(this, &RyQMessageMgr::openWaiting, Qt::QueuedConnection);
}

void RyQMessageMgr::openWaiting()
{
  lock();
  // Cleared first, so that a request made while the loop below has let the lock go leads to
  // another run.
  myIsOpenWaitingPosted = false;
  while (getOpenBoxCount() < MAX_OPEN_BOXES && !myWaiting.empty())
  {
    // The message leaves the queue, its index and the text total together under one lock. The
    // limits are looked at anew on each pass, as openBox may have made no box for a silenced
    // message, and others may have come or gone meanwhile.
    std::unique_ptr<RyQShowMessageEvent> next = std::move(myWaiting.front());
    myWaiting.pop_front();
    myWaitingById.erase(next->myMessageId);
    myWaitingText -= textSize(*next);
    beginShowingLocked(next->myMessageId);
    unlock();
    openBox(*next);
    lock();
    endShowingLocked(next->myMessageId);
  }
  const int waiting = static_cast<int>(myWaiting.size());
  for (auto &entry : myMessages)
  {
    RyQMessageBox *box = entry.second.data();
    if (box == nullptr)
      continue;
    const QString title = box->property(BASE_TITLE).toString();
    // With 3 messages waiting, a box titled "A" reads "A (3 more waiting)"; at 0 it gets its plain
    // title back.
    box->setWindowTitle(waiting == 0
                            ? title
                            : tr("%1 (%2 more waiting)").arg(title, QString::number(waiting)));
  }
  unlock();
}

void RyQMessageMgr::handleBoxDestroyed()
{
  lock();
  // Qt clears the QPointers to an object before it emits destroyed, so the box that is going
  // already reads as null here.
  myOpenBoxes.remove_if([](const QPointer<RyQMessageBox> &box) { return box.isNull(); });
  // A box that went without being closed (its parent went) leaves no entry.
  for (auto it = myMessages.begin(); it != myMessages.end();)
    it = it->second.isNull() ? myMessages.erase(it) : std::next(it);
  const bool isWaiting = !myWaiting.empty();
  unlock();
  if (isWaiting)
    postOpenWaiting();
}

bool RyQMessageMgr::isSilenced(const RyQShowMessageEvent &event)
{
  return !event.mySettingsKey.isEmpty() &&
         !RyQOptionalMessageBox::isShowMessage(event.mySettingsKey);
}

bool RyQMessageMgr::allowLogLine(const char *kind, std::string *leftOut)
{
  return RyLogLimiter::allowLine(myLogLimiter.get(), kind, leftOut);
}

// Closes a message whether it waits or is up. A waiting one is simply dropped; a box first shows
// the reason and then starts to close. Returns false, with a log line, if the id has neither.
bool RyQMessageMgr::doCloseMessage(qint64 messageId, const QString &reason)
{
  lock();
  if (messageId != MOTD_ID && removeWaiting(messageId))
  {
    if (getMessageCount() == 0)
      RyQMessageBox::endAttention();
    unlock();
    // No box became free, but the number of waiting messages in the titles has to go down.
    postOpenWaiting();
    return true;
  }
  RyQMessageBox *box = findMessageBox(messageId);
  if (box == nullptr)
  {
    std::string leftOut;
    if (allowLogLine("notFound", &leftOut))
      qDebug("RyQMessageMgr::doCloseMessage() cannot find msg ID = %lld, close reason = %s%s",
             static_cast<long long>(messageId), RyLog::escaped(qUtf8Printable(reason)).c_str(),
             leftOut.c_str());
    unlock();
    return false;
  }
  // Done before the count is taken, so that the closing box is left out and attention ends with
  // the last message. The id is free for a new message from here on, even while the old box is
  // still visible.
  if (messageId != MOTD_ID)
    removeMessage(box);
  if (getMessageCount() == 0)
    RyQMessageBox::endAttention();
  // Once out of myMessages, the box gets no more title updates from openWaiting, so a count still
  // in its title would stay there.
  if (box->property(BASE_TITLE).isValid())
    box->setWindowTitle(box->property(BASE_TITLE).toString());
  box->setTextFormat(Qt::PlainText);
  box->setText(reason);
  box->startClose();
  unlock();
  return true;
}

void RyQMessageMgr::removeMessage(RyQMessageBox *box)
{
  lock();
  const qint64 id = findMessageId(box);
  const bool isFound = (id != MOTD_ID) && myMessages.erase(id) > 0;
  const bool isShow = myIsShow;
  unlock();
  // Pairs with messagePending: while messages are not shown directly, a listener that was told of
  // the message also learns that it has gone. A second call for the same box finds no entry and
  // emits nothing.
  if (isFound && !isShow)
    emit messageClosed(myRobotId, id);
}

qint64 RyQMessageMgr::findMessageId(RyQMessageBox *box)
{
  if (!RYQ_ASSERT(box != NULL))
    return MOTD_ID;
  QMutexLocker locker(&myMutex);
  for (const auto &entry : myMessages)
    if (entry.second.data() == box)
      return entry.first;
  // MOTD_ID also stands for "not found", since the box of the message of the day is not in
  // myMessages. removeMessage relies on this to leave such a box alone.
  return MOTD_ID;
}

// Writes a log line and does nothing else with the click.
void RyQMessageMgr::reportButtonClicked(qint64 messageId, int button)
{
  qDebug("%sRyQMessageMgr::reportButtonClicked(%lld, %d) nobody to tell",
         RyQ::logPrefix(myRobotId), static_cast<long long>(messageId), button);
}

void RyQMessageMgr::handleMessageButtonClicked(int button)
{
  if (!RYQ_ASSERT((button >= 0) && (button < RyQMessageBox::MAX_BUTTON_COUNT)))
    return;
  RyQMessageBox *box = qobject_cast<RyQMessageBox *>(sender());
  if (!RYQ_ASSERT(box != NULL))
    return;
  const qint64 id = findMessageId(box);
  if (!RYQ_ASSERT(id != -1))
  {
    qDebug("RyQMessageMgr::handleMessageButtonClicked() cannot find msg, btn = %i", button);
    return;
  }
  reportButtonClicked(id, button);
}

void RyQMessageMgr::handleMessageAboutToClose()
{
  RyQMessageBox *box = qobject_cast<RyQMessageBox *>(sender());
  if (!RYQ_ASSERT(box != NULL))
    return;
  // After doCloseMessage the entry is gone already and this changes nothing; it matters when the
  // user closes the box.
  removeMessage(box);
}

void RyQMessageMgr::handleMessageOfTheDayButtonClicked(int /*button*/)
{
  QMutexLocker locker(&myMutex);
  // Hides the box but keeps it and its text, so that showMessageOfTheDay can bring it back.
  myIsMotdDismissed = true;
  if (!myMotdBox.isNull())
    myMotdBox->hide();
}

void RyQMessageMgr::handleMessageOfTheDayTimeout()
{
  QMutexLocker locker(&myMutex);
  // formatMessageOfTheDay calls updateLastUpdatedText again; the day count matches by then, so
  // normally no second event is posted.
  if (updateLastUpdatedText() && !myMotdBox.isNull() && myMotdBox->isVisible())
    myMotdBox->setText(formatMessageOfTheDay());
}

void RyQMessageMgr::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQShowMessageEvent::eventType())
  {
    const RyQShowMessageEvent *showEvt = static_cast<RyQShowMessageEvent *>(event);
    lock();
    // The posted count goes down and the showing mark goes up under one lock, so that another
    // thread does not see the id as free in between and post a repeat.
    takePostedLocked(event, showEvt->myMessageId);
    beginShowingLocked(showEvt->myMessageId);
    unlock();
    doShowMessage(*showEvt);
    lock();
    endShowingLocked(showEvt->myMessageId);
    unlock();
    return;
  }
  if (event->type() == RyQCloseMessageEvent::eventType())
  {
    const RyQCloseMessageEvent *closeEvt = static_cast<RyQCloseMessageEvent *>(event);
    lock();
    // The close stops being counted before it is carried out.
    takePostedLocked(event, closeEvt->myMessageId);
    unlock();
    doCloseMessage(closeEvt->myMessageId, closeEvt->myReason);
    return;
  }
  RyQEmitSignalEvent *signalEvt = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvt == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  const QVariant *param = signalEvt->getSignalParam();
  switch (signalEvt->getSignalId())
  {
  case MOTD_CHANGED_SIGNAL_ID:
    if (param != nullptr)
      emit messageOfTheDayChanged(param->toString());
    break;
  case MOTD_REFRESH_SIGNAL_ID:
    refreshMessageOfTheDay();
    break;
  case MOTD_LAST_UPDATED_SIGNAL_ID:
    if (param != nullptr)
      emit messageOfTheDayLastUpdatedChanged(param->toString());
    break;
  case DELETE_LATER_SIGNAL_ID:
  {
    QMutexLocker locker(&myMutex);
    emit destroyed(this);
    // Receivers have just been told; with the connections cut they do not hear destroyed a second
    // time when QObject's destructor emits it.
    disconnect();
    break;
  }
  default:
    QObject::customEvent(event);
    break;
  }
}
