/*
 * Keeps three copies of a robot's configuration (server, user and default) and moves data between
 * them, the robot and files. Answers from the robot arrive through functors, which update the
 * copies under the lock and post events to this object; customEvent() then emits the signals in
 * the object's own thread. startInit() starts the first download, whose arrival creates the user
 * copy and asks for the defaults, and checkInit() reports initialization once all three copies are
 * accounted for. An update notice that comes during a download waits for its end. destroy() stops
 * the threads and callbacks before the handler goes.
 */
#include "RyQClientConfigData.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QVariant>

#include "RyArgumentParser.h"
#include "RyClientBase.h"
#include "RyClientHandlerConfig.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyLog.h"
#include "RyQConfigFileReaderThread.h"
#include "RyQDownloadStatusData.h"
#include "RyQEnv.h"
#include "RyQSubRobotListData.h"
#include "RyQConfigFileWriterThread.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

namespace {
const char *const CONFIG_UPDATED = "configUpdated";
const char *const CONFIG_DEFAULTS_UPDATED = "configDefaultsUpdated";
const int DEFAULT_DEFAULTS_TIMEOUT_MS = 10000;

std::string robotNameOf(int robotId)
{
  // Without a toolkit for the id the name stays empty.
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  std::string name;
  if (toolkit != nullptr)
    RyQ::toStdString(&name, toolkit->getRobotName());
  return name;
}
} // namespace

RyQClientConfigData::RyQClientConfigData(int robotId, RyClientBase *client)
  : RyQConfigData(robotId), myClient(client), myIsActionAvailable{false, false},
    myConfigs{nullptr, nullptr, nullptr}, myClientHandler(nullptr),
    myIsConfigReceived{false, false, false}, myIsConfigModified{false, false, false},
    myIsEditInProgress(false), mySaveCount(0), myPendingUpdateNotices(0),
    myPendingDefaultUpdateNotices(0), myIsResetToCurrentPending(false),
    myIsDefaultCopyRequested(false), myIsResetToDefaultPending(false), myReaderThread(nullptr),
    myWriterThread(nullptr), myConfigReceivedCB(nullptr), myResetToDefaultCB(nullptr),
    mySaveSucceededCB(nullptr), mySaveFailedCB(nullptr), myConfigUpdatedCB(nullptr),
    myDefaultsUpdatedCB(nullptr), myArgc(0), myArgumentParser(nullptr),
    myIsConfigRequestPending(false), myIsUpdatePending(false), myDefaultsTimer(new QTimer(this))
{
  setObjectName(QStringLiteral("Config Data"));
  myDefaultsTimer->setSingleShot(true);
  myDefaultsTimer->setInterval(DEFAULT_DEFAULTS_TIMEOUT_MS);
  connect(myDefaultsTimer, &QTimer::timeout, this, &RyQClientConfigData::handleDefaultsTimeout);
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  // The functors belong to this object. removeCallbacks() has to unregister them before the
  // destructor deletes them, or a late answer would call through a dangling pointer.
  myConfigReceivedCB =
      new RyFunctorC<RyQClientConfigData>(this, &RyQClientConfigData::handleConfigDataReceived);
  myResetToDefaultCB =
      new RyFunctorC<RyQClientConfigData>(this, &RyQClientConfigData::handleConfigResetToDefault);
  mySaveSucceededCB =
      new RyFunctorC<RyQClientConfigData>(this, &RyQClientConfigData::handleConfigSaveSucceeded);
  mySaveFailedCB = new RyFunctor1C<RyQClientConfigData, const char *>(
      this, &RyQClientConfigData::handleConfigSaveFailed);
  myGetConfigFailedCB = new RyFunctor1C<RyQClientConfigData, const char *>(
      this, &RyQClientConfigData::handleConfigDownloadFailed);
  myConfigUpdatedCB = new RyFunctor1C<RyQClientConfigData, RyNetPacket *>(
      this, &RyQClientConfigData::handleConfigUpdatePacket);
  myDefaultsUpdatedCB = new RyFunctor1C<RyQClientConfigData, RyNetPacket *>(
      this, &RyQClientConfigData::handleDefaultConfigUpdatePacket);
  const std::string robotName = robotNameOf(robotId);
  myClientHandler = new RyClientHandlerConfig(myClient, false, robotName.c_str());
  myClientHandler->setQuiet(true);
  // The handler and the timer get the same limit; setDefaultsTimeout() changes both together.
  myClientHandler->setDefaultsTimeout(DEFAULT_DEFAULTS_TIMEOUT_MS);
  myClientHandler->addGotConfigCB(myConfigReceivedCB, 2);
  myClientHandler->addGotConfigDefaultsCB(myResetToDefaultCB, 2);
  myClientHandler->addSaveConfigSucceededCB(mySaveSucceededCB, 2);
  myClientHandler->addSaveConfigFailedCB(mySaveFailedCB, 2);
  myClientHandler->addGetConfigFailedCB(myGetConfigFailedCB, 2);

  const QStringList args = QCoreApplication::arguments();
  for (const QString &arg : args)
    myArgStrings.push_back(RyQ::toStdPath(arg));
  // The pointers are taken in a second loop, after the last string is in place: a growing vector
  // moves its strings, which would leave earlier pointers dangling.
  for (std::string &arg : myArgStrings)
    myArgv.push_back(&arg[0]);
  // The list ends with a null pointer, as argv does, and myArgc does not count it: three arguments
  // give four entries and a myArgc of 3.
  myArgv.push_back(nullptr);
  myArgc = static_cast<int>(myArgStrings.size());
  // The parser gets the address of myArgc and the vector's own storage, so these members must stay
  // in place while it is in use.
  myArgumentParser = new RyArgumentParser(&myArgc, myArgv.data());
}

