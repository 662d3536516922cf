/*
 * Runs one scan at a time, turning requests into engine calls and the engine's reports into map
 * drawing and signals. initScan checks the file and binds the window's map, robot and dots; after
 * that makeMap, clean, unClean and saveAs each start a request, and a new one is refused while one
 * is in progress. The engine reports through the post methods, which queue events that customEvent
 * handles in the controller's own thread. A recursive mutex guards the shared state, and pausing
 * works by keeping that mutex locked, so that the engine's thread stops when it next posts scans.
 */
#include "KwEMapScanner.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QStatusBar>
#include <QTimer>

#include "KwEEditMapWindow.h"
#include "KwELocalRobotToolkit.h"
#include "KwEMainWindow.h"
#include "KwEMap.h"
#include "KwEMapRobotWithTrail.h"
#include "KwEMapScanAbsentEngine.h"
#include "KwEMapScanFileHeader.h"
#include "KwEMapScanRedrawEvent.h"
#include "KwEMapScanRequestEvent.h"
#include "KwEMapScannerProcessUserPrefs.h"
#include "KwEMapScannerUserPrefs.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQMapPolyDots.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

KwEMapScanner *KwEMapScanner::ourIt = nullptr;

namespace
{
// A function-local static is constructed on first use, so the mutex is ready even if getIt is
// called during static initialisation.
QRecursiveMutex &creationMutex()
{
  static QRecursiveMutex mutex;
  return mutex;
}
} // namespace

KwEMapScanner *KwEMapScanner::getIt()
{
  if (ourIt != nullptr)
    return ourIt;
  QMutexLocker<QRecursiveMutex> locker(&creationMutex());
  // Tested again under the lock, as another thread may have created the object while this one
  // waited.
  if (ourIt == nullptr)
  {
    ourIt = new KwEMapScanner();
    // Qt runs post routines when the application object is destroyed, so the controller goes then
    // and not later among the static objects.
    qAddPostRoutine(&KwEMapScanner::deleteIt);
  }
  return ourIt;
}

void KwEMapScanner::deleteIt()
{
  QMutexLocker<QRecursiveMutex> locker(&creationMutex());
  // The pointer is cleared before the delete, so that getIt cannot hand out an object that is
  // being destroyed.
  KwEMapScanner *it = ourIt;
  ourIt = nullptr;
  delete it;
}

// Starts with the absent engine so that requests can call myEngine without a null test. The
// process preferences must exist before the timers, which depend on them.
KwEMapScanner::KwEMapScanner() : QObject(nullptr), myEngine(new KwEMapScanAbsentEngine())
{
  setObjectName(QStringLiteral("KwEMapScanner"));
  userPrefs();
  myProcessUserPrefs = new KwEMapScannerProcessUserPrefs(true, this);
  resetScan();
  // Each timer is created only if its preference is on at this point, so makeMap tests the pointer
  // as well as the preference.
  if (myProcessUserPrefs->isRedrawOnTimer())
  {
    myRedrawTimer = new QTimer(this);
    connect(myRedrawTimer, &QTimer::timeout, this, &KwEMapScanner::handleRedrawTimeout);
  }
  if (myProcessUserPrefs->isRedrawAllOnTimer())
  {
    myRedrawAllTimer = new QTimer(this);
    connect(myRedrawAllTimer, &QTimer::timeout, this, &KwEMapScanner::handleRedrawAllTimeout);
  }
  // The controller listens to its own signals, so customEvent triggers the end-of-phase work
  // simply by emitting them.
  connect(this, &KwEMapScanner::addScansComplete, this, &KwEMapScanner::handleAddScansComplete);
  connect(this, &KwEMapScanner::registerScansComplete, this,
          &KwEMapScanner::handleRegisterScansComplete);
  handlePrefsChanged();
}

KwEMapScanner::~KwEMapScanner()
{
  closeScan();
  // An engine may still work on its own thread and call back: it goes
  // before the rest of the controller.
  myEngine.reset();
}

// A null engine is replaced by the absent one, which keeps myEngine valid for every request. The
// previous engine is destroyed by the assignment.
void KwEMapScanner::setEngine(std::unique_ptr<KwEMapScanEngine> engine)
{
  myEngine = engine ? std::move(engine) : std::unique_ptr<KwEMapScanEngine>(new KwEMapScanAbsentEngine());
}

// Creates the preferences on first use, with a second test under the lock in case another thread
// was faster. The controller owns them as their QObject parent.
KwEMapScannerUserPrefs *KwEMapScanner::userPrefs()
{
  if (myUserPrefs == nullptr)
  {
    lock("KwEMapScanner::userPrefs()");
    if (myUserPrefs == nullptr)
    {
      myUserPrefs = new KwEMapScannerUserPrefs(true, this);
      connect(myUserPrefs, &RyQUserPrefs::prefsChanged, this, &KwEMapScanner::handlePrefsChanged);
    }
    unlock("KwEMapScanner::userPrefs()");
  }
  return myUserPrefs;
}

