/*
 * Holds the client's connection preferences for a robot, with a request interval for each data
 * type, and moves them to and from QSettings. The values start from built-in defaults; a
 * persistent set reads the store over them, writes the result back and saves again when the
 * application quits. Interval changes and copyFrom() report through events the set posts to
 * itself, which customEvent() later turns into signals, while the other setters that report a
 * change emit prefsChanged() at once. clone() and createDefault() return new non-persistent sets
 * that the caller owns.
 */
#include "RyQClientRobotUserPrefs.h"

#include <QCoreApplication>
#include <QMap>
#include <QSettings>

#include "RyQClientDataTypes.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"

namespace {

// Signal ids of the events the set posts to itself.
const unsigned int PREFS_CHANGED_SIGNAL = 87011;
const unsigned int REQUEST_INTERVAL_CHANGED_SIGNAL = 87012;

// Splits the list of custom types in the store, so a custom type name must not contain this
// character.
const QChar LIST_SEPARATOR = QLatin1Char('|');

struct BuiltInInterval
{
  const char *dataType;
  int interval;
};

const BuiltInInterval BUILT_IN_INTERVALS[] = {
    {"robotData", 100},         {"auxTextData", 1000},      {"cameraData", 600},
    {"commMonitorData", 500},   {"dockData", 300},          {"locData", 500},
    {"mappingData", 1000},      {"pathData", 500},          {"videoData", 300},
    {"slowVideoData", 1000},    {"statusSafeDriveData", 300}, {"pathPlannerStatus", 0},
    {"goalName", 0},            {"autoDockInfo", 300},      {"locState", 300},
    {"deliveryState", 300},     {"audioRecLev", 4000},      {"audioVolume", 4000},
};

QString toKey(const QString &dataType) { return QLatin1Char('/') + dataType; }

} // namespace

// State behind the public class. The member initialisers are the defaults of a new set, so
// createDefault() returns them and the first doReadState() falls back on them where the store has
// no entry.
class RyQClientRobotUserPrefsPrivate
{
public:
  // Current interval by type. A missing type and a negative value both mean no interval, while 0
  // is a real value.
  QMap<QString, int> myRequestIntervals;
  // Defaults registered through setDefaultRequestInterval(); they take effect only by way of
  // createDefault() and are not written to the store.
  QMap<QString, int> myDefaultRequestIntervals;
  bool myIsTcpOnly = false;
  bool myIsRetryConnect = true;
  int myConnectTimeout = 10;
  int myMissedVideoThreshold = 6;
  int myBackupTimeout = 10;
  int myDegradedHeartbeatThreshold = 1500;
  int myFailedHeartbeatThreshold = 10000;
  int myDegradedAckThreshold = 1500;
  int myFailedAckThreshold = 10000;
  double myUdpAckRatio = 0.8;
  QString myTalkSwitchPort;
};

