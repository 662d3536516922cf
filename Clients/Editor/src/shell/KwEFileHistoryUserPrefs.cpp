/*
 * Keeps the list of recent files and, beside it, weak links from file names to the preference sets
 * of their views. Saving writes the inherited history first, then one numbered group per file into
 * which the linked set writes its own state. An older layout, which kept the names in those
 * groups, can still be read. The instance from getIt() is read once, saved on aboutToQuit and
 * deleted by a Qt post routine.
 */
#include "KwEFileHistoryUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>

#include "RyLog.h"
#include "RyQGlobal.h"

KwEFileHistoryUserPrefs *KwEFileHistoryUserPrefs::ourIt = nullptr;

namespace
{
/// Lets the history have another preference set write its state into the
/// store the history is saving to, in the group the history opened.
struct PrefsAccess : public RyQUserPrefs
{
  // doSaveState() is protected, and a member pointer named through this derived struct is the way
  // to reach it on another object. The call is still virtual, so the set's own override runs.
  static void save(RyQUserPrefs *prefs, QSettings *settings)
  {
    (prefs->*(&PrefsAccess::doSaveState))(settings);
  }
};
} // namespace

KwEFileHistoryUserPrefs::KwEFileHistoryUserPrefs(const QString &group, bool isPersistent,
                                                 QObject *parent, const char *name)
  : RyQStringHistoryUserPrefs(group, isPersistent, parent, name),
    myFilePrefsMap()
{
}

KwEFileHistoryUserPrefs::~KwEFileHistoryUserPrefs()
{
  qDebug("KwEFileHistoryUserPrefs::~KwEFileHistoryUserPrefs()");
}

KwEFileHistoryUserPrefs *KwEFileHistoryUserPrefs::getIt()
{
  if (ourIt == nullptr)
  {
    // Made without reading first: the virtual reading of this class is only
    // in place once the object is fully built.
    ourIt = new KwEFileHistoryUserPrefs(QStringLiteral("/FileHistory"), false);
    ourIt->readState();
    // Without an application object there is no quit signal to save on, so only the deletion is
    // arranged.
    if (QCoreApplication::instance() != nullptr)
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, ourIt,
                       &RyQUserPrefs::saveState);
    qAddPostRoutine(&KwEFileHistoryUserPrefs::deleteIt);
  }
  return ourIt;
}

void KwEFileHistoryUserPrefs::deleteIt()
{
  KwEFileHistoryUserPrefs *it = ourIt;
  // Cleared before the deletion, so ourIt does not point to an object that is being destroyed.
  ourIt = nullptr;
  delete it;
}

RyQUserPrefs *KwEFileHistoryUserPrefs::getFilePrefs(const QString &fileName)
{
  auto iter = myFilePrefsMap.find(fileName);
  if (iter == myFilePrefsMap.end())
    return nullptr;
  // The entry can outlive its set: the QPointer turns null when the set is deleted, and callers
  // then get null as for an unknown file.
  return iter.value().data();
}

void KwEFileHistoryUserPrefs::setCurrent(const QString &fileName)
{
  qDebug("KwEFileHistoryUserPrefs::setCurrentFile(%s)",
         RyLog::escaped(qUtf8Printable(fileName)).c_str());
  RyQStringHistoryUserPrefs::setCurrent(fileName);
}

void KwEFileHistoryUserPrefs::remove(const QString &fileName)
{
  if (fileName.isEmpty())
    return;
  // Only the history loses the name; the current file and the linked preference set stay as they
  // are.
  myHistory.removeOne(fileName);
}

void KwEFileHistoryUserPrefs::setFilePrefs(const QString &fileName, RyQUserPrefs *prefs)
{
  // A second call for the same file replaces the link. The map does not own the set and does not
  // delete it.
  myFilePrefsMap.insert(fileName, QPointer<RyQUserPrefs>(prefs));
}

