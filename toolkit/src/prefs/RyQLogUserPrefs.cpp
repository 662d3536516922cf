/*
 * Holds the output log preferences: where the log goes, how detailed it is, how its files are
 * named and kept, and what it includes. The constructor sets the defaults, and a persistent
 * instance then reads stored values over them and saves itself when the application is about to
 * quit. Types and levels are stored as fixed words, which typeName() and levelName() produce and
 * doReadState() compares against. Only some setters announce a change, while copyFrom() announces
 * each successful copy.
 */
#include "RyQLogUserPrefs.h"

#include <QCoreApplication>

// The initial values serve twice: as the contents of a default set, and as the fallbacks that
// doReadState() passes for the flags and the number of days. They must therefore be in place
// before readState() runs.
RyQLogUserPrefs::RyQLogUserPrefs(bool isPersistent, QObject *parent, const char *name)
  : RyQUserPrefs(parent, name),
    myIsLogInit(false),
    myType(RyLog::None),
    myLevel(RyLog::Verbose),
    myIsAppendDateTime(false),
    myIsSaveBackup(true),
    myDaysToSaveAppended(-1),
    myIsTimestamp(true),
    myIsIncludeGui(true),
    myIsTraceCommands(false)
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQLogUserPrefs::~RyQLogUserPrefs() = default;

// Returns false, with nothing changed or announced, for null or another class of preferences. The
// type is copied as it is, without the check that setType() makes.
bool RyQLogUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = dynamic_cast<RyQLogUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsLogInit = prefs->myIsLogInit;
  myType = prefs->myType;
  myLevel = prefs->myLevel;
  myFileName = prefs->myFileName;
  myAltFileName = prefs->myAltFileName;
  myIsAppendDateTime = prefs->myIsAppendDateTime;
  myIsSaveBackup = prefs->myIsSaveBackup;
  myDaysToSaveAppended = prefs->myDaysToSaveAppended;
  myIsTimestamp = prefs->myIsTimestamp;
  myIsIncludeGui = prefs->myIsIncludeGui;
  myIsTraceCommands = prefs->myIsTraceCommands;
  // Always announced: saving the page must make the environment apply the
  // group even when nothing differs.
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQLogUserPrefs::clone()
{
  // Created without a parent, so the caller has to take ownership of the copy. It is not
  // persistent and does not save itself on quitting.
  auto *copy = new RyQLogUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQLogUserPrefs::createDefault() { return new RyQLogUserPrefs(false); }

QString RyQLogUserPrefs::getGroup() { return QStringLiteral("/Logging"); }

// These words are the stored form and are deliberately not passed through tr(): doReadState() must
// find the same text whatever the language. Changing a word here requires the same change there,
// or saved settings no longer match.
QString RyQLogUserPrefs::typeName(RyLog::LogType type)
{
  switch (type)
  {
  case RyLog::StdOut:
    return QStringLiteral("StdOut");
  case RyLog::StdErr:
    return QStringLiteral("StdErr");
  case RyLog::File:
    return QStringLiteral("File");
  case RyLog::Quillet:
    return QStringLiteral("Quillet");
  case RyLog::None:
    return QStringLiteral("None");
  }
  // Reached only by a value outside the enumeration, since each named type returns above.
  return QStringLiteral("StdOut");
}

QString RyQLogUserPrefs::levelName(RyLog::LogLevel level)
{
  switch (level)
  {
  case RyLog::Terse:
    return QStringLiteral("Terse");
  case RyLog::Normal:
    return QStringLiteral("Normal");
  case RyLog::Verbose:
    return QStringLiteral("Verbose");
  }
  return QStringLiteral("Normal");
}

void RyQLogUserPrefs::setType(RyLog::LogType type)
{
  // The replacement comes before the comparison, so passing Quillet to a set that is already None
  // changes nothing and emits nothing.
  if (type == RyLog::Quillet)
  {
    qDebug("RyQLogUserPrefs::setType - invalid log type, resetting to None");
    type = RyLog::None;
  }
  if (type == myType)
    return;
  myType = type;
  emit prefsChanged();
}

void RyQLogUserPrefs::setLevel(RyLog::LogLevel level)
{
  if (level == myLevel)
    return;
  myLevel = level;
  emit prefsChanged();
}

void RyQLogUserPrefs::setFileName(const QString &fileName)
{
  if (fileName == myFileName)
    return;
  myFileName = fileName;
  emit prefsChanged();
}

void RyQLogUserPrefs::setTimestamp(bool isTimestamp)
{
  if (isTimestamp == myIsTimestamp)
    return;
  myIsTimestamp = isTimestamp;
  emit prefsChanged();
}

void RyQLogUserPrefs::setIncludeGui(bool isIncludeGui)
{
  if (isIncludeGui == myIsIncludeGui)
    return;
  myIsIncludeGui = isIncludeGui;
  emit prefsChanged();
}

void RyQLogUserPrefs::setTraceCommands(bool isTraceCommands)
{
  if (isTraceCommands == myIsTraceCommands)
    return;
  myIsTraceCommands = isTraceCommands;
  emit prefsChanged();
}

// The setters from here to setLogInit() store the value without emitting prefsChanged(), so a
// change made through them alone reaches no listener.
void RyQLogUserPrefs::setAltFileName(const QString &fileName) { myAltFileName = fileName; }

void RyQLogUserPrefs::setAppendDateTime(bool isAppendDateTime)
{
  myIsAppendDateTime = isAppendDateTime;
}

void RyQLogUserPrefs::setDaysToSaveAppended(int days) { myDaysToSaveAppended = days; }

void RyQLogUserPrefs::setSaveBackup(bool isSaveBackup) { myIsSaveBackup = isSaveBackup; }

void RyQLogUserPrefs::setLogInit(bool isLogInit) { myIsLogInit = isLogInit; }

// myIsLogInit is not written: it passes between objects through copyFrom() but does not outlive
// the process. Each key must match the one used in doReadState(), including the shortened
// "/isTraceCmd".
void RyQLogUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, QStringLiteral("/type"), typeName(myType));
  writeEntry(settings, QStringLiteral("/level"), levelName(myLevel));
  writeEntry(settings, QStringLiteral("/fileName"), myFileName);
  writeEntry(settings, QStringLiteral("/altFileName"), myAltFileName);
  writeEntry(settings, QStringLiteral("/isAppendDateTime"), myIsAppendDateTime);
  writeEntry(settings, QStringLiteral("/daysToSaveAppended"), myDaysToSaveAppended);
  writeEntry(settings, QStringLiteral("/isSaveBackup"), myIsSaveBackup);
  writeEntry(settings, QStringLiteral("/isTimestamp"), myIsTimestamp);
  writeEntry(settings, QStringLiteral("/isIncludeGui"), myIsIncludeGui);
  writeEntry(settings, QStringLiteral("/isTraceCmd"), myIsTraceCommands);
}

