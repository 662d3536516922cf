#include "KwEActionsMapInsert.h"

#include <QCoreApplication>
#include <cmath>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "KwEEditMapWindow.h"
#include "KwEFileDialog.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEMapInsertData.h"
#include "KwEMapInserter.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQMapView.h"
#include "RyQPushButton.h"

namespace {

const QString ICONS = QStringLiteral("insert/");
const int INSERT_TOOL_BAR = 4;
/// The degree sign of the rotation actions' texts.
const QString DEGREES = QString(QChar(0x00B0));

} // namespace

KwEActionsMapInsert::KwEActionsMapInsert(QObject *parent) : RyQActionSet(parent)
{
  if (auto *mainWindow = qobject_cast<KwEMainWindow *>(parent)) {
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEActionsMapInsert::handleEditWindowActivated);
    handleEditWindowActivated(mainWindow->activeEditWindow());
  }
}

KwEActionsMapInsert::~KwEActionsMapInsert() = default;

// ---- Actions --------------------------------------------------------------------

RyQAction *KwEActionsMapInsert::getInsertMapAction()
{
  if (myInsertMapAction.isNull()) {
    myInsertMapAction = createAction(QString(), ICONS, tr("&Insert Map..."),
                                     tr("Insert a map into this one"), SLOT(handleInsertMap()),
                                     QStringLiteral("/insertMap"));
    updateActionsEnabled();
  }
  return myInsertMapAction;
}

RyQAction *KwEActionsMapInsert::getCommitAction()
{
  if (myCommitAction.isNull()) {
    myCommitAction = createAction(QStringLiteral("insert_commit.png"), ICONS, tr("&Insert"),
                                  tr("Insert the map region at its current location"),
                                  SLOT(handleCommit()), QStringLiteral("/finishInsert"));
    updateActionsEnabled();
  }
  return myCommitAction;
}

RyQAction *KwEActionsMapInsert::getCancelAction()
{
  if (myCancelAction.isNull()) {
    myCancelAction = createAction(QStringLiteral("insert_cancel.png"), ICONS, tr("&Cancel"),
                                  tr("Cancel the insertion"), SLOT(handleCancel()),
                                  QStringLiteral("/cancelInsert"));
    updateActionsEnabled();
  }
  return myCancelAction;
}

RyQAction *KwEActionsMapInsert::getHelpAction()
{
  if (myHelpAction.isNull())
    myHelpAction = createAction(QStringLiteral("insert_help.png"), ICONS, tr("&Help"),
                                tr("Display help about map insertion"), SLOT(handleHelp()),
                                QStringLiteral("/helpInsert"));
  return myHelpAction;
}

RyQAction *KwEActionsMapInsert::getLockAction()
{
  if (myLockAction.isNull()) {
    myLockAction = createToggleAction(QStringLiteral("insert_lock.png"), ICONS, tr("Loc&k"),
                                      tr("Lock the insert at its current position"),
                                      SLOT(handleLock(bool)), QStringLiteral("/lockInsert"));
    connect(myLockAction, &QAction::toggled, this, &KwEActionsMapInsert::insertLockedChanged);
    updateActionsEnabled();
  }
  return myLockAction;
}

RyQAction *KwEActionsMapInsert::getCreateRegionAction()
{
  if (myCreateRegionAction.isNull()) {
    myCreateRegionAction =
        createToggleAction(QStringLiteral("create_region.png"), ICONS, tr("Region"),
                           tr("Define the region to be inserted"),
                           SLOT(handleCreateRegion(bool)), QStringLiteral("/createRegion"));
    updateActionsEnabled();
  }
  return myCreateRegionAction;
}

RyQAction *KwEActionsMapInsert::getClearRegionAction()
{
  if (myClearRegionAction.isNull()) {
    myClearRegionAction = createAction(QStringLiteral("clear_region.png"), ICONS, tr("Reset"),
                                       tr("Clear the defined region"),
                                       SLOT(handleClearRegion()), QStringLiteral("/clearRegion"));
    updateActionsEnabled();
  }
  return myClearRegionAction;
}

