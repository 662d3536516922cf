/*
 * Runs one configuration file action on a worker thread and reports the outcome to the
 * configuration data object as a posted event. run() holds that object's lock around
 * doFileAction(), which subclasses override. setFile() fills the members the action reads and
 * takes no lock, so it belongs before the start of the thread.
 */
#include "RyQConfigFileHelperThread.h"

#include <QCoreApplication>
#include <QVariant>

#include "RyQClientConfigData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyUtil.h"

RyQConfigFileHelperThread::RyQConfigFileHelperThread(RyQClientConfigData *configData,
                                                     const char *name, int signalId)
  : RyQThread(name), myConfigData(configData), mySignalId(signalId), myErrorBuffer{}
{
}

RyQConfigFileHelperThread::~RyQConfigFileHelperThread()
{
  requestQuit();
  wait();
}

// A null list and an empty one both leave mySections empty, which the subclasses turn into a null
// section filter.
void RyQConfigFileHelperThread::setFile(const QString &fileName, const QStringList *sections)
{
  myFileName = fileName;
  if (sections != nullptr)
    mySections = *sections;
  else
    mySections.clear();
}

bool RyQConfigFileHelperThread::doFileAction() { return false; }

void RyQConfigFileHelperThread::run()
{
  if (!RYQ_ASSERT(myConfigData != NULL))
    return;
  RyUtil::sleep(10);
  myConfigData->lock("RyQConfigFileHelperThread::run()");
  // Cleared so that an action failing without a message yields an empty text, not one from an
  // earlier run.
  myErrorBuffer[0] = '\0';
  bool isOk = false;
  QString errorText;
  if (myConfigData->config(RyQConfigData::USER_CONFIG) != nullptr)
  {
    isOk = doFileAction();
    if (!isOk)
      errorText = QString::fromLocal8Bit(myErrorBuffer);
  }
  else
  {
    errorText = tr("Internal state error");
  }
  myConfigData->unlock("RyQConfigFileHelperThread::run()");
  // Posting, done after the unlock, moves the handling to the thread that owns myConfigData; the
  // event queue takes ownership of the event.
  QCoreApplication::postEvent(myConfigData,
                              new RyQEmitSignalEvent(static_cast<unsigned int>(mySignalId),
                                                     new QVariant(isOk ? 1 : 0),
                                                     new QVariant(errorText)));
}
