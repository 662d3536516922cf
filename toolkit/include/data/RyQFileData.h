#ifndef RYQFILEDATA_H
#define RYQFILEDATA_H

#include <QDateTime>
#include <QString>

#include "RyQDataSubject.h"

/// The data subject of one file-system entry, on a robot server or on the
/// local disk, as the directory browsers see it.
///
/// It also carries the "/"-path functions that the whole program uses for
/// local and robot paths alike.
class RyQFileData : public RyQDataSubject
{
  Q_OBJECT

public:
  RyQFileData(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQFileData() override;

  /// The full path of the entry.
  virtual QString filePath() = 0;
  /// Its directory part.
  virtual QString dirPath() = 0;
  /// Its last component.
  virtual QString fileName() = 0;
  virtual bool isFile() = 0;
  virtual bool isDir() = 0;
  virtual QDateTime lastModified() = 0;
  virtual QDateTime lastRead() = 0;
  /// Size in bytes.
  virtual int size() = 0;
  /// A new entry of the same class for the same file.
  virtual RyQFileData *clone() = 0;

  /// The part after the last "/" (the whole path when it holds none); an
  /// empty text when the path ends with "/".
  static QString getFileName(const QString &path);
  /// The path up to and including its last "/"; an empty text when it
  /// holds none.
  static QString getDirPath(const QString &path);
  /// dir and name joined by one "/"; either alone when the other is empty.
  static QString appendPath(const QString &dir, const QString &name);
  /// The path without one trailing "/".
  static QString removeTrailingSeparator(const QString &path);

public slots:
  /// Re-points the entry.
  virtual void setFile(const QString &path) = 0;
  /// Re-reads the entry's information.
  virtual void refresh() = 0;
};

#endif // RYQFILEDATA_H
