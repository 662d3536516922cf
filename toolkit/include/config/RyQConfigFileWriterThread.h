#ifndef RYQCONFIGFILEWRITERTHREAD_H
#define RYQCONFIGFILEWRITERTHREAD_H

#include "RyQConfigFileHelperThread.h"

/// Writes the edited configuration to a file.
class RyQConfigFileWriterThread : public RyQConfigFileHelperThread
{
  Q_OBJECT

public:
  explicit RyQConfigFileWriterThread(RyQClientConfigData *configData);

protected:
  bool doFileAction() override;
};

#endif // RYQCONFIGFILEWRITERTHREAD_H
