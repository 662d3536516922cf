#ifndef KWETOOLBARMAPSCAN_H
#define KWETOOLBARMAPSCAN_H

#include <QPointer>

#include "KwEEditScanWindow.h"
#include "KwEMapScanSinglePrefsDialog.h"
#include "RyQToolBar.h"

class KwEActionsMapScan;
class QMenu;
class QToolButton;

/// The main window's "Scan Tools": start (normal or raw processing, from
/// the start button's menu when the scan settings offer the choice), step,
/// pause and resume, finish, save as, clean (with its settings in the
/// clean button's menu), reset, settings, auto fit, track and help.
///
/// The tool bar floats over the main window and shows while a scan window
/// is active; its buttons always show their labels with large icons.
class KwEToolBarMapScan : public RyQToolBar
{
  Q_OBJECT

public:
  KwEToolBarMapScan(KwEActionsMapScan *scanActions, const QString &settingsGroup,
                    QMainWindow *mainWindow, const char *name = nullptr);
  ~KwEToolBarMapScan() override;

  void addButton(QToolButton *btn) override;
  using RyQToolBar::addButton;

  QToolButton *startButton() const { return myStartButton; }
  QToolButton *cleanButton() const { return myCleanButton; }
  QToolButton *stepButton() const { return myStepButton; }
  QToolButton *pauseButton() const { return myPauseButton; }
  QMenu *startMenu() const { return myStartMenu; }
  QMenu *cleanMenu() const { return myCleanMenu; }
  KwEMapScanSinglePrefsDialog *cleanPrefsDialog() const { return myCleanPrefsDialog; }
  KwEEditScanWindow *editWindow() const { return myEditWindow; }

public slots:
  virtual void showCleanPrefsDialog();
  virtual void handleStartPopupActivated(int mode);
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleScanModeChanged(int mode);
  virtual void handleScanPrefsChanged();

private:
  enum NextButton
  {
    NEXT_PLAIN,
    NEXT_START,
    NEXT_STEP,
    NEXT_PAUSE,
    NEXT_CLEAN
  };
  /// Attaches the menu to the button with its own arrow, or takes it off.
  static void attachMenu(QToolButton *button, QMenu *menu, bool isAttached);
  /// Keeps the button as wide as it is with the label, whatever the
  /// action later calls itself.
  static void fixWidthFor(QToolButton *button, const QString &label);

  QPointer<KwEActionsMapScan> myScanActions;
  QPointer<KwEEditScanWindow> myEditWindow;
  QToolButton *myStartButton;
  QToolButton *myCleanButton;
  QToolButton *myStepButton;
  QToolButton *myPauseButton;
  QMenu *myStartMenu;
  QMenu *myCleanMenu;
  QPointer<KwEMapScanSinglePrefsDialog> myCleanPrefsDialog;
  bool myIsRawOffered;
  NextButton myNextButton;
};

#endif