// The built-in intervals go in before readState(), because doReadState() passes the values already
// held as fallbacks. A non-persistent set does neither the read nor the save on quit.
RyQClientRobotUserPrefs::RyQClientRobotUserPrefs(bool isPersistent, QObject *parent,
                                                 const char *name)
  : RyQUserPrefs(parent, name), myImpl(std::make_unique<RyQClientRobotUserPrefsPrivate>())
{
  for (const BuiltInInterval &entry : BUILT_IN_INTERVALS)
    myImpl->myRequestIntervals.insert(QString::fromLatin1(entry.dataType), entry.interval);

  if (isPersistent)
  {
    // Written back at once so that the store lists every interval type and
    // the custom types from the first run on.
    readState();
    saveState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQClientRobotUserPrefs::~RyQClientRobotUserPrefs() = default;

// An empty name and an unknown type both give -1. value() does not insert, so asking for a type
// leaves the map as it was.
int RyQClientRobotUserPrefs::getRequestInterval(const QString &dataType)
{
  if (RyQ::isStringEmpty(dataType))
    return -1;
  return myImpl->myRequestIntervals.value(dataType, -1);
}

bool RyQClientRobotUserPrefs::isTcpOnly() { return myImpl->myIsTcpOnly; }

QString RyQClientRobotUserPrefs::getTalkSwitchPort() { return myImpl->myTalkSwitchPort; }
bool RyQClientRobotUserPrefs::isRetryConnect() { return myImpl->myIsRetryConnect; }
int RyQClientRobotUserPrefs::getConnectTimeout() { return myImpl->myConnectTimeout; }

// The types come in key order, as QMap iterates sorted. Types whose interval is -1 are included;
// only those the registry marks as ignored are left out.
QStringList RyQClientRobotUserPrefs::getRequestIntervalTypes()
{
  RyQClientDataTypes *types = RyQClientDataTypes::getIt();
  QStringList result;
  for (auto it = myImpl->myRequestIntervals.cbegin(); it != myImpl->myRequestIntervals.cend();
       ++it)
  {
    if (!types->isIntervalIgnored(it.key()))
      result.append(it.key());
  }
  return result;
}

int RyQClientRobotUserPrefs::getDegradedHeartbeatThreshold()
{
  return myImpl->myDegradedHeartbeatThreshold;
}
int RyQClientRobotUserPrefs::getFailedHeartbeatThreshold()
{
  return myImpl->myFailedHeartbeatThreshold;
}
int RyQClientRobotUserPrefs::getDegradedAckThreshold() { return myImpl->myDegradedAckThreshold; }
int RyQClientRobotUserPrefs::getFailedAckThreshold() { return myImpl->myFailedAckThreshold; }
double RyQClientRobotUserPrefs::getUdpAckRatio() { return myImpl->myUdpAckRatio; }
int RyQClientRobotUserPrefs::getBackupTimeout() { return myImpl->myBackupTimeout; }
int RyQClientRobotUserPrefs::getMissedVideoThreshold() { return myImpl->myMissedVideoThreshold; }

// Defers the signal to the event loop, so the caller finishes its update before listeners run. Qt
// owns the event after postEvent(), which is why it has to come from new.
void RyQClientRobotUserPrefs::postRequestIntervalChanged(const QString &dataType, int interval)
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(REQUEST_INTERVAL_CHANGED_SIGNAL,
                                                           new QVariant(dataType),
                                                           new QVariant(interval)));
}

void RyQClientRobotUserPrefs::postPrefsChanged()
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(PREFS_CHANGED_SIGNAL));
}

// Turns the events of the two post methods into the real signals. A new signal id needs a case
// here, or its event ends in the default branch and nothing is emitted.
void RyQClientRobotUserPrefs::customEvent(QEvent *event)
{
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  switch (signalEvent->getSignalId())
  {
  case REQUEST_INTERVAL_CHANGED_SIGNAL:
    if (RYQ_ASSERT((signalEvent->getSignalParam() != NULL) &&
                   (signalEvent->getSignalParam2() != NULL)))
    {
      emit requestIntervalChanged(signalEvent->getSignalParam()->toString(),
                                  signalEvent->getSignalParam2()->toInt());
    }
    break;
  case PREFS_CHANGED_SIGNAL:
    emit prefsChanged();
    break;
  default:
    QObject::customEvent(event);
    break;
  }
}

// An equal interval is ignored; as an unknown type reads as -1, setting it to -1 does nothing.
// Otherwise a negative interval resets the type to its default: with "locData" at 200, passing -1
// stores the built-in 500, while a type without a default stores -1.
void RyQClientRobotUserPrefs::setRequestInterval(const QString &dataType, int interval)
{
  if (RyQ::isStringEmpty(dataType) || interval == getRequestInterval(dataType))
    return;
  int stored = interval;
  if (interval < 0)
  {
    std::unique_ptr<RyQUserPrefs> defaults(createDefault());
    auto *defaultPrefs = qobject_cast<RyQClientRobotUserPrefs *>(defaults.get());
    stored = (defaultPrefs != nullptr) ? defaultPrefs->getRequestInterval(dataType) : -1;
  }
  myImpl->myRequestIntervals.insert(dataType, stored);
  postRequestIntervalChanged(dataType, interval);
  postPrefsChanged();
}