RyQClientConfigData::~RyQClientConfigData()
{
  // The threads use this object: they end before it goes.
  delete myReaderThread;
  delete myWriterThread;
  // The callbacks come off while both the handler and the functors still exist.
  removeCallbacks();
  delete myClientHandler;
  delete myConfigReceivedCB;
  delete myResetToDefaultCB;
  delete mySaveSucceededCB;
  delete mySaveFailedCB;
  delete myGetConfigFailedCB;
  delete myConfigUpdatedCB;
  delete myDefaultsUpdatedCB;
  // The server copy is left out because it belongs to the handler and goes with it.
  delete myConfigs[USER_CONFIG];
  delete myConfigs[DEFAULT_CONFIG];
  delete myArgumentParser;
}

void RyQClientConfigData::removeCallbacks()
{
  if (myClientHandler != nullptr)
  {
    myClientHandler->removeConfigArrivedCallback(myConfigReceivedCB);
    myClientHandler->removeDefaultsArrivedCallback(myResetToDefaultCB);
    myClientHandler->removeSaveSucceededCallback(mySaveSucceededCB);
    myClientHandler->removeSaveFailedCallback(mySaveFailedCB);
    myClientHandler->removeGetConfigFailedCallback(myGetConfigFailedCB);
  }
  if (myClient != nullptr)
  {
    myClient->remHandler(CONFIG_UPDATED, myConfigUpdatedCB);
    myClient->remHandler(CONFIG_DEFAULTS_UPDATED, myDefaultsUpdatedCB);
  }
  // With the client cleared, the second call, made by the destructor after destroy(), does not
  // touch a connection that may be gone.
  myClient = nullptr;
}

void RyQClientConfigData::destroy()
{
  // A file job under way completes; none starts afterwards.
  for (RyQThread *thread : {static_cast<RyQThread *>(myReaderThread),
                            static_cast<RyQThread *>(myWriterThread)})
  {
    if (thread != nullptr)
    {
      thread->requestQuit();
      thread->wait();
    }
  }
  removeCallbacks();
  // The service lives on the connection, which may go right after this:
  // it goes now, and the server copy (the service's own) with it.
  myMutex.lock();
  // The bare mutex is used here instead of lock() and unlock(). With the pointer cleared in
  // between, unlock() would skip the handler, which would then be deleted with its lock still
  // held.
  RyClientHandlerConfig *handler = myClientHandler;
  myClientHandler = nullptr;
  myConfigs[SERVER_CONFIG] = nullptr;
  myMutex.unlock();
  delete handler;
  RyQConfigData::destroy();
}

QRecursiveMutex *RyQClientConfigData::getMutex() { return &myMutex; }

void RyQClientConfigData::lock(const char * /*lockerName*/)
{
  // The service's data before this subject's, always.
  if (myClientHandler != nullptr)
    myClientHandler->lock();
  myMutex.lock();
}

// Releases in the reverse order of lock(). The mutex is recursive, so a method that holds it may
// call another that takes it again, as long as each lock has its unlock.
void RyQClientConfigData::unlock(const char * /*lockerName*/)
{
  myMutex.unlock();
  if (myClientHandler != nullptr)
    myClientHandler->unlock();
}

void RyQClientConfigData::setDefaultsTimeout(int ms)
{
  if (!RYQ_ASSERT(ms > 0))
    return;
  myDefaultsTimer->setInterval(ms);
  if (myClientHandler != nullptr)
    myClientHandler->setDefaultsTimeout(ms);
}

void RyQClientConfigData::setDownloadLimits(size_t maxRecords, size_t maxBytes)
{
  if (myClientHandler != nullptr)
    myClientHandler->setLimits(maxRecords, maxBytes);
}

void RyQClientConfigData::setDownloadTimeout(int ms)
{
  if (myClientHandler != nullptr)
    myClientHandler->setConfigTimeout(ms);
}

void RyQClientConfigData::startInit()
{
  if (!RYQ_ASSERT((myClientHandler != NULL) && (myClient != NULL)))
    return;
  const bool hasDefaults = myClientHandler->serverOffersDefaults();
  lock("RyQClientConfigData::startInit()");
  // The flags are set before the request goes out, because the answer may arrive on another thread
  // at once: handleConfigDataReceived() reads the reset flag to decide whether default values are
  // to be expected.
  myIsActionAvailable[SAVE_ACTION] = true;
  myIsActionAvailable[RESET_TO_DEFAULT_ACTION] = hasDefaults;
  // From here until the answer or the failure, update notices are only remembered.
  myIsConfigRequestPending = true;
  unlock("RyQClientConfigData::startInit()");
  myClientHandler->requestConfigFromServer();
  // Update notices are asked for only where the server offers them; elsewhere the copies change
  // only through requests made from this side.
  if (myClient->hasData(CONFIG_UPDATED))
  {
    myClient->addHandler(CONFIG_UPDATED, myConfigUpdatedCB);
    myClient->request(CONFIG_UPDATED, -1);
  }
  if (myClient->hasData(CONFIG_DEFAULTS_UPDATED))
  {
    myClient->addHandler(CONFIG_DEFAULTS_UPDATED, myDefaultsUpdatedCB);
    myClient->request(CONFIG_DEFAULTS_UPDATED, -1);
  }
}

