/*
 * Shows a scan while the shared KwEMapScanner makes a map of it, and turns into an ordinary map
 * window once switchToMapFile has run. Most overrides therefore test myIsMapFile and hand over to
 * the base class when it is set. For a scan, a timer started by the constructor waits until the
 * window is active and the scanner free, then starts the scan. The scanner's results come back as
 * signals that reach each open scan window, so their handlers first ask isControllerWindow. saveAs
 * only sends a request; handleRequestComplete takes the outcome and sets the flags from which
 * askClose picks its question.
 */
#include "KwEEditScanWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QStatusBar>
#include <QTimer>

#include "KwEActionsMapScan.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMap.h"
#include "KwEMapRobotWithTrail.h"
#include "KwEMapScanSinglePrefsDialog.h"
#include "KwEMapScanner.h"
#include "KwEMapScannerUserPrefs.h"
#include "KwEPaneMap.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPolyDots.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"

namespace
{
const char *const SCAN_BUSY_KEY = "/scanBusy";
}

KwEEditScanWindow::KwEEditScanWindow(const QString &filePathName, QWidget *parent,
                                     const char *name)
  : KwEEditMapWindow(filePathName, parent, name, false)
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  if (!RYQ_ASSERT(KwEMapScanner::getIt() != NULL))
    return;
  connect(scanner, &KwEMapScanner::registerScansComplete, this,
          &KwEEditScanWindow::handleRegisterScansComplete);
  connect(scanner, &KwEMapScanner::requestComplete, this,
          &KwEEditScanWindow::handleRequestComplete);
  // Each scanWindowOpened is matched by one scanWindowClosed, from the destructor or from
  // switchToMapFile. myIsAcquired tells whether that call is still owed.
  scanner->scanWindowOpened();
  myIsAcquired = true;
  if (!RYQ_ASSERT(KwEMapScanner::getIt()->userPrefs() != NULL))
    return;
  connect(scanner->userPrefs(), &RyQUserPrefs::prefsChanged, this,
          &KwEEditScanWindow::handleScanPrefsChanged);
  // The scan cannot start here: handleOpenTimeout wants this to be the main window's active edit
  // window, which a window still under construction cannot be.
  startOpenTimer(100);
}

KwEEditScanWindow::~KwEEditScanWindow()
{
  if (myIsAcquired && KwEMapScanner::getIt() != nullptr)
    KwEMapScanner::getIt()->scanWindowClosed();
}

void KwEEditScanWindow::startOpenTimer(int msecs)
{
  // Made on first use and kept. Starting a running timer restarts it, so repeated calls leave one
  // timeout pending, not several.
  if (myOpenTimer == nullptr)
  {
    myOpenTimer = new QTimer(this);
    myOpenTimer->setSingleShot(true);
    connect(myOpenTimer, &QTimer::timeout, this, &KwEEditScanWindow::handleOpenTimeout);
  }
  myOpenTimer->start(msecs);
}

bool KwEEditScanWindow::isControllerWindow()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  // Several scan windows can be open, but the scanner works for one at a time; this tells whether
  // it is this one.
  return scanner != nullptr && scanner->scanWindow() == this;
}

QString KwEEditScanWindow::getFileFormat()
{
  return myIsMapFile ? KwEEditMapWindow::getFileFormat() : KwEFileFormats::SCAN;
}

QString KwEEditScanWindow::getSaveFilter()
{
  if (myIsMapFile)
    return KwEEditMapWindow::getSaveFilter();
  KwEFileFormats *ff = KwEFileFormats::getIt();
  if (!RYQ_ASSERT(ff != NULL))
    return QString();
  // Raw mode asks for the map and JPEG filters only; corrected scan, DXF and world are added in
  // the other modes. Each call is given the filter text so far and returns it with one more
  // format.
  const bool isRaw = KwEMapScanner::getIt()->getScanMode() == KwEMapScanner::SCAN_MODE_RAW;
  QString filter = ff->addFilter(KwEFileFormats::MAP, QString());
  if (!isRaw)
  {
    filter = ff->addFilter(KwEFileFormats::CORRECTED_SCAN, filter);
    filter = ff->addFilter(KwEFileFormats::DXF, filter);
  }
  filter = ff->addFilter(KwEFileFormats::JPEG, filter);
  if (!isRaw)
    filter = ff->addFilter(KwEFileFormats::WORLD, filter);
  return filter;
}

