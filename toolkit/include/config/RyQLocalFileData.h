#ifndef RYQLOCALFILEDATA_H
#define RYQLOCALFILEDATA_H

#include <QFileInfo>

#include "RyQFileData.h"

/// One entry of the local disk, answered from its file information.
class RyQLocalFileData : public RyQFileData
{
  Q_OBJECT

public:
  RyQLocalFileData(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQLocalFileData() override;

  QString filePath() override;
  QString dirPath() override;
  QString fileName() override;
  bool isFile() override;
  bool isDir() override;
  QDateTime lastModified() override;
  /// The last access, or the last change when the access time is unknown.
  QDateTime lastRead() override;
  int size() override;
  RyQFileData *clone() override;

public slots:
  void setFile(const QString &path) override;
  /// The next question reads the disk again.
  void refresh() override;

protected:
  QFileInfo myInfo;
};

#endif // RYQLOCALFILEDATA_H
