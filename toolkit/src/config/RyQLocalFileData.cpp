/*
 * Describes one local file or directory through a QFileInfo, with each access to it made under the
 * object's lock. setFile() chooses the path and announces the change once the lock is released;
 * the getters then answer from that QFileInfo, which may cache what it read until refresh().
 */
#include "RyQLocalFileData.h"

#include <limits>

RyQLocalFileData::RyQLocalFileData(QObject *parent, const char *name) : RyQFileData(parent, name)
{
}

RyQLocalFileData::~RyQLocalFileData() = default;

QString RyQLocalFileData::filePath()
{
  lock();
  const QString value = myInfo.filePath();
  unlock();
  return value;
}

QString RyQLocalFileData::dirPath() { return getDirPath(filePath()); }

QString RyQLocalFileData::fileName()
{
  lock();
  const QString value = myInfo.fileName();
  unlock();
  return value;
}

bool RyQLocalFileData::isFile()
{
  lock();
  const bool value = myInfo.isFile();
  unlock();
  return value;
}

bool RyQLocalFileData::isDir()
{
  lock();
  const bool value = myInfo.isDir();
  unlock();
  return value;
}

QDateTime RyQLocalFileData::lastModified()
{
  lock();
  const QDateTime value = myInfo.lastModified();
  unlock();
  return value;
}

QDateTime RyQLocalFileData::lastRead()
{
  lock();
  QDateTime value = myInfo.lastRead();
  // An access time that is invalid or exactly zero seconds since the epoch counts as unknown, and
  // the modification time stands in.
  if (!value.isValid() || value.toSecsSinceEpoch() == 0)
    value = myInfo.lastModified();
  unlock();
  return value;
}

int RyQLocalFileData::size()
{
  lock();
  const qint64 value = myInfo.size();
  unlock();
  // Larger files show as the largest size the interface can carry.
  return (value > std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(value);
}

RyQFileData *RyQLocalFileData::clone()
{
  // The copy has no parent, so the caller must delete it. It takes over the path only and reads
  // its attributes itself.
  RyQLocalFileData *copy = new RyQLocalFileData();
  copy->blockSignals(true);
  copy->setFile(filePath());
  copy->blockSignals(false);
  return copy;
}

void RyQLocalFileData::setFile(const QString &path)
{
  lock();
  myInfo.setFile(path);
  unlock();
  setInitialized(true);
  postDataChanged();
}

void RyQLocalFileData::refresh()
{
  lock();
  // Drops cached attributes but, unlike setFile(), does not call postDataChanged().
  myInfo.refresh();
  unlock();
}
