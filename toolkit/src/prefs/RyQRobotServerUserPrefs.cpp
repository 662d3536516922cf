/*
 * Adds connection settings to the string history of the base class, whose entries here are servers
 * written as a host, or as host and port. Loading and saving run the base's part first and then
 * this class's own entries in the same group. A store without /isAutoConnect counts as not yet
 * saved in this layout, and the older /Robot group is then converted into a current server and a
 * history.
 */
#include "RyQRobotServerUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>

namespace {
const char *const ROBOTS_GROUP = "/Robots";
const char *const LEGACY_GROUP = "/Robot";
const int DEFAULT_CONNECT_TIMEOUT = 30000;
const int DEFAULT_LONG_CONNECT_TIMEOUT = 300000;
} // namespace

// The base gets false for isPersistent because virtual calls during its construction would reach
// the base's own doReadState, and because it would connect saveState to the quit signal a second
// time.
RyQRobotServerUserPrefs::RyQRobotServerUserPrefs(bool isPersistent, QObject *parent,
                                                 const char *name)
  : RyQStringHistoryUserPrefs(ROBOTS_GROUP, false, parent, name),
    myIsAutoConnect(false),
    myIsAutoConnectThisSession(false),
    myConnectTimeout(DEFAULT_CONNECT_TIMEOUT),
    myLongConnectTimeout(DEFAULT_LONG_CONNECT_TIMEOUT),
    myIsShowAndLogUserDetails(false),
    myIsDelaySubRobotChanges(false)
{
  // Read only now, so that this class's own entries take part.
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQRobotServerUserPrefs::~RyQRobotServerUserPrefs() = default;

bool RyQRobotServerUserPrefs::isAutoConnect()
{
  return myIsAutoConnect || myIsAutoConnectThisSession;
}

int RyQRobotServerUserPrefs::getConnectTimeout() { return myConnectTimeout; }

int RyQRobotServerUserPrefs::getLongConnectTimeout() { return myLongConnectTimeout; }

bool RyQRobotServerUserPrefs::isShowAndLogUserDetails()
{
  return myIsShowAndLogUserDetails;
}

bool RyQRobotServerUserPrefs::isDelaySubRobotChanges()
{
  return myIsDelaySubRobotChanges;
}

// Leaves out the default port so that one server has one spelling. The history compares plain
// texts, and would otherwise hold the same server twice, with and without its port.
QString RyQRobotServerUserPrefs::toServerText(const QString &hostName, int port)
{
  if (port == DEFAULT_PORT)
    return hostName;
  return hostName + QLatin1Char(':') + QString::number(port);
}

void RyQRobotServerUserPrefs::setAutoConnect(bool isAutoConnect)
{
  // Compared with the stored flag alone, not with isAutoConnect(), so that a session flag that is
  // on cannot hide a change of the stored one.
  if (isAutoConnect == myIsAutoConnect)
    return;
  myIsAutoConnect = isAutoConnect;
  emit prefsChanged();
}

// May change the answer of isAutoConnect(), yet sends no prefsChanged.
void RyQRobotServerUserPrefs::setAutoConnectThisSession(bool isAutoConnect)
{
  myIsAutoConnectThisSession = isAutoConnect;
}

void RyQRobotServerUserPrefs::setShowAndLogUserDetails(bool isShow)
{
  myIsShowAndLogUserDetails = isShow;
}

bool RyQRobotServerUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // Gives null for a null pointer as well as for another type, and this object then stays as it
  // is.
  auto *prefs = qobject_cast<RyQRobotServerUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsAutoConnect = prefs->myIsAutoConnect;
  myIsAutoConnectThisSession = prefs->myIsAutoConnectThisSession;
  myConnectTimeout = prefs->myConnectTimeout;
  myLongConnectTimeout = prefs->myLongConnectTimeout;
  // The flag is atomic, and one atomic cannot be assigned to another, so the value is loaded
  // first.
  myIsShowAndLogUserDetails = prefs->myIsShowAndLogUserDetails.load();
  myIsDelaySubRobotChanges = prefs->myIsDelaySubRobotChanges;
  return true;
}