// The mutex has to be recursive: initScan, for one, calls setScanning with the lock already held.
// The text argument is not used. There is no scope guard, so each early return must unlock by
// itself.
void KwEMapScanner::lock(const QString &) { myMutex.lock(); }
void KwEMapScanner::unlock(const QString &) { myMutex.unlock(); }

bool KwEMapScanner::isScanning() { return myIsScanning; }
bool KwEMapScanner::isRequestInProgress() { return myIsRequestInProgress; }
bool KwEMapScanner::isPaused() { return myIsPaused; }
bool KwEMapScanner::isBatchMode() { return myIsBatchMode; }
QWidget *KwEMapScanner::scanWindow() { return myScanWindow.data(); }
KwEMapRobotWithTrail *KwEMapScanner::robotItem() { return myRobot.data(); }
KwEMap *KwEMapScanner::map() const { return myMap.data(); }

// Returns the per-scan state to its start values. The map, its items, the file name, the pause
// hold and the last posted request state are left as they are.
void KwEMapScanner::resetScan()
{
  lock("KwEMapScanner::resetScan()");
  myScanWindow = nullptr;
  myIsScanning = false;
  myIsRequestInProgress = false;
  myIsPaused = false;
  myIsStepping = false;
  myIsStepDone = false;
  myIsRedrawPending = false;
  myIsRedrawAllPending = false;
  myIsBoundsChanged = false;
  myRequestType = REQUEST_NONE;
  myCleanGridSize = 0;
  myLastScanId = 0;
  myRedrawCount = 0;
  myNumPendingRedrawEvents = 0;
  myNumPendingRedrawAllEvents = 0;
  // Makes the next record that has points set the map's tile bounds.
  myIsTileBoundsPending = true;
  myStatusText = QString();
  // Below every valid index, so that the first record moves the robot.
  myLastRobotIndex = -1;
  unlock("KwEMapScanner::resetScan()");
  clearStatus();
}

// The engine gets a copy of the preferences here and, apart from the grid size passed to clean, at
// no other time. A change made during a scan therefore reaches it with the next initScan, which is
// why a restart can be needed.
void KwEMapScanner::createScanWrapper()
{
  lock("KwEMapScanner::createScanWrapper()");
  if (myUserPrefs != nullptr)
  {
    KwEMapScanEngine::Params params;
    params.minLoopProbability = myUserPrefs->getMinLoopProbability();
    params.maxRange = myUserPrefs->getMaxRange();
    params.rangeError = myUserPrefs->getRangeError();
    params.angleError = myUserPrefs->getAngleError();
    params.driftError = myUserPrefs->getDriftError();
    params.maxScanMatchError = myUserPrefs->getMaxScanMatchError();
    params.maxScanDistance = myUserPrefs->getMaxScanDistance();
    params.cleanGridSize = myUserPrefs->getCleanGridSize();
    myEngine->setUp(params);
    // Remembered so that handlePrefsChanged can tell a later change of mode.
    myScanMode = myUserPrefs->getScanMode();
  }
  unlock("KwEMapScanner::createScanWrapper()");
}

