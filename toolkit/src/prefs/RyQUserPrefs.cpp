/*
 * Provides the frame in which preference objects load and save themselves, and typed access to
 * single entries. saveState and readState pick a store by the storage type shared by all objects,
 * open the group of the object and hand over to the virtual doSaveState or doReadState. Reads go
 * through one lookup, which falls back to the store of a legacy organization while readState runs.
 * setStorage and setLegacyOrganization must be called before the first persistent object is
 * constructed, because such objects read at once.
 */
#include "RyQUserPrefs.h"

#include <QSettings>
#include <memory>

#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"

// Shared by all preference objects. The two converting types read from one kind of store and write
// to the other, which moves the settings over with the next save.
RyQUserPrefs::StorageType RyQUserPrefs::ourStorageType = RyQUserPrefs::STORAGE_NATIVE;
QString RyQUserPrefs::ourIniGroup;
QString RyQUserPrefs::ourIniFileName;
QString RyQUserPrefs::ourIniDirName;
bool RyQUserPrefs::ourIsLegacyOrganization = false;
QString RyQUserPrefs::ourLegacyOrganization;

namespace {

/// The key as seen from the root of a store whose current group is the
/// given store's.
QString rootKey(QSettings *settings, const QString &key)
{
  // The legacy store has no group open, so it needs the full path. Group "RobotCmdPrefs" and key
  // "/turnVel" give "RobotCmdPrefs//turnVel"; QSettings treats the doubled slash as one.
  const QString group = settings->group();
  if (group.isEmpty())
    return key;
  return group + QLatin1Char('/') + key;
}

} // namespace

