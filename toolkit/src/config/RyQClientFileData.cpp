/*
 * Holds the name, folder, times and size of one entry of a robot's directory listing; nothing is
 * read from disk here. Values come in through setFileInfo or setFile, and the getters for those
 * values copy the field under the lock before returning it, so a reader in another thread gets a
 * whole value.
 */
#include "RyQClientFileData.h"

RyQClientFileData::RyQClientFileData(int robotId, QObject *parent, const char *name)
  : RyQFileData(parent, name), myRobotId(robotId), myIsDir(false), mySize(0)
{
}

RyQClientFileData::~RyQClientFileData() = default;

int RyQClientFileData::robotId() { return myRobotId; }

QString RyQClientFileData::filePath()
{
  lock();
  const QString value = myPath;
  unlock();
  return value;
}

QString RyQClientFileData::dirPath()
{
  lock();
  const QString value = myDirPath;
  unlock();
  return value;
}

QString RyQClientFileData::fileName()
{
  lock();
  const QString value = myFileName;
  unlock();
  return value;
}

bool RyQClientFileData::isFile() { return !isDir(); }

bool RyQClientFileData::isDir()
{
  lock();
  const bool value = myIsDir;
  unlock();
  return value;
}

QDateTime RyQClientFileData::lastModified()
{
  lock();
  const QDateTime value = myLastModified;
  unlock();
  return value;
}

QDateTime RyQClientFileData::lastRead()
{
  lock();
  const QDateTime value = myLastRead;
  unlock();
  return value;
}

int RyQClientFileData::size()
{
  lock();
  const unsigned int value = mySize;
  unlock();
  return static_cast<int>(value);
}

// The copy has no parent, so the caller owns it and must delete it. Its signals are blocked while
// it is filled.
RyQFileData *RyQClientFileData::clone()
{
  RyQClientFileData *copy = new RyQClientFileData(myRobotId);
  copy->blockSignals(true);
  lock();
  copy->setFileInfo(myPath, myIsDir, myLastModified, myLastRead, mySize);
  unlock();
  copy->blockSignals(false);
  return copy;
}

void RyQClientFileData::setFileInfo(const QString &path, bool isDir,
                                    const QDateTime &lastModified, const QDateTime &lastRead,
                                    unsigned int size)
{
  lock();
  myIsDir = isDir;
  myLastModified = lastModified;
  myLastRead = lastRead;
  mySize = size;
  // setFile takes the lock again while it is held here, so lock() has to be re-entrant.
  setFile(path);
  unlock();
  setInitialized(true);
  postDataChanged();
}

void RyQClientFileData::setFile(const QString &path)
{
  lock();
  myFileName = getFileName(path);
  myDirPath = getDirPath(path);
  // The path is rebuilt from its two parts, so the three fields agree with each other.
  myPath = appendPath(myDirPath, myFileName);
  unlock();
  postDataChanged();
}

void RyQClientFileData::refresh() {}
