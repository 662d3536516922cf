#ifndef RYQCLIENTROBOTUSERPREFS_H
#define RYQCLIENTROBOTUSERPREFS_H

#include <QString>
#include <QStringList>
#include <memory>

#include "RyQUserPrefs.h"

class RyQClientRobotUserPrefsPrivate;

/// The preferences of the connections to robot servers, in the group
/// "/Client": how often each data type is requested (in milliseconds, per
/// data-type key, in "/Intervals"; 0 means the data is not sent and -1
/// that no interval is known), whether to connect over TCP only, whether
/// to retry a failed connect, the connect and send-backlog time-outs, the
/// missed-video threshold, the serial port of a push-to-talk switch, and
/// the communication monitor's thresholds and UDP acknowledgement ratio
/// (in "/Monitor").
///
/// Data types that the data-type registry does not know (custom types,
/// such as drawings that a server announces) keep their intervals too;
/// their keys are stored as the "|"-separated list "/customTypes".
///
/// One persistent set serves the whole process.  It reads "/Client" and
/// writes it back at once, so the store holds every interval from the
/// first run on, and saves again when the application quits.
///
/// requestIntervalChanged() and the prefsChanged() of the interval
/// changes and of copyFrom() arrive from the event loop, after the call
/// that caused them has returned; the scalar setters emit at once.
class RyQClientRobotUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit RyQClientRobotUserPrefs(bool isPersistent, QObject *parent = nullptr,
                                   const char *name = nullptr);
  ~RyQClientRobotUserPrefs() override;

  /// The type's interval; -1 for an empty type or one without an entry.
  virtual int getRequestInterval(const QString &dataType);
  virtual bool isTcpOnly();
  virtual bool isRetryConnect();
  /// In seconds.
  virtual int getConnectTimeout();
  /// The types that have an entry and take a user-set interval, in key
  /// order.
  virtual QStringList getRequestIntervalTypes();
  virtual int getDegradedHeartbeatThreshold();
  virtual int getFailedHeartbeatThreshold();
  virtual int getDegradedAckThreshold();
  virtual int getFailedAckThreshold();
  virtual double getUdpAckRatio();
  virtual int getBackupTimeout();
  virtual int getMissedVideoThreshold();
  /// The serial port of a push-to-talk switch ("/dev/ttyS0" and the like;
  /// empty for none), opened by the voice of connections made later.
  virtual QString getTalkSwitchPort();

  /// Reads the entry "/" + type of each type, with the type's interval as
  /// the default, into the table; the store's current group is
  /// "/Intervals".
  virtual void readRequestIntervals(const QStringList &dataTypes, QSettings *settings);

  /// Takes the intervals (types the other set lacks are dropped here), the
  /// registered defaults and the scalar values; posts the change signals.
  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  /// The built-in intervals, plus the registered default of each type
  /// that has no built-in one.
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  /// A negative interval goes back to the default set's value for the
  /// type; requestIntervalChanged() announces the interval as given.  An
  /// empty type or an unchanged interval does nothing.
  virtual void setRequestInterval(const QString &dataType, int interval);
  /// A default for a type without a built-in interval, used by
  /// createDefault(); no signal.
  virtual void setDefaultRequestInterval(const QString &dataType, int interval);
  /// These three emit prefsChanged() on every call.
  virtual void setTcpOnly(bool isTcpOnly);
  virtual void setRetryConnect(bool isRetryConnect);
  virtual void setConnectTimeout(int secs);
  /// These five emit prefsChanged() when the value changes.
  virtual void setDegradedHeartbeatThreshold(int msecs);
  virtual void setFailedHeartbeatThreshold(int msecs);
  virtual void setDegradedAckThreshold(int msecs);
  virtual void setFailedAckThreshold(int msecs);
  virtual void setUdpAckRatio(double ratio);
  /// Stores without a signal.
  virtual void setBackupTimeout(int secs);
  /// Blanks around the name are dropped; emits prefsChanged() on a change.
  virtual void setTalkSwitchPort(const QString &port);

signals:
  void requestIntervalChanged(const QString &dataType, int interval);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;
  void customEvent(QEvent *event) override;

  /// Posts requestIntervalChanged() to be emitted from the event loop.
  void postRequestIntervalChanged(const QString &dataType, int interval);
  /// Posts prefsChanged() to be emitted from the event loop.
  void postPrefsChanged();

  std::unique_ptr<RyQClientRobotUserPrefsPrivate> myImpl;
};

#endif // RYQCLIENTROBOTUSERPREFS_H