// The legacy store pointer is null except while readState runs, so lookups at other times see the
// main store alone.
RyQUserPrefs::RyQUserPrefs(QObject *parent, const char *name)
  : QObject(parent), myLegacySettings(nullptr), myIsSaveFailed(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQUserPrefs::~RyQUserPrefs() = default;

void RyQUserPrefs::setStorage(int storageType, const QString &fileName)
{
  if (storageType < STORAGE_NATIVE || storageType > STORAGE_NATIVE_TO_INI)
  {
    qWarning("RyQUserPrefs::setStorage() unknown storage type %d; keeping "
             "native storage",
             storageType);
    storageType = STORAGE_NATIVE;
  }
  ourStorageType = static_cast<StorageType>(storageType);
  // Only the two plain types can fix the format here. The converting types need a different one
  // for reading and for writing, so readState and saveState set it themselves.
  if (ourStorageType == STORAGE_NATIVE)
    RyQEnv::getIt()->setSettingsFormat(0);
  else if (ourStorageType == STORAGE_INI)
    RyQEnv::getIt()->setSettingsFormat(1);

  // Without a file name the names set by an earlier call stay in force.
  if (fileName.isEmpty())
    return;
  ourIniGroup = RyQFileData::getFileName(fileName);
  ourIniFileName = ourIniGroup;
  ourIniDirName = RyQFileData::getDirPath(fileName);
  // For a name part of "demo" the group becomes "/demo", under which the groups of all objects are
  // then nested in an ini store.
  if (!ourIniGroup.isEmpty() && !ourIniGroup.startsWith(QLatin1Char('/')))
    ourIniGroup.prepend(QLatin1Char('/'));
  if (!ourIniFileName.isEmpty())
    ourIniFileName.append(QLatin1String(".ini"));
}

// An empty name switches the fallback off again.
void RyQUserPrefs::setLegacyOrganization(const QString &organization)
{
  ourIsLegacyOrganization = !organization.isEmpty();
  ourLegacyOrganization = organization;
}

// Uses the part of the organization before its first dot: "a.b.c" with an application called
// "demo" gives "/a/demo". An organization without a dot is used whole.
QString RyQUserPrefs::iniSearchPath()
{
  RyQEnv *env = RyQEnv::getIt();
  const QString organization = env->getOrganization();
  const QString firstLabel = organization.section(QLatin1Char('.'), 0, 0);
  return QLatin1Char('/') + firstLabel + QLatin1Char('/') + env->getAppName();
}

void RyQUserPrefs::saveState()
{
  RyQEnv *env = RyQEnv::getIt();
  if (ourStorageType == STORAGE_INI_TO_NATIVE)
    env->setSettingsFormat(0);
  else if (ourStorageType == STORAGE_NATIVE_TO_INI)
    env->setSettingsFormat(1);
  const bool isIni =
      (ourStorageType == STORAGE_INI || ourStorageType == STORAGE_NATIVE_TO_INI);

  // The environment object is shared, so its path is changed only for the time the ini store is in
  // use and put back on each way out.
  const QString keptPath = env->getSettingsPath();
  if (isIni)
    env->setSettingsPath(iniSearchPath());

  std::unique_ptr<QSettings> settings(env->createSettings());
  if (!RYQ_ASSERT(settings != NULL))
  {
    if (isIni)
      env->setSettingsPath(keptPath);
    myIsSaveFailed = true;
    return;
  }

  // Groups nest, so the ini group is opened first and closed last; getGroup is then relative to
  // it.
  const bool isIniGroup = isIni && !ourIniGroup.isEmpty();
  if (isIniGroup)
    settings->beginGroup(ourIniGroup);
  settings->beginGroup(getGroup());
  doSaveState(settings.get());
  settings->endGroup();
  if (isIniGroup)
    settings->endGroup();
  if (isIni)
    env->setSettingsPath(keptPath);

  // QSettings writes lazily; flush now so that a failure is seen here.
  settings->sync();
  // writeValue refuses a read-only store before QSettings can note an error, so the status alone
  // would still say NoError.
  myIsSaveFailed =
      (settings->status() != QSettings::NoError || !settings->isWritable());
  if (myIsSaveFailed)
  {
    qWarning("RyQUserPrefs::saveState() error saving %s to %s (status %d)",
             qUtf8Printable(getGroup()), qUtf8Printable(settings->fileName()),
             static_cast<int>(settings->status()));
  }
}

// Mirrors saveState with the formats of the converting types swapped: STORAGE_INI_TO_NATIVE reads
// with format 1 here and writes with format 0 there.
void RyQUserPrefs::readState()
{
  RyQEnv *env = RyQEnv::getIt();
  if (ourStorageType == STORAGE_INI_TO_NATIVE)
    env->setSettingsFormat(1);
  else if (ourStorageType == STORAGE_NATIVE_TO_INI)
    env->setSettingsFormat(0);
  const bool isIni =
      (ourStorageType == STORAGE_INI || ourStorageType == STORAGE_INI_TO_NATIVE);

  const QString keptPath = env->getSettingsPath();
  if (isIni)
    env->setSettingsPath(iniSearchPath());

  std::unique_ptr<QSettings> settings(env->createSettings());
  if (!RYQ_ASSERT(settings != NULL))
  {
    if (isIni)
      env->setSettingsPath(keptPath);
    return;
  }
  std::unique_ptr<QSettings> legacySettings;
  if (ourIsLegacyOrganization)
  {
    legacySettings.reset(
        env->createSettings(ourLegacyOrganization, env->getSettingsScope()));
  }
  // Lent to lookupEntry and the list methods for the time of this call; the local pointer keeps
  // ownership.
  myLegacySettings = legacySettings.get();

  const bool isIniGroup = isIni && !ourIniGroup.isEmpty();
  if (isIniGroup)
    settings->beginGroup(ourIniGroup);
  settings->beginGroup(getGroup());
  // Asked with the group open, since an override looks for keys relative to it.
  const bool hasState = hasSavedState(settings.get());
  if (hasState)
    doReadState(settings.get());
  settings->endGroup();
  if (!hasState)
  {
    const QString legacyGroup = getLegacyGroup();
    if (!legacyGroup.isEmpty())
    {
      // Opened after the object's own group was closed, so that the legacy group lies beside it
      // and not inside it.
      settings->beginGroup(legacyGroup);
      doReadLegacyState(settings.get());
      settings->endGroup();
    }
  }
  if (isIniGroup)
    settings->endGroup();
  if (isIni)
    env->setSettingsPath(keptPath);
  // Cleared before the local store is destroyed, so that no later lookup follows a dangling
  // pointer.
  myLegacySettings = nullptr;

  if (settings->status() != QSettings::NoError)
  {
    qWarning("RyQUserPrefs::readState() error reading %s from %s (status %d)",
             qUtf8Printable(getGroup()), qUtf8Printable(settings->fileName()),
             static_cast<int>(settings->status()));
  }
}

void RyQUserPrefs::notifyObservers() { emit prefsChanged(); }

// With this default doReadState runs even on an empty store, where the entries fall back to their
// defaults. A subclass has to override this method to have its legacy group read.
bool RyQUserPrefs::hasSavedState(QSettings *) { return true; }

QString RyQUserPrefs::getLegacyGroup() { return QString(); }

void RyQUserPrefs::doReadLegacyState(QSettings *) {}

// Undoes the signed form used by writeColor: opaque red, ffff0000, is stored as -65536 and cast
// back here. Transparency is not kept, as QColor::rgb and QColor::fromRgb both give an opaque
// colour.
QColor RyQUserPrefs::readColor(QSettings *settings, const QString &key,
                               const QColor &defaultColor)
{
  bool ok = false;
  const int value = readNumEntry(settings, key, 0, &ok);
  if (ok)
    return QColor::fromRgb(static_cast<QRgb>(static_cast<unsigned int>(value)));
  qDebug("RyQUserPrefs::readColor(%s) failed; returning default %x",
         qUtf8Printable(key), defaultColor.rgb());
  return defaultColor;
}

void RyQUserPrefs::writeColor(QSettings *settings, const QString &key,
                              const QColor &color)
{
  // The signed form of the 32-bit value, as the store has always held it.
  const int value = static_cast<int>(color.rgb());
  if (!writeEntry(settings, key, value))
  {
    qDebug("RyQUserPrefs::writeColor(%s, %x) error saving", qUtf8Printable(key),
           color.rgb());
  }
}

QFont RyQUserPrefs::readFont(QSettings *settings, const QString &key,
                             const QFont &defaultFont)
{
  bool ok = false;
  const QString text = readEntry(settings, key, defaultFont.toString(), &ok);
  if (ok)
  {
    QFont font;
    // A text that was found but does not describe a font ends in the same default as a missing
    // entry.
    if (font.fromString(text))
      return font;
  }
  qDebug("RyQUserPrefs::readFont(%s) error reading", qUtf8Printable(key));
  return defaultFont;
}

void RyQUserPrefs::writeFont(QSettings *settings, const QString &key,
                             const QFont &font)
{
  if (!writeEntry(settings, key, font.toString()))
  {
    qDebug("RyQUserPrefs::writeFont(%s, %s) error saving", qUtf8Printable(key),
           qUtf8Printable(font.family()));
  }
}

// Returns false and leaves the value alone if the key is in neither store.
bool RyQUserPrefs::lookupEntry(QSettings *settings, const QString &key,
                               QVariant *value)
{
  if (settings == nullptr)
    return false;
  // The main store comes first, so that a value saved since the change of organization hides the
  // legacy one.
  if (settings->contains(key))
  {
    *value = settings->value(key);
    return true;
  }
  if (myLegacySettings != nullptr)
  {
    const QString fullKey = rootKey(settings, key);
    if (myLegacySettings->contains(fullKey))
    {
      *value = myLegacySettings->value(fullKey);
      return true;
    }
  }
  return false;
}

bool RyQUserPrefs::hasEntry(QSettings *settings, const QString &key)
{
  QVariant value;
  return lookupEntry(settings, key, &value);
}

// An entry holding an empty text counts as found and is returned, not the default. The ok pointer
// may be null.
QString RyQUserPrefs::readEntry(QSettings *settings, const QString &key,
                                const QString &defaultValue, bool *ok)
{
  QVariant value;
  const bool found = lookupEntry(settings, key, &value);
  if (ok != nullptr)
    *ok = found;
  return found ? value.toString() : defaultValue;
}

// Reads by way of text, because an ini store gives numbers back as strings. " 42 " gives 42, while
// "4x" or a number too large for an int gives the default with ok set to false, just like a
// missing entry.
int RyQUserPrefs::readNumEntry(QSettings *settings, const QString &key,
                               int defaultValue, bool *ok)
{
  bool isOk = false;
  const QString text = readEntry(settings, key, QString(), &isOk);
  int result = defaultValue;
  if (isOk)
  {
    result = text.trimmed().toInt(&isOk);
    // A failed conversion yields 0, which must not pass for a stored value.
    if (!isOk)
      result = defaultValue;
  }
  if (ok != nullptr)
    *ok = isOk;
  return result;
}

double RyQUserPrefs::readDoubleEntry(QSettings *settings, const QString &key,
                                     double defaultValue, bool *ok)
{
  bool isOk = false;
  const QString text = readEntry(settings, key, QString(), &isOk);
  double result = defaultValue;
  if (isOk)
  {
    result = text.trimmed().toDouble(&isOk);
    if (!isOk)
      result = defaultValue;
  }
  if (ok != nullptr)
    *ok = isOk;
  return result;
}

// Accepts true, false, 1 and 0, without regard to case or surrounding blanks. Another text, such
// as "yes", gives the default and sets ok to false.
bool RyQUserPrefs::readBoolEntry(QSettings *settings, const QString &key,
                                 bool defaultValue, bool *ok)
{
  bool isOk = false;
  const QString text =
      readEntry(settings, key, QString(), &isOk).trimmed().toLower();
  bool result = defaultValue;
  if (isOk)
  {
    if (text == QLatin1String("true") || text == QLatin1String("1"))
      result = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
      result = false;
    else
      isOk = false;
  }
  if (ok != nullptr)
    *ok = isOk;
  return result;
}

// Handles both stored forms, a real string list and a joined text. Empty items are dropped from
// either, so "a||b" split at "|" gives a and b.
QStringList RyQUserPrefs::readListEntry(QSettings *settings, const QString &key,
                                        QChar separator, bool *ok)
{
  QVariant value;
  const bool found = lookupEntry(settings, key, &value);
  if (ok != nullptr)
    *ok = found;
  if (!found)
    return QStringList();
  if (value.typeId() == QMetaType::QStringList)
  {
    QStringList list = value.toStringList();
    // An empty string equals a null one in Qt, so this removes both.
    list.removeAll(QString());
    return list;
  }
  return value.toString().split(separator, Qt::SkipEmptyParts);
}

QStringList RyQUserPrefs::readListEntry(QSettings *settings, const QString &key,
                                        bool *ok)
{
  QVariant value;
  const bool found = lookupEntry(settings, key, &value);
  if (ok != nullptr)
    *ok = found;
  // A plain string becomes a list of one item here and is not split, which leaves the splitting to
  // the caller. Empty items are kept.
  return found ? value.toStringList() : QStringList();
}

// True means that QSettings took the value, not that it is on disk; saveState finds that out after
// its sync.
bool RyQUserPrefs::writeValue(QSettings *settings, const QString &key,
                              const QVariant &value)
{
  if (settings == nullptr || !settings->isWritable())
    return false;
  settings->setValue(key, value);
  return settings->status() == QSettings::NoError;
}

bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key,
                              const QString &value)
{
  return writeValue(settings, key, QVariant(value));
}