// Opens a scan without starting the engine's work; makeMap does that. On false no scan has been
// opened, but a refusal after the early tests has already dropped the earlier map and its items.
bool KwEMapScanner::initScan(const QString &scanFileName, QWidget *scanWindow)
{
  lock("KwEMapScanner::initScan()");
  if (!RYQ_ASSERT((!scanFileName.isNull()) && (scanWindow != NULL)))
  {
    unlock("KwEMapScanner::initScan()");
    return false;
  }
  if (isScanning())
  {
    unlock("KwEMapScanner::initScan()");
    return false;
  }
  // The name is for messages only: the window's display name, or the path if there is none.
  auto *editWindow = qobject_cast<KwEEditWindow *>(scanWindow);
  QString name = editWindow != nullptr ? editWindow->getDisplayName() : QString();
  if (name.isEmpty())
    name = scanFileName;
  if (isRequestInProgress())
  {
    // The engine still works on the last request (a closed scan does not
    // stop it): a new scan now would be refused as busy at its first step.
    unlock("KwEMapScanner::initScan()");
    RyQMessageBox::warning(scanWindow, RyQEnv::getIt()->getAppName(),
                           tr("%1 cannot be processed while the previous scan request is "
                              "still running.  Please try again when it has finished.")
                             .arg(name.toHtmlEscaped()),
                           tr("OK"));
    return false;
  }
  // handleMapDestroyed clears myMap whichever map is going, so the old map must be disconnected,
  // or its end would cut off the new one.
  if (myMap)
    disconnect(myMap, nullptr, this, nullptr);
  // Nothing of an earlier scan's map stays behind, whether or not this
  // file is accepted.
  myMap = nullptr;
  myRobot = nullptr;
  myRobotData = nullptr;
  myDotsItem = nullptr;
  myDotsData = nullptr;

  bool isAccepted = false;
  {
    KwEMapScanFileHeader header(RyQ::toStdPath(scanFileName).c_str());
    if (!header.load())
    {
      reportInvalidHeader(header, name, scanWindow);
    }
    else if (header.hasLocationType("robotGPS"))
    {
      const int answer = RyQMessageBox::warning(
        scanWindow, RyQEnv::getIt()->getAppName(),
        tr("The scan file %1 contains GPS data.  <b>It cannot be processed correctly by this "
           "version of %2.</b>  Please consult your system documentation for more "
           "information.<br><br>Continue to open the file?")
          .arg(name.toHtmlEscaped(), RyQEnv::getIt()->getAppName().toHtmlEscaped()),
        tr("Continue"), tr("Cancel"), QString(), 1, 1, Qt::RichText);
      // Button 0 is "Continue"; any other answer refuses the file.
      isAccepted = answer == 0;
    }
    else
    {
      isAccepted = true;
    }
  }
  if (!isAccepted)
  {
    unlock("KwEMapScanner::initScan()");
    return false;
  }

  // Reached only for an accepted file, so a refused one leaves the engine's parameters and the
  // stored file name untouched.
  createScanWrapper();
  myScanFileName = scanFileName;
  myScanWindow = scanWindow;
  // With another kind of window, or one without a map, myMap stays null. The scan still opens, but
  // validateState then turns down its requests.
  if (auto *mapWindow = qobject_cast<KwEEditMapWindow *>(scanWindow))
    if (RyQMapView *view = mapWindow->mapView())
      myMap = qobject_cast<KwEMap *>(view->map());
  if (myMap)
  {
    // The window can be closed while the scan runs, taking the map with it.
    connect(myMap, &QObject::destroyed, this, &KwEMapScanner::handleMapDestroyed);
    myRobot = qobject_cast<KwEMapRobotWithTrail *>(myMap->robotItem());
    myDotsItem = myMap->dotsItem();
  }
  if (myRobot)
    myRobotData = myRobot->robotData();
  if (myDotsItem)
    myDotsData = qobject_cast<RyQPolyData *>(myDotsItem->subject());
  // The robot starts at the origin with an empty trail. The trail must be active, as processRedraw
  // moves the robot only while it is.
  if (myRobotData)
  {
    myRobot->clearTrail();
    myRobot->setTrailActive(true);
    myRobotData->setPose(0, 0, 0.0);
    myRobot->show();
  }
  if (myDotsData)
  {
    // An empty polygon removes the dots left over from an earlier scan.
    myDotsData->setPoints(QPolygon());
    myDotsItem->show();
  }
  // Set once everything is bound, so that whoever handles scanningChanged finds a complete scan.
  setScanning(true);
  unlock("KwEMapScanner::initScan()");
  return true;
}

// Checks just the header and tells the user what is wrong with it; the current scan is not
// touched.
bool KwEMapScanner::checkScanFile(const QString &scanFileName, const QString &name,
                                  QWidget *parent)
{
  KwEMapScanFileHeader header(RyQ::toStdPath(scanFileName).c_str());
  if (header.load())
    return true;
  reportInvalidHeader(header, name.isEmpty() ? scanFileName : name, parent);
  return false;
}

// The text is shown as rich text, so both the name and the error are escaped; a "<" in a file name
// would otherwise be read as markup.
void KwEMapScanner::reportInvalidHeader(const KwEMapScanFileHeader &header, const QString &name,
                                        QWidget *parent)
{
  QString text = tr("%1 is not a valid scan file.").arg(name.toHtmlEscaped());
  if (!header.getError().empty())
    text += QStringLiteral("<br><br>") +
            QString::fromLocal8Bit(header.getError().c_str()).toHtmlEscaped();
  RyQMessageBox::warning(parent, RyQEnv::getIt()->getAppName(), text, tr("OK"), QString(),
                         QString(), 0, -1, Qt::RichText);
}

bool KwEMapScanner::isEngineAvailable() const
{
  return myEngine != nullptr && myEngine->isAvailable();
}

// On failure this has already emitted requestComplete, so the caller only has to unlock and
// return. The signal goes out directly, before the request method returns, unlike the posted
// completion of a request that was started.
bool KwEMapScanner::validateState(int requestType)
{
  if (!myMap)
  {
    qDebug("KwEMapScanner::validateState() - file closed");
    emit requestComplete(requestType, false, tr("The file has been closed"));
    return false;
  }
  if (isRequestInProgress())
  {
    qDebug("KwEMapScanner::validateState() - request in progress");
    emit requestComplete(requestType, false,
                         tr("Map scanner is busy processing another request"));
    return false;
  }
  return true;
}