RyQAction *KwEActionsMapInsert::getRotateRightAction()
{
  if (myRotateRightAction.isNull()) {
    myRotateRightAction = createAction(
        QStringLiteral("insert_rotate_right.png"), ICONS, tr("90%1 Right").arg(DEGREES),
        tr("Rotate the insert 90%1 clockwise").arg(DEGREES), SLOT(handleRotateRight()),
        QStringLiteral("/rotateInsertRight"));
    updateActionsEnabled();
  }
  return myRotateRightAction;
}

RyQAction *KwEActionsMapInsert::getRotateLeftAction()
{
  if (myRotateLeftAction.isNull()) {
    myRotateLeftAction = createAction(
        QStringLiteral("insert_rotate_left.png"), ICONS, tr("90%1 Left").arg(DEGREES),
        tr("Rotate the insert 90%1 counter-clockwise").arg(DEGREES), SLOT(handleRotateLeft()),
        QStringLiteral("/rotateInsertLeft"));
    updateActionsEnabled();
  }
  return myRotateLeftAction;
}

bool KwEActionsMapInsert::isInsertLocked()
{
  return myMapInserterPtr && myMapInserterPtr->isInsertLocked();
}

KwEMapInsertData *KwEActionsMapInsert::mapInsertData()
{
  return myMapInserterPtr ? myMapInserterPtr->mapInsertData() : nullptr;
}

// ---- Following the window and its inserter -----------------------------------

void KwEActionsMapInsert::handleEditWindowActivated(QWidget *window)
{
  if (myEditWindowPtr)
    disconnect(myEditWindowPtr, nullptr, this, nullptr);
  myEditWindowPtr = qobject_cast<KwEEditMapWindow *>(window);
  KwEMapInserter *inserter = nullptr;
  if (myEditWindowPtr) {
    // Activating a window makes no inserter: only one under way is taken.
    if (myEditWindowPtr->isInserting())
      inserter = myEditWindowPtr->mapInserter();
    connect(myEditWindowPtr, &KwEEditWindow::canDrawChanged, this,
            &KwEActionsMapInsert::handleCanDrawChanged);
  }
  setMapInserter(inserter);
  updateActionsEnabled();
  if (inserter != nullptr)
    showInsertToolBar();
  else
    hideInsertToolBar();
}

void KwEActionsMapInsert::setMapInserter(KwEMapInserter *inserter)
{
  if (inserter == myMapInserterPtr)
    return;
  if (myMapInserterPtr)
    disconnect(myMapInserterPtr, nullptr, this, nullptr);
  myMapInserterPtr = inserter;
  if (inserter != nullptr) {
    connect(inserter, &KwEMapInserter::dataChanged, this,
            &KwEActionsMapInsert::updateActionsEnabled);
    connect(inserter, &KwEMapInserter::insertComplete, this,
            &KwEActionsMapInsert::hideInsertToolBar);
    connect(inserter, &KwEMapInserter::insertCancelled, this,
            &KwEActionsMapInsert::hideInsertToolBar);
    // As with File > Open, only a file that was read joins the recent files.
    connect(inserter, &KwEMapInserter::insertFileRead, this, [](const QString &fileName) {
      if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
        mainWindow->setCurrentFile(fileName);
    });
  }
  updateActionsEnabled();
}

void KwEActionsMapInsert::handleCanDrawChanged(bool canDraw)
{
  if (myInsertMapAction)
    myInsertMapAction->setEnabled(canDraw);
}