// Without this overload a string literal would pick the bool version, because C++ prefers the
// built-in pointer conversion to constructing a QString.
bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key,
                              const char *value)
{
  return writeValue(settings, key, QVariant(QString::fromUtf8(value)));
}

bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key, int value)
{
  return writeValue(settings, key, QVariant(value));
}

bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key,
                              double value)
{
  return writeValue(settings, key, QVariant(value));
}

bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key, bool value)
{
  return writeValue(settings, key, QVariant(value));
}

// The items must not contain the separator, as readListEntry splits the joined text at each one.
bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key,
                              const QStringList &value, QChar separator)
{
  return writeValue(settings, key, QVariant(value.join(separator)));
}

bool RyQUserPrefs::writeEntry(QSettings *settings, const QString &key,
                              const QStringList &value)
{
  return writeValue(settings, key, QVariant(value));
}

// Returns true only if the key was there and is gone afterwards. The legacy store is neither
// searched nor changed.
bool RyQUserPrefs::removeEntry(QSettings *settings, const QString &key)
{
  if (settings == nullptr || !settings->isWritable() || !settings->contains(key))
    return false;
  settings->remove(key);
  // QSettings removes from its primary location only, so a key can still show through from a
  // fallback location.
  return !settings->contains(key);
}

// Lists the direct keys of a group, merged with those of the legacy store while readState runs; a
// name found in both appears once.
QStringList RyQUserPrefs::entryList(QSettings *settings, const QString &key)
{
  if (settings == nullptr)
    return QStringList();
  settings->beginGroup(key);
  QStringList result = settings->childKeys();
  settings->endGroup();
  if (myLegacySettings != nullptr)
  {
    // rootKey relies on the group having been closed above, or the key would be added to the path
    // twice.
    myLegacySettings->beginGroup(rootKey(settings, key));
    for (const QString &name : myLegacySettings->childKeys())
    {
      if (!result.contains(name))
        result.append(name);
    }
    // Returns the legacy store to its root, where lookupEntry expects it for its full keys.
    myLegacySettings->endGroup();
  }
  return result;
}

// Works like entryList, but collects the names of nested groups instead of keys.
QStringList RyQUserPrefs::subkeyList(QSettings *settings, const QString &key)
{
  if (settings == nullptr)
    return QStringList();
  settings->beginGroup(key);
  QStringList result = settings->childGroups();
  settings->endGroup();
  if (myLegacySettings != nullptr)
  {
    myLegacySettings->beginGroup(rootKey(settings, key));
    for (const QString &name : myLegacySettings->childGroups())
    {
      if (!result.contains(name))
        result.append(name);
    }
    myLegacySettings->endGroup();
  }
  return result;
}
