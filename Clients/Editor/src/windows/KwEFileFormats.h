#ifndef KWEFILEFORMATS_H
#define KWEFILEFORMATS_H

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

/// The editor's one table of the file kinds that it opens and saves: per
/// format a name, the filter text of file dialogs, the extension, the
/// file-name pattern and, for pictures, the image library's format name.
///
/// Lookups of names the table does not hold answer a null string (a null
/// pointer for getImageFormat); the operations built on them then add or
/// remove nothing.  GUI thread only (getPattern records unknown filters).
class KwEFileFormats : public QObject
{
  Q_OBJECT
public:
  static const QString MAP;
  static const QString WORLD;
  static const QString JPEG;
  static const QString PNG;
  static const QString BMP;
  static const QString SCAN;
  static const QString CORRECTED_SCAN;
  static const QString DXF;
  static const QString ALL_FILES;
  static const QString FILTER_SEPARATOR;
  /// The filter that shows every file, whatever its name.
  static const QString ANY_FILE_FILTER;

  /// The single registry, created on first call and deleted when the
  /// application object goes.
  static KwEFileFormats *getIt();

  ~KwEFileFormats() override;

  virtual QString getFilter(const QString &format) const;
  virtual QString getExtension(const QString &format) const;
  /// Latin-1 image format name, valid while the registry lives; null when
  /// the format is not a picture.
  virtual const char *getImageFormat(const QString &format) const;
  virtual QString getFormatFromFilter(const QString &filter) const;
  virtual QString getFormatFromExtension(const QString &extension) const;
  virtual QString getFormatFromImageFormat(const char *imageFormat) const;
  virtual QString getPattern(const QString &filter);
  virtual QStringList getFormats() const;
  virtual QString addFilter(const QString &format, const QString &filterList) const;
  virtual QString joinFilters(const QString &filter, const QString &filterList) const;
  virtual bool canWriteImage(const QString &format) const;
  virtual QString removeExtension(const QString &fileName, const QString &format) const;
  virtual QString replaceExtension(const QString &fileName, const QString &filter,
                                   const QString &prevFormat) const;

  /// The formats that File > Open opens in an edit window, in the order
  /// the open dialog offers them.
  virtual QStringList getOpenFormats() const;
  /// The open dialog's filter text of such a format; null for a format
  /// that does not open.
  virtual QString getOpenFilter(const QString &format) const;
  /// The open dialog's filter list: each format that opens, then every
  /// file.
  virtual QString getOpenFilters() const;
  /// The format in which a file of that name opens, known by its
  /// extension (case-sensitive); null when no format opens it.
  virtual QString getOpenFormatOf(const QString &fileName) const;

protected:
  KwEFileFormats();

  QStringList myFormats;
  QMap<QString, QString> myFilters;
  QMap<QString, QString> myExtensions;
  QMap<QString, QByteArray> myImageFormats;
  QMap<QString, QString> myPatterns;
  /// What opens: format names in dialog order, their filter texts and
  /// their extensions.  A scan log opens though it is never saved under
  /// its own format, so it has no save filter.
  QStringList myOpenFormats;
  QMap<QString, QString> myOpenFilters;
  QMap<QString, QString> myOpenExtensions;

private:
  static void destroyIt();
  static KwEFileFormats *ourInstance;
};

#endif
