#ifndef RYQCLIENTFILEDATA_H
#define RYQCLIENTFILEDATA_H

#include <QDateTime>
#include <QString>

#include "RyQFileData.h"

/// One entry of a robot's file area, as its directory listing gave it.
/// Robot paths are relative to the server's file area: the top is the
/// empty path.
class RyQClientFileData : public RyQFileData
{
  Q_OBJECT

public:
  RyQClientFileData(int robotId, QObject *parent = nullptr, const char *name = nullptr);
  ~RyQClientFileData() override;

  int robotId() override;
  QString filePath() override;
  QString dirPath() override;
  QString fileName() override;
  bool isFile() override;
  bool isDir() override;
  QDateTime lastModified() override;
  QDateTime lastRead() override;
  int size() override;
  RyQFileData *clone() override;

  /// Fills the entry (and marks it initialized).
  virtual void setFileInfo(const QString &path, bool isDir, const QDateTime &lastModified,
                           const QDateTime &lastRead, unsigned int size);

public slots:
  void setFile(const QString &path) override;
  /// A robot entry is only what its listing said: nothing to re-read.
  void refresh() override;

protected:
  int myRobotId;
  QString myPath;
  QString myFileName;
  QString myDirPath;
  bool myIsDir;
  QDateTime myLastModified;
  QDateTime myLastRead;
  unsigned int mySize;
};

#endif // RYQCLIENTFILEDATA_H