QString KwEEditScanWindow::getSaveFileName()
{
  if (myIsMapFile)
    return KwEEditMapWindow::getSaveFileName();
  // The name is offered without the scan extension, since none of the formats in getSaveFilter is
  // the scan's own; adjustSaveFileName then fits it to the chosen filter.
  return KwEFileFormats::getIt()->removeExtension(getSaveFilePath(), KwEFileFormats::SCAN);
}

QString KwEEditScanWindow::getSaveCaption()
{
  if (!myIsMapFile && KwEMapScanner::getIt()->getScanMode() == KwEMapScanner::SCAN_MODE_RAW)
    return tr("Save Map File As [Raw Mode]");
  return KwEEditMapWindow::getSaveCaption();
}

bool KwEEditScanWindow::prepareSaveAs(const QString &fileName, const QString &filter)
{
  // For a scan, DXF and JPEG have settings to confirm first, and a cancelled dialog returns false.
  // The other formats return true at once.
  if (myIsMapFile)
    return KwEEditMapWindow::prepareSaveAs(fileName, filter);
  const QString format = KwEFileFormats::getIt()->getFormatFromFilter(filter);
  KwEMapScannerUserPrefs *prefs = KwEMapScanner::getIt()->userPrefs();
  if (format == KwEFileFormats::DXF)
  {
    // The divisor is edited on the live settings; OK saves them.
    KwEMapScanSinglePrefsDialog dialog(KwEMapScanSinglePrefsDialog::DXF_PAGE, tr("DXF Settings"),
                                       prefs, KwEMainWindow::peekIt(), "dxfDialog", true);
    return dialog.exec() == QDialog::Accepted;
  }
  if (format != KwEFileFormats::JPEG)
    return true;
  KwEImageUserPrefs *imagePrefs = prefs->getImageUserPrefs();
  // Turned off on the scanner's own image settings before the dialog opens, so a landscape choice
  // made for an earlier picture does not carry over.
  imagePrefs->setLandscape(false);
  KwEImagePrefsDialog dialog(tr("Image Settings"), imagePrefs, KwEMainWindow::peekIt());
  if (dialog.exec() != QDialog::Accepted)
    return false;
  prefs->saveState();
  return true;
}

QString KwEEditScanWindow::adjustSaveFileName(const QString &fileName, const QString &filter)
{
  if (myIsMapFile)
    return KwEEditMapWindow::adjustSaveFileName(fileName, filter);
  return KwEFileFormats::getIt()->replaceExtension(fileName, filter, KwEFileFormats::SCAN);
}

bool KwEEditScanWindow::isConfirmOverwrite(const QString &fileName, const QString &filter)
{
  if (myIsMapFile)
    return KwEEditMapWindow::isConfirmOverwrite(fileName, filter);
  return KwEFileFormats::getIt()->getFormatFromFilter(filter) != KwEFileFormats::JPEG;
}

