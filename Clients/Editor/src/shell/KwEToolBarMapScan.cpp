/*
 * Builds the scan tool bar from the scan actions and keeps its title, start menu and button widths
 * in step with the scanner. The constructor sets myNextButton just before it adds an action, and
 * addButton reads that mark to learn which button it has been handed and how to fit it out. From
 * then on signals from the scanner, its preferences and the main window drive the handlers. A mode
 * chosen in the start menu is stored in the preferences and then the start action is triggered,
 * after the user has agreed to close a running scan.
 */
#include "KwEToolBarMapScan.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include "KwEActionsMapScan.h"
#include "KwEEditScanWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapScanSinglePrefsDialog.h"
#include "KwEMapScanner.h"
#include "KwEMapScannerUserPrefs.h"
#include "RyQAction.h"
#include "RyQEnv.h"

namespace
{
/// The icon size of the floating tool bars' buttons.
const QSize LARGE_ICONS(32, 32);
} // namespace

KwEToolBarMapScan::KwEToolBarMapScan(KwEActionsMapScan *scanActions,
                                     const QString &settingsGroup, QMainWindow *mainWindow,
                                     const char *name)
  : RyQToolBar(settingsGroup, mainWindow, name),
    myScanActions(scanActions),
    myStartButton(nullptr),
    myCleanButton(nullptr),
    myStepButton(nullptr),
    myPauseButton(nullptr),
    myStartMenu(nullptr),
    myCleanMenu(nullptr),
    myIsRawOffered(false),
    myNextButton(NEXT_PLAIN)
{
  setOwnLook(Qt::ToolButtonTextUnderIcon, LARGE_ICONS);
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  // Read before the start action is added, because addButton uses it to decide whether the start
  // button gets its menu at once.
  myIsRawOffered = scanner->userPrefs()->isAddScanModeToStartButton();
  connect(scanner->userPrefs(), &RyQUserPrefs::prefsChanged, this,
          &KwEToolBarMapScan::handleScanPrefsChanged);
  if (scanActions != nullptr)
  {
    // The mark holds for one button only: addButton sets it back to NEXT_PLAIN, so the actions
    // added without a mark, such as close and save as, get no special treatment.
    myNextButton = NEXT_START;
    scanActions->getStartScanAction()->addTo(this);
    myNextButton = NEXT_STEP;
    scanActions->getStepAction()->addTo(this);
    myNextButton = NEXT_PAUSE;
    scanActions->getPauseScanAction()->addTo(this);
    scanActions->getCloseAction()->addTo(this);
    addSeparator();
    scanActions->getSaveAsAction()->addTo(this);
    addSeparator();
    myNextButton = NEXT_CLEAN;
    scanActions->getCleanAction()->addTo(this);
    scanActions->getUnCleanAction()->addTo(this);
    addSeparator();
    scanActions->getSettingsAction()->addTo(this);
    addSeparator();
    scanActions->getAutoFitInWindowAction()->addTo(this);
    scanActions->getAutoTrackRobotAction()->addTo(this);
    addSeparator();
    scanActions->getHelpAction()->addTo(this);
  }
  setWindowTitle(tr("Scan Tools"));
  connect(scanner, &KwEMapScanner::scanModeChanged, this,
          &KwEToolBarMapScan::handleScanModeChanged);
  // The signal reports only later changes, so the present mode is taken over by hand; the active
  // window below is handled the same way.
  handleScanModeChanged(scanner->getScanMode());
  if (auto *editorWindow = qobject_cast<KwEMainWindow *>(mainWindow))
  {
    connect(editorWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEToolBarMapScan::handleEditWindowActivated);
    handleEditWindowActivated(editorWindow->activeEditWindow());
  }
}

KwEToolBarMapScan::~KwEToolBarMapScan() = default;