// Takes no lock and may return null, for example for the user copy before the first download. The
// copies are written under lock(), so reading through the pointer needs it too.
RyConfig *RyQClientConfigData::config(int type)
{
  if (type < 0 || type >= CONFIG_TYPE_COUNT)
    return nullptr;
  return myConfigs[type];
}

bool RyQClientConfigData::isActionAvailable(int action)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  // The array has two entries, so other action numbers count as unavailable instead of reading
  // past its end.
  return (action == 0 || action == 1) && myIsActionAvailable[action];
}

bool RyQClientConfigData::isConfigModified(int type)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  return type >= 0 && type < CONFIG_TYPE_COUNT && myIsConfigModified[type];
}

// Raising the flag posts one change event; customEvent() emits configChanged() for it and lowers
// the flag again. Changes made while the flag is up are merged: two copies into the user
// configuration before the event is handled give one signal. Pass isLocked as true when the caller
// already holds lock().
void RyQClientConfigData::setConfigModified(int type, bool isModified, bool isLocked)
{
  if (type < 0 || type >= CONFIG_TYPE_COUNT)
    return;
  if (!isLocked)
    lock("RyQClientConfigData::setConfigModified()");
  if (myIsConfigModified[type] != isModified)
  {
    myIsConfigModified[type] = isModified;
    if (isModified)
    {
      // A new server copy carries the user copy along, unless an edit is in progress, whose
      // changes would be lost. copyConfig() calls back into this method for USER_CONFIG, and the
      // recursion ends there because the type is no longer SERVER_CONFIG.
      if (!myIsEditInProgress && type == SERVER_CONFIG && myConfigs[USER_CONFIG] != nullptr)
        copyConfig(SERVER_CONFIG, USER_CONFIG, true, true);
      QCoreApplication::postEvent(this, new RyQEmitSignalEvent(CONFIG_CHANGED_SIGNAL_ID,
                                                               new QVariant(type)));
      postDataChanged();
    }
  }
  if (!isLocked)
    unlock("RyQClientConfigData::setConfigModified()");
}

// Sections alone do not count: a configuration whose sections hold no parameters is empty, as is
// one that has not arrived.
bool RyQClientConfigData::isEmpty()
{
  RyConfig *server = myConfigs[SERVER_CONFIG];
  if (server == nullptr || server->getSections() == nullptr)
    return true;
  for (RyConfigSection *section : *server->getSections())
    if (section != nullptr && !section->getParams()->empty())
      return false;
  return true;
}

bool RyQClientConfigData::isEditInProgress(bool isLocked)
{
  if (isLocked)
    return myIsEditInProgress;
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  return myIsEditInProgress;
}

void RyQClientConfigData::setEditInProgress(bool isEditInProgress)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  myIsEditInProgress = isEditInProgress;
}

// A save counts as in progress until customEvent() has handled its result, which is somewhat later
// than the moment the robot's answer arrives.
bool RyQClientConfigData::isSaveInProgress(bool isLocked)
{
  if (isLocked)
    return mySaveCount > 0;
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  return mySaveCount > 0;
}

// Assigns the contents and keeps the destination object, so pointers obtained from config() remain
// valid. Callers pass isSetModified as false when the copy only prepares a request and should not
// be announced as a change.
void RyQClientConfigData::copyConfig(int sourceType, int destType, bool isSetModified,
                                     bool isLocked)
{
  if (!RYQ_ASSERT(sourceType != destType))
    return;
  if (sourceType < 0 || sourceType >= CONFIG_TYPE_COUNT || destType < 0 ||
      destType >= CONFIG_TYPE_COUNT)
    return;
  if (!isLocked)
    lock("RyQClientConfigData::copyConfig()");
  // Either copy may still be absent. Then nothing is copied and the destination is not marked as
  // changed.
  if (RYQ_ASSERT((myConfigs[sourceType] != NULL) && (myConfigs[destType] != NULL)))
  {
    *myConfigs[destType] = *myConfigs[sourceType];
    if (isSetModified)
      setConfigModified(destType, true, true);
  }
  if (!isLocked)
    unlock("RyQClientConfigData::copyConfig()");
}