// Ends a request that was marked as in progress but that the engine did not take. Qt delivers
// events of equal priority in posting order, so the busy state is cleared before requestComplete
// is emitted, and a listener may start the next request from there.
void KwEMapScanner::refuseRequest(int requestType, const char *logText,
                                  const QString &statusText)
{
  qDebug("%s", logText);
  if (!statusText.isEmpty())
    setStatus(statusText);
  setRequestInProgress(false, requestType);
  // Whoever waits for the end of the request (the scan actions, the scan
  // window's wait cursor) hears of it, with the engine's reason.
  postRequestComplete(requestType, false, myEngine->errorText());
}

void KwEMapScanner::makeMap()
{
  lock("KwEMapScanner::makeMap()");
  if (!validateState(REQUEST_MAKE_MAP))
  {
    unlock("KwEMapScanner::makeMap()");
    return;
  }
  if (myScanFileName.isNull())
  {
    emit requestComplete(REQUEST_MAKE_MAP, false, tr("No scan file was specified"));
    unlock("KwEMapScanner::makeMap()");
    return;
  }
  setRequestInProgress(true, REQUEST_MAKE_MAP);
  // A period below 1 ms would make the timer spin.
  if (myRedrawTimer != nullptr && myProcessUserPrefs->isRedrawOnTimer())
    myRedrawTimer->start(qMax(1, myProcessUserPrefs->redrawPeriod()));
  if (myRedrawAllTimer != nullptr && myProcessUserPrefs->isRedrawAllOnTimer())
    myRedrawAllTimer->start(qMax(1, myProcessUserPrefs->redrawAllPeriod()));
  // Copied under the lock, because the engine is called after it has been released.
  const QString fileName = myScanFileName;
  unlock("KwEMapScanner::makeMap()");
  setStatus(tr("Adding scans..."));
  // Called without the lock: the engine's own thread needs it to post scans and must not have to
  // wait for this call.
  if (!myEngine->makeMap(fileName))
    refuseRequest(REQUEST_MAKE_MAP,
                  "KwEMapScanner::makeMap() call to TessmarkWrapper::makeMap returned false",
                  tr("Failed to make map."));
}

// A grid size below 1 means no cleaning, so the request becomes an unclean: 0 calls unClean, while
// 50 calls clean(50). Listeners then get REQUEST_UNCLEAN as the type.
void KwEMapScanner::clean()
{
  lock("KwEMapScanner::clean()");
  if (!validateState(REQUEST_CLEAN))
  {
    unlock("KwEMapScanner::clean()");
    return;
  }
  myCleanGridSize = myUserPrefs != nullptr ? myUserPrefs->getCleanGridSize() : 0;
  const int type = myCleanGridSize < 1 ? REQUEST_UNCLEAN : REQUEST_CLEAN;
  const int gridSize = myCleanGridSize;
  setRequestInProgress(true, type);
  unlock("KwEMapScanner::clean()");
  setStatus(tr("Cleaning scans..."));
  const bool isAccepted = type == REQUEST_CLEAN ? myEngine->clean(gridSize) : myEngine->unClean();
  if (!isAccepted)
    refuseRequest(type, "KwEMapScanner::clean() error from wrapper", QString());
}

void KwEMapScanner::unClean()
{
  lock("KwEMapScanner::unClean()");
  if (!validateState(REQUEST_UNCLEAN))
  {
    unlock("KwEMapScanner::unClean()");
    return;
  }
  // Matches what clean stores for a grid size of 0, so the field tells the state whichever method
  // was called.
  myCleanGridSize = 0;
  setRequestInProgress(true, REQUEST_UNCLEAN);
  unlock("KwEMapScanner::unClean()");
  setStatus(tr("Resetting scans..."));
  if (!myEngine->unClean())
    refuseRequest(REQUEST_UNCLEAN, "KwEMapScanner::unClean() error from wrapper",
                  tr("Failed to reset scans."));
}

// Checks the map, the name and the format before the request is marked as in progress, so a
// rejected call has no busy state to undo.
void KwEMapScanner::saveAs(const QString &fileName, int format)
{
  lock("KwEMapScanner::saveAs()");
  if (!validateState(REQUEST_SAVE_AS))
  {
    unlock("KwEMapScanner::saveAs()");
    return;
  }
  if (fileName.isNull())
  {
    emit requestComplete(REQUEST_SAVE_AS, false, tr("No file name was specified"));
    unlock("KwEMapScanner::saveAs()");
    return;
  }
  // Relies on the formats being consecutive values from SAVE_SCAN to SAVE_DXF; a format added
  // outside that range would be rejected here.
  if (format < SAVE_SCAN || format > SAVE_DXF)
  {
    emit requestComplete(REQUEST_SAVE_AS, false, tr("Invalid file format was specified"));
    unlock("KwEMapScanner::saveAs()");
    return;
  }
  setRequestInProgress(true, REQUEST_SAVE_AS);
  unlock("KwEMapScanner::saveAs()");
  setStatus(tr("Saving..."));
  if (!myEngine->saveAs(fileName, format))
    refuseRequest(REQUEST_SAVE_AS, "KwEMapScanner::saveAs() scan wrapper returned error",
                  QString());
}