void KwEActionsMapInsert::updateActionsEnabled()
{
  const bool hasWindow = !myEditWindowPtr.isNull();
  const int state = myMapInserterPtr ? myMapInserterPtr->state() : KwEMapInserter::NO_INSERT;
  const bool isInProgress = state == KwEMapInserter::INSERTING ||
                            state == KwEMapInserter::REGION_EMPTY ||
                            state == KwEMapInserter::REGION_DEFINED;
  const bool isLocked = isInsertLocked();
  const bool isRegion = myMapInserterPtr && myMapInserterPtr->isCreateRegion();
  if (myInsertMapAction)
    myInsertMapAction->setEnabled(hasWindow && !isInProgress && myEditWindowPtr->canDraw());
  if (myCommitAction)
    myCommitAction->setEnabled(hasWindow && (state == KwEMapInserter::INSERTING ||
                                             state == KwEMapInserter::REGION_DEFINED));
  if (myCancelAction)
    myCancelAction->setEnabled(hasWindow && isInProgress);
  if (myHelpAction)
    myHelpAction->setEnabled(hasWindow && isInProgress);
  if (myLockAction) {
    const QSignalBlocker blocker(myLockAction);
    myLockAction->setChecked(isLocked);
    myLockAction->setEnabled(hasWindow && isInProgress && !isRegion);
  }
  if (myCreateRegionAction) {
    const QSignalBlocker blocker(myCreateRegionAction);
    myCreateRegionAction->setChecked(isRegion);
    myCreateRegionAction->setEnabled(hasWindow && isInProgress);
  }
  if (myClearRegionAction)
    myClearRegionAction->setEnabled(hasWindow && state == KwEMapInserter::REGION_DEFINED);
  for (RyQAction *rotate : {myRotateLeftAction.data(), myRotateRightAction.data()})
    if (rotate != nullptr)
      rotate->setEnabled(hasWindow && isInProgress && !isLocked);
  const double rotation = myMapInserterPtr ? myMapInserterPtr->mapInsertRotation() : 0;
  if (rotation != myRotation) {
    myRotation = rotation;
    myIsUpdating = true;
    emit mapInsertRotationChanged(rotation);
    myIsUpdating = false;
  }
  if (isInProgress != myIsInProgress) {
    myIsInProgress = isInProgress;
    emit inProgressChanged(isInProgress);
  }
}

// ---- Forwarding to the inserter -----------------------------------------------

void KwEActionsMapInsert::handleCommit()
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->mergeInsert();
}

void KwEActionsMapInsert::handleCancel()
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->cancelInsert();
}

void KwEActionsMapInsert::handleLock(bool isOn)
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->setInsertLocked(isOn);
}

void KwEActionsMapInsert::handleCreateRegion(bool isOn)
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->setCreateRegion(isOn);
}

void KwEActionsMapInsert::handleClearRegion()
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->clearRegion();
}

void KwEActionsMapInsert::rotateInsertBy(double degrees, bool isMacro)
{
  if (RYQ_ASSERT(myMapInserterPtr))
    myMapInserterPtr->rotateInsert(degrees, isMacro);
}

// Turns are counter-clockwise: a quarter turn clockwise is three quarters.
void KwEActionsMapInsert::handleRotateRight()
{
  if (myMapInserterPtr)
    rotateInsertBy(270, true);
}

void KwEActionsMapInsert::handleRotateLeft()
{
  if (myMapInserterPtr)
    rotateInsertBy(90, true);
}

void KwEActionsMapInsert::rotateMapInsertTo(double degrees, bool isMacro)
{
  if (myIsUpdating)
    return;
  while (degrees >= 360)
    degrees -= 360;
  if (degrees == myRotation)
    return;
  myRotation = degrees;
  if (!myMapInserterPtr)
    return;
  const double current = myMapInserterPtr->mapInsertRotation();
  if (std::abs(degrees - current) < 0.09)
    return;
  emit mapInsertRotationChanged(degrees);
  rotateInsertBy(degrees - current + 360, isMacro);
}

// ---- Starting -------------------------------------------------------------------

void KwEActionsMapInsert::handleInsertMap()
{
  if (!RYQ_ASSERT(myEditWindowPtr))
    return;
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  QString dir;
  if (mainWindow->userPrefs() != nullptr) {
    const QString current = KwEFileHistoryUserPrefs::getIt()->getCurrent();
    if (!current.isEmpty())
      dir = RyQFileData::getDirPath(current);
  }
  if (dir.isEmpty())
    dir = QDir::homePath();
  const QString fileName = KwEFileDialog::getOpenFileName(
      dir, tr("Maps (*.map)"), mainWindow, "open_file_dialog", tr("Open Map File"));
  if (fileName.isEmpty())
    return;
  if (!myMapInserterPtr)
    setMapInserter(myEditWindowPtr->mapInserter());
  if (!RYQ_ASSERT(myMapInserterPtr))
    return;
  if (RyQMapView *view = myEditWindowPtr->mapView())
    view->repaint();
  QCoreApplication::processEvents();
  myMapInserterPtr->startInsert(fileName);
  emit inProgressChanged(true);
  showInsertToolBar();
}