// Takes in a finished download of the server's configuration. The first one also creates the user
// copy and asks for the defaults; later ones reach the user copy if no edit is in progress or if
// resetToCurrent() asked for them. The end notice and any remembered update come last, once the
// copies are in place.
void RyQClientConfigData::handleConfigDataReceived()
{
  qDebug("%sRyQClientConfigData::handleConfigDataReceived()", RyQ::logPrefix(myRobotId));
  const bool isWhole = myClientHandler->hasWholeConfig();
  lock("RyQClientConfigData::handleConfigDataReceived()");
  RyConfig *umboConfig = isWhole ? myClientHandler->getConfig() : nullptr;
  if (!RYQ_ASSERT(umboConfig != NULL))
  {
    unlock("RyQClientConfigData::handleConfigDataReceived()");
    return;
  }
  // This is the handler's own object, not a duplicate, which is why destroy() clears the pointer
  // before it deletes the handler.
  myConfigs[SERVER_CONFIG] = umboConfig;
  // On the first download there is no user copy yet, so this only marks the server copy. On later
  // ones it also refreshes the user copy, unless an edit is in progress.
  setConfigModified(SERVER_CONFIG, true, true);
  if (myConfigs[USER_CONFIG] == nullptr)
  {
    const std::string robotName = robotNameOf(myRobotId);
    // The user copy is a separate object: edits stay in it until save() or a section reset
    // transfers them to the server copy.
    myConfigs[USER_CONFIG] = new RyConfig(*umboConfig);
    myConfigs[USER_CONFIG]->setConfigName("SV-User", robotName.c_str());
    myConfigs[USER_CONFIG]->setArgumentParser(myArgumentParser);
    myIsConfigReceived[USER_CONFIG] = true;
    setConfigModified(USER_CONFIG, true, true);
    const bool hasDefaults = myIsActionAvailable[RESET_TO_DEFAULT_ACTION];
    unlock("RyQClientConfigData::handleConfigDataReceived()");
    if (!hasDefaults)
    {
      // A server without defaults will never send any. The default copy is marked as accounted for
      // although it stays null, or initialization would never complete.
      checkInit(DEFAULT_CONFIG);
    }
    else if (myClientHandler->requestDefaultConfigFromServer())
    {
      lock("RyQClientConfigData::handleConfigDataReceived()");
      myIsDefaultCopyRequested = true;
      unlock("RyQClientConfigData::handleConfigDataReceived()");
    }
    // Taken again so that the unlock after the branches has its match on this path too.
    lock("RyQClientConfigData::handleConfigDataReceived()");
  }
  else if (myIsResetToCurrentPending)
  {
    // An explicit reset overwrites the user copy even during an edit, where setConfigModified()
    // above would have left it alone.
    copyConfig(SERVER_CONFIG, USER_CONFIG, true, true);
    myIsResetToCurrentPending = false;
  }
  unlock("RyQClientConfigData::handleConfigDataReceived()");
  checkInit(SERVER_CONFIG);
  checkInit(USER_CONFIG);
  lock("RyQClientConfigData::handleConfigDataReceived()");
  if (myPendingUpdateNotices > 0)
  {
    // Pairs one end notice with one start notice from customEvent(). The first download has no
    // start notice, so with the count at 0 it gives no end notice either.
    --myPendingUpdateNotices;
    unlock("RyQClientConfigData::handleConfigDataReceived()");
    postDownloadInfo(tr("Configuration download complete"),
                     tr("Central server configuration download complete"), 2);
    lock("RyQClientConfigData::handleConfigDataReceived()");
  }
  // Has to be cleared before the remembered update is replayed: handleConfigUpdatePacket() would
  // otherwise see a request under way and merely remember the update again.
  myIsConfigRequestPending = false;
  if (myIsUpdatePending)
  {
    myIsUpdatePending = false;
    handleConfigUpdatePacket(nullptr);
  }
  unlock("RyQClientConfigData::handleConfigDataReceived()");
}

void RyQClientConfigData::handleConfigDownloadFailed(const char *text)
{
  const QString reason = RyQ::toQString(text != nullptr ? text : "");
  qWarning("%sRyQClientConfigData: the configuration download failed: %s",
           RyQ::logPrefix(myRobotId), RyLog::escaped(qUtf8Printable(reason)).c_str());
  // The request has ended: a later update of the robot's configuration
  // asks again.
  lock("RyQClientConfigData::handleConfigDownloadFailed()");
  myIsConfigRequestPending = false;
  // The reset is dropped with its request, so a later download caused by an update does not
  // overwrite an edit on its behalf.
  myIsResetToCurrentPending = false;
  // The notice of the update's start, when there was one, gets its end.
  const bool isNoticed = myPendingUpdateNotices > 0;
  if (isNoticed)
    --myPendingUpdateNotices;
  // Read and cleared under the lock, acted on after the failure notice: an update that came in
  // during the failed download still leads to a new request.
  const bool isUpdatePending = myIsUpdatePending;
  myIsUpdatePending = false;
  unlock("RyQClientConfigData::handleConfigDownloadFailed()");
  postDownloadInfo(tr("Configuration download failed: %1").arg(reason),
                   tr("Central server configuration download failed: %1").arg(reason),
                   isNoticed ? RyQDownloadStatusData::ADD_END : RyQDownloadStatusData::ADD_INFO);
  if (isUpdatePending)
    handleConfigUpdatePacket(nullptr);
}

// Sends the user copy to the robot. True means that the request went out; the outcome follows as
// saveSuccess() or saveFailure().
bool RyQClientConfigData::save()
{
  if (!RYQ_ASSERT(myClientHandler != NULL))
    return false;
  if (!RYQ_ASSERT((myConfigs[SERVER_CONFIG] != NULL) && (myConfigs[USER_CONFIG] != NULL)))
    return false;
  lock("RyQClientConfigData::save()");
  // The handler sends its own configuration, which is the server copy, so the user's values have
  // to be there first. The copy is not marked as changed, as that would announce a change from the
  // robot.
  copyConfig(USER_CONFIG, SERVER_CONFIG, false, true);
  unlock("RyQClientConfigData::save()");
  emit aboutToSave();
  myClientHandler->saveConfigToServer();
  lock("RyQClientConfigData::save()");
  // The results lower this count from the event queue. When save() runs in the object's own
  // thread, even an immediate answer is therefore counted down only after this line.
  ++mySaveCount;
  unlock("RyQClientConfigData::save()");
  return true;
}

