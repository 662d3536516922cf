/*
 * Browses one directory of the local disk, keeping a current directory, a listing read on demand
 * and a list of drives. Changing directory drops the listing, and the next fileList() reads the
 * disk again. State is touched between lock() and unlock(), and signals go out after unlock(), so
 * a directly connected slot can call back in. Both lists own their entries; callers get copies of
 * the pointers only.
 */
#include "RyQLocalDirData.h"

#include <QFileInfo>

#include "RyQGlobal.h"
#include "RyQLocalFileData.h"

RyQLocalDirData::RyQLocalDirData(QObject *parent, const char *name)
  : RyQDirData(parent, name), myDir(QDir::homePath()), myIsFileListValid(false)
{
  lock();
  buildRootListLocked();
  unlock();
  setInitialized(true);
}

RyQLocalDirData::~RyQLocalDirData()
{
  lock();
  discardListLocked();
  qDeleteAll(myRootList);
  myRootList.clear();
  unlock();
}

int RyQLocalDirData::robotId() { return RyQ::NULL_ROBOT_ID; }

// The caller holds the lock. Pointers handed out by an earlier fileList() dangle after this.
void RyQLocalDirData::discardListLocked()
{
  qDeleteAll(myFileList);
  myFileList.clear();
  myIsFileListValid = false;
}

void RyQLocalDirData::buildRootListLocked()
{
  qDeleteAll(myRootList);
  myRootList.clear();
  for (const QFileInfo &drive : QDir::drives())
  {
    RyQLocalFileData *entry = new RyQLocalFileData();
    entry->setFile(drive.filePath());
    myRootList.append(entry);
  }
}

QString RyQLocalDirData::path()
{
  lock();
  const QString value = myDir.path();
  unlock();
  return value;
}

QList<RyQFileData *> RyQLocalDirData::fileList()
{
  lock();
  // The flag decides, not the list's size, so an empty directory is not read again on each call.
  if (!myIsFileListValid)
  {
    discardListLocked();
    myDir.refresh();
    const QFileInfoList entries =
        myDir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                            QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
    for (const QFileInfo &info : entries)
    {
      RyQLocalFileData *entry = new RyQLocalFileData();
      entry->setFile(info.filePath());
      myFileList.append(entry);
    }
    myIsFileListValid = true;
  }
  const QList<RyQFileData *> copy = myFileList;
  unlock();
  return copy;
}

bool RyQLocalDirData::contains(const QString &name, bool caseSensitive)
{
  lock();
  // Takes in hidden and system entries, so a name can be found here that fileList() does not list.
  const QStringList names = myDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
  unlock();
  return names.contains(name, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool RyQLocalDirData::isRoot(const char * /*path*/)
{
  lock();
  const bool value = myDir.isRoot();
  unlock();
  return value;
}

QList<RyQFileData *> RyQLocalDirData::rootList()
{
  lock();
  const QList<RyQFileData *> copy = myRootList;
  unlock();
  return copy;
}

void RyQLocalDirData::setPath(const QString &dirPath)
{
  lock();
  // A relative path starts from the current directory: with /data current, "maps" gives
  // /data/maps. If refused, directory and listing stay as they were.
  const QFileInfo info(myDir, dirPath);
  const bool isOk = !dirPath.isEmpty() && info.exists() && info.isDir();
  if (isOk)
  {
    myDir.setPath(info.absoluteFilePath());
    discardListLocked();
  }
  unlock();
  emit cdComplete(isOk);
}

void RyQLocalDirData::cd(const QString &name)
{
  lock();
  const bool isOk = myDir.cd(name);
  discardListLocked();
  unlock();
  emit cdComplete(isOk);
}

void RyQLocalDirData::cdUp()
{
  lock();
  const bool isOk = myDir.cdUp();
  discardListLocked();
  unlock();
  emit cdComplete(isOk);
}

void RyQLocalDirData::refresh()
{
  lock();
  myDir.refresh();
  // Also deletes the entries that rootList() handed out before.
  buildRootListLocked();
  discardListLocked();
  unlock();
  emit refreshComplete();
}
