#ifndef RYQMESSAGEMGR_H
#define RYQMESSAGEMGR_H

#include <QDateTime>
#include <QEvent>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <string>

#include "RyQDestroyable.h"
#include "RyQHasRobotId.h"

class QTimer;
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
class RyQMessageMgr : public QObject, public RyQDestroyable, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Signal ids of the events the manager posts to itself.
  enum SignalId
  {
    MOTD_CHANGED_SIGNAL_ID = 68201,
    MOTD_LAST_UPDATED_SIGNAL_ID = 68202,
    DELETE_LATER_SIGNAL_ID = 68203
  };
  static constexpr qint64 MOTD_ID = -1;
  /// The message-of-the-day timer's period.
  static constexpr int MOTD_TIMER_MS = 60000;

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

  virtual bool isMessageOfTheDayAvailable();
  /// The robot's current message of the day.
  virtual QString getMessageOfTheDay();
  /// When the message last changed, as "(Last updated today: ...)" and
  /// the like; a null text when that is not known or lies ahead.
  virtual QString getMessageOfTheDayLastUpdated();
  virtual void showMessageOfTheDay();
  /// The server's message of the day (any thread): a new text is shown, an
  /// empty one closes the box.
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
};

#endif // RYQMESSAGEMGR_H