void RyQLogUserPrefs::doReadState(QSettings *settings)
{
  const QString typeText =
      readEntry(settings, QStringLiteral("/type"), QStringLiteral("None"));
  RyLog::LogType type = RyLog::None;
  if (typeText == QLatin1String("StdOut"))
    type = RyLog::StdOut;
  else if (typeText == QLatin1String("StdErr"))
    type = RyLog::StdErr;
  else if (typeText == QLatin1String("File"))
    type = RyLog::File;
  else if (typeText == QLatin1String("Quillet"))
    type = RyLog::Quillet;
  else if (typeText != QLatin1String("None"))
    qDebug("RyQLogUserPrefs::invalid type %s", qUtf8Printable(typeText));
  // Going through setType() turns a stored "Quillet" into None. It can also emit prefsChanged()
  // before the members below have been read.
  setType(type);

  const QString levelText =
      readEntry(settings, QStringLiteral("/level"), QStringLiteral("Verbose"));
  // The comparison is case-sensitive: "normal" is not "Normal", so it is reported as invalid and
  // becomes Verbose.
  if (levelText == QLatin1String("Terse"))
    myLevel = RyLog::Terse;
  else if (levelText == QLatin1String("Normal"))
    myLevel = RyLog::Normal;
  else
  {
    if (levelText != QLatin1String("Verbose"))
      qDebug("RyQLogUserPrefs::invalid level %s", qUtf8Printable(levelText));
    myLevel = RyLog::Verbose;
  }

  myFileName = readEntry(settings, QStringLiteral("/fileName"), QString());
  myAltFileName = readEntry(settings, QStringLiteral("/altFileName"), QString());
  myIsAppendDateTime =
      readBoolEntry(settings, QStringLiteral("/isAppendDateTime"), myIsAppendDateTime);
  // With no stored entry the value from the constructor stays, which is -1 for a new set.
  myDaysToSaveAppended =
      readNumEntry(settings, QStringLiteral("/daysToSaveAppended"), myDaysToSaveAppended);
  myIsSaveBackup = readBoolEntry(settings, QStringLiteral("/isSaveBackup"), myIsSaveBackup);
  myIsTimestamp = readBoolEntry(settings, QStringLiteral("/isTimestamp"), myIsTimestamp);
  myIsIncludeGui = readBoolEntry(settings, QStringLiteral("/isIncludeGui"), myIsIncludeGui);
  myIsTraceCommands =
      readBoolEntry(settings, QStringLiteral("/isTraceCmd"), myIsTraceCommands);
}