void RyQClientConfigData::handleConfigSaveSucceeded()
{
  qDebug("%sRyQClientConfigData::handleConfigSaveSucceeded()", RyQ::logPrefix(myRobotId));
  // Only posts: the count and the signal are handled by customEvent() in the object's thread.
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(SAVE_SUCCESS_SIGNAL_ID));
}

void RyQClientConfigData::handleConfigSaveFailed(const char *text)
{
  qDebug("%sRyQClientConfigData::handleConfigSaveFailed()", RyQ::logPrefix(myRobotId));
  // The text is converted to a QString here, so the event does not depend on the caller's buffer
  // after this method returns.
  QCoreApplication::postEvent(
      this, new RyQEmitSignalEvent(SAVE_FAILURE_SIGNAL_ID,
                                   new QVariant(QString::fromUtf8(text != nullptr ? text : ""))));
}

// Takes the text up to the first blank as the parameter name. "Map" gives the name "Map" and no
// details; "Map not found" gives the name "Map" and the whole text as details; "Map " gives no
// details, since nothing follows the blank. The general text "Error Processing" names no
// parameter, so both results stay empty.
void RyQClientConfigData::splitSaveFailure(const QString &text, QString *paramName,
                                           QString *details)
{
  *paramName = QString(QLatin1String(""));
  *details = QString(QLatin1String(""));
  if (text == QLatin1String("Error Processing"))
    return;
  const int blank = text.indexOf(QLatin1Char(' '));
  if (blank < 0)
  {
    *paramName = text;
    return;
  }
  *paramName = text.left(blank);
  if (blank + 1 < text.length())
    *details = text;
}

// Asks the robot for default values, for the whole configuration if the section name is empty,
// else for one section. Apart from a missing handler it returns true, even when the request is
// refused: the result is reported through resetToDefaultComplete().
bool RyQClientConfigData::resetToDefault(const QString &sectionName)
{
  if (!RYQ_ASSERT(myClientHandler != NULL))
    return false;
  emit aboutToResetToDefault();
  bool isAsked = false;
  if (sectionName.isEmpty())
  {
    qDebug("%sRyQClientConfigData::resetToDefault() about to requestConfigDefaults",
           RyQ::logPrefix(myRobotId));
    isAsked = myClientHandler->requestConfigDefaults();
  }
  else
  {
    qDebug("%sRyQClientConfigData::resetToDefault() about to requestSectionDefaults for %s",
           RyQ::logPrefix(myRobotId), RyLog::escaped(qPrintable(sectionName)).c_str());
    lock("RyQClientConfigData::resetToDefault()");
    // The answer is handled by copying the whole server copy over the user copy. Storing the
    // user's values there first keeps unsaved edits in the other sections from being lost.
    copyConfig(USER_CONFIG, SERVER_CONFIG, false, true);
    unlock("RyQClientConfigData::resetToDefault()");
    std::string name;
    RyQ::toStdString(&name, sectionName);
    isAsked = myClientHandler->requestSectionDefaults(name.c_str());
  }
  if (!isAsked)
  {
    // A refusal would otherwise leave whoever waits for the reset waiting.
    failResetToDefault(tr("The robot did not accept the request for its default values."));
    return true;
  }
  lock("RyQClientConfigData::resetToDefault()");
  myIsResetToDefaultPending = true;
  unlock("RyQClientConfigData::resetToDefault()");
  // Limits the wait for an answer. Success and failure both post RESET_TO_DEFAULT_SIGNAL_ID, and
  // handling that event stops the timer.
  myDefaultsTimer->start();
  return true;
}

// Ends a reset without success. With the flag cleared, an answer that comes later does not report
// a second completion.
void RyQClientConfigData::failResetToDefault(const QString &reason)
{
  lock("RyQClientConfigData::failResetToDefault()");
  myIsResetToDefaultPending = false;
  unlock("RyQClientConfigData::failResetToDefault()");
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(RESET_TO_DEFAULT_SIGNAL_ID,
                                                           new QVariant(false),
                                                           new QVariant(reason)));
}

void RyQClientConfigData::handleDefaultsTimeout()
{
  lock("RyQClientConfigData::handleDefaultsTimeout()");
  // The timer can run out after the answer has arrived but before the posted event has stopped it.
  // The flag is already down then, and no failure is reported.
  const bool isPending = myIsResetToDefaultPending;
  unlock("RyQClientConfigData::handleDefaultsTimeout()");
  if (isPending)
    failResetToDefault(tr("The robot did not send its default values in time."));
}

