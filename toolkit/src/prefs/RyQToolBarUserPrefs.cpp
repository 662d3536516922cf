#include "RyQToolBarUserPrefs.h"

#include <QSettings>

namespace {
const QChar SEPARATOR = QLatin1Char('|');
const QChar ESCAPE = QLatin1Char('\\');

// The names are stored as one text, separated by "|".  A "|" inside a name
// is written as "\|"; a backslash is doubled only where it stands before
// "|" or another backslash or ends the name.  So a text stored without
// escapes (every text written before names could hold a "|") reads as it
// always did.
QString joinNames(const QStringList &names)
{
  QStringList escaped;
  escaped.reserve(names.size());
  for (const QString &name : names)
  {
    QString text;
    text.reserve(name.size());
    for (int i = 0; i < name.size(); ++i)
    {
      const QChar c = name.at(i);
      if (c == SEPARATOR)
      {
        text += ESCAPE;
      }
      else if (c == ESCAPE)
      {
        const bool isLast = i + 1 == name.size();
        if (isLast || name.at(i + 1) == SEPARATOR || name.at(i + 1) == ESCAPE)
          text += ESCAPE;
      }
      text += c;
    }
    escaped << text;
  }
  return escaped.join(SEPARATOR);
}

// Splits a stored text at the separators that are not escaped; empty names
// are dropped.
QStringList splitNames(const QString &text)
{
  QStringList names;
  QString name;
  for (int i = 0; i < text.size(); ++i)
  {
    const QChar c = text.at(i);
    if (c == ESCAPE && i + 1 < text.size() &&
        (text.at(i + 1) == SEPARATOR || text.at(i + 1) == ESCAPE))
    {
      name += text.at(++i);
    }
    else if (c == SEPARATOR)
    {
      if (!name.isEmpty())
        names << name;
      name.clear();
    }
    else
    {
      name += c;
    }
  }
  if (!name.isEmpty())
    names << name;
  return names;
}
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
  writeEntry(settings, "/HiddenButtons", joinNames(myHiddenButtons));
}

void RyQToolBarUserPrefs::doReadState(QSettings *settings)
{
  myIsVisible = readBoolEntry(settings, "/isVisible", myIsVisible);
  // Empty parts are dropped; a missing entry is an empty list.
  bool isFound = false;
  const QStringList stored = readListEntry(settings, "/HiddenButtons", &isFound);
  myHiddenButtons.clear();
  if (!isFound)
    return;
  // A store that kept a list of its own gives the names as they are.
  if (stored.size() != 1)
  {
    for (const QString &name : stored)
      if (!name.isEmpty())
        myHiddenButtons << name;
    return;
  }
  myHiddenButtons = splitNames(stored.first());
}