bool KwEMapScanner::closeScan()
{
  lock("KwEMapScanner::closeScan()");
  setRequestInProgress(false, REQUEST_NONE);
  // setScanning and setPaused must come before resetScan. They act only on a change of the flags
  // that resetScan clears, so afterwards no signal would go out and the pause hold would stay
  // locked.
  setScanning(false);
  setPaused(false);
  resetScan();
  // The items are emptied and hidden but stay bound until the next initScan.
  if (myRobot)
  {
    myRobot->clearTrail();
    myRobot->setVisible(false);
  }
  if (myDotsItem && myDotsData)
  {
    myDotsData->setPoints(QPolygon());
    myDotsItem->setVisible(false);
  }
  unlock("KwEMapScanner::closeScan()");
  return true;
}

// The text is stored even without a main window. peekIt may return null, as during shutdown or
// without the editor's window, so it is tested first.
void KwEMapScanner::setStatus(const QString &text)
{
  myStatusText = text;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr)
    return;
  QStatusBar *bar = mainWindow->statusBar();
  // Setting the same text again would only cause needless repaints.
  if (bar->currentMessage() != text)
    bar->showMessage(text);
}

void KwEMapScanner::clearStatus()
{
  myStatusText = QString();
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow == nullptr)
    return;
  QStatusBar *bar = mainWindow->statusBar();
  if (!bar->currentMessage().isEmpty())
    bar->clearMessage();
}

// Posts the change instead of emitting it, so listeners run from the event loop and not inside the
// caller's locked section.
void KwEMapScanner::setScanning(bool isScanning)
{
  if (isScanning == myIsScanning)
    return;
  lock("KwEMapScanner::setScanning()");
  myIsScanning = isScanning;
  unlock("KwEMapScanner::setScanning()");
  postSignal(SCANNING_CHANGED, QVariant(static_cast<int>(isScanning)));
}

void KwEMapScanner::setRequestInProgress(bool isInProgress, int requestType)
{
  // Compared with the state last posted, not the one handled: a request
  // that ends (or is refused) before its start has been handled must
  // still post its end, or the controller would stay busy for good.
  lock("KwEMapScanner::setRequestInProgress()");
  // The type counts as well: going from "not busy, REQUEST_CLEAN" to "not busy, REQUEST_NONE" is a
  // change and posts an event.
  const bool isSame =
    isInProgress == myPostedIsRequestInProgress && requestType == myPostedRequestType;
  myPostedIsRequestInProgress = isInProgress;
  myPostedRequestType = requestType;
  unlock("KwEMapScanner::setRequestInProgress()");
  if (isSame)
    return;
  QCoreApplication::postEvent(
    this, new RyQEmitSignalEvent(REQUEST_IN_PROGRESS_CHANGED, new QVariant(requestType),
                                 new QVariant(static_cast<int>(isInProgress))));
}

// An invalid QVariant stands for "no parameter" and becomes a null pointer, which customEvent
// tests for the signals that need a value.
void KwEMapScanner::postSignal(int signalId, const QVariant &param)
{
  QCoreApplication::postEvent(
    this, new RyQEmitSignalEvent(static_cast<unsigned int>(signalId),
                                 param.isValid() ? new QVariant(param) : nullptr));
}

void KwEMapScanner::postRedrawEvent(const QList<KwEMapScanInfo> &records, bool isRedrawAll)
{
  // While a pause is held by the controller's thread, the engine's thread blocks here; this is
  // what stops the processing.
  lock("KwEMapScanner::postRedrawEvent()");
  // Counted before posting and under the lock, so that customEvent cannot find the counter at 0
  // for an event that was counted.
  ++myNumPendingRedrawEvents;
  if (isRedrawAll)
    ++myNumPendingRedrawAllEvents;
  QCoreApplication::postEvent(this, new KwEMapScanRedrawEvent(records, isRedrawAll));
  unlock("KwEMapScanner::postRedrawEvent()");
}

void KwEMapScanner::postRequestComplete(int requestType, bool isSuccess, const QString &message)
{
  QCoreApplication::postEvent(this, new KwEMapScanRequestEvent(requestType, isSuccess, message));
}

void KwEMapScanner::postWaitCursor(bool isOn)
{
  QCoreApplication::postEvent(
    this, new QEvent(RyQEventTypes::toType(isOn ? RyQEventTypes::WAIT_CURSOR_ON
                                                : RyQEventTypes::WAIT_CURSOR_OFF)));
}