int KwEEditScanWindow::saveAs(const QString &fileName, const QString &text1,
                              const QString &text2, const QString &filter)
{
  if (myIsMapFile)
    return KwEEditMapWindow::saveAs(fileName, text1, text2, filter);
  // For a scan, 0 means that the request has gone to the scanner, not that the file is written; 2
  // means that the view, its map or its preferences are missing.
  if (!RYQ_ASSERT(myMapViewPtr && myMapViewPtr->map() && (myMapViewPtr->userPrefs())))
    return 2;
  qDebug("KwEEditScanWindow::saveAs() old = %s new = %s",
         RyLog::escaped(qUtf8Printable(getFileName())).c_str(),
         RyLog::escaped(qUtf8Printable(fileName)).c_str());
  const QString format = KwEFileFormats::getIt()->getFormatFromFilter(filter);
  int kind = -1;
  if (format == KwEFileFormats::SCAN)
    kind = KwEMapScanner::SAVE_SCAN;
  else if (format == KwEFileFormats::CORRECTED_SCAN)
    kind = KwEMapScanner::SAVE_CORRECTED_SCAN;
  else if (format == KwEFileFormats::MAP)
    kind = KwEMapScanner::SAVE_MAP;
  else if (format == KwEFileFormats::WORLD)
    kind = KwEMapScanner::SAVE_WORLD;
  else if (format == KwEFileFormats::JPEG)
    kind = KwEMapScanner::SAVE_JPEG;
  else if (format == KwEFileFormats::DXF)
    kind = KwEMapScanner::SAVE_DXF;
  // Noted before the request goes out, so that a completion arriving during the call already finds
  // them. The pending path becomes mySavedMapFilePath only when the save succeeds.
  if (kind == KwEMapScanner::SAVE_MAP)
  {
    myIsMapSaveInProgress = true;
    myPendingMapFilePath = fileName;
  }
  myLastSaveFilePath = fileName;
  // Stays set after the return, while the scanner works. Override cursors stack, so this one needs
  // its own restore, which handleRequestComplete does.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  KwEMapScanner::getIt()->saveAs(fileName, kind);
  // Only a save in the scan's own format gives the window a new path; the others are exports and
  // leave it with its scan file. The view's preferences are recorded under the new path too, so
  // that the file has the same view there.
  if (kind == KwEMapScanner::SAVE_SCAN)
  {
    setFilePathName(fileName);
    if (KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt())
      history->setFilePrefs(fileName, myMapViewPtr->userPrefs());
  }
  return 0;
}

bool KwEEditScanWindow::saveAndWait()
{
  // A scan has no plain save, only saveAs in a chosen format, so nothing is written here and the
  // answer is false.
  return myIsMapFile ? KwEEditMapWindow::saveAndWait() : false;
}

bool KwEEditScanWindow::saveAsAndWait(const QString &fileName, const QString &text1,
                                      const QString &text2, const QString &filter)
{
  if (myIsMapFile)
    return KwEEditMapWindow::saveAsAndWait(fileName, text1, text2, filter);
  return saveAs(fileName, text1, text2, filter) != 2;
}

bool KwEEditScanWindow::canCut() { return myIsMapFile ? KwEEditMapWindow::canCut() : false; }
bool KwEEditScanWindow::canDraw() { return myIsMapFile ? KwEEditMapWindow::canDraw() : false; }

bool KwEEditScanWindow::canSave()
{
  // A scan can be saved once its scans are registered; handleRegisterScansComplete sets the flag
  // and announces the change.
  return myIsMapFile ? KwEEditMapWindow::canSave() : myIsScanRegistered;
}

bool KwEEditScanWindow::hasFile() { return myIsMapFile ? KwEEditMapWindow::hasFile() : false; }

bool KwEEditScanWindow::isInserting()
{
  return myIsMapFile ? KwEEditMapWindow::isInserting() : false;
}

void KwEEditScanWindow::save()
{
  if (myIsMapFile)
    KwEEditMapWindow::save();
}

RyQMap *KwEEditScanWindow::newMap()
{
  // The KwEMap made for a scan stays when the window becomes a map window: switchToMapFile finds
  // it by this type and puts it in map mode.
  return myIsMapFile ? KwEEditMapWindow::newMap() : new KwEMap(nullptr, this);
}

void KwEEditScanWindow::createToolkit(RyQMap *map)
{
  // Can run twice for one map: first for the scan, which gets a robot with its trail and a set of
  // dots instead of a file toolkit, then from switchToMapFile, when the base class makes the
  // toolkit that reads the map file.
  if (myIsMapFile)
  {
    KwEEditMapWindow::createToolkit(map);
    return;
  }
  if (!RYQ_ASSERT(map != NULL))
    return;
  // The subjects and styles belong to the map, so that they outlive the
  // items that use them (the map deletes its items first).
  myRobotData = new RyQRobotData(0);
  myRobotData->setParent(map);
  myRobotData->setInitialized(true);
  myRobotPrefs =
    new RyQMapItemUserPrefs(QString(), QColor(204, 0, 0), Qt::black, 500, false, map);
  auto *robot = new KwEMapRobotWithTrail(myRobotData, myRobotPrefs);
  robot->setSelectable(false);
  map->addItem(robot, 50);

  myDotsData = new RyQPolyData(0, map);
  myDotsData->setInitialized(true);
  myDotsPrefs = new RyQMapItemUserPrefs(QString(), QColor(0, 0, 255), 80, false, map);
  auto *dots = new RyQMapPolyDots(myDotsData, myDotsPrefs);
  dots->setSelectable(false);
  map->addItem(dots, 70);

  map->clearSelection(true);
  robot->show();
  dots->show();
}

