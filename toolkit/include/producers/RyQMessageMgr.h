#ifndef RYQMESSAGEMGR_H
#define RYQMESSAGEMGR_H

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include "RyQHasRobotId.h"

/// The manager of a robot server's messages to its clients.
///
/// So far it holds the robot's message of the day as the message-of-the-day
/// dialog needs it: the text, when it last changed (worded by days), and
/// the signals that announce both on the GUI thread.
class RyQMessageMgr : public QObject, public RyQHasRobotId
{
  Q_OBJECT

public:
  /// Signal ids of the events the manager posts to itself.
  enum SignalId
  {
    MOTD_CHANGED_SIGNAL_ID = 68201,
    MOTD_LAST_UPDATED_SIGNAL_ID = 68202
  };

  explicit RyQMessageMgr(int robotId);
  ~RyQMessageMgr() override;

  /// The message manager of the robot whose toolkit the environment holds
  /// for the id; null when there is none.
  static RyQMessageMgr *getIt(int robotId);

  int robotId() override;
  /// The robot's current message of the day.
  virtual QString getMessageOfTheDay();
  /// When the message last changed, as "(Last updated today: ...)" and
  /// the like; a null text when that is not known.
  virtual QString getMessageOfTheDayLastUpdated();
  /// Takes a text saved on the robot as its current message, changed now.
  virtual void setMessageOfTheDay(const QString &text);

signals:
  void messageOfTheDayChanged(const QString &message);
  void messageOfTheDayLastUpdatedChanged(const QString &lastUpdated);

protected:
  void customEvent(QEvent *event) override;
  /// Words the last change by days from today; true (and the change
  /// announced) when the wording changed.
  virtual bool updateLastUpdatedText();

  int myRobotId;
  QRecursiveMutex myMutex;
  QString myMessageOfTheDay;
  QDateTime myLastUpdated;
  int myDayCount;
  QString myLastUpdatedText;
};

#endif // RYQMESSAGEMGR_H