// The handler calls this for two kinds of request: a download of the default copy and a reset of
// the working configuration. myIsDefaultCopyRequested tells them apart; the first fills
// DEFAULT_CONFIG and returns, the second goes on to the user copy.
void RyQClientConfigData::handleConfigResetToDefault()
{
  qDebug("%sRyQClientConfigData::handleConfigResetToDefault()", RyQ::logPrefix(myRobotId));
  lock("RyQClientConfigData::handleConfigResetToDefault()");
  if (myIsDefaultCopyRequested)
  {
    myIsDefaultCopyRequested = false;
    // As with the server copy, an end notice is given only if customEvent() counted a start.
    if (myPendingDefaultUpdateNotices > 0)
    {
      --myPendingDefaultUpdateNotices;
      unlock("RyQClientConfigData::handleConfigResetToDefault()");
      postDownloadInfo(tr("Default configuration download complete"),
                       tr("Central server default configuration download complete"), 2);
      lock("RyQClientConfigData::handleConfigResetToDefault()");
    }
    RyConfig *umboConfig =
        myClientHandler->haveGottenDefaults() ? myClientHandler->getDefaultConfig() : nullptr;
    if (!RYQ_ASSERT(umboConfig != NULL))
    {
      unlock("RyQClientConfigData::handleConfigResetToDefault()");
      return;
    }
    // An existing copy is overwritten in place, so pointers to it stay valid, and is announced as
    // changed. The first arrival creates the copy and is followed by checkInit() instead.
    if (myConfigs[DEFAULT_CONFIG] != nullptr)
    {
      *myConfigs[DEFAULT_CONFIG] = *umboConfig;
      setConfigModified(DEFAULT_CONFIG, true, true);
    }
    else
    {
      const std::string robotName = robotNameOf(myRobotId);
      myConfigs[DEFAULT_CONFIG] = new RyConfig(*umboConfig);
      myConfigs[DEFAULT_CONFIG]->setConfigName("SV-Default", robotName.c_str());
      myConfigs[DEFAULT_CONFIG]->setArgumentParser(myArgumentParser);
    }
    unlock("RyQClientConfigData::handleConfigResetToDefault()");
    // Called without the lock, because checkInit() may go on to setInitialized().
    checkInit(DEFAULT_CONFIG);
    return;
  }
  qDebug("%sRyQClientConfigData::handleConfigResetToDefault() copying config...",
         RyQ::logPrefix(myRobotId));
  // The user copy takes the values even during an edit, since the reset was asked for explicitly.
  copyConfig(SERVER_CONFIG, USER_CONFIG, true, true);
  // Read and cleared under one lock, so a reset that has already been reported as failed is not
  // reported again as a success.
  const bool wasPending = myIsResetToDefaultPending;
  myIsResetToDefaultPending = false;
  unlock("RyQClientConfigData::handleConfigResetToDefault()");
  if (wasPending)
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(RESET_TO_DEFAULT_SIGNAL_ID,
                                                             new QVariant(true),
                                                             new QVariant(QString())));
}

// Brings the user copy back to the server's values. Normally it asks for a fresh download, and
// handleConfigDataReceived() does the copying when that arrives. While a save is under way it
// copies at once from the server copy, which save() has filled with the values being sent.
bool RyQClientConfigData::resetToCurrent()
{
  if (!RYQ_ASSERT(myClientHandler != NULL))
    return false;
  if (!isSaveInProgress())
  {
    lock("RyQClientConfigData::resetToCurrent()");
    // Both flags go up before the request, so an answer that arrives immediately finds them.
    myIsResetToCurrentPending = true;
    myIsConfigRequestPending = true;
    unlock("RyQClientConfigData::resetToCurrent()");
    myClientHandler->requestConfigFromServer();
  }
  else
  {
    qDebug("%sRyQClientConfigData::resetToCurrent() config is currently being saved, using "
           "cached copy",
           RyQ::logPrefix(myRobotId));
    copyConfig(SERVER_CONFIG, USER_CONFIG, true);
  }
  return true;
}

// The packet's content is not used: it only says that something changed. Notices during a request
// collapse into one flag, so five of them lead to a single further download.
void RyQClientConfigData::handleConfigUpdatePacket(RyNetPacket * /*packet*/)
{
  qDebug("%sRyQClientConfigData::handleConfigUpdatePacket()", RyQ::logPrefix(myRobotId));
  lock("RyQClientConfigData::handleConfigUpdatePacket()");
  if (myIsConfigRequestPending)
  {
    myIsUpdatePending = true;
    unlock("RyQClientConfigData::handleConfigUpdatePacket()");
    return;
  }
  // Claimed here and not when the event is handled; otherwise a second notice arriving in between
  // would post a second download.
  myIsConfigRequestPending = true;
  unlock("RyQClientConfigData::handleConfigUpdatePacket()");
  QCoreApplication::postEvent(this,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::CONFIG_UPDATED)));
}

void RyQClientConfigData::handleDefaultConfigUpdatePacket(RyNetPacket * /*packet*/)
{
  qDebug("%sRyQClientConfigData::handleDefaultConfigUpdatePacket()", RyQ::logPrefix(myRobotId));
  // The request is made from customEvent(), which runs in this object's thread.
  QCoreApplication::postEvent(
      this, new QEvent(RyQEventTypes::toType(RyQEventTypes::CONFIG_DEFAULTS_UPDATED)));
}

// Called from another thread, this only queues its arguments, and customEvent() calls it again in
// the object's own thread. There the first text goes to this robot and the second to each of its
// sub-robots.
void RyQClientConfigData::postDownloadInfo(const QString &text, const QString &centralText,
                                           int addType)
{
  if (QThread::currentThread() != thread())
  {
    // A download's end, seen on the network thread, is told after the
    // notice of its start that the GUI thread may still be giving.
    QCoreApplication::postEvent(
        this, new RyQEmitSignalEvent(DOWNLOAD_INFO_SIGNAL_ID,
                                     new QVariant(QStringList{text, centralText}),
                                     new QVariant(addType)));
    return;
  }
  addRobotDownloadInfo(myRobotId, text, addType);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQSubRobotListData *robots = toolkit->getSubRobotListData();
  if (robots == nullptr)
    return;
  // A central server's notice goes to each of its robots too; a start
  // there needs no acknowledgement.
  const int robotType = addType == RyQDownloadStatusData::ADD_START_WITH_ACK
                          ? RyQDownloadStatusData::ADD_START
                          : addType;
  // Without the list's lock: the notices go to other robots' subjects.
  for (int id : robots->getSubRobotIds())
    addRobotDownloadInfo(id, centralText, robotType);
}

