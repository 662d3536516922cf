#ifndef KWEMAPSCANNER_H
#define KWEMAPSCANNER_H

#include <QCursor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>
#include <memory>

#include "KwEMapScanInfo.h"

class QTimer;
class KwEMap;
class KwEMapRobotWithTrail;
class KwEMapScanEngine;
class KwEMapScanFileHeader;
class KwEMapScanRedrawEvent;
class KwEMapScannerProcessUserPrefs;
class KwEMapScannerUserPrefs;
class RyQMapPolyDots;
class RyQPolyData;
class RyQRobotData;

/// The one controller that turns a robot's laser-scan log (".2d") into a
/// map.  It accepts a scan file for one scan edit window at a time after
/// checking its header, hands the work to the scan-processing engine and
/// draws what the engine reports on the scan window's map: scan points,
/// the robot's pose and trail, the readings of the newest scan.  It pauses
/// and single-steps the processing, and passes four requests to the
/// engine: make the map, clean it, undo the cleaning, save the result.
///
/// The engine is not part of this program: by default every request is
/// refused by KwEMapScanAbsentEngine and reported through requestComplete
/// with the engine's reason, and the controller stays usable.
///
/// Threads: everything runs on the GUI thread except lock(), unlock(),
/// setScanning(), setRequestInProgress() and the post... operations, which
/// the engine calls from its own thread.  State changes that may come from
/// there travel as events the controller posts to itself, so signals are
/// emitted on the GUI thread only.  While paused, the GUI thread holds one
/// extra level of the recursive lock, so the engine waits at its next scan
/// and the GUI keeps working.
class KwEMapScanner : public QObject
{
  Q_OBJECT

public:
  enum ScanMode
  {
    SCAN_MODE_NORMAL = 0,
    /// Without corrections.
    SCAN_MODE_RAW = 1
  };
  enum RequestType
  {
    REQUEST_NONE = 0,
    REQUEST_MAKE_MAP = 1,
    REQUEST_CLEAN = 2,
    /// Undo the cleaning; also a clean with a grid size below 1.
    REQUEST_UNCLEAN = 3,
    REQUEST_SAVE_AS = 4
  };
  enum SaveFormat
  {
    SAVE_SCAN = 0,
    SAVE_CORRECTED_SCAN = 1,
    SAVE_MAP = 2,
    SAVE_WORLD = 3,
    SAVE_JPEG = 4,
    SAVE_DXF = 5
  };
  /// Ids of the signal events the controller receives.
  enum SignalId
  {
    SCANNING_CHANGED = 67201,
    REQUEST_IN_PROGRESS_CHANGED = 67202,
    /// All scans added, registration begins.
    REGISTERING_SCANS = 67203,
    REGISTRATION_COMPLETE = 67204,
    /// A save succeeded; carries the file name.
    SAVE_SUCCEEDED = 67205
  };

  /// The controller, made on the first call (from any thread) and deleted
  /// at program exit.
  static KwEMapScanner *getIt();
  /// Deletes the controller now (program exit; tests start afresh).
  static void deleteIt();

  ~KwEMapScanner() override;

  /// Accepts a scan file for a scan window (a KwEEditScanWindow): checks
  /// the header, takes the window's map, robot and dots, and announces
  /// scanning.  False while a scan is open, while a request runs (with a
  /// message) or when the file is refused.
  virtual bool initScan(const QString &scanFileName, QWidget *scanWindow);
  /// Reads the header of a scan file (name: what the user calls it); when
  /// it is not a scan log, tells the user why in a box over the parent
  /// and returns false.
  virtual bool checkScanFile(const QString &scanFileName, const QString &name, QWidget *parent);
  virtual bool isScanning();
  virtual bool isRequestInProgress();
  virtual bool isPaused();
  virtual bool isBatchMode();
  /// The live scan settings, made on first use.
  virtual KwEMapScannerUserPrefs *userPrefs();
  virtual QWidget *scanWindow();
  virtual KwEMapRobotWithTrail *robotItem();
  /// Counts the scan windows open; batch mode needs more than one.
  virtual void scanWindowOpened();
  virtual void scanWindowClosed();
  /// "/scanMode" of the settings, 0 without settings.
  virtual int getScanMode();
  virtual void setStatus(const QString &text);
  virtual void clearStatus();
  /// Whether a request of the type may start now; reports why not through
  /// requestComplete.  Called under the lock.
  virtual bool validateState(int requestType);
  /// Any thread: takes effect on the GUI thread through an event.
  virtual void setScanning(bool isScanning);
  /// Any thread: the request state changes when the posted event is
  /// handled.
  virtual void setRequestInProgress(bool isInProgress, int requestType);
  /// Any thread; the label names the caller for tracing only.
  virtual void lock(const QString &label);
  virtual void unlock(const QString &label);
  /// Draws the scans of a redraw event on the map.
  virtual void processRedraw(KwEMapScanRedrawEvent *event);

