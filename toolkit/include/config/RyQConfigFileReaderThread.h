#ifndef RYQCONFIGFILEREADERTHREAD_H
#define RYQCONFIGFILEREADERTHREAD_H

#include "RyQConfigFileHelperThread.h"

/// Reads a file into the edited configuration; sections this client may
/// not edit are left out.
class RyQConfigFileReaderThread : public RyQConfigFileHelperThread
{
  Q_OBJECT

public:
  explicit RyQConfigFileReaderThread(RyQClientConfigData *configData);

protected:
  bool doFileAction() override;
};

#endif // RYQCONFIGFILEREADERTHREAD_H