bool KwEFileHistoryUserPrefs::copyFrom(RyQUserPrefs *other)
{
  if (qobject_cast<KwEFileHistoryUserPrefs *>(other) == nullptr)
    return false;
  return RyQStringHistoryUserPrefs::copyFrom(other);
}

RyQUserPrefs *KwEFileHistoryUserPrefs::clone()
{
  auto *copy = new KwEFileHistoryUserPrefs(myGroup, false);
  // Only the inherited state is copied, so the clone starts with no linked preference sets.
  copy->KwEFileHistoryUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *KwEFileHistoryUserPrefs::createDefault()
{
  return new KwEFileHistoryUserPrefs(myGroup, false);
}

QStringList KwEFileHistoryUserPrefs::fileList()
{
  QStringList files;
  // The current file, when there is one, takes index 0, and doSaveState() numbers its groups by
  // this order.
  if (!myCurrent.isEmpty())
    files.append(myCurrent);
  files.append(myHistory);
  return files;
}

void KwEFileHistoryUserPrefs::doSaveState(QSettings *settings)
{
  RyQStringHistoryUserPrefs::doSaveState(settings);

  const QStringList files = fileList();
  const int count = static_cast<int>(files.size());
  for (int i = 0; i < count; ++i)
  {
    settings->beginGroup(QString("/File_%1").arg(i));
    // The older layout kept the name here; the history holds it now.
    removeEntry(settings, "/name");
    RyQUserPrefs *prefs = getFilePrefs(files.at(i));
    // A file without a living set writes nothing here, so view settings stored earlier in this
    // group are kept.
    if (prefs != nullptr)
    {
      settings->beginGroup(prefs->getGroup());
      PrefsAccess::save(prefs, settings);
      settings->endGroup();
    }
    settings->endGroup();
  }
  // Clears groups left by a longer list. With a maximum of 8 and 3 files, File_3 to File_8 go; the
  // bound is inclusive because the current file comes on top of the history.
  for (int i = count; i <= myMaxHistoryCount; ++i)
    settings->remove(QString("/File_%1").arg(i));
}

bool KwEFileHistoryUserPrefs::hasSavedState(QSettings *settings)
{
  // The older layout kept its names in the file groups, so this entry marks a state saved in the
  // present form.
  return hasEntry(settings, "/current");
}

void KwEFileHistoryUserPrefs::doReadState(QSettings *settings)
{
  RyQStringHistoryUserPrefs::doReadState(settings);
}

QString KwEFileHistoryUserPrefs::getLegacyGroup() { return QStringLiteral("/FileHistory"); }

void KwEFileHistoryUserPrefs::doReadLegacyState(QSettings *settings)
{
  const int storedCount = readNumEntry(settings, "/count", 0);
  const int maxCount = readNumEntry(settings, "/maxCount", myMaxHistoryCount);
  if (maxCount >= 0)
    setMaxHistoryCount(maxCount);
  // The stored count is bounded by the file groups that are really there.
  const int groups = static_cast<int>(subkeyList(settings, QString()).size());
  // A stored count of 5 with 3 groups gives 3, and a negative one gives 0, so a damaged count
  // cannot cause a long loop.
  const int count = qMax(0, qMin(storedCount, groups));
  for (int i = 0; i < count; ++i)
  {
    settings->beginGroup(QString("/File_%1").arg(i));
    bool ok = false;
    const QString name = readEntry(settings, "/name", QString(), &ok);
    // Closed before the name is judged, so that skipping an entry does not leave the group open
    // for the next one.
    settings->endGroup();
    if (!ok || name.isEmpty())
      continue;
    // The last group holds the current file: with a count of 3, File_0 and File_1 go into the
    // history and File_2 becomes current.
    if (i == count - 1)
      myCurrent = name;
    else if (!myHistory.contains(name))
      myHistory.append(name);
  }
  // The current name may also have stood in an earlier group; it must not be listed twice. Any
  // surplus is then cut from the end.
  myHistory.removeAll(myCurrent);
  while (myHistory.size() > myMaxHistoryCount)
    myHistory.removeLast();
}