void KwEToolBarMapScan::attachMenu(QToolButton *button, QMenu *menu, bool isAttached)
{
  if (button == nullptr)
    return;
  // Taking the menu off does not delete it: the tool bar is its parent, so it can be attached
  // again later.
  button->setMenu(isAttached ? menu : nullptr);
  // The menu opens from an arrow beside the button; a click on the button
  // itself still runs the tool.
  button->setPopupMode(isAttached ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

// Measures the button with the label and with its own text and fixes the larger width. With hints
// of 60 and 48 pixels, for example, it stays 60 wide. The button's own text is put back in
// between.
void KwEToolBarMapScan::fixWidthFor(QToolButton *button, const QString &label)
{
  const QString own = button->text();
  button->setText(label);
  const int width = button->sizeHint().width();
  button->setText(own);
  button->setFixedWidth(qMax(width, button->sizeHint().width()));
}

void KwEToolBarMapScan::addButton(QToolButton *btn)
{
  addOwnLookButton(btn);
  const NextButton kind = myNextButton;
  myNextButton = NEXT_PLAIN;
  switch (kind)
  {
  case NEXT_START:
  {
    myStartButton = btn;
    myStartMenu = new QMenu(this);
    myStartMenu->setObjectName(QStringLiteral("startModeMenu"));
    auto *modes = new QActionGroup(myStartMenu);
    // The index is the mode: it goes into the entry's data and is later cast to ScanMode, so the
    // order here must match that enum.
    const QString texts[] = {tr("Normal Processing"), tr("Raw Processing")};
    const int current = KwEMapScanner::getIt()->getScanMode();
    for (int mode = 0; mode < 2; ++mode)
    {
      QAction *entry = myStartMenu->addAction(texts[mode]);
      entry->setData(mode);
      entry->setCheckable(true);
      entry->setChecked(mode == current);
      modes->addAction(entry);
    }
    connect(myStartMenu, &QMenu::triggered, this,
            [this](QAction *entry) { handleStartPopupActivated(entry->data().toInt()); });
    // The menu is built even when it is not offered, so that handleScanPrefsChanged can attach it
    // later. It goes on before the width is fixed, since the arrow makes the button wider.
    attachMenu(btn, myStartMenu, myIsRawOffered);
    fixWidthFor(btn, tr("Restart"));
    break;
  }
  case NEXT_CLEAN:
    myCleanButton = btn;
    myCleanMenu = new QMenu(this);
    myCleanMenu->setObjectName(QStringLiteral("cleanSettingsMenu"));
    myCleanMenu->addAction(tr("Change Clean Settings..."), this,
                           &KwEToolBarMapScan::showCleanPrefsDialog);
    attachMenu(btn, myCleanMenu, true);
    break;
  case NEXT_STEP:
    myStepButton = btn;
    // Holding the button down keeps stepping.
    btn->setAutoRepeat(true);
    break;
  case NEXT_PAUSE:
    myPauseButton = btn;
    fixWidthFor(btn, tr("Resume"));
    break;
  case NEXT_PLAIN:
    break;
  }
}

void KwEToolBarMapScan::showCleanPrefsDialog()
{
  // Built on first use and then shown again; if the dialog has been deleted, the guarded pointer
  // is null and a new one is made.
  if (myCleanPrefsDialog.isNull())
  {
    if (myScanActions.isNull())
      return;
    myCleanPrefsDialog = new KwEMapScanSinglePrefsDialog(
      KwEMapScanSinglePrefsDialog::CLEAN_PAGE,
      tr("%1 - Clean Settings").arg(RyQEnv::getIt()->getAppName()),
      myScanActions->getScannerUserPrefs(), KwEMainWindow::peekIt(), "cleanSettingsDialog");
  }
  myCleanPrefsDialog->show();
}

void KwEToolBarMapScan::handleStartPopupActivated(int mode)
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  // Asks only when a scan is running and its window is the active edit window. By now Qt has
  // already checked the clicked entry, which is why declining has to put the mark back.
  if (scanner->isScanning() && !myEditWindow.isNull())
  {
    if (!myEditWindow->askClose(tr("Restart the scan?")))
    {
      // Declined: the menu shows the mode still in force.
      handleScanModeChanged(scanner->getScanMode());
      return;
    }
    scanner->closeScan();
  }
  const auto scanMode = static_cast<KwEMapScanner::ScanMode>(mode);
  scanner->userPrefs()->setScanMode(scanMode);
  // The settings dialog edits a copy; it must not put the old mode back.
  if (!myScanActions.isNull())
  {
    myScanActions->getScannerUserPrefs()->setScanMode(scanMode);
    if (RyQAction *start = myScanActions->getStartScanAction())
      start->trigger();
  }
}

void KwEToolBarMapScan::handleScanModeChanged(int mode)
{
  // The title follows the mode passed in, and any other value leaves it as it is; the check mark
  // below follows the scanner's current mode.
  if (mode == KwEMapScanner::SCAN_MODE_NORMAL)
    setWindowTitle(tr("Scan Tools"));
  else if (mode == KwEMapScanner::SCAN_MODE_RAW)
    setWindowTitle(tr("Scan Tools [Raw Mode]"));
  if (myStartMenu == nullptr)
    return;
  const int current = KwEMapScanner::getIt()->getScanMode();
  const QSignalBlocker blocker(myStartMenu);
  // setChecked does not emit triggered, so moving the mark starts no scan; the exclusive action
  // group unchecks the other entry.
  for (QAction *entry : myStartMenu->actions())
    if (entry->data().toInt() == current && !entry->isChecked())
      entry->setChecked(true);
}

void KwEToolBarMapScan::handleScanPrefsChanged()
{
  KwEMapScannerUserPrefs *prefs = KwEMapScanner::getIt()->userPrefs();
  if (myStartButton == nullptr || prefs == nullptr)
    return;
  const bool isOffered = prefs->isAddScanModeToStartButton();
  // Runs on every preferences change, but only a change of this one setting touches the button.
  if (isOffered == myIsRawOffered)
    return;
  myIsRawOffered = isOffered;
  attachMenu(myStartButton, myStartMenu, isOffered);
  fixWidthFor(myStartButton, tr("Restart"));
}

void KwEToolBarMapScan::handleEditWindowActivated(QWidget *window)
{
  // The cast gives null for no window or one of another kind, so activating a map window clears
  // myEditWindow.
  auto *scanWindow = qobject_cast<KwEEditScanWindow *>(window);
  // A scan finished into a map is a map window now.
  myEditWindow = (scanWindow != nullptr && !scanWindow->isMapFile()) ? scanWindow : nullptr;
}
