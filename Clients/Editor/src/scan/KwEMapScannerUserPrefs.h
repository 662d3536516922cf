#ifndef KWEMAPSCANNERUSERPREFS_H
#define KWEMAPSCANNERUSERPREFS_H

#include "KwEMapScanner.h"
#include "RyQUserPrefs.h"

class KwEImageUserPrefs;

/// The scan-processing settings ("/2dScans"): which steps run by
/// themselves, batch processing of several scan files, the parameters
/// handed to the processing engine, the clean, map and DXF values, the
/// JPEG export values of processed scans (subgroup "/Jpeg", apart from the
/// program's own image settings), the processing mode and which
/// informational messages are shown.
///
/// The scan controller keeps the one live set; pages and dialogs edit
/// working copies that OK copies into it.  The set itself enforces no
/// bounds: the pages limit what a person can enter.
class KwEMapScannerUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit KwEMapScannerUserPrefs(bool isReadNow = false, QObject *parent = nullptr,
                                  const char *name = nullptr);
  ~KwEMapScannerUserPrefs() override;

  virtual bool isAutoFit();
  virtual bool isAutoTrack();
  virtual double getMinLoopProbability();
  virtual double getMaxRange();
  virtual double getRangeError();
  virtual double getAngleError();
  virtual double getDriftError();
  virtual double getMaxScanMatchError();
  virtual double getMaxScanDistance();
  virtual int getCleanGridSize();
  virtual int getCleanMaxRange();
  virtual bool isAutoStart();
  virtual bool isAutoClean();
  virtual bool isAutoSave();
  virtual bool isBatchMode();
  virtual bool isAppendDateTimeInBatchMode();
  virtual bool isShowRegisteringStatus();
  virtual bool isShowRegistrationComplete();
  virtual bool isShowFileRename();
  virtual bool isShowBusyStatus();
  virtual bool isShowRobotTrail();
  /// The JPEG export values; never null.
  virtual KwEImageUserPrefs *getImageUserPrefs();
  virtual double getDxfDivisor();
  virtual int getMapResolution();
  virtual KwEMapScanner::ScanMode getScanMode();
  virtual bool isAddScanModeToStartButton();

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

public slots:
  virtual void setAutoFit(bool value);
  virtual void setAutoTrack(bool value);
  virtual void setMinLoopProbability(double value);
  virtual void setMaxRange(double value);
  virtual void setRangeError(double value);
  virtual void setAngleError(double value);
  virtual void setDriftError(double value);
  virtual void setMaxScanMatchError(double value);
  virtual void setMaxScanDistance(double value);
  virtual void setCleanGridSize(int value);
  virtual void setCleanMaxRange(int value);
  virtual void setAutoStart(bool value);
  virtual void setAutoClean(bool value);
  virtual void setAutoSave(bool value);
  virtual void setBatchMode(bool value);
  virtual void setAppendDateTimeInBatchMode(bool value);
  virtual void setShowRegisteringStatus(bool value);
  virtual void setShowRegistrationComplete(bool value);
  virtual void setShowFileRename(bool value);
  virtual void setShowBusyStatus(bool value);
  virtual void setShowRobotTrail(bool value);
  virtual void setDxfDivisor(double value);
  virtual void setMapResolution(int value);
  virtual void setScanMode(KwEMapScanner::ScanMode value);
  virtual void setAddScanModeToStartButton(bool value);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  /// Stores value and announces it when it differs from the one held.
  template <typename T> void change(T *field, T value);

  bool myIsAutoFit = true;
  bool myIsAutoTrack = false;
  bool myIsAutoStart = true;
  bool myIsAutoClean = true;
  bool myIsAutoSave = true;
  bool myIsBatchMode = false;
  bool myIsAppendDateTime = true;
  double myMinLoopProbability = 0.8;
  double myMaxRange = 16000.0;
  double myRangeError = 10.0;
  double myAngleError = 2.0;
  double myDriftError = 1.0;
  double myMaxScanMatchError = 75.0;
  double myMaxScanDistance = 2000.0;
  int myCleanGridSize = 50;
  int myCleanMaxRange = 8000;
  bool myIsShowRegisteringStatus = true;
  bool myIsShowRegistrationComplete = true;
  bool myIsShowFileRename = true;
  bool myIsShowBusyStatus = true;
  bool myIsShowRobotTrail = false;
  KwEImageUserPrefs *myImageUserPrefs = nullptr;
  double myDxfDivisor = 1.0;
  int myMapResolution = 20;
  KwEMapScanner::ScanMode myScanMode = KwEMapScanner::SCAN_MODE_NORMAL;
  bool myIsAddScanModeToStartButton = false;
};

#endif // KWEMAPSCANNERUSERPREFS_H