void KwEEditScanWindow::handleScanningChanged(bool isScanning)
{
  // The end of scanning withdraws the registration, so canSave answers false until the next
  // registerScansComplete. A start changes nothing here.
  if (!isScanning)
    myIsScanRegistered = false;
}

void KwEEditScanWindow::handleRegisterScansComplete()
{
  if (!isControllerWindow())
    return;
  myIsScanRegistered = true;
  emit canSaveChanged(true);
}

void KwEEditScanWindow::handleOpenTimeout()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  auto *scanActions = mainWindow != nullptr
                        ? qobject_cast<KwEActionsMapScan *>(
                            mainWindow->getActionSet(KwEMainWindow::MAP_SCAN_ACTIONS))
                        : nullptr;
  if (!RYQ_ASSERT(scanActions != NULL))
    return;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  KwEMapScannerUserPrefs *prefs = scanner->userPrefs();
  // A scanner already working for this window counts as free, so that being its own holder does
  // not block the start. While window A is being scanned, window B finds it busy: B names A in its
  // message and, in batch mode, tries again every second until A is done and B is active.
  const bool isFree = !scanner->isScanning() || scanner->scanWindow() == this;
  if (mainWindow->activeEditWindow() == this && isFree)
  {
    myIsOpenWaiting = false;
    // Outside auto start and batch mode the window stops waiting here and leaves the start to the
    // user.
    if (prefs->isAutoStart() || scanner->isBatchMode())
      scanActions->handleStartScan();
    return;
  }
  QString busyName;
  if (auto *busy = qobject_cast<KwEEditWindow *>(scanner->scanWindow()))
    busyName = busy->getDisplayName();
  const bool isBatch = prefs->isBatchMode();
  QString message;
  // Told on the first refusal only: later timeouts find myIsOpenWaiting set and stay silent. Batch
  // mode tells nothing, since it retries by itself.
  if (!isBatch && !myIsOpenWaiting)
    message = tr("<p><nobr>Only one scan file may be processed at a time.</nobr></p><p>When %1 "
                 "has finished, display this window again and press the <b><nobr>Scan Tools, "
                 "Start</nobr></b> button.</p><p>If you would like to have multiple scan files "
                 "processed automatically, open the <b>Scan Tools, Settings</b>, select the "
                 "Processing tab, and turn on the \"Run in batch mode\" checkbox.</p>")
                .arg(busyName.toHtmlEscaped());
  // Set before the message box, whose event loop can deliver handleScanPrefsChanged; that slot
  // ignores a change unless the flag is set.
  myIsOpenWaiting = true;
  if (!message.isEmpty() && RyQOptionalMessageBox::isShowMessage(SCAN_BUSY_KEY))
    RyQOptionalMessageBox::information(SCAN_BUSY_KEY, this, RyQEnv::getIt()->getAppName(),
                                       message, tr("OK"), QString(), QString(), 0, -1,
                                       Qt::RichText);
  if (isBatch)
    startOpenTimer(1000);
}

void KwEEditScanWindow::handleScanPrefsChanged()
{
  // Only a window waiting for its turn follows the settings: batch mode switched on starts the
  // retries, switched off stops them. Another change in the meantime starts the second afresh.
  if (!myIsOpenWaiting)
    return;
  if (!RYQ_ASSERT((KwEMapScanner::getIt() != NULL) &&
                  (KwEMapScanner::getIt()->userPrefs() != NULL)))
    return;
  if (KwEMapScanner::getIt()->userPrefs()->isBatchMode())
    startOpenTimer(1000);
  else if (myOpenTimer != nullptr)
    myOpenTimer->stop();
}

