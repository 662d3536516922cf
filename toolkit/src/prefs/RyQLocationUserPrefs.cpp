/*
 * Holds three location preferences: whether the user has been prompted, a computer name and a
 * nearest goal name. An instance built as persistent reads its stored values at once and saves
 * them when the application is about to quit; clone() and createDefault() build instances that do
 * neither. The setters emit prefsChanged() only on a real change, whereas copyFrom() emits it
 * after every successful copy.
 */
#include "RyQLocationUserPrefs.h"

#include <QCoreApplication>

RyQLocationUserPrefs::RyQLocationUserPrefs(bool isPersistent, QObject *parent,
                                           const char *name)
  : RyQUserPrefs(parent, name), myIsUserPrompted(false)
{
  if (isPersistent)
  {
    readState();
    // Without an application object there is no aboutToQuit signal to connect to, so the values
    // are read but no save is scheduled.
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQLocationUserPrefs::~RyQLocationUserPrefs() = default;

bool RyQLocationUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // The cast gives null for a null argument as well as for another class of preferences; the
  // method then returns false with no member touched and no signal sent.
  auto *prefs = dynamic_cast<RyQLocationUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsUserPrompted = prefs->myIsUserPrompted;
  myComputerName = prefs->myComputerName;
  myNearestGoalName = prefs->myNearestGoalName;
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQLocationUserPrefs::clone()
{
  auto *copy = new RyQLocationUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQLocationUserPrefs::createDefault() { return new RyQLocationUserPrefs(false); }

QString RyQLocationUserPrefs::getGroup() { return QStringLiteral("/Location"); }

void RyQLocationUserPrefs::setUserPrompted(bool isUserPrompted)
{
  if (isUserPrompted == myIsUserPrompted)
    return;
  myIsUserPrompted = isUserPrompted;
  emit prefsChanged();
}

void RyQLocationUserPrefs::setComputerName(const QString &name)
{
  if (name == myComputerName)
    return;
  myComputerName = name;
  emit prefsChanged();
}

void RyQLocationUserPrefs::setNearestGoalName(const QString &name)
{
  if (name == myNearestGoalName)
    return;
  myNearestGoalName = name;
  emit prefsChanged();
}

void RyQLocationUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, QStringLiteral("/isUserPrompted"), myIsUserPrompted);
  writeEntry(settings, QStringLiteral("/computerName"), myComputerName);
  writeEntry(settings, QStringLiteral("/nearestGoalName"), myNearestGoalName);
}

void RyQLocationUserPrefs::doReadState(QSettings *settings)
{
  // Members are assigned directly rather than through the setters, so reading emits no
  // prefsChanged() from here.
  myIsUserPrompted =
      readBoolEntry(settings, QStringLiteral("/isUserPrompted"), myIsUserPrompted);
  myComputerName = readEntry(settings, QStringLiteral("/computerName"), QString());
  myNearestGoalName = readEntry(settings, QStringLiteral("/nearestGoalName"), QString());
}
