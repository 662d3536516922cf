/*
 * Keeps configuration dialog choices, such as a path, geometry, priority and named lists of
 * sections, under a settings group picked by the caller. The constructor's values act as
 * fallbacks: a persistent set reads the store over them at once and saves when the application
 * quits. doSaveState() and doReadState() must agree on keys, groups and the separator. Changes to
 * the path and the two show flags are announced with prefsChanged(); the other setters and
 * copyFrom() store silently.
 */
#include "RyQConfigUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>
#include <QDir>

#include "RyQGlobal.h"

const QString RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY = QStringLiteral("/sectionsToLoad");
const QString RyQConfigUserPrefs::SECTIONS_TO_SAVE_KEY = QStringLiteral("/sectionsToSave");

namespace {
constexpr int MIN_PRIORITY = 0;
constexpr int MAX_PRIORITY = 5;
// Joins and splits the lists in the store, so neither a section name nor a settings key may
// contain it: a section "A|B" would come back as two.
const QChar SEPARATOR = QLatin1Char('|');
} // namespace

// The members need their values before readState(), since doReadState() hands them on as
// fallbacks. Without an application object there is no aboutToQuit() to connect to, so the save on
// quit is left out.
RyQConfigUserPrefs::RyQConfigUserPrefs(const QString &group, bool isPersistent, QObject *parent,
                                       const char *name)
  : RyQUserPrefs(parent, name),
    myGroup(group),
    myPathName(QDir::homePath()),
    myIsShowLoadFileComplete(true),
    myIsShowResetComplete(true),
    myIsRestoreDialogSettings(true),
    myIsSaveDialogSettings(true),
    myWidth(0),
    myHeight(0),
    myX(-1),
    myY(-1),
    myPriority(0)
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQConfigUserPrefs::saveState);
  }
}

RyQConfigUserPrefs::~RyQConfigUserPrefs() = default;

// An unknown key and a key set to an empty list both give an empty list. find() keeps the lookup
// const, where operator[] would insert the key.
QStringList RyQConfigUserPrefs::getSections(const QString &settingsKey) const
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(settingsKey)))
    return QStringList();
  const auto found = mySections.find(settingsKey);
  return found == mySections.end() ? QStringList() : found->second;
}

// Takes over everything except the settings group, which stays the one given at construction. A
// null pointer or another class returns false with nothing changed.
bool RyQConfigUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = dynamic_cast<RyQConfigUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myPathName = prefs->getPathName();
  myIsShowLoadFileComplete = prefs->isShowLoadFileComplete();
  myIsShowResetComplete = prefs->isShowResetComplete();
  myIsRestoreDialogSettings = prefs->myIsRestoreDialogSettings;
  myIsSaveDialogSettings = prefs->myIsSaveDialogSettings;
  myWidth = prefs->myWidth;
  myHeight = prefs->myHeight;
  myX = prefs->myX;
  myY = prefs->myY;
  mySection = prefs->mySection;
  myPriority = prefs->myPriority;
  myParameter = prefs->myParameter;
  mySections = prefs->mySections;
  return true;
}

// The group goes in through the constructor because copyFrom() leaves it out. The copy has no
// parent and belongs to the caller.
RyQUserPrefs *RyQConfigUserPrefs::clone()
{
  auto *copy = new RyQConfigUserPrefs(getGroup(), false);
  copy->copyFrom(this);
  return copy;
}

// Differs from a newly constructed set in one point: restoring dialog settings is off, though the
// constructor turns it on.
RyQUserPrefs *RyQConfigUserPrefs::createDefault()
{
  auto *defaults = new RyQConfigUserPrefs(getGroup(), false);
  defaults->setRestoreDialogSettings(false);
  return defaults;
}

// An empty group falls back to /ConfigData, so sets created without a group share one place in the
// store.
QString RyQConfigUserPrefs::getGroup()
{
  return RyQ::isStringEmpty(myGroup) ? QStringLiteral("/ConfigData") : myGroup;
}

void RyQConfigUserPrefs::setPathName(const QString &pathName)
{
  if (pathName == myPathName)
    return;
  myPathName = pathName;
  emit prefsChanged();
}

void RyQConfigUserPrefs::setShowLoadFileComplete(bool isShow)
{
  if (isShow == myIsShowLoadFileComplete)
    return;
  myIsShowLoadFileComplete = isShow;
  emit prefsChanged();
}

void RyQConfigUserPrefs::setShowResetComplete(bool isShow)
{
  if (isShow == myIsShowResetComplete)
    return;
  myIsShowResetComplete = isShow;
  emit prefsChanged();
}

void RyQConfigUserPrefs::setRestoreDialogSettings(bool isRestore)
{
  myIsRestoreDialogSettings = isRestore;
}

void RyQConfigUserPrefs::setSaveDialogSettings(bool isSave) { myIsSaveDialogSettings = isSave; }