// Qt calls this in the thread the controller lives in, so the map and widgets are touched there,
// whichever thread posted. Handles signals to emit, scans to draw, ended requests and the wait
// cursor.
void KwEMapScanner::customEvent(QEvent *event)
{
  const QEvent::Type type = event->type();
  if (type == RyQEmitSignalEvent::eventType())
  {
    RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
    if (!RYQ_ASSERT(sigEvt != NULL))
      return;
    switch (sigEvt->getSignalId())
    {
    case SCANNING_CHANGED:
      if (RYQ_ASSERT(sigEvt->getSignalParam() != NULL))
        emit scanningChanged(sigEvt->getSignalParam()->toInt() != 0);
      break;
    case REQUEST_IN_PROGRESS_CHANGED:
    {
      if (!RYQ_ASSERT((sigEvt->getSignalParam() != NULL) && (sigEvt->getSignalParam2() != NULL)))
        break;
      const bool isInProgress = sigEvt->getSignalParam2()->toInt() != 0;
      lock("KwEMapScanner::customEvent()");
      // The first parameter is the request type and the second the busy flag, in the order
      // setRequestInProgress packs them. These fields change here and not at the time of posting.
      myRequestType = sigEvt->getSignalParam()->toInt();
      myIsRequestInProgress = isInProgress;
      unlock("KwEMapScanner::customEvent()");
      if (myScanWindow)
      {
        if (isInProgress)
        {
          // Kept so that the end of the request gives the window back the cursor it had.
          mySavedCursor = myScanWindow->cursor();
          myScanWindow->setCursor(Qt::WaitCursor);
        }
        else
        {
          myScanWindow->setCursor(mySavedCursor);
        }
      }
      emit requestInProgressChanged(isInProgress);
      break;
    }
    case REGISTERING_SCANS:
      setStatus(tr("Registering scans..."));
      // Id 0 is announced without changing myLastScanId, so the comparison for later scans is
      // unaffected.
      emit scanAdded(0);
      // Also runs handleAddScansComplete, which stops the trail and hides the dots.
      emit addScansComplete();
      break;
    case REGISTRATION_COMPLETE:
      clearStatus();
      emit registerScansComplete();
      break;
    case SAVE_SUCCEEDED:
      if (RYQ_ASSERT(sigEvt->getSignalParam() != NULL))
        processSaveSuccess(sigEvt->getSignalParam()->toString());
      break;
    default:
      break;
    }
    return;
  }
  if (type == KwEMapScanRedrawEvent::eventType())
  {
    auto *redrawEvt = dynamic_cast<KwEMapScanRedrawEvent *>(event);
    if (!RYQ_ASSERT(redrawEvt != NULL))
      return;
    lock("KwEMapScanner::customEvent()");
    // An event that was not counted is ignored, which keeps the counters from going negative.
    if (!RYQ_ASSERT(myNumPendingRedrawEvents > 0))
    {
      unlock("KwEMapScanner::customEvent()");
      return;
    }
    --myNumPendingRedrawEvents;
    if (redrawEvt->isRedrawAll())
      --myNumPendingRedrawAllEvents;
    if (!RYQ_ASSERT((myNumPendingRedrawEvents >= 0) && (myNumPendingRedrawAllEvents >= 0)))
      qDebug("KwEMapScanner::customEvent - pending redraw events less than 0");
    // Drawn before scanAdded is emitted, so that listeners find the scan on the map.
    processRedraw(redrawEvt);
    const QList<KwEMapScanInfo> &records = redrawEvt->records();
    // Only the last record is looked at, as the records are in processing order. An event with the
    // ids 4, 5 and 6 emits scanAdded(6) once, and a later event ending in 6 emits nothing.
    if (!records.isEmpty() && records.last().id > myLastScanId)
    {
      myLastScanId = records.last().id;
      emit scanAdded(myLastScanId);
      if (myIsStepping)
      {
        // Ends a step. The hold is a second lock on the recursive mutex, so it outlasts the unlock
        // below and stops the engine at its next post.
        takePauseHold();
        myIsStepDone = true;
      }
    }
    unlock("KwEMapScanner::customEvent()");
    return;
  }
  if (type == KwEMapScanRequestEvent::eventType())
  {
    auto *requestEvt = dynamic_cast<KwEMapScanRequestEvent *>(event);
    if (!RYQ_ASSERT(requestEvt != NULL))
      return;
    clearStatus();
    emit requestComplete(requestEvt->requestType(), requestEvt->isSuccess(),
                         requestEvt->message());
    return;
  }
  if (type == RyQEventTypes::toType(RyQEventTypes::WAIT_CURSOR_ON))
  {
    // Qt keeps override cursors on a stack, so each WAIT_CURSOR_ON needs its WAIT_CURSOR_OFF.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shows the points added so far before the wait begins.
    if (myMap)
      myMap->flushChangedArea();
    return;
  }
  if (type == RyQEventTypes::toType(RyQEventTypes::WAIT_CURSOR_OFF))
  {
    QApplication::restoreOverrideCursor();
    return;
  }
}

