#ifndef KWEEDITSCANWINDOW_H
#define KWEEDITSCANWINDOW_H

#include <QPointer>
#include <QString>

#include "KwEEditMapWindow.h"

class QTimer;
class RyQPolyData;
class RyQRobotData;
class RyQMapItemUserPrefs;

/// The edit window of a scan log (".2d") that the scan controller turns
/// into a map.  It shows the map as the controller builds it, with the
/// robot's path as a trail and the newest scan's readings as dots; saves
/// the result through the controller (map, world, JPEG ...); refuses to
/// close unasked while the scan is unsaved or still being processed; and,
/// once the scan has been saved as a map file and finished, turns into an
/// ordinary map window on that file (map-file mode).
///
/// Only one scan is processed at a time: a scan window that opens while
/// the controller works for another says so, or in batch mode waits and
/// tries again every second.
class KwEEditScanWindow : public KwEEditMapWindow
{
  Q_OBJECT

public:
  KwEEditScanWindow(const QString &filePathName, QWidget *parent = nullptr,
                    const char *name = nullptr);
  ~KwEEditScanWindow() override;

  QString getFileFormat() override;
  QString getSaveFilter() override;
  QString getSaveFileName() override;
  QString getSaveCaption() override;
  bool prepareSaveAs(const QString &fileName, const QString &filter) override;
  QString adjustSaveFileName(const QString &fileName, const QString &filter) override;
  bool isConfirmOverwrite(const QString &fileName, const QString &filter) override;
  /// Hands the save to the controller; the outcome comes through
  /// handleRequestComplete.  0 started, 2 failed.
  int saveAs(const QString &fileName, const QString &text1, const QString &text2,
             const QString &filter) override;
  /// In scan mode the save is the controller's: started, not awaited.
  bool saveAndWait() override;
  bool saveAsAndWait(const QString &fileName, const QString &text1, const QString &text2,
                     const QString &filter) override;
  bool canCut() override;
  bool canDraw() override;
  bool canSave() override;
  bool hasFile() override;
  bool isInserting() override;

  /// Whether the window may close now ("Continue to close the scan?").
  virtual bool confirmClose();
  /// Asks question after saying what would be lost; true to go on.
  virtual bool askClose(const QString &question);
  virtual QString getSavedMapFilePath();
  virtual QString getLastSaveFilePath();
  virtual bool isMapFile();
  /// Becomes a map window on the map file at path.
  virtual void switchToMapFile(const QString &path);

  bool isScanRegistered() const { return myIsScanRegistered; }
  bool isSavedMapCurrent() const { return myIsSavedMapCurrent; }
  bool isOpenWaiting() const { return myIsOpenWaiting; }
  QTimer *openTimer() const { return myOpenTimer; }

public slots:
  void save() override;
  virtual void handleScanningChanged(bool isScanning);
  virtual void handleRegisterScansComplete();
  virtual void handleRequestComplete(int requestType, bool isSuccess, const QString &text);
  virtual void handleOpenTimeout();
  virtual void handleScanPrefsChanged();

protected:
  RyQMap *newMap() override;
  void createToolkit(RyQMap *map) override;
  void closeEvent(QCloseEvent *event) override;
  /// Whether this window is the one the controller processes.
  bool isControllerWindow();
  void startOpenTimer(int msecs);

  bool myIsScanRegistered = false;
  bool myIsMapSaveInProgress = false;
  bool myIsSavedAsMap = false;
  bool myIsSavedMapCurrent = false;
  /// Processing ended without registering the scans (the engine refused
  /// or failed): nothing is still being processed.
  bool myIsProcessingFailed = false;
  /// The map file last written; the one being written stays pending until
  /// the save succeeds, so that a failed save is never opened by Finish.
  QString mySavedMapFilePath;
  QString myPendingMapFilePath;
  QString myLastSaveFilePath;
  bool myIsMapFile = false;
  bool myIsCloseConfirmed = false;
  QTimer *myOpenTimer = nullptr;
  bool myIsOpenWaiting = false;
  /// Whether the window counts among the controller's scan windows.
  bool myIsAcquired = false;
  /// The scan display's subjects and their drawing styles.
  QPointer<RyQRobotData> myRobotData;
  QPointer<RyQPolyData> myDotsData;
  QPointer<RyQMapItemUserPrefs> myRobotPrefs;
  QPointer<RyQMapItemUserPrefs> myDotsPrefs;
};

#endif // KWEEDITSCANWINDOW_H
