#ifndef RYQCONFIGFILEHELPERTHREAD_H
#define RYQCONFIGFILEHELPERTHREAD_H

#include <QString>
#include <QStringList>

#include "RyQThread.h"

class RyQClientConfigData;

/// A one-job thread that writes a robot's edited configuration to a local
/// file or reads one into it (whole, or the named sections), with the
/// configuration locked, and posts its result to the configuration.
class RyQConfigFileHelperThread : public RyQThread
{
  Q_OBJECT

public:
  static constexpr int ERROR_BUFFER_LEN = 256;

  RyQConfigFileHelperThread(RyQClientConfigData *configData, const char *name, int signalId);
  ~RyQConfigFileHelperThread() override;

  /// The next job: the file and the sections (all when null).
  virtual void setFile(const QString &fileName, const QStringList *sections);
  void run() override;

protected:
  /// The file work, under the configuration's lock; success.
  virtual bool doFileAction();

  RyQClientConfigData *myConfigData;
  int mySignalId;
  QString myFileName;
  QStringList mySections;
  char myErrorBuffer[ERROR_BUFFER_LEN];
};

#endif // RYQCONFIGFILEHELPERTHREAD_H