// Adds each record's points to the map, moves the robot and dots along and decides when to
// repaint. Called with the lock held.
void KwEMapScanner::processRedraw(KwEMapScanRedrawEvent *evt)
{
  if (!RYQ_ASSERT((evt != NULL) && (myMap)))
    return;
  for (const KwEMapScanInfo &info : evt->records())
  {
    const std::vector<QPoint> &points = info.points;
    RYQ_ASSERT(info.numPoints == (int) points.size());
    // The first record with points sets the tile bounds to its bounding box. The points (-100, 50)
    // and (300, -20) give setTileBounds(-100, -20, 300, 50).
    if (myIsTileBoundsPending && !points.empty())
    {
      myIsTileBoundsPending = false;
      int minX = points.front().x(), maxX = minX;
      int minY = points.front().y(), maxY = minY;
      for (const QPoint &p : points)
      {
        minX = qMin(minX, p.x());
        maxX = qMax(maxX, p.x());
        minY = qMin(minY, p.y());
        maxY = qMax(maxY, p.y());
      }
      myMap->setTileBounds(minX, minY, maxX, maxY);
    }
    for (const QPoint &p : points)
      if (!myMap->addTilePoint(p, QString()))
        myIsBoundsChanged = true;
    // Keeps the robot from jumping back when an older scan is drawn again: after index 12, index 9
    // leaves it alone and 13 moves it. Index 0 is let through and starts the sequence over.
    if (info.index > myLastRobotIndex || info.index == 0)
    {
      myLastRobotIndex = info.index;
      if (myRobotData)
      {
        // Once all scans are added the trail is inactive, and the robot stays where it is during
        // registration.
        if (myRobot && myRobot->isTrailActive())
          myRobotData->setPose(static_cast<int>(info.robotX), static_cast<int>(info.robotY),
                               info.robotTh);
        if (myDotsData && myDotsItem)
          myDotsData->setPoints(points);
      }
    }
    // A record without this flag still had its points added above; they appear with a later
    // repaint.
    if (info.redraw)
    {
      if (!myProcessUserPrefs->isRedrawOnTimer())
      {
        ++myRedrawCount;
        // With an interval of 10, nine redraw records are only counted and the tenth repaints and
        // resets the count. A redraw-all event repaints without waiting for that.
        if (myRedrawCount >= myProcessUserPrefs->redrawInterval() || evt->isRedrawAll())
        {
          myRedrawCount = 0;
          myMap->flushChangedArea();
          // The repaint above reaches the window system at once; only the
          // round trip to the display server is optional.
          if (myProcessUserPrefs->isSyncX())
            QGuiApplication::sync();
        }
      }
      else
      {
        // In timer mode the repaint is left to handleRedrawTimeout, so the rate does not depend on
        // how fast scans arrive.
        myIsRedrawPending = true;
      }
      if (myIsBoundsChanged)
      {
        emit mapBoundsChanged();
        myIsBoundsChanged = false;
      }
    }
  }
}

// A tick with nothing new to show returns at once, without taking the lock.
void KwEMapScanner::handleRedrawTimeout()
{
  if (!myIsRedrawPending)
    return;
  lock("KwEMapScanner::handleRedrawTimeout()");
  // Lets the next record with points set the tile bounds again.
  myIsTileBoundsPending = true;
  myIsRedrawPending = false;
  if (myMap)
    myMap->flushChangedArea();
  unlock("KwEMapScanner::handleRedrawTimeout()");
}

void KwEMapScanner::handleRedrawAllTimeout()
{
  if (!myIsRedrawAllPending)
    return;
  lock("KwEMapScanner::handleRedrawAllTimeout()");
  myIsTileBoundsPending = true;
  myIsRedrawAllPending = false;
  unlock("KwEMapScanner::handleRedrawAllTimeout()");
}

// The flag limits the hold to one extra lock, however often this is called, so a single unlock
// releases it. A recursive mutex must be unlocked by the thread that locked it, so both hold
// methods belong in the same thread; that thread can still call lock while it holds.
void KwEMapScanner::takePauseHold()
{
  if (myIsPauseHeld)
    return;
  myMutex.lock();
  myIsPauseHeld = true;
}

void KwEMapScanner::releasePauseHold()
{
  if (!myIsPauseHeld)
    return;
  // Cleared while the mutex is still locked, so the flag is never changed without it.
  myIsPauseHeld = false;
  myMutex.unlock();
}

// Pausing takes the hold and resuming releases it, ending any stepping as well. The signal goes
// out only on a real change.
void KwEMapScanner::setPaused(bool isPaused)
{
  if (isPaused == myIsPaused)
    return;
  if (isPaused)
  {
    myIsPaused = true;
    takePauseHold();
  }
  else
  {
    myIsPaused = false;
    myIsStepping = false;
    myIsStepDone = false;
    releasePauseHold();
  }
  emit pausedChanged(myIsPaused);
}

