/*
 * Holds the tables that tie format names to filter texts, extensions, patterns and image format
 * names, and answers lookups in both directions. getIt creates the single instance under a lock,
 * and the constructor fills one set of tables for saving and a separate one for opening. Dialog
 * filter lists and changes of file extension are then built from these lookups, where a null
 * string means that nothing was found.
 */
#include "KwEFileFormats.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QRecursiveMutex>
#include <QtDebug>

#include "RyQGlobal.h"

const QString KwEFileFormats::MAP = QStringLiteral("Map");
const QString KwEFileFormats::WORLD = QStringLiteral("World");
const QString KwEFileFormats::JPEG = QStringLiteral("JPEG");
const QString KwEFileFormats::PNG = QStringLiteral("PNG");
const QString KwEFileFormats::BMP = QStringLiteral("BMP");
const QString KwEFileFormats::SCAN = QStringLiteral("Scan");
const QString KwEFileFormats::CORRECTED_SCAN = QStringLiteral("Corrected Scan");
const QString KwEFileFormats::DXF = QStringLiteral("DXF");
const QString KwEFileFormats::ALL_FILES = QStringLiteral("All Quorlin Files");
const QString KwEFileFormats::FILTER_SEPARATOR = QStringLiteral(";;");
const QString KwEFileFormats::ANY_FILE_FILTER = QStringLiteral("All Files (*)");

KwEFileFormats *KwEFileFormats::ourInstance = nullptr;

namespace {
// A function-local static is built on first use, so the lock does not depend on the order in which
// static objects are initialised.
QRecursiveMutex &creationMutex()
{
  static QRecursiveMutex mutex;
  return mutex;
}

// Key of the first entry whose value equals the argument, in key order.
template <typename V>
QString findKey(const QMap<QString, V> &map, const V &value)
{
  for (auto it = map.constBegin(); it != map.constEnd(); ++it)
    if (it.value() == value)
      return it.key();
  return QString();
}
} // namespace

KwEFileFormats *KwEFileFormats::getIt()
{
  if (ourInstance != nullptr)
    return ourInstance;
  QMutexLocker<QRecursiveMutex> locker(&creationMutex());
  // Another caller may have created the instance while this one waited for the lock.
  if (ourInstance == nullptr) {
    ourInstance = new KwEFileFormats();
    // Qt runs post routines when the application object is destroyed, so no other object has to
    // own the registry.
    qAddPostRoutine(&KwEFileFormats::destroyIt);
  }
  return ourInstance;
}

void KwEFileFormats::destroyIt()
{
  delete ourInstance;
  // Without the reset a later getIt would hand out a deleted object; with it, getIt builds a new
  // one.
  ourInstance = nullptr;
}

KwEFileFormats::KwEFileFormats()
{
  struct Row {
    const QString &format;
    const char *filter;
    const char *extension;
    const char *imageFormat;
    const char *pattern;
  };
  const Row rows[] = {
      {MAP, "Map (*.map)", ".map", nullptr, "*.map"},
      {WORLD, "World (*.wld)", ".wld", nullptr, "*.wld"},
      {JPEG, "JPEG Image (*.jpg)", ".jpg", "JPEG", "*.jpg"},
      {PNG, "PNG Image (*.png)", ".png", "PNG", "*.png"},
      {BMP, "BMP Image (*.bmp)", ".bmp", "BMP", "*.bmp"},
  };
  for (const Row &row : rows) {
    const QString filter = QString::fromLatin1(row.filter);
    myFormats.append(row.format);
    myFilters.insert(row.format, filter);
    myExtensions.insert(row.format, QString::fromLatin1(row.extension));
    // Map and World get no entry here, which is how getImageFormat and canWriteImage tell that
    // they are not pictures.
    if (row.imageFormat != nullptr)
      myImageFormats.insert(row.format, QByteArray(row.imageFormat));
    // Patterns are keyed by the filter text, not by the format name.
    myPatterns.insert(filter, QString::fromLatin1(row.pattern));
  }
  const QString allFilter = ALL_FILES + QStringLiteral(" (*.map)");
  // The combined filter goes into the filter and pattern tables but not into myFormats or
  // myExtensions, so getFormats does not list it and it has no extension.
  myFilters.insert(ALL_FILES, allFilter);
  myPatterns.insert(allFilter, QStringLiteral("*.map"));

  const Row openRows[] = {
      {MAP, "Map (*.map)", ".map", nullptr, nullptr},
      {SCAN, "Scan Log (*.2d)", ".2d", nullptr, nullptr},
  };
  for (const Row &row : openRows) {
    myOpenFormats.append(row.format);
    myOpenFilters.insert(row.format, QString::fromLatin1(row.filter));
    myOpenExtensions.insert(row.format, QString::fromLatin1(row.extension));
  }
}

