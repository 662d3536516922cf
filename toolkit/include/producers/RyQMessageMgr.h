#ifndef RYQMESSAGEMGR_H
#define RYQMESSAGEMGR_H

#include <QDateTime>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

class QTimer;
class RyLogLimiter;
class RyQMessageBox;

/// A request to show a server message, posted to the message manager.
class RyQShowMessageEvent : public QEvent
{
public:
  RyQShowMessageEvent(qint64 messageId, const QString &caption, const QString &text,
                      const QDateTime &time, int icon, const QString &button0,
                      const QString &button1, const QString &button2, int defaultButton,
                      int escapeButton, const QString &settingsKey);
  static QEvent::Type eventType();

  qint64 myMessageId;
  QString myCaption;
  QString myText;
  QDateTime myTime;
  int myIcon;
  QString myButtons[3];
  int myDefaultButton;
  int myEscapeButton;
  QString mySettingsKey;
};

/// A request to close a server message, posted to the message manager.
class RyQCloseMessageEvent : public QEvent
{
public:
  RyQCloseMessageEvent(qint64 messageId, const QString &reason);
  static QEvent::Type eventType();

  qint64 myMessageId;
  QString myReason;
};

/// Shows a robot server's pop-up messages and its message of the day in
/// message boxes on the GUI thread.
///
/// Each message has an id; the manager keeps at most one box per id,
/// reports the user's button through reportButtonClicked and closes the
/// box when told to, showing the close reason for two seconds.  The
/// message of the day is one box under the id MOTD_ID.  Message ids are
/// 64-bit, so that every 32-bit id a server may send stays apart from
/// MOTD_ID.  Requests may come from any thread: they are posted and carried
/// out on the GUI thread.
///
/// Texts from the server are shown as plain text; the message of the day
/// is set in a rich-text frame with its text escaped.
///
/// A server cannot make the program open more than MAX_OPEN_BOXES boxes
/// at once: a message that comes while that many are up (shown, waiting to
/// be shown, or showing their close reason) waits, in the order it came,
/// until one of them goes; the boxes up say how many wait.  A close for a
/// waiting message takes it out without a box.  What waits is bounded too
/// (MAX_WAITING_MESSAGES, MAX_WAITING_TEXT): a message past that is
/// refused with a warning.  The bound is kept when a message is posted,
/// not only when it is handled: the messages posted and not handled yet
/// count as waiting, but for those that the free boxes will take, so that
/// a server sending faster than the GUI thread handles cannot make the
/// program hold any number of events.  A message whose id is in use once
/// what is posted is handled, and a close that would then find no
/// message, are logged (through the limiter) and dropped at once.
class RyQMessageMgr : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Signal ids of the events the manager posts to itself.
  enum SignalId
  {
    MOTD_CHANGED_SIGNAL_ID = 68201,
    MOTD_LAST_UPDATED_SIGNAL_ID = 68202,
    DELETE_LATER_SIGNAL_ID = 68203,
    MOTD_REFRESH_SIGNAL_ID = 68204
  };
  static constexpr qint64 MOTD_ID = -1;
  /// The message-of-the-day timer's period.
  static constexpr int MOTD_TIMER_MS = 60000;
  /// Boxes of server messages (not the message of the day) up at once.
  static constexpr int MAX_OPEN_BOXES = 3;
  /// Messages that may wait for a box, and the characters of their texts
  /// together.
  static constexpr int MAX_WAITING_MESSAGES = 10000;
  static constexpr qint64 MAX_WAITING_TEXT = 8 * 1024 * 1024;

  explicit RyQMessageMgr(int robotId, bool isAlwaysShow = false);
  ~RyQMessageMgr() override;

  /// The message manager of the robot whose toolkit the environment holds
  /// for the id; null when there is none.
  static RyQMessageMgr *getIt(int robotId);

  int robotId() override;
  void destroy() override;

  virtual bool isShowMessages();
  virtual void setShowMessages(bool isShow);
  virtual void showPendingMessage(qint64 messageId);
  virtual void showAllMessages();
  virtual void hideAllMessages();
  virtual int getMessageCount();
  /// Any thread.  Icons: 0 none, 1 information, 2 warning, 3 critical,
  /// 4 question.  An empty settings key gives a plain box; otherwise the
  /// user may silence the message under that key (of the "/Messages"
  /// group).
  virtual void showMessage(qint64 messageId, const QString &caption, const QString &text,
                           int icon, const QString &button0, const QString &button1,
                           const QString &button2, int defaultButton, int escapeButton,
                           const QString &settingsKey);
  /// Any thread.
  virtual void closeMessage(qint64 messageId, const QString &reason);
  virtual RyQMessageBox *findMessageBox(qint64 messageId);
  /// The messages that wait for a box, and whether one does.
  int getWaitingMessageCount();
  bool isMessageWaiting(qint64 messageId);
  /// The boxes of server messages that are up (closing ones too).
  int getOpenBoxCount();

  virtual bool isMessageOfTheDayAvailable();
  /// The robot's current message of the day.
  virtual QString getMessageOfTheDay();
  /// When the message last changed, as "(Last updated today: ...)" and
  /// the like; a null text when that is not known or lies ahead.
  virtual QString getMessageOfTheDayLastUpdated();
  virtual void showMessageOfTheDay();
  /// The server's message of the day (any thread): a new text is shown, an
  /// empty one closes the box.  Changes that come before the GUI thread
  /// has shown the last are shown together: the latest text is shown (and
  /// announced) once.
  virtual void updateMessageOfTheDay(const QString &text, const QDateTime &lastUpdated);
  /// Takes a text saved on the robot as its current message, changed now;
  /// nothing is shown.
  virtual void setMessageOfTheDay(const QString &text);

  /// The rich text of the message-of-the-day box.
  virtual QString formatMessageOfTheDay();

