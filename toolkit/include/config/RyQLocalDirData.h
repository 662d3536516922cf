#ifndef RYQLOCALDIRDATA_H
#define RYQLOCALDIRDATA_H

#include <QDir>
#include <QList>

#include "RyQDirData.h"

/// A directory of the local disk.  It starts in the user's home directory,
/// is initialized at once, and answers navigation at once (cdComplete and
/// refreshComplete are emitted before the call returns).
class RyQLocalDirData : public RyQDirData
{
  Q_OBJECT

public:
  RyQLocalDirData(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQLocalDirData() override;

  int robotId() override;
  QString path() override;
  /// Directories and files, hidden entries left out, sorted by name
  /// ignoring case.
  QList<RyQFileData *> fileList() override;
  bool contains(const QString &name, bool caseSensitive = true) override;
  /// Whether the directory is the file system's root (the argument is not
  /// looked at).
  bool isRoot(const char *path = nullptr) override;
  QList<RyQFileData *> rootList() override;

public slots:
  void setPath(const QString &path) override;
  void cd(const QString &name) override;
  void cdUp() override;
  void refresh() override;

protected:
  void discardListLocked();
  void buildRootListLocked();

  QDir myDir;
  bool myIsFileListValid;
  QList<RyQFileData *> myFileList;
  QList<RyQFileData *> myRootList;
};

#endif // RYQLOCALDIRDATA_H
