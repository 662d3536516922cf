#include "RyQToolBarUserPrefs.h"

#include <QSettings>

namespace {
const QChar SEPARATOR = QLatin1Char('|');
} // namespace

RyQToolBarUserPrefs::RyQToolBarUserPrefs(const QString &group, QObject *parent,
                                         const char *name)
  : RyQUserPrefs(parent, name), myGroup(group), myIsVisible(false), myHiddenButtons()
{
}

RyQToolBarUserPrefs::~RyQToolBarUserPrefs() = default;

bool RyQToolBarUserPrefs::isVisible() { return myIsVisible; }

QStringList RyQToolBarUserPrefs::getHiddenButtons() { return myHiddenButtons; }

void RyQToolBarUserPrefs::setVisible(bool isVisible)
{
  myIsVisible = isVisible;
  emit prefsChanged();
}

void RyQToolBarUserPrefs::setHiddenButtons(const QStringList &hiddenButtons)
{
  myHiddenButtons = hiddenButtons;
  emit prefsChanged();
}

bool RyQToolBarUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQToolBarUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsVisible = prefs->myIsVisible;
  myHiddenButtons = prefs->myHiddenButtons;
  return true;
}

RyQUserPrefs *RyQToolBarUserPrefs::clone()
{
  auto *copy = new RyQToolBarUserPrefs(myGroup);
  copy->RyQToolBarUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQToolBarUserPrefs::createDefault()
{
  return new RyQToolBarUserPrefs(myGroup);
}

QString RyQToolBarUserPrefs::getGroup() { return myGroup; }

void RyQToolBarUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, "/isVisible", myIsVisible);
  writeEntry(settings, "/HiddenButtons", myHiddenButtons, SEPARATOR);
}

void RyQToolBarUserPrefs::doReadState(QSettings *settings)
{
  myIsVisible = readBoolEntry(settings, "/isVisible", myIsVisible);
  // Empty parts are dropped; a missing entry is an empty list.
  myHiddenButtons = readListEntry(settings, "/HiddenButtons", SEPARATOR);
}
