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

protected:
  KwEFileFormats();

  QStringList myFormats;
  QMap<QString, QString> myFilters;
  QMap<QString, QString> myExtensions;
  QMap<QString, QByteArray> myImageFormats;
  QMap<QString, QString> myPatterns;

private:
  static void destroyIt();
  static KwEFileFormats *ourInstance;
};

#endif