// Only records the default: the interval in use stays and no signal goes out. A later reset by
// setRequestInterval() picks it up, unless the type has a built-in interval, which wins.
void RyQClientRobotUserPrefs::setDefaultRequestInterval(const QString &dataType, int interval)
{
  if (RyQ::isStringEmpty(dataType))
    return;
  myImpl->myDefaultRequestIntervals.insert(dataType, interval);
}

void RyQClientRobotUserPrefs::setTcpOnly(bool isTcpOnly)
{
  myImpl->myIsTcpOnly = isTcpOnly;
  emit prefsChanged();
}

// The comparison comes after trimming, so " 5 " over a stored "5" counts as no change.
void RyQClientRobotUserPrefs::setTalkSwitchPort(const QString &port)
{
  const QString trimmed = port.trimmed();
  if (trimmed == myImpl->myTalkSwitchPort)
    return;
  myImpl->myTalkSwitchPort = trimmed;
  emit prefsChanged();
}

void RyQClientRobotUserPrefs::setRetryConnect(bool isRetryConnect)
{
  myImpl->myIsRetryConnect = isRetryConnect;
  emit prefsChanged();
}

void RyQClientRobotUserPrefs::setConnectTimeout(int secs)
{
  myImpl->myConnectTimeout = secs;
  emit prefsChanged();
}

namespace {
// Assigns only when the value differs and tells whether it did, so that setters can skip needless
// signals and copyFrom() can collect one flag. Doubles are compared exactly.
template <typename T> bool change(T *member, T value)
{
  if (*member == value)
    return false;
  *member = value;
  return true;
}
} // namespace

void RyQClientRobotUserPrefs::setDegradedHeartbeatThreshold(int msecs)
{
  if (change(&myImpl->myDegradedHeartbeatThreshold, msecs))
    emit prefsChanged();
}

void RyQClientRobotUserPrefs::setFailedHeartbeatThreshold(int msecs)
{
  if (change(&myImpl->myFailedHeartbeatThreshold, msecs))
    emit prefsChanged();
}

void RyQClientRobotUserPrefs::setDegradedAckThreshold(int msecs)
{
  if (change(&myImpl->myDegradedAckThreshold, msecs))
    emit prefsChanged();
}

void RyQClientRobotUserPrefs::setFailedAckThreshold(int msecs)
{
  if (change(&myImpl->myFailedAckThreshold, msecs))
    emit prefsChanged();
}

void RyQClientRobotUserPrefs::setUdpAckRatio(double ratio)
{
  if (change(&myImpl->myUdpAckRatio, ratio))
    emit prefsChanged();
}

void RyQClientRobotUserPrefs::setBackupTimeout(int secs)
{
  change(&myImpl->myBackupTimeout, secs);
}