  /// The engine requests go to; the absent engine unless one was set.
  KwEMapScanEngine *engine() { return myEngine.get(); }
  /// Whether a scan-processing engine is installed: without one every
  /// request is refused, and trying again cannot help.
  bool isEngineAvailable() const;
  /// Replaces the engine (the old one is deleted).  GUI thread, while no
  /// request runs.
  void setEngine(std::unique_ptr<KwEMapScanEngine> engine);

  // For the engine, from any thread.
  /// Counts one pending redraw (and full redraw) under the lock and posts
  /// the records.
  void postRedrawEvent(const QList<KwEMapScanInfo> &records, bool isRedrawAll);
  /// Posts a signal event of a SignalId with an optional parameter.
  void postSignal(int signalId, const QVariant &param = QVariant());
  /// Posts the end of a request.
  void postRequestComplete(int requestType, bool isSuccess, const QString &message);
  /// Posts the wait cursor on or off.
  void postWaitCursor(bool isOn);

  /// The status text last shown; null when none.
  QString statusText() const { return myStatusText; }
  /// Whether the GUI thread holds the pause hold.
  bool isPauseHeld() const { return myIsPauseHeld; }
  bool isStepping() const { return myIsStepping; }
  unsigned int lastScanId() const { return myLastScanId; }
  int requestType() const { return myRequestType; }
  KwEMap *map() const;
  /// The file of the open scan; null until one is accepted.
  QString scanFileName() const { return myScanFileName; }
  KwEMapScannerProcessUserPrefs *processUserPrefs() const { return myProcessUserPrefs; }

public slots:
  /// Ends the scan from any state; always true.  Does not stop the engine
  /// or the redraw timers.
  virtual bool closeScan();
  virtual void makeMap();
  virtual void clean();
  virtual void unClean();
  /// format: a SaveFormat.
  virtual void saveAs(const QString &fileName, int format);
  virtual void setPaused(bool isPaused);
  /// Lets one more scan through.
  virtual void step();
  virtual void handleRedrawTimeout();
  virtual void handleRedrawAllTimeout();
  virtual void handleAddScansComplete();
  virtual void handleRegisterScansComplete();
  virtual void handleMapDataLoaded(const QString &mapName, bool isReload);
  virtual void handleMapReadComplete(bool isSuccess, const QString &errorText);
  virtual void handleMapSaveComplete(bool isSuccess, const QString &errorText);
  virtual void handlePrefsChanged();
  virtual void handleMapDestroyed();

signals:
  void scanningChanged(bool isScanning);
  void pausedChanged(bool isPaused);
  void requestInProgressChanged(bool isInProgress);
  void requestComplete(int requestType, bool isSuccess, const QString &message);
  void scanAdded(unsigned long scanId);
  void addScansComplete();
  void registerScansComplete();
  void mapBoundsChanged();
  void scanModeChanged(int scanMode);

protected:
  KwEMapScanner();

  void customEvent(QEvent *event) override;
  void resetScan();
  void createScanWrapper();
  void processSaveSuccess(const QString &fileName);
  /// After a refusal: the request ends at once with the engine's reason.
  void refuseRequest(int requestType, const char *logText, const QString &statusText);
  static void reportInvalidHeader(const KwEMapScanFileHeader &header, const QString &name,
                                  QWidget *parent);
  void takePauseHold();
  void releasePauseHold();

  QString myScanFileName;
  QPointer<QWidget> myScanWindow;
  /// Guarded: a refused scan or a closed window never leaves it dangling.
  QPointer<KwEMap> myMap;
  QPointer<KwEMapRobotWithTrail> myRobot;
  QPointer<RyQRobotData> myRobotData;
  QPointer<RyQMapPolyDots> myDotsItem;
  QPointer<RyQPolyData> myDotsData;
  QRecursiveMutex myMutex;
  KwEMapScannerUserPrefs *myUserPrefs = nullptr;
  KwEMapScannerProcessUserPrefs *myProcessUserPrefs = nullptr;
  bool myIsScanning = false;
  bool myIsRequestInProgress = false;
  bool myIsPaused = false;
  bool myIsStepping = false;
  bool myIsStepDone = false;
  unsigned int myLastScanId = 0;
  int myRequestType = REQUEST_NONE;
  int myCleanGridSize = 0;
  bool myIsTileBoundsPending = true;
  int myRedrawCount = 0;
  QTimer *myRedrawTimer = nullptr;
  bool myIsRedrawPending = false;
  QTimer *myRedrawAllTimer = nullptr;
  bool myIsRedrawAllPending = false;
  QString myStatusText;
  bool myIsBoundsChanged = false;
  QCursor mySavedCursor;
  int myNumPendingRedrawEvents = 0;
  int myNumPendingRedrawAllEvents = 0;
  int myLastRobotIndex = -1;
  int myScanWindowCount = 0;
  bool myIsBatchMode = false;
  int myScanMode = SCAN_MODE_NORMAL;
  bool myIsPauseHeld = false;
  /// The request state of the last event posted.
  bool myPostedIsRequestInProgress = false;
  int myPostedRequestType = REQUEST_NONE;
  std::unique_ptr<KwEMapScanEngine> myEngine;

private:
  static KwEMapScanner *ourIt;
};

#endif // KWEMAPSCANNER_H