// A robot that has no toolkit or no status data is skipped, so the remaining robots still get
// their notice.
void RyQClientConfigData::addRobotDownloadInfo(int robotId, const QString &text, int addType)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  if (toolkit == nullptr)
    return;
  RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
  if (status != nullptr)
    status->addDownloadInfo(text, static_cast<RyQDownloadStatusData::AddType>(addType));
}

// Records one copy as accounted for and reports initialization once all three are. Without
// defaults, the first download marks user, then default, then server, and the last call completes
// the set; with defaults, the set stays open until they arrive. Once initialized, the flags are no
// longer consulted and each call goes straight to setInitialized(true).
void RyQClientConfigData::checkInit(int type)
{
  if (!isInitialized())
  {
    lock("RyQClientConfigData::checkInit()");
    myIsConfigReceived[type] = true;
    const bool isAll =
        myIsConfigReceived[0] && myIsConfigReceived[1] && myIsConfigReceived[2];
    unlock("RyQClientConfigData::checkInit()");
    if (!isAll)
      return;
  }
  setInitialized(true);
}

// The result points into the chosen copy and is not a duplicate. It is null if the copy, the
// "Files" section or the "Map" parameter is absent, or if the parameter is not a string.
RyConfigArg *RyQClientConfigData::findMapParam(int type, bool isLocked)
{
  if (type < 0 || type >= CONFIG_TYPE_COUNT)
    return nullptr;
  if (!isLocked)
    lock("RyQClientConfigData::findMapParam()");
  RyConfigArg *mapParam = nullptr;
  RyConfig *umboConfig = myConfigs[type];
  if (RYQ_ASSERT(umboConfig != NULL))
  {
    RyConfigSection *section = umboConfig->findSection("Files");
    mapParam = (section != nullptr) ? section->findParam("Map") : nullptr;
    if (mapParam != nullptr && !RYQ_ASSERT(mapParam->getType() == RyConfigArg::STRING))
      mapParam = nullptr;
  }
  if (!isLocked)
    unlock("RyQClientConfigData::findMapParam()");
  return mapParam;
}

// Only a section flagged as central is closed to editing, and either of the two separate flags
// opens it again: "CENTRAL_SECTION" alone gives false, together with "SEPARATE_SECTION" it gives
// true, and a section with none of the flags gives true.
bool RyQClientConfigData::isEditableSection(RyConfigSection *section)
{
  if (!RYQ_ASSERT(section != NULL))
    return false;
  return section->hasFlag("SEPARATE_SECTION") || !section->hasFlag("CENTRAL_SECTION") ||
         section->hasFlag("FORCED_SEPARATE_SECTION");
}

// The caller holds the mutex. The server copy stands in until the user copy exists; before the
// first download the result is null.
RyConfig *RyQClientConfigData::editableConfigLocked()
{
  return (myConfigs[USER_CONFIG] != nullptr) ? myConfigs[USER_CONFIG] : myConfigs[SERVER_CONFIG];
}

bool RyQClientConfigData::isSectionEditable(const QString &sectionName)
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  RyConfig *configData = editableConfigLocked();
  if (!RYQ_ASSERT(configData != NULL))
    return false;
  std::string name;
  RyQ::toStdString(&name, sectionName);
  // An unknown section name counts as not editable.
  RyConfigSection *section = configData->findSection(name.c_str());
  if (!RYQ_ASSERT(section != NULL))
    return false;
  return isEditableSection(section);
}

bool RyQClientConfigData::hasEditableSection()
{
  QMutexLocker<QRecursiveMutex> locker(&myMutex);
  RyConfig *configData = editableConfigLocked();
  if (!RYQ_ASSERT(configData != NULL))
    return false;
  std::list<RyConfigSection *> *sectionList = configData->getSections();
  if (!RYQ_ASSERT(sectionList != NULL))
    return false;
  for (RyConfigSection *section : *sectionList)
    if (section != nullptr && isEditableSection(section))
      return true;
  return false;
}

bool RyQClientConfigData::saveToFile(const QString &fileName)
{
  return saveToFile(fileName, nullptr);
}

bool RyQClientConfigData::saveToFile(const QString &fileName, const QStringList *sections)
{
  return startFileThread(true, fileName, sections);
}

bool RyQClientConfigData::loadFromFile(const QString &fileName)
{
  return loadFromFile(fileName, nullptr);
}

bool RyQClientConfigData::loadFromFile(const QString &fileName, const QStringList *sections)
{
  return startFileThread(false, fileName, sections);
}

// Starts a save or load on the thread for that kind of job. True means that the job was started;
// its result arrives as saveToFileComplete() or loadFromFileComplete().
bool RyQClientConfigData::startFileThread(bool isWrite, const QString &fileName,
                                          const QStringList *sections)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(fileName)))
    return false;
  // Emitted before the lock is taken, so connected slots do not run with it held by this method.
  if (isWrite)
    emit aboutToSaveToFile(fileName);
  else
    emit aboutToLoadFromFile(fileName);
  lock("RyQClientConfigData::startFileThread()");
  RyQConfigFileHelperThread *thread = nullptr;
  if (isWrite)
  {
    // Each thread object is created at its first use and kept until the destructor deletes it.
    if (myWriterThread == nullptr)
      myWriterThread = new RyQConfigFileWriterThread(this);
    thread = myWriterThread;
  }
  else
  {
    if (myReaderThread == nullptr)
      myReaderThread = new RyQConfigFileReaderThread(this);
    thread = myReaderThread;
  }
  // The previous job of this kind has reported already (callers wait for
  // it); its thread object is reused.
  thread->wait();
  // The file and sections are set between wait() and start(), when no job is running that could be
  // reading them.
  thread->setFile(fileName, sections);
  thread->start();
  unlock("RyQClientConfigData::startFileThread()");
  return true;
}