KwEFileFormats::~KwEFileFormats()
{
  qDebug("KwEFileFormats::~KwEFileFormats()");
}

QString KwEFileFormats::getFilter(const QString &format) const
{
  return myFilters.value(format, QString());
}

QString KwEFileFormats::getExtension(const QString &format) const
{
  return myExtensions.value(format, QString());
}

const char *KwEFileFormats::getImageFormat(const QString &format) const
{
  auto it = myImageFormats.constFind(format);
  if (it == myImageFormats.constEnd())
    return nullptr;
  // Points into the stored array. This class fills the map only in its constructor, so later calls
  // do not invalidate the pointer.
  return it.value().constData();
}

QString KwEFileFormats::getFormatFromFilter(const QString &filter) const
{
  if (filter.isNull())
    return QString();
  return findKey(myFilters, filter);
}

QString KwEFileFormats::getFormatFromExtension(const QString &extension) const
{
  if (extension.isNull())
    return QString();
  return findKey(myExtensions, extension);
}

QString KwEFileFormats::getFormatFromImageFormat(const char *imageFormat) const
{
  if (imageFormat == nullptr)
    return QString();
  // The comparison is case-sensitive: "JPEG" is found, "jpeg" gives a null string.
  return findKey(myImageFormats, QByteArray(imageFormat));
}

QString KwEFileFormats::getPattern(const QString &filter)
{
  auto it = myPatterns.find(filter);
  if (it == myPatterns.end())
    it = myPatterns.insert(filter, QString());
  return it.value();
}

QStringList KwEFileFormats::getFormats() const
{
  return myFormats;
}

QString KwEFileFormats::addFilter(const QString &format, const QString &filterList) const
{
  return joinFilters(getFilter(format), filterList);
}

QString KwEFileFormats::joinFilters(const QString &filter, const QString &filterList) const
{
  if (filterList.isEmpty())
    return filter;
  // getFilter gives null for an unknown format, which leaves the list as it is. Otherwise the new
  // filter goes last: "Map (*.map)" and the PNG filter give "Map (*.map);;PNG Image (*.png)".
  if (filter.isNull())
    return filterList;
  return filterList + FILTER_SEPARATOR + filter;
}

bool KwEFileFormats::canWriteImage(const QString &format) const
{
  const char *imageFormat = getImageFormat(format);
  if (imageFormat == nullptr)
    return false;
  // Qt 6 lists its writable formats in lower case ("jpeg", "png"), while
  // the table keeps the upper-case names that QImage::save also accepts.
  const QByteArray wanted = QByteArray(imageFormat).toLower();
  const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
  for (const QByteArray &candidate : writable)
    if (candidate.toLower() == wanted)
      return true;
  return false;
}

QString KwEFileFormats::removeExtension(const QString &fileName, const QString &format) const
{
  const QString extension = getExtension(format);
  if (extension.isEmpty() || !fileName.endsWith(extension, Qt::CaseSensitive))
    return fileName;
  // For Map, "plan.map" becomes "plan", while "plan.MAP" has already been returned whole.
  return fileName.left(fileName.length() - extension.length());
}

QString KwEFileFormats::replaceExtension(const QString &fileName, const QString &filter,
                                         const QString &prevFormat) const
{
  const QString base = removeExtension(fileName, prevFormat);
  const QString extension = getExtension(getFormatFromFilter(filter));
  // With the PNG filter and Map as the previous format, "plan.map" becomes "plan" and then
  // "plan.png". A base that already ends in ".png" does not get a second one.
  if (extension.isEmpty() || base.endsWith(extension, Qt::CaseSensitive))
    return base;
  return base + extension;
}

QStringList KwEFileFormats::getOpenFormats() const
{
  return myOpenFormats;
}

QString KwEFileFormats::getOpenFilter(const QString &format) const
{
  return myOpenFilters.value(format, QString());
}

QString KwEFileFormats::getOpenFilters() const
{
  QString filters;
  for (const QString &format : myOpenFormats)
    filters = joinFilters(getOpenFilter(format), filters);
  // Yields "Map (*.map);;Scan Log (*.2d);;All Files (*)".
  return joinFilters(ANY_FILE_FILTER, filters);
}

QString KwEFileFormats::getOpenFormatOf(const QString &fileName) const
{
  for (const QString &format : myOpenFormats) {
    const QString extension = myOpenExtensions.value(format);
    // Every string ends with the empty string, so an empty extension would match any file name.
    if (!extension.isEmpty() && fileName.endsWith(extension, Qt::CaseSensitive))
      return format;
  }
  return QString();
}
