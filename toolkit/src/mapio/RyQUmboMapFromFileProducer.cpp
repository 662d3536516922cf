#include "RyQUmboMapFromFileProducer.h"

#include <QCoreApplication>
#include <QVariant>
#include <QtGlobal>
#include <vector>

#include "RyLog.h"
#include "RyMapSimple.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQUmboMapFileReaderThread.h"

namespace {

QString digestText(const unsigned char *digest)
{
  static const char hex[] = "0123456789abcdef";
  QString text;
  for (int i = 0; i < 16; ++i)
  {
    text.append(QChar(hex[digest[i] >> 4]));
    text.append(QChar(hex[digest[i] & 0x0f]));
  }
  return text;
}

} // namespace

RyQUmboMapFromFileProducer::RyQUmboMapFromFileProducer(int robotId, const char *fileName,
                                                       const char *sourceName,
                                                       const char *sourceFileName,
                                                       bool isMapEditable)
    : RyQUmboMapProducer(sourceName, sourceFileName, isMapEditable), myRobotId(robotId),
      myReaderThread(nullptr), myFileName(fileName != nullptr ? fileName : "")
{
}

RyQUmboMapFromFileProducer::~RyQUmboMapFromFileProducer()
{
  // The reader uses this producer and its map: it is waited for, never
  // left running.
  if (myReaderThread != nullptr)
  {
    if (!myReaderThread->isQuitRequested())
      myReaderThread->requestQuit();
    myReaderThread->wait();
    delete myReaderThread;
    myReaderThread = nullptr;
  }
  // Events the reader posted and the GUI thread has not handled yet go
  // with the object (Qt removes an object's posted events when it dies).
}

QString RyQUmboMapFromFileProducer::fileName() const { return RyQ::fromStdPath(myFileName); }

void RyQUmboMapFromFileProducer::startProduction() { initProduction(); }

void RyQUmboMapFromFileProducer::initProduction()
{
  if (!RYQ_ASSERT(!myMapDataPtr))
    return;
  qDebug("RyQUmboMapFromFileProducer::initProduction(%s)", RyLog::escaped(myFileName).c_str());
  const RyQNullableString mapName(RyQ::fromStdPath(myFileName));
  RyQEnv *env = RyQEnv::getIt();
  RyQMapData *found = env->getMapData(mapName);
  if (found != nullptr && found->getMapProducer() == nullptr && found->robotIdCount() == 0)
  {
    // Map data that neither a producer nor a robot holds any more (its
    // window has closed, its deletion not run yet) still holds the map as
    // it was: the file read into it would add every object a second time.
    // Its deletion runs now, with any other still pending for the name
    // (which would otherwise take the new map data), and the file is read
    // into new map data.
    qDebug("RyQUmboMapFromFileProducer::initProduction() map data of %s left by a closed "
           "window goes first",
           RyLog::escaped(qUtf8Printable(mapName.toQString())).c_str());
    env->deleteMapData(mapName);
    QCoreApplication::sendPostedEvents(env, RyQEmitSignalEvent::eventType());
    found = env->getMapData(mapName);
  }
  myMapDataPtr = found;
  if (myMapDataPtr)
  {
    RyQMapData *mapData = myMapDataPtr.data();
    qDebug("RyQUmboMapFromFileProducer::initProduction() unexpected scenario: data already "
           "created for map %s",
           RyLog::escaped(qUtf8Printable(mapData->mapId().toQString())).c_str());
    env->setRobotMap(myRobotId, mapName);
    emit mapDataLoaded(false);
    if (mapData->getMapProducer() != nullptr)
    {
      qWarning("Map data %s already has a producer",
               RyLog::escaped(qUtf8Printable(mapData->mapId().toQString())).c_str());
      mapData->emitReadComplete(true, QString(""));
      return;
    }
    mapData->setMapProducer(this);
    createUmboMap();
    startReading();
    connect(mapData, &RyQMapData::mapIdChanged, this,
            &RyQUmboMapFromFileProducer::handleMapIdChanged);
    return;
  }
  myMapDataPtr = env->createMapData(mapName, this);
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  env->setRobotMap(myRobotId, mapName);
  emit mapDataLoaded(false);
  connect(myMapDataPtr.data(), &RyQMapData::mapIdChanged, this,
          &RyQUmboMapFromFileProducer::handleMapIdChanged);
  createUmboMap();
  startReading();
}

void RyQUmboMapFromFileProducer::saveData()
{
  startWrite(RyQ::fromStdPath(myFileName), RyQ::toQString(mySourceName),
             RyQ::fromStdPath(mySourceFileName), false);
}

void RyQUmboMapFromFileProducer::stopProduction() {}

void RyQUmboMapFromFileProducer::handleMapIdChanged(const QString &mapName)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(mapName)))
    return;
  myFileName = RyQ::toStdPath(mapName);
}

void RyQUmboMapFromFileProducer::startReading()
{
  if (myReaderThread != nullptr)
    return;
  myReadFileName = myFileName;
  myReaderThread = new RyQUmboMapFileReaderThread(this);
  myReaderThread->start();
}

void RyQUmboMapFromFileProducer::readData()
{
  if (!RYQ_ASSERT(myUmboMap != NULL))
    return;
  std::vector<char> errorBuffer(ERROR_BUFFER_LEN, '\0');
  unsigned char digest[16] = {0};
  const bool isRead = myUmboMap->readFile(myReadFileName.c_str(), errorBuffer.data(),
                                          errorBuffer.size(), digest, sizeof(digest));
  qDebug("RyQUmboMapFromFileProducer::readData() md5 digest = \"%s\"",
         qPrintable(digestText(digest)));
  if (isRead)
    qDebug("RyQUmboMapFromFileProducer::readData(%i) successfully read %s", myRobotId,
           RyLog::escaped(myReadFileName).c_str());
  else
    qDebug("RyQUmboMapFromFileProducer::readData(%i) error reading %s", myRobotId,
           RyLog::escaped(myReadFileName).c_str());
  errorBuffer.back() = '\0';
  if (isRead)
    preparePoints();
  if (isRead)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(FILE_READ_SIGNAL_ID));
  else
    QCoreApplication::postEvent(
        this, new RyQEmitSignalEvent(FILE_NOT_READ_SIGNAL_ID,
                                     new QVariant(RyQ::fromStdPath(errorBuffer.data()))));
}

void RyQUmboMapFromFileProducer::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() != RyQEmitSignalEvent::eventType())
  {
    RyQUmboMapProducer::customEvent(event);
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (!RYQ_ASSERT(sigEvt != NULL))
    return;
  if (sigEvt->getSignalId() == FILE_READ_SIGNAL_ID)
  {
    QString errors("");
    if (!processMap(&errors))
      qDebug("Error processing map: %s", RyLog::escaped(qUtf8Printable(errors)).c_str());
    // Lines and objects the load could not use are listed (loadErrorLines)
    // and the map opens, so that the user can mend it.  A load that left
    // the map data without the file's map is a failure: reported as read,
    // a save would write the empty map over the file.
    RyQMapData *mapData = myMapDataPtr.data();
    if (mapData != nullptr)
      mapData->emitReadComplete(isLoadComplete(), errors);
  }
  else if (sigEvt->getSignalId() == FILE_NOT_READ_SIGNAL_ID)
  {
    RyQMapData *mapData = myMapDataPtr.data();
    if ((sigEvt->getSignalParam() != nullptr) && (mapData != nullptr))
      mapData->emitReadComplete(false, sigEvt->getSignalParam()->toString());
  }
  else
  {
    RyQUmboMapProducer::customEvent(event);
  }
}
