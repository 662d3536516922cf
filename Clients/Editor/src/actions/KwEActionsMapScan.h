#ifndef KWEACTIONSMAPSCAN_H
#define KWEACTIONSMAPSCAN_H

#include <QPointer>
#include <QVector>

#include "RyQActionSet.h"

class QDialog;
class QEvent;
class QTextEdit;
class KwEEditScanWindow;
class KwEMapRobotWithTrail;
class KwEMapScannerPrefsDialog;
class KwEMapScannerUserPrefs;
class RyQAction;
class RyQOptionalMessageBox;

/// The Scan tools: they drive the processing of a scan log opened in a
/// scan window through the scan controller - start (and restart), pause,
/// step, clean, reset, save, finish, the scan settings and help - keep the
/// map or the robot in view while the scan is processed, and run the
/// automatic sequence make map, clean, save that the scan settings ask
/// for.  Each tool is enabled by the controller's state and the active
/// window; the Scan tool bar shows only while a scan window is active.
class KwEActionsMapScan : public RyQActionSet
{
  Q_OBJECT

public:
  enum Tool
  {
    START_SCAN = 0,
    PAUSE_SCAN,
    STEP_SCAN,
    CLEAN_SCAN,
    UNCLEAN_SCAN,
    SAVE_AS_SCAN,
    CLOSE_SCAN,
    SCAN_SETTINGS,
    AUTO_FIT,
    AUTO_TRACK,
    SCAN_HELP,
    TOOL_COUNT
  };
  /// Place of the Scan tool bar in the main window's tool-bar table.
  static constexpr int SCAN_TOOL_BAR = 5;

  explicit KwEActionsMapScan(QObject *parent);
  ~KwEActionsMapScan() override;

  virtual RyQAction *getStartScanAction();
  virtual RyQAction *getPauseScanAction();
  virtual RyQAction *getStepAction();
  virtual RyQAction *getCleanAction();
  virtual RyQAction *getUnCleanAction();
  virtual RyQAction *getSaveAsAction();
  virtual RyQAction *getCloseAction();
  virtual RyQAction *getSettingsAction();
  virtual RyQAction *getAutoFitInWindowAction();
  virtual RyQAction *getAutoTrackRobotAction();
  virtual RyQAction *getHelpAction();

  /// The set's working copy of the scan settings, made on first use.
  KwEMapScannerUserPrefs *getScannerUserPrefs();
  KwEMapScannerPrefsDialog *settingsDialog() const { return mySettingsDialog; }
  KwEEditScanWindow *editWindow() const { return myEditWindowPtr.data(); }
  bool isRestart() const { return myIsRestart; }
  QDialog *helpDialog() const { return myHelpDialog; }

public slots:
  virtual void handleStartScan();
  virtual void handlePauseScan(bool isOn);
  virtual void handleStep();
  virtual void handleClean();
  virtual void handleUnClean();
  virtual void handleSaveAs();
  virtual void handleClose();
  virtual void handleSettings();
  virtual void handleAutoFitInWindow(bool isOn);
  virtual void handleAutoTrackRobot(bool isOn);
  virtual void handleHelp();
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleMapBoundsChanged();
  virtual void handleRobotPositionChanged();
  virtual void handleScanningChanged(bool isScanning);
  virtual void handleRequestInProgressChanged(bool isRequestInProgress);
  virtual void handleRequestComplete(int request, bool isSuccess, const QString &errorMsg);
  virtual void handleAddScansComplete();
  virtual void handleRegisterScansComplete();
  virtual void updateActionsEnabled();
  virtual void showScanToolBar();
  virtual void hideScanToolBar();
  virtual void handleShowAgainToggled(bool isShowAgain);
  virtual void handleScannerPausedChanged(bool isPaused);

signals:
  void inProgressChanged(bool isInProgress);

public:
  virtual QDialog *createHelpDialog();
  virtual void fillHelpText(QTextEdit *view);
  virtual void setActionEnabled(int index, bool isEnabled, bool isRemember);
  virtual bool isActionEnabled(int index);
  virtual void showRegistrationComplete();

protected:
  void customEvent(QEvent *event) override;
  /// Switches a toggle tool without its slot telling anyone.
  static void setToggle(RyQAction *action, bool isOn);
  bool isRawMode();

  QVector<RyQAction *> myActions;
  QVector<bool> myIsActionEnabled;
  QPointer<KwEEditScanWindow> myEditWindowPtr;
  QPointer<KwEMapRobotWithTrail> myRobotPtr;
  bool myIsRestart = false;
  bool myIsAutoCleaning = false;
  bool myIsAutoSavePosted = false;
  KwEMapScannerUserPrefs *myUserPrefs = nullptr;
  KwEMapScannerPrefsDialog *mySettingsDialog = nullptr;
  QDialog *myHelpDialog = nullptr;
  bool myIsShowRegisteringAgain = true;
  bool myIsSettingPausedState = false;
  QPointer<RyQOptionalMessageBox> myRegisteringBoxPtr;
};

#endif // KWEACTIONSMAPSCAN_H