signals:
  void messagePending(int robotId, qint64 messageId);
  void messageClosed(int robotId, qint64 messageId);
  void messageOfTheDayChanged(const QString &message);
  void messageOfTheDayLastUpdatedChanged(const QString &lastUpdated);

protected slots:
  virtual void handleMessageButtonClicked(int button);
  virtual void handleMessageAboutToClose();
  virtual void handleMessageOfTheDayButtonClicked(int button);
  virtual void handleMessageOfTheDayTimeout();

protected:
  /// The user pressed a button of an open message; the networked manager
  /// tells the server.  Here nobody is told.
  virtual void reportButtonClicked(qint64 messageId, int button);
  virtual bool doShowMessage(const RyQShowMessageEvent &event);
  virtual bool doCloseMessage(qint64 messageId, const QString &reason);
  virtual void removeMessage(RyQMessageBox *box);
  virtual qint64 findMessageId(RyQMessageBox *box);
  virtual void lock();
  virtual void unlock();
  /// Words the last change by days from today; true (and the change
  /// announced) when the wording changed.
  virtual bool updateLastUpdatedText();

  void customEvent(QEvent *event) override;
  bool isMotdShowableLocked();
  /// Makes, enters and shows (or announces) the box of a message.
  bool openBox(const RyQShowMessageEvent &event);
  /// Shows a box; the first showing of a box sets it off from the other
  /// boxes up, so that each can be seen.
  void showBox(RyQMessageBox *box);
  /// Keeps a message until a box is free; false when it is refused.
  bool addWaiting(const RyQShowMessageEvent &event);
  /// Whether one more message of that size may be posted: the bound of
  /// what waits, with the messages posted and not handled counted (how
  /// many, before this one, in *waiting).
  bool isRoomToPostLocked(qint64 size, int *waiting);
  /// Logs a message refused for the bound, through the limiter.
  void tellRefusedLocked(qint64 messageId, int waiting);
  /// Whether a message of the id is up, waiting, on its way to either, or
  /// posted, and not closed by a close posted after it.
  bool isInUseLocked(qint64 messageId);
  /// Logs a message dropped for its id in use, through the limiter.
  void tellInUseLocked(const RyQShowMessageEvent &event);
  /// Whether the user silenced the message (its settings key).
  static bool isSilenced(const RyQShowMessageEvent &event);
  /// Shows the current message of the day, or closes its box when it is
  /// empty; on the GUI thread.
  void refreshMessageOfTheDay();
  /// Takes a posted show or close out of the count once it is handled.
  void takePostedLocked(const QEvent *event, qint64 messageId);
  /// The message of the id is on its way to a box or the waiting (begin),
  /// or is there, or was not kept (end).
  void beginShowingLocked(qint64 messageId);
  void endShowingLocked(qint64 messageId);
  /// Takes a waiting message out; false when none waits under the id.
  bool removeWaiting(qint64 messageId);
  /// Asks, once until it runs, for openWaiting to run from the event loop
  /// (not inside the handling of a box or an event).
  void postOpenWaiting();
  /// Gives the waiting messages the boxes that are free and tells the
  /// boxes up how many still wait.
  void openWaiting();
  void handleBoxDestroyed();
  /// A line a server can make the manager log again and again goes
  /// through this: true when it is to be logged now, with the count of
  /// those left out in *leftOut.
  bool allowLogLine(const char *kind, std::string *leftOut);

  int myRobotId;
  QRecursiveMutex myMutex;
  std::map<qint64, QPointer<RyQMessageBox>> myMessages;
  QPointer<RyQMessageBox> myMotdBox;
  bool myIsMotdDismissed;
  QString myMessageOfTheDay;
  QDateTime myLastUpdated;
  int myDayCount;
  QString myLastUpdatedText;
  QTimer *myMotdTimer;
  bool myIsAlwaysShow;
  bool myIsShow;
  /// Every box of a server message that is up, in the order opened.
  std::list<QPointer<RyQMessageBox>> myOpenBoxes;
  std::list<std::unique_ptr<RyQShowMessageEvent>> myWaiting;
  std::map<qint64, std::list<std::unique_ptr<RyQShowMessageEvent>>::iterator> myWaitingById;
  qint64 myWaitingText = 0;
  bool myIsOpenWaitingPosted = false;
  std::unique_ptr<RyLogLimiter> myLogLimiter;
  /// The shows posted through showMessage and not handled yet, in the
  /// order posted (as they are handled), with the characters of each.
  std::deque<std::pair<const QEvent *, qint64>> myPostedShows;
  qint64 myPostedText = 0;
  /// A refresh of the message of the day is posted and not handled yet.
  bool myIsMotdRefreshPosted = false;
  /// Shows and closes posted and not handled yet, by message id.
  std::map<qint64, int> myPostedShowIds;
  std::map<qint64, int> myPostedCloseIds;
  /// Messages on their way to a box or to the waiting: taken out of the
  /// posted shows or the waiting, not yet up or waiting again.  A close
  /// that comes meanwhile is for them.
  std::map<qint64, int> myShowingIds;
};

#endif // RYQMESSAGEMGR_H