void KwEEditScanWindow::handleRequestComplete(int requestType, bool isSuccess,
                                              const QString &text)
{
  if (!isControllerWindow())
    return;
  // The range check needs the request types from REQUEST_MAKE_MAP to REQUEST_UNCLEAN to stay
  // together in the enumeration. A type placed between them counts as one that changes the map.
  if (requestType >= KwEMapScanner::REQUEST_MAKE_MAP &&
      requestType <= KwEMapScanner::REQUEST_UNCLEAN)
  {
    // A failed map build is remembered so that askClose does not go on saying that the scan is
    // still being processed.
    if (requestType == KwEMapScanner::REQUEST_MAKE_MAP)
      myIsProcessingFailed = !isSuccess;
    if (isSuccess)
    {
      // The map has changed, so a file saved earlier no longer matches it and askClose asks again.
      // A map save still under way is not counted as current either when it completes.
      myIsMapSaveInProgress = false;
      myIsSavedMapCurrent = false;
    }
    return;
  }
  if (requestType != KwEMapScanner::REQUEST_SAVE_AS)
    return;
  // Takes off the wait cursor set by saveAs, on success and failure alike, and before a message
  // box can open.
  QApplication::restoreOverrideCursor();
  // Only the pending save is forgotten. mySavedMapFilePath and the saved flags go on describing
  // the last map save that worked.
  if (!isSuccess)
  {
    myIsMapSaveInProgress = false;
    myPendingMapFilePath.clear();
    RyQMessageBox::warning(
      this, RyQEnv::getIt()->getAppName(),
      text.isEmpty() ? tr("An error occurred while saving %1").arg(myLastSaveFilePath) : text,
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    return;
  }
  // On success the text is the path written, or empty when it is the one asked for. Asked for
  // "hall" and answered "hall2", the status bar names "hall2".
  const QString savedPath = text.isEmpty() ? myLastSaveFilePath : text;
  if (myIsMapSaveInProgress)
  {
    // The first flag stays set from now on, while the second falls with the next change to the
    // map; askClose reads the pair to tell "never saved" from "changed since".
    myIsSavedAsMap = true;
    myIsSavedMapCurrent = true;
    myIsMapSaveInProgress = false;
    mySavedMapFilePath = text.isEmpty() ? myPendingMapFilePath : text;
    myPendingMapFilePath.clear();
  }
  const QString savedName = QFileInfo(savedPath).fileName();
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    mainWindow->statusBar()->showMessage(tr("Saved file %1").arg(savedName), 5000);
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  // A file written under another name is worth a message, unless batch mode is on, which must not
  // stop at a dialog.
  if (!text.isNull() && text != myLastSaveFilePath && !scanner->isBatchMode())
  {
    KwEMapScannerUserPrefs *prefs = scanner->userPrefs();
    if (prefs->isShowFileRename())
    {
      bool isShowAgain = true;
      RyQOptionalMessageBox::information(&isShowAgain, this, RyQEnv::getIt()->getAppName(),
                                         tr("Saved file %1.").arg(savedName), tr("OK"),
                                         QString(), QString(), 0, -1, Qt::PlainText);
      prefs->setShowFileRename(isShowAgain);
    }
  }
  else if (scanner->isBatchMode())
  {
    // In batch mode the save ends this window's work. Closing goes through closeEvent, which has
    // the scanner close the scan, so that a waiting window can have its turn; a map just saved and
    // still current raises no question.
    close();
  }
}

bool KwEEditScanWindow::confirmClose() { return askClose(tr("Continue to close the scan?")); }

bool KwEEditScanWindow::askClose(const QString &question)
{
  QString message;
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  // A window that the scanner is not working for has nothing to lose and closes without a
  // question. For the others the first case that fits decides, so unfinished work is named before
  // the state of the saved map, and only a map saved and unchanged since passes silently.
  if (isControllerWindow())
  {
    const QString name = getDisplayName();
    if (!myIsScanRegistered && !myIsProcessingFailed)
      message = tr("The scan file %1 is still being processed.\n\n%2").arg(name, question);
    else if (scanner->isRequestInProgress())
      message = tr("A scanning operation on file %1 is still\nin progress. \n\n%2")
                  .arg(name, question);
    else if (myIsSavedAsMap && myIsSavedMapCurrent)
      message = QString();
    else if (myIsSavedAsMap)
      message = tr("The scan for %1 has changed since it was last saved as a map file.\n\n%2")
                  .arg(name, question);
    else
      message = tr("The scan file %1 has not been saved as a map file.\n\n%2").arg(name, question);
  }
  if (!message.isEmpty())
  {
    const int answer = RyQMessageBox::question(this, RyQEnv::getIt()->getAppName(), message,
                                               tr("Yes"), tr("No"), QString(), 1, 1,
                                               Qt::PlainText);
    // Only button 0, Yes, lets the closing go on.
    if (answer != 0)
      return false;
    // saveAs leaves its wait cursor set until the request completes; a window closed before then
    // takes it off here.
    if (QApplication::overrideCursor() != nullptr)
      QApplication::restoreOverrideCursor();
  }
  // A closeEvent that follows a confirmClose finds the answer here and does not ask a second time.
  myIsCloseConfirmed = true;
  return true;
}

void KwEEditScanWindow::closeEvent(QCloseEvent *event)
{
  if (myIsMapFile)
  {
    KwEEditMapWindow::closeEvent(event);
    return;
  }
  qDebug("KwEEditScanWindow::closeEvent %s", RyLog::escaped(qUtf8Printable(getFileName())).c_str());
  if (myIsCloseConfirmed || confirmClose())
  {
    // The scan is closed only by the window that holds it; another scan window closing must not
    // end the running one.
    if (isControllerWindow())
      KwEMapScanner::getIt()->closeScan();
    KwEEditMapWindow::closeEvent(event);
  }
  else
  {
    // Ignoring the event keeps the window open, and the signal lets whoever started the closing
    // know that it was stopped.
    event->ignore();
    emit cancellingClose(this);
  }
  qDebug("KwEEditScanWindow::closeEvent end %s ",
         RyLog::escaped(qUtf8Printable(getFileName())).c_str());
}

QString KwEEditScanWindow::getSavedMapFilePath() { return mySavedMapFilePath; }
QString KwEEditScanWindow::getLastSaveFilePath() { return myLastSaveFilePath; }
bool KwEEditScanWindow::isMapFile() { return myIsMapFile; }

void KwEEditScanWindow::switchToMapFile(const QString &path)
{
  if (!myMapViewPtr)
    return;
  // Set first, because createToolkit and the other overrides called below choose the map file's
  // branch by it.
  myIsMapFile = true;
  if (KwEMapScanner *scanner = KwEMapScanner::getIt())
  {
    // Gives back the scanner now and clears the flag, so that the destructor does not do it again.
    // Without the disconnects, later scanner results and settings changes would still reach the
    // scan handlers.
    if (myIsAcquired)
      scanner->scanWindowClosed();
    myIsAcquired = false;
    disconnect(scanner, nullptr, this, nullptr);
    if (scanner->userPrefs() != nullptr)
      disconnect(scanner->userPrefs(), nullptr, this, nullptr);
  }
  // The path has to be the map file's before createToolkit runs, since the base class's toolkit
  // reads the window's file. The scan's view preferences are recorded under that path, so the view
  // carries over.
  setFilePathName(path);
  if (KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt())
    history->setFilePrefs(path, myMapViewPtr->userPrefs());
  if (auto *map = qobject_cast<KwEMap *>(myMapViewPtr->map()))
  {
    map->setMapMode(true);
    createToolkit(map);
  }
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
  {
    // The window stays the active one, but its answers to canSave, canCut and the like have
    // changed. Passing null first makes the second call a change of window rather than a repeat.
    mainWindow->handleEditWindowActivated(nullptr);
    mainWindow->handleEditWindowActivated(this);
  }
}