void KwEActionsMapInsert::showInsertToolBar()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  QToolBar *toolBar = mainWindow->getToolBar(INSERT_TOOL_BAR);
  if (RYQ_ASSERT(toolBar != NULL))
    toolBar->show();
}

void KwEActionsMapInsert::hideInsertToolBar()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!RYQ_ASSERT(mainWindow != NULL))
    return;
  if (QToolBar *toolBar = mainWindow->getToolBar(INSERT_TOOL_BAR))
    toolBar->hide();
}

// ---- Help -------------------------------------------------------------------------

void KwEActionsMapInsert::handleHelp()
{
  if (!myHelpDialog)
    myHelpDialog = createHelpDialog();
  if (myHelpDialog)
    myHelpDialog->show();
}

QDialog *KwEActionsMapInsert::createHelpDialog()
{
  auto *dialog = new QDialog(KwEMainWindow::peekIt());
  dialog->setObjectName(QStringLiteral("mapInsertHelpDialog"));
  dialog->setModal(false);
  dialog->setWindowTitle(tr("%1 - Insert Map Help").arg(RyQEnv::getIt()->getAppName()));
  auto *layout = new QVBoxLayout(dialog);
  auto *text = new QTextEdit(dialog);
  text->setReadOnly(true);
  fillHelpText(text);
  layout->addWidget(text);
  auto *buttons = new QHBoxLayout();
  buttons->addStretch();
  auto *ok = new RyQPushButton(tr("OK"), dialog);
  ok->setDefault(true);
  ok->setFocus();
  connect(ok, &QPushButton::clicked, dialog, &QDialog::close);
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  dialog->resize(640, 480);
  return dialog;
}

void KwEActionsMapInsert::fillHelpText(QTextEdit *textView)
{
  if (textView == nullptr)
    return;
  textView->append(tr("<center><h1>Map Insertion Steps</h1></center>"));
  textView->append(
      tr("<p><h2>Step 1:  Select a Map to Insert</h2>Choose <b>File, Insert Map...</b> and a "
         "<b>.map</b> file.  The insert is shown in the centre of the window, its points and "
         "background in shades of blue, and without map objects, since only data points "
         "are inserted.</p>"));
  textView->append(
      tr("<p><h2>Step 2:  Position the Map Insert</h2>Move the insert by dragging it with the "
         "left mouse button, or with the <b>Up</b>, <b>Down</b>, <b>Left</b> and <b>Right</b> "
         "buttons of the Map Insert toolbar (each step depends on the zoom).  Rotate it with the "
         "<b>90%1 Left</b> and <b>90%2 Right</b> buttons or the <b>Degrees</b> field, measured "
         "counter-clockwise from the x-axis, or by dragging its rotation handle.  <b>Lock</b> "
         "it to avoid changing it by accident while you pan and zoom.</p>")
          .arg(DEGREES, DEGREES));
  textView->append(
      tr("<p><h2>Step 3:  Define the Insert Region</h2>The shaded blue area is the part of the "
         "edited map that the insert replaces: the edited map's black points there are "
         "deleted.  The <b>Region</b> button clears this default region (it turns gray), locks "
         "the insert and lets you draw blue rectangles over the exact area to replace.  Define "
         "the region after the insert has been moved into place.  <b>Edit, Undo</b> and "
         "<b>Redo</b> work while you draw (Undo removes the last rectangle), and the "
         "<b>Reset</b> button erases all rectangles.</p>"));
  textView->append(
      tr("<p><h2>Step 4:  Finish</h2>The <b>Insert</b> button finishes.  The update may take a "
         "few seconds; it is complete when the shaded area disappears and the Map Insert "
         "toolbar closes.  <b>Edit, Undo</b> restores the map; the insertion is then not "
         "resumed but must be started again.</p>"));
  textView->moveCursor(QTextCursor::Start);
  textView->ensureCursorVisible();
}
