/*
 * Splits and joins paths purely as text, with '/' as the separator and no look at the file system.
 */
#include "RyQFileData.h"

#include "RyQGlobal.h"

namespace {
const QChar SEPARATOR = QLatin1Char('/');
}

RyQFileData::RyQFileData(QObject *parent, const char *name)
  : RyQDataSubject(parent, name, nullptr, false)
{
}

RyQFileData::~RyQFileData() = default;

QString RyQFileData::getFileName(const QString &path)
{
  const int index = path.lastIndexOf(SEPARATOR);
  if (index < 0)
    return path;
  // "a/b.txt" gives "b.txt", and "a/" gives an empty name.
  return path.mid(index + 1);
}

QString RyQFileData::getDirPath(const QString &path)
{
  const int index = path.lastIndexOf(SEPARATOR);
  if (index < 0)
    return QString(QLatin1String(""));
  // The separator stays: "a/b.txt" gives "a/", so directory and file name joined restore the path.
  return path.left(index + 1);
}

QString RyQFileData::appendPath(const QString &dir, const QString &name)
{
  if (RyQ::isStringEmpty(name))
    return dir;
  if (RyQ::isStringEmpty(dir))
    return name;
  if (dir.endsWith(SEPARATOR))
    return dir + name;
  return dir + SEPARATOR + name;
}

QString RyQFileData::removeTrailingSeparator(const QString &path)
{
  // Removes one separator at most: "a//" becomes "a/".
  if (path.endsWith(SEPARATOR))
    return path.left(path.length() - 1);
  return path;
}
