/*
 * Runs one save job at a time on its own thread. The producer stores the job with setJob and the
 * error text with setUpdateError, then starts the thread. If the library map was updated, run has
 * the producer write the file and report the outcome; otherwise it only reports the failure.
 */
#include "RyQUmboMapFileWriterThread.h"

#include <QMutexLocker>
#include <QtGlobal>

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQUmboMapProducer.h"
#include "RyUtil.h"

RyQUmboMapFileWriterThread::RyQUmboMapFileWriterThread(RyQUmboMapProducer *producer)
    : RyQThread("RyQUmboMapFileWriterThread"), myProducer(producer), myMapData(nullptr),
      myIsSaveAs(false), myUpdateResult(false)
{
}

RyQUmboMapFileWriterThread::~RyQUmboMapFileWriterThread()
{
  requestQuit();
  wait();
}

void RyQUmboMapFileWriterThread::setJob(const std::string &fileName, const std::string &sourceName,
                                        const std::string &sourceFileName, RyQMapData *mapData,
                                        bool isSaveAs, bool updateResult)
{
  if (!RYQ_ASSERT(mapData != NULL))
    return;
  QMutexLocker locker(&myJobMutex);
  myFileName = fileName;
  mySourceName = sourceName;
  mySourceFileName = sourceFileName;
  // Reconnected only when the map data changes, so repeated saves of one map do not pile up
  // connections.
  if (myMapData != mapData)
  {
    if (myMapData != nullptr)
      disconnect(myMapData, &QObject::destroyed, this,
                 &RyQUmboMapFileWriterThread::handleMapDataDestroyed);
    myMapData = mapData;
    // A direct connection runs the handler in the destroying thread, during the destruction; a
    // queued one could leave a dangling pointer for run.
    connect(myMapData, &QObject::destroyed, this,
            &RyQUmboMapFileWriterThread::handleMapDataDestroyed, Qt::DirectConnection);
  }
  myIsSaveAs = isSaveAs;
  myUpdateResult = updateResult;
}

void RyQUmboMapFileWriterThread::setUpdateError(const QString &error)
{
  QMutexLocker locker(&myJobMutex);
  myUpdateError = error;
}

void RyQUmboMapFileWriterThread::run()
{
  // Held for the whole job, so a new job or the handler for destroyed map data waits until the
  // write has ended.
  QMutexLocker locker(&myJobMutex);
  if (!RYQ_ASSERT(myMapData != NULL))
    return;
  RyUtil::sleep(10);
  if (myUpdateResult)
    myProducer->writeFile(RyQ::fromStdPath(myFileName), RyQ::toQString(mySourceName),
                          RyQ::fromStdPath(mySourceFileName), myMapData);
  else
    myMapData->emitSaveComplete(false, !myUpdateError.isEmpty()
                                         ? myUpdateError
                                         : QString::fromLatin1("An error occurred while "
                                                               "attempting to write the map file."));
}

void RyQUmboMapFileWriterThread::handleMapDataDestroyed()
{
  QMutexLocker locker(&myJobMutex);
  myMapData = nullptr;
}