// Lets one more scan through. From running, the first call sets the flags and customEvent takes
// the hold at the next scan; a second call releases it until the scan after that. From a plain
// pause, the first call releases the hold at once. A call while a step is still under way changes
// nothing.
void KwEMapScanner::step()
{
  lock("KwEMapScanner::step()");
  bool isNowPaused = false;
  if (!myIsPaused)
  {
    // Runs on until the next scan is announced, then holds.
    myIsPaused = true;
    isNowPaused = true;
  }
  else if (!myIsStepping)
  {
    releasePauseHold();
    myIsStepDone = false;
  }
  else if (myIsStepDone)
  {
    releasePauseHold();
    myIsStepDone = false;
  }
  myIsStepping = true;
  unlock("KwEMapScanner::step()");
  if (isNowPaused)
    emit pausedChanged(true);
}

// Runs when the engine goes from adding scans to registering them: the robot no longer moves and
// the dots of the last reading disappear.
void KwEMapScanner::handleAddScansComplete()
{
  if (myRobot)
    myRobot->setTrailActive(false);
  if (myDotsItem)
    myDotsItem->setVisible(false);
}

void KwEMapScanner::handleRegisterScansComplete()
{
  lock("KwEMapScanner::handleRegisterScansComplete()");
  if (myRobot)
  {
    // The robot stays visible after registration only if the preferences ask for its trail.
    if (myUserPrefs == nullptr || !myUserPrefs->isShowRobotTrail())
      myRobot->setVisible(false);
    if (myMap)
      myMap->repaintViews();
  }
  unlock("KwEMapScanner::handleRegisterScansComplete()");
}

// Opens the saved file as a local robot with an id of its own and makes it the current toolkit. It
// must be current before its map data is requested.
void KwEMapScanner::processSaveSuccess(const QString &fileName)
{
  lock("KwEMapScanner::processSaveSuccess()");
  const int robotId = RyQEnv::getIt()->getNextRobotId();
  KwELocalRobotToolkit *toolkit =
    KwELocalRobotToolkit::getIt(robotId, fileName, QString(), fileName, false);
  if (RYQ_ASSERT(toolkit != NULL))
  {
    RyQRobotToolkit::setIt(toolkit);
    toolkit->getMapData(this, SLOT(handleMapDataLoaded(const QString &, bool)));
  }
  unlock("KwEMapScanner::processSaveSuccess()");
}

void KwEMapScanner::handleMapDataLoaded(const QString &, bool) {}
void KwEMapScanner::handleMapReadComplete(bool, const QString &) {}
void KwEMapScanner::handleMapSaveComplete(bool, const QString &) {}

// Batch mode needs the preference and at least two scan windows. Opening a window can only switch
// it on.
void KwEMapScanner::scanWindowOpened()
{
  lock("KwEMapScanner::scanWindowOpened()");
  ++myScanWindowCount;
  if (myScanWindowCount > 1 && myUserPrefs != nullptr && myUserPrefs->isBatchMode())
    myIsBatchMode = true;
  unlock("KwEMapScanner::scanWindowOpened()");
}

void KwEMapScanner::scanWindowClosed()
{
  lock("KwEMapScanner::scanWindowClosed()");
  --myScanWindowCount;
  // Batch mode stays on until the last window closes: going from two windows to one keeps it,
  // unless handlePrefsChanged works it out anew. The reset to 0 keeps a surplus call from making
  // the count negative.
  if (myScanWindowCount < 1)
  {
    myScanWindowCount = 0;
    myIsBatchMode = false;
  }
  unlock("KwEMapScanner::scanWindowClosed()");
}

// Works out batch mode afresh and announces a new scan mode. Also called at the end of the
// constructor, to take over the stored preferences.
void KwEMapScanner::handlePrefsChanged()
{
  lock("KwEMapScanner::handlePrefsChanged()");
  myIsBatchMode =
    myScanWindowCount > 1 && myUserPrefs != nullptr && myUserPrefs->isBatchMode();
  bool isModeChanged = false;
  if (myUserPrefs != nullptr && myUserPrefs->getScanMode() != myScanMode)
  {
    myScanMode = myUserPrefs->getScanMode();
    isModeChanged = true;
  }
  const int mode = myScanMode;
  unlock("KwEMapScanner::handlePrefsChanged()");
  // Emitted after unlocking and with a copy of the mode, so slots run without this method's lock.
  if (isModeChanged)
    emit scanModeChanged(mode);
}

// From here on validateState answers requests with "The file has been closed".
void KwEMapScanner::handleMapDestroyed()
{
  lock("KwEMapScanner::handleMapDestroyed()");
  myMap = nullptr;
  unlock("KwEMapScanner::handleMapDestroyed()");
}

// Reads the preferences directly and not myScanMode, which changes only in createScanWrapper and
// handlePrefsChanged. Without preferences the mode is 0.
int KwEMapScanner::getScanMode()
{
  lock("KwEMapScanner::getScanMode()");
  const int mode = myUserPrefs != nullptr ? static_cast<int>(myUserPrefs->getScanMode()) : 0;
  unlock("KwEMapScanner::getScanMode()");
  return mode;
}