RyQUserPrefs *RyQRobotServerUserPrefs::clone()
{
  auto *copy = new RyQRobotServerUserPrefs(false);
  copy->RyQRobotServerUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQRobotServerUserPrefs::createDefault()
{
  return new RyQRobotServerUserPrefs(false);
}

QString RyQRobotServerUserPrefs::getGroup() { return ROBOTS_GROUP; }

QString RyQRobotServerUserPrefs::getLegacyGroup() { return LEGACY_GROUP; }

// doSaveState writes this entry on each save, so its absence sends readState to the legacy group.
// While readState runs, the lookup also covers the store of the legacy organization.
bool RyQRobotServerUserPrefs::hasSavedState(QSettings *settings)
{
  return hasEntry(settings, "/isAutoConnect");
}

void RyQRobotServerUserPrefs::doSaveState(QSettings *settings)
{
  RyQStringHistoryUserPrefs::doSaveState(settings);
  // The session's automatic connection is deliberately not stored.
  if (!writeEntry(settings, "/isAutoConnect", myIsAutoConnect))
    qDebug("RyQRobotServerUserPrefs::saveState() error saving isAutoConnect");
  settings->beginGroup("/Timeouts");
  writeEntry(settings, "/normalConn", myConnectTimeout);
  writeEntry(settings, "/longConn", myLongConnectTimeout);
  // The last two entries belong to the outer group, so /Timeouts must be closed first; doReadState
  // closes it at the same place.
  settings->endGroup();
  writeEntry(settings, "/showAndLogUserDetails", myIsShowAndLogUserDetails.load());
  writeEntry(settings, "/delaySubRobotChanges", myIsDelaySubRobotChanges);
}

void RyQRobotServerUserPrefs::doReadState(QSettings *settings)
{
  RyQStringHistoryUserPrefs::doReadState(settings);
  setAutoConnect(readBoolEntry(settings, "/isAutoConnect", isAutoConnect()));
  settings->beginGroup("/Timeouts");
  // A missing or unreadable number keeps the present value, which is 30000 here and 300000 below
  // in a new object.
  myConnectTimeout = readNumEntry(settings, "/normalConn", myConnectTimeout);
  myLongConnectTimeout = readNumEntry(settings, "/longConn", myLongConnectTimeout);
  settings->endGroup();
  myIsShowAndLogUserDetails =
      readBoolEntry(settings, "/showAndLogUserDetails", myIsShowAndLogUserDetails.load());
  myIsDelaySubRobotChanges =
      readBoolEntry(settings, "/delaySubRobotChanges", myIsDelaySubRobotChanges);
}

// Runs with the legacy group open and writes nothing; the converted values reach the new layout
// with the next saveState.
void RyQRobotServerUserPrefs::doReadLegacyState(QSettings *settings)
{
  bool isHostOk = false;
  bool isPortOk = false;
  const QString hostName = readEntry(settings, "/serverName", QString(), &isHostOk);
  if (isHostOk)
  {
    const int port = readNumEntry(settings, "/port", DEFAULT_PORT, &isPortOk);
    // Both keys are needed: without a readable port the current server is left as it is.
    if (isPortOk)
      setCurrent(toServerText(hostName, port));
  }

  setAutoConnect(readBoolEntry(settings, "/isAutoConnect", isAutoConnect()));

  bool ok = false;
  const int storedCount = readNumEntry(settings, "/History/count", 0, &ok);
  if (!ok)
    qDebug("RyQRobotServerUserPrefs::readState() error reading history count");
  // Each entry is two keys, a host name and a port.
  const int count = boundedHistoryCount(settings, storedCount);
  // Opened only after boundedHistoryCount, which opens /History itself, relative to the group that
  // is current at the call.
  settings->beginGroup("/History");
  for (int i = 0; i < count; ++i)
  {
    const QString host =
        readEntry(settings, QString("/serverName_%1").arg(i), QString(), &isHostOk);
    const int port =
        readNumEntry(settings, QString("/port_%1").arg(i), DEFAULT_PORT, &isPortOk);
    if (!isHostOk || !isPortOk)
    {
      qDebug("RyQRobotServerUserPrefs::readState() error reading history %i", i);
      // A gap does not end the loop, so the entries after a damaged one are still taken over.
      continue;
    }
    // Keep the history's rules: no empty entry, no repeat, not the current.
    const QString text = toServerText(host, port);
    // The host is tested rather than the text, since an empty host with a port other than the
    // default still gives a text that is not empty.
    if (host.isEmpty() || text == myCurrent || myHistory.contains(text))
      continue;
    myHistory.append(text);
  }
  settings->endGroup();
}
