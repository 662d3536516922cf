/*
 * Decides for each save whether the source robot can be sent just the recorded changes or needs
 * the whole file, then acts on that once the file is on disk. startWrite compares the save's
 * target with the remembered source and either creates the change record or raises the transfer
 * flag. doWriteFile runs the base write on the writer thread and hands a copy of the record to the
 * server through sendChanges, raising the flag if that fails. The record is a plain pointer shared
 * by both steps, so it is replaced only while no save runs.
 */
#include "KwEUmboMapFromFileProducer.h"

#include <QtGlobal>
#include <list>
#include <string>

#include "KwEClientRobotToolkit.h"
#include "RyClientBase.h"
#include "RyLog.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapSimple.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQRobotToolkit.h"

namespace {

const char *const CHANGE_PROCESSING_FEATURE = "ChangeProcessing";
const char *const WRITE_OWNER = "KwEUmboMapFromFileProducer::doWriteFile()";

/// The library's text of a source (robot) name, as the base keeps it (and
/// as startWrite compares it).  The source file name is a path on the
/// robot: RyQ::toStdPath.
std::string sourceText(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

} // namespace

// The names are converted here just as in setSource and startWrite, which lets startWrite compare
// them as plain strings.
KwEUmboMapFromFileProducer::KwEUmboMapFromFileProducer(int robotId, const QString &fileName,
                                                       const QString &sourceName,
                                                       const QString &sourceFileName,
                                                       bool isMapEditable)
    : RyQUmboMapFromFileProducer(robotId, RyQ::toStdPath(fileName).c_str(),
                                 sourceText(sourceName).c_str(),
                                 RyQ::toStdPath(sourceFileName).c_str(), isMapEditable),
      myIsTransferFileNeeded(false), myChangeDetails(nullptr), myMapChanger(nullptr)
{
}

KwEUmboMapFromFileProducer::~KwEUmboMapFromFileProducer()
{
  // The writer thread runs this class's doWriteFile with its change
  // details: it ends before they go (the base would wait only once this
  // part of the object is gone).
  waitForWriter();
  delete myChangeDetails;
  myChangeDetails = nullptr;
}

bool KwEUmboMapFromFileProducer::isTransferFileNeeded() { return myIsTransferFileNeeded; }

void KwEUmboMapFromFileProducer::setTransferFileNeeded(bool isNeeded)
{
  myIsTransferFileNeeded = isNeeded;
}

RyClientBase *KwEUmboMapFromFileProducer::getSourceClient(const QString &sourceName)
{
  const int robotId = RyQEnv::getIt()->findRobotId(sourceName);
  if (robotId == RyQ::NULL_ROBOT_ID)
    return nullptr;
  // The cast gives null both for a robot without a toolkit and for a toolkit of another class, so
  // one check covers both.
  auto *toolkit = qobject_cast<KwEClientRobotToolkit *>(RyQRobotToolkit::getIt(robotId));
  return toolkit != nullptr ? toolkit->getClientBase() : nullptr;
}

QString KwEUmboMapFromFileProducer::sourceName() const { return RyQ::toQString(mySourceName); }

QString KwEUmboMapFromFileProducer::sourceFileName() const
{
  return RyQ::fromStdPath(mySourceFileName);
}

void KwEUmboMapFromFileProducer::setSource(const QString &sourceName,
                                           const QString &sourceFileName)
{
  // A refused call leaves both names as they were, and the caller learns of it only through the
  // warning.
  if (isSaving()) {
    qWarning("KwEUmboMapFromFileProducer::setSource() a save is under way");
    return;
  }
  mySourceName = sourceText(sourceName);
  mySourceFileName = RyQ::toStdPath(sourceFileName);
}

bool KwEUmboMapFromFileProducer::canSendChanges(RyClientBase *client, RyQMapData *mapData)
{
  // The null tests come before the calls they guard, so either argument may be null and the answer
  // is then false.
  return client != nullptr && client->hasData(RyMapChanger::PROCESS_CHANGES_PACKET_NAME) &&
         mapData != nullptr && mapData->isFeatureSupported(CHANGE_PROCESSING_FEATURE);
}

void KwEUmboMapFromFileProducer::startWrite(const QString &fileName, const QString &sourceName,
                                            const QString &sourceFileName, bool isSaveAs)
{
  // A save under way still uses the change details and the flag: the base
  // refuses the new one and nothing of the running one is touched.
  if (isSaving())
  {
    RyQUmboMapFromFileProducer::startWrite(fileName, sourceName, sourceFileName, isSaveAs);
    return;
  }
  // Clears the outcome of the previous save. A local save, with an empty source name, keeps this
  // state: no record and no transfer.
  myIsTransferFileNeeded = false;
  delete myChangeDetails;
  myChangeDetails = nullptr;
  if (!sourceName.isEmpty())
  {
    RyClientBase *client = getSourceClient(sourceName);
    // Both parts must match. A map read from a robot as a/one.map and saved to the same robot as
    // a/two.map is not the same source, so it gets the flag instead of a record.
    const bool isSameSource = (sourceText(sourceName) == mySourceName) &&
                              (RyQ::toStdPath(sourceFileName) == mySourceFileName);
    if (isSameSource && canSendChanges(client, myMapDataPtr.data()))
      myChangeDetails = new RyMapChangeDetails();
    else
      myIsTransferFileNeeded = true;
  }
  // Comes last because the writer thread reads the record and the flag set above.
  RyQUmboMapFromFileProducer::startWrite(fileName, sourceName, sourceFileName, isSaveAs);
}

bool KwEUmboMapFromFileProducer::updateUmboMap()
{
  return RyQUmboMapFromFileProducer::updateUmboMap();
}

RyMapChangeDetails *KwEUmboMapFromFileProducer::mapChangeDetails() { return myChangeDetails; }

bool KwEUmboMapFromFileProducer::doWriteFile(const QString &fileName, const QString &sourceName,
                                             const QString &sourceFileName, RyQMapData *mapData)
{
  // The job's map data: the writer keeps it alive until the job ends.
  if (mapData != nullptr)
    mapData->lock(WRITE_OWNER);
  const bool isWritten =
      RyQUmboMapFromFileProducer::doWriteFile(fileName, sourceName, sourceFileName, mapData);
  // Without a record there is nothing to send: the map is local or startWrite has already raised
  // the flag. A failed write sends nothing either and leaves the flag alone.
  if (isWritten && myChangeDetails != nullptr)
  {
    // Looked up and tested again, since the connection may have changed after startWrite made its
    // choice.
    RyClientBase *client = getSourceClient(sourceName);
    const bool canSend = canSendChanges(client, mapData);
    if (!canSend && !sourceName.isEmpty())
    {
      qWarning("KwEUmboMapFromFileProducer::doWriteFile() source = %s does not support process "
               "changes for map %s, transferring file",
               RyLog::escaped(qUtf8Printable(sourceName)).c_str(),
               RyLog::escaped(qUtf8Printable(fileName)).c_str());
      myIsTransferFileNeeded = true;
    }
    if (canSend)
    {
      if (sendChanges(client, mapData))
      {
        qDebug("KwEUmboMapFromFileProducer::doWriteFile() successfully sent changes for file = "
               "%s to source = %s",
               RyLog::escaped(qUtf8Printable(fileName)).c_str(),
               RyLog::escaped(qUtf8Printable(sourceName)).c_str());
      }
      else
      {
        myIsTransferFileNeeded = true;
        qWarning("KwEUmboMapFromFileProducer::doWriteFile() error sending changes for file = "
                 "%s to source = %s",
                 RyLog::escaped(qUtf8Printable(fileName)).c_str(),
                 RyLog::escaped(qUtf8Printable(sourceName)).c_str());
      }
    }
  }
  // Balances the lock at the top on either path, because sendChanges returns with the lock taken
  // again.
  if (mapData != nullptr)
    mapData->unlock(WRITE_OWNER);
  return isWritten;
}

// Expects a non-null change record and, if there is map data, that the caller holds its lock under
// WRITE_OWNER.
bool KwEUmboMapFromFileProducer::sendChanges(RyClientBase *client, RyQMapData *mapData)
{
  std::list<std::string> infoNames;
  if (myUmboMap != nullptr)
    infoNames = myUmboMap->getInfoNames();
  myMapChanger = new RyMapChanger(client, infoNames);
  // Copied before the lock is released, so the exchange works on its own record and
  // myChangeDetails stays in place.
  RyMapChangeDetails *copy = new RyMapChangeDetails(*myChangeDetails);
  // The exchange waits for the server: the GUI keeps the map data meanwhile.
  if (mapData != nullptr)
    mapData->unlock(WRITE_OWNER);
  const bool isSent = myMapChanger->sendMapChanges(copy);
  if (mapData != nullptr)
    mapData->lock(WRITE_OWNER);
  delete myMapChanger;
  myMapChanger = nullptr;
  delete copy;
  return isSent;
}