// Runs in the object's own thread and is where results posted from other threads turn into
// signals. Events it does not know go on to the base class.
void RyQClientConfigData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::CONFIG_UPDATED))
  {
    postDownloadInfo(tr("Configuration updated"), tr("Central server configuration updated"), 0);
    lock("RyQClientConfigData::customEvent()");
    // Raised after the start notice and before the request, so the download's end finds it and its
    // notice cannot come first.
    ++myPendingUpdateNotices;
    unlock("RyQClientConfigData::customEvent()");
    // The handler may be gone: an event posted before destroy() can still be delivered after it.
    if (myClientHandler != nullptr)
      myClientHandler->requestConfigFromServer();
    return;
  }
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::CONFIG_DEFAULTS_UPDATED))
  {
    // Marked before asking: the defaults may come back before the request
    // call returns.
    lock("RyQClientConfigData::customEvent()");
    ++myPendingDefaultUpdateNotices;
    // Remembered in case the request below is refused: an earlier request may still be waiting for
    // its answer, which needs the flag to be recognized as a default copy.
    const bool wasCopyRequested = myIsDefaultCopyRequested;
    myIsDefaultCopyRequested = true;
    unlock("RyQClientConfigData::customEvent()");
    if (myClientHandler != nullptr && myClientHandler->requestDefaultConfigFromServer())
    {
      postDownloadInfo(tr("Default configuration updated"),
                       tr("Central server default configuration updated"), 0);
    }
    else
    {
      lock("RyQClientConfigData::customEvent()");
      // The count may already be back at 0, because the answer to an earlier request can arrive
      // while the lock is free and use it up.
      if (myPendingDefaultUpdateNotices > 0)
        --myPendingDefaultUpdateNotices;
      myIsDefaultCopyRequested = wasCopyRequested;
      unlock("RyQClientConfigData::customEvent()");
      qDebug("%sRyQClientConfigData::customEvent() cannot request default config from server, "
             "may already be in progress",
             RyQ::logPrefix(myRobotId));
    }
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (sigEvt == nullptr)
  {
    RyQConfigData::customEvent(event);
    return;
  }
  const QVariant *param = sigEvt->getSignalParam();
  const QVariant *param2 = sigEvt->getSignalParam2();
  switch (sigEvt->getSignalId())
  {
  case SAVE_SUCCESS_SIGNAL_ID:
    lock("RyQClientConfigData::customEvent()");
    // Lowered before the signal, so a slot that asks isSaveInProgress() no longer finds this save
    // counted.
    --mySaveCount;
    unlock("RyQClientConfigData::customEvent()");
    emit saveSuccess();
    break;
  case SAVE_FAILURE_SIGNAL_ID:
  {
    QString paramName;
    QString details;
    if (RYQ_ASSERT(param != NULL))
      splitSaveFailure(param->toString(), &paramName, &details);
    else
      splitSaveFailure(QString(), &paramName, &details);
    lock("RyQClientConfigData::customEvent()");
    --mySaveCount;
    unlock("RyQClientConfigData::customEvent()");
    emit saveFailure(paramName, details);
    break;
  }
  case DOWNLOAD_INFO_SIGNAL_ID:
  {
    const QStringList texts = param != nullptr ? param->toStringList() : QStringList();
    // The two texts are in the order in which postDownloadInfo() packed them, robot first and
    // sub-robots second.
    if (RYQ_ASSERT(texts.size() == 2 && param2 != NULL))
      postDownloadInfo(texts.at(0), texts.at(1), param2->toInt());
    break;
  }
  case RESET_TO_DEFAULT_SIGNAL_ID:
    // Stopped before the signal: a slot may start another reset, and stopping afterwards would cut
    // off that reset's timer.
    myDefaultsTimer->stop();
    // Here a missing result counts as success; in the two file cases below it counts as failure.
    emit resetToDefaultComplete(param == nullptr || param->toBool(),
                                (param2 != nullptr) ? param2->toString() : QString());
    break;
  case SAVE_TO_FILE_SIGNAL_ID:
    emit saveToFileComplete(param != nullptr && param->toInt() != 0,
                            (param2 != nullptr) ? param2->toString() : QString());
    break;
  case LOAD_FROM_FILE_SIGNAL_ID:
    emit loadFromFileComplete(param != nullptr && param->toInt() != 0,
                              (param2 != nullptr) ? param2->toString() : QString());
    break;
  case CONFIG_CHANGED_SIGNAL_ID:
  {
    // A missing parameter becomes -1, which the range check rejects.
    const int type = (param != nullptr) ? param->toInt() : -1;
    if (!RYQ_ASSERT((type >= 0) && (type < CONFIG_TYPE_COUNT)))
      break;
    emit configChanged(type);
    // Lowered only after the signal, so slots still see isConfigModified() as true, and a change
    // that a slot makes to the same copy does not post another event.
    setConfigModified(type, false, false);
    break;
  }
  default:
    RyQConfigData::customEvent(event);
    break;
  }
}