// Brings the intervals in line with the other set by taking over differing values and then
// dropping types the other lacks. A null pointer or another class returns false with nothing
// changed. However many values differ, prefsChanged() is posted once, at the end, beside one
// interval event for each value taken over.
bool RyQClientRobotUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQClientRobotUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  RyQClientRobotUserPrefsPrivate *from = prefs->myImpl.get();
  RyQClientRobotUserPrefsPrivate *to = myImpl.get();
  if (from == to)
    return true;
  bool isChanged = false;

  for (auto it = from->myRequestIntervals.cbegin(); it != from->myRequestIntervals.cend(); ++it)
  {
    const int old = getRequestInterval(it.key());
    if (it.value() == old)
      continue;
    isChanged = true;
    if (old >= 0)
    {
      qDebug("RyQClientRobotUserPrefs::setPrefs() %s interval changed = %i old = %i",
             qUtf8Printable(it.key()), it.value(), old);
    }
    to->myRequestIntervals.insert(it.key(), it.value());
    postRequestIntervalChanged(it.key(), it.value());
  }

  // Defaults are merged, not mirrored: those only this set has stay, and a differing default does
  // not count as a change.
  for (auto it = from->myDefaultRequestIntervals.cbegin();
       it != from->myDefaultRequestIntervals.cend(); ++it)
    to->myDefaultRequestIntervals.insert(it.key(), it.value());

  // erase() returns the iterator after the removed entry, so only kept entries are stepped over
  // with ++it; an erased iterator must not be advanced.
  for (auto it = to->myRequestIntervals.begin(); it != to->myRequestIntervals.end();)
  {
    if (from->myRequestIntervals.contains(it.key()))
    {
      ++it;
      continue;
    }
    qDebug("RyQClientRobotUserPrefs() erasing %s", qUtf8Printable(it.key()));
    it = to->myRequestIntervals.erase(it);
    isChanged = true;
  }

  // The right side has to run every time, which |= ensures; a short-circuiting || would stop
  // copying the remaining members once isChanged is true.
  isChanged |= change(&to->myIsTcpOnly, from->myIsTcpOnly);
  isChanged |= change(&to->myIsRetryConnect, from->myIsRetryConnect);
  isChanged |= change(&to->myConnectTimeout, from->myConnectTimeout);
  isChanged |= change(&to->myMissedVideoThreshold, from->myMissedVideoThreshold);
  isChanged |= change(&to->myBackupTimeout, from->myBackupTimeout);
  isChanged |= change(&to->myDegradedHeartbeatThreshold, from->myDegradedHeartbeatThreshold);
  isChanged |= change(&to->myFailedHeartbeatThreshold, from->myFailedHeartbeatThreshold);
  isChanged |= change(&to->myDegradedAckThreshold, from->myDegradedAckThreshold);
  isChanged |= change(&to->myFailedAckThreshold, from->myFailedAckThreshold);
  isChanged |= change(&to->myUdpAckRatio, from->myUdpAckRatio);
  isChanged |= change(&to->myTalkSwitchPort, from->myTalkSwitchPort);

  if (isChanged)
    postPrefsChanged();
  return true;
}

// The copy has no parent and belongs to the caller. Events that copyFrom() posts to it wait in the
// queue, and Qt drops them if the copy is deleted first.
RyQUserPrefs *RyQClientRobotUserPrefs::clone()
{
  auto *copy = new RyQClientRobotUserPrefs(false);
  copy->RyQClientRobotUserPrefs::copyFrom(this);
  return copy;
}

// The registered defaults go along, so that the new set can create the same defaults itself.
// Built-in intervals win: a registered 200 for "locData" leaves 500, whereas 200 for a type
// outside the table is used.
RyQUserPrefs *RyQClientRobotUserPrefs::createDefault()
{
  auto *defaults = new RyQClientRobotUserPrefs(false);
  for (auto it = myImpl->myDefaultRequestIntervals.cbegin();
       it != myImpl->myDefaultRequestIntervals.cend(); ++it)
  {
    defaults->setDefaultRequestInterval(it.key(), it.value());
    // Set directly: nobody listens to a set that is being made.  A
    // negative default means "no interval", which the type has already.
    if (defaults->getRequestInterval(it.key()) == -1 && it.value() >= 0)
      defaults->myImpl->myRequestIntervals.insert(it.key(), it.value());
  }
  return defaults;
}

QString RyQClientRobotUserPrefs::getGroup() { return QStringLiteral("/Client"); }

// A type without a stored entry keeps its interval. One that has none at all is entered as -1 and
// so becomes part of the map.
void RyQClientRobotUserPrefs::readRequestIntervals(const QStringList &dataTypes,
                                                   QSettings *settings)
{
  for (const QString &dataType : dataTypes)
  {
    myImpl->myRequestIntervals.insert(
        dataType, readNumEntry(settings, toKey(dataType), getRequestInterval(dataType)));
  }
}