void RyQConfigUserPrefs::setWidth(int width) { myWidth = width; }

void RyQConfigUserPrefs::setHeight(int height) { myHeight = height; }

void RyQConfigUserPrefs::setX(int x) { myX = x; }

void RyQConfigUserPrefs::setY(int y) { myY = y; }

void RyQConfigUserPrefs::setSection(const QString &section) { mySection = section; }

void RyQConfigUserPrefs::setPriority(int priority) { myPriority = priority; }

void RyQConfigUserPrefs::setParameter(const QString &parameter) { myParameter = parameter; }

void RyQConfigUserPrefs::setSections(const QString &settingsKey, const QStringList &sections)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(settingsKey)))
    return;
  mySections[settingsKey] = sections;
}

void RyQConfigUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, QStringLiteral("/pathName"), myPathName);
  writeEntry(settings, QStringLiteral("/isShowLoadFile"), myIsShowLoadFileComplete);
  writeEntry(settings, QStringLiteral("/isShowReset"), myIsShowResetComplete);
  writeEntry(settings, QStringLiteral("/isRestoreDialog"), myIsRestoreDialogSettings);
  writeEntry(settings, QStringLiteral("/isSaveDialog"), myIsSaveDialogSettings);
  writeEntry(settings, QStringLiteral("/width"), myWidth);
  writeEntry(settings, QStringLiteral("/height"), myHeight);
  writeEntry(settings, QStringLiteral("/x"), myX);
  writeEntry(settings, QStringLiteral("/y"), myY);
  writeEntry(settings, QStringLiteral("/section"), mySection);
  writeEntry(settings, QStringLiteral("/priority"), myPriority);
  writeEntry(settings, QStringLiteral("/parameter"), myParameter);
  // Collected in the loop that writes the lists, so that /sectionKeyNames names exactly the lists
  // this call stored. doReadState() depends on it to know which entries to fetch.
  QStringList keys;
  settings->beginGroup(QStringLiteral("/Sections"));
  for (const auto &entry : mySections)
  {
    writeEntry(settings, entry.first, entry.second.join(SEPARATOR));
    keys.append(entry.first);
  }
  settings->endGroup();
  // Written after endGroup() so that it sits beside /Sections, where doReadState() looks for it.
  writeEntry(settings, QStringLiteral("/sectionKeyNames"), keys.join(SEPARATOR));
}

void RyQConfigUserPrefs::doReadState(QSettings *settings)
{
  myPathName = readEntry(settings, QStringLiteral("/pathName"), myPathName);
  myIsShowLoadFileComplete =
      readBoolEntry(settings, QStringLiteral("/isShowLoadFile"), myIsShowLoadFileComplete);
  myIsShowResetComplete =
      readBoolEntry(settings, QStringLiteral("/isShowReset"), myIsShowResetComplete);
  myIsRestoreDialogSettings =
      readBoolEntry(settings, QStringLiteral("/isRestoreDialog"), myIsRestoreDialogSettings);
  myIsSaveDialogSettings =
      readBoolEntry(settings, QStringLiteral("/isSaveDialog"), myIsSaveDialogSettings);
  myWidth = readNumEntry(settings, QStringLiteral("/width"), myWidth);
  myHeight = readNumEntry(settings, QStringLiteral("/height"), myHeight);
  myX = readNumEntry(settings, QStringLiteral("/x"), myX);
  myY = readNumEntry(settings, QStringLiteral("/y"), myY);
  mySection = readEntry(settings, QStringLiteral("/section"), mySection);
  // Read into a local first, so that a value outside 0 to 5 does not reach myPriority: a stored 7
  // is logged and the earlier priority stays.
  const int priority = readNumEntry(settings, QStringLiteral("/priority"), myPriority);
  if (priority >= MIN_PRIORITY && priority <= MAX_PRIORITY)
    myPriority = priority;
  else
    qWarning("RyQConfigUserPrefs::readState() ignoring priority %i", priority);
  myParameter = readEntry(settings, QStringLiteral("/parameter"), myParameter);

  // Without the list of keys the section lists stay as they are. This leaves the whole method, so
  // entries unrelated to sections have to be read above it.
  if (!hasEntry(settings, QStringLiteral("/sectionKeyNames")))
    return;
  const QStringList keys =
      readListEntry(settings, QStringLiteral("/sectionKeyNames"), SEPARATOR);
  settings->beginGroup(QStringLiteral("/Sections"));
  for (const QString &key : keys)
  {
    // A list that cannot be read leaves the entry already held for its key, and the loop goes on
    // with the next key.
    bool ok = false;
    const QStringList sections = readListEntry(settings, key, SEPARATOR, &ok);
    if (ok)
      mySections[key] = sections;
  }
  settings->endGroup();
}