// The names of custom types are saved as a list of their own, because doReadState() gets just the
// registry's types from RyQClientDataTypes and could not tell which further keys to look up.
void RyQClientRobotUserPrefs::doSaveState(QSettings *settings)
{
  RyQClientDataTypes *types = RyQClientDataTypes::getIt();
  QStringList customTypes;
  for (auto it = myImpl->myRequestIntervals.cbegin(); it != myImpl->myRequestIntervals.cend();
       ++it)
  {
    // Types the registry holds without listing them as standard (the
    // audio levels) are not custom: they take no interval of their own.
    if (types->isCustomType(it.key()) && !types->isIntervalIgnored(it.key()))
      customTypes.append(it.key());
  }
  writeEntry(settings, "/customTypes", customTypes, LIST_SEPARATOR);

  settings->beginGroup("/Intervals");
  for (auto it = myImpl->myRequestIntervals.cbegin(); it != myImpl->myRequestIntervals.cend();
       ++it)
  {
    if (types->isIntervalIgnored(it.key()))
      continue;
    // No stored value means "use the default" the next time.
    if (it.value() < 0)
      removeEntry(settings, toKey(it.key()));
    else
      writeEntry(settings, toKey(it.key()), it.value());
  }
  settings->endGroup();

  writeEntry(settings, "/isTcpOnly", myImpl->myIsTcpOnly);
  writeEntry(settings, "/isRetryConnect", myImpl->myIsRetryConnect);
  writeEntry(settings, "/connectTimeout", myImpl->myConnectTimeout);
  writeEntry(settings, "/missedVideoThreshold", myImpl->myMissedVideoThreshold);
  writeEntry(settings, "/backupTimeout", myImpl->myBackupTimeout);
  writeEntry(settings, "/talkSwitchPort", myImpl->myTalkSwitchPort);

  settings->beginGroup("/Monitor");
  writeEntry(settings, "/degradedHeartbeat", myImpl->myDegradedHeartbeatThreshold);
  writeEntry(settings, "/failedHeartbeat", myImpl->myFailedHeartbeatThreshold);
  writeEntry(settings, "/degradedAck", myImpl->myDegradedAckThreshold);
  writeEntry(settings, "/failedAck", myImpl->myFailedAckThreshold);
  writeEntry(settings, "/udpAckRatio", myImpl->myUdpAckRatio);
  settings->endGroup();
}

void RyQClientRobotUserPrefs::doReadState(QSettings *settings)
{
  // Read before the group is opened, since the list lies beside /Intervals and not in it.
  const QStringList customTypes = readListEntry(settings, "/customTypes", LIST_SEPARATOR);

  settings->beginGroup("/Intervals");
  readRequestIntervals(RyQClientDataTypes::getIt()->getDataTypes(), settings);
  readRequestIntervals(customTypes, settings);
  settings->endGroup();

  setTcpOnly(readBoolEntry(settings, "/isTcpOnly", myImpl->myIsTcpOnly));
  setRetryConnect(readBoolEntry(settings, "/isRetryConnect", myImpl->myIsRetryConnect));
  setConnectTimeout(readNumEntry(settings, "/connectTimeout", myImpl->myConnectTimeout));
  myImpl->myMissedVideoThreshold =
      readNumEntry(settings, "/missedVideoThreshold", myImpl->myMissedVideoThreshold);
  myImpl->myBackupTimeout = readNumEntry(settings, "/backupTimeout", myImpl->myBackupTimeout);
  // Trimmed as in setTalkSwitchPort(), whose comparison expects the stored text to be trimmed
  // already.
  myImpl->myTalkSwitchPort =
      readEntry(settings, "/talkSwitchPort", myImpl->myTalkSwitchPort).trimmed();

  settings->beginGroup("/Monitor");
  myImpl->myDegradedHeartbeatThreshold =
      readNumEntry(settings, "/degradedHeartbeat", myImpl->myDegradedHeartbeatThreshold);
  myImpl->myFailedHeartbeatThreshold =
      readNumEntry(settings, "/failedHeartbeat", myImpl->myFailedHeartbeatThreshold);
  myImpl->myDegradedAckThreshold =
      readNumEntry(settings, "/degradedAck", myImpl->myDegradedAckThreshold);
  myImpl->myFailedAckThreshold = readNumEntry(settings, "/failedAck", myImpl->myFailedAckThreshold);
  myImpl->myUdpAckRatio = readDoubleEntry(settings, "/udpAckRatio", myImpl->myUdpAckRatio);
  settings->endGroup();
}
