#include "KwEMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QLayout>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "KwEEditMapWindow.h"
#include "KwEEditScanWindow.h"
#include "KwEActionsDraw.h"
#include "KwEActionsEdit.h"
#include "KwEActionsFile.h"
#include "KwEActionsMap.h"
#include "KwEActionsMapInsert.h"
#include "KwEActionsMapScan.h"
#include "KwEStatusArrowKeys.h"
#include "KwEStatusIdleProcessing.h"
#include "KwEStatusMapping.h"
#include "KwEStatusMapScan.h"
#include "KwEStatusMapScanId.h"
#include "KwEActionsRobotServer.h"
#include "KwEActionsRobotTools.h"
#include "KwEFileTransferUserPrefs.h"
#include "KwEActionsRoute.h"
#include "KwEActionsWindow.h"
#include "KwEEditWindow.h"
#include "KwEEditWindowEvent.h"
#include "KwEFileFormats.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEKeyboardFocusKeeper.h"
#include "KwEMainWindowUserPrefs.h"
#include "KwEMapScanner.h"
#include "RyLog.h"
#include "RyQFileData.h"
#include "KwEMenuFile.h"
#include "KwEMenuHelp.h"
#include "KwEMenuMap.h"
#include "KwEMenuRoute.h"
#include "KwEMenuTools.h"
#include "KwEMenuView.h"
#include "KwEStatusCursorPosition.h"
#include "KwEStatusMapLine.h"
#include "KwEStatusMapPose.h"
#include "KwEStatusMapRect.h"
#include "KwEStatusRobotConnection.h"
#include "KwEToolBarDraw.h"
#include "KwEToolBarMap.h"
#include "KwEToolBarMapInsert.h"
#include "KwEToolBarMapScan.h"
#include "RyQAction.h"
#include "RyQActionPlusString.h"
#include "RyQActionsView.h"
#include "RyQCustomizeToolBarDialog.h"
#include "RyQToolBar.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMessageBox.h"

KwEMainWindow *KwEMainWindow::ourIt = nullptr;

namespace
{
const char *MAP_FORMAT = "Map";

/// A path as a message shows it: a name too long to read on one line (a
/// mistyped command line, say) keeps its beginning and its end.
QString shownPath(const QString &path)
{
  const int maxLength = 200;
  if (path.length() <= maxLength)
    return path;
  return path.left(maxLength / 2) + QChar(0x2026) + path.right(maxLength / 2);
}

QString &localCopyDirPath()
{
  static QString path;
  return path;
}

void removeLocalCopyDirectory()
{
  QString &path = localCopyDirPath();
  if (!path.isEmpty())
    QDir(path).removeRecursively();
  path.clear();
}

/// Whether a listed edit window has gone or is closing: its file opens in
/// a new window.
bool isGoneOrClosing(QWidget *widget)
{
  auto *window = qobject_cast<KwEEditWindow *>(widget);
  return window == nullptr || window->isClosing();
}
} // namespace

bool isSamePath(const QString &path, const QString &other)
{
  if (other.isEmpty())
    return false;
  QString copy = path;
  if (copy.startsWith(QLatin1Char('/')))
    copy.remove(0, 1);
  copy = QDir::fromNativeSeparators(copy);
  // Compared as texts: in an 8-bit form two names of letters outside
  // Latin-1 would both be question marks.
  return other == copy;
}

KwEMainWindow *KwEMainWindow::getIt()
{
  if (ourIt == nullptr)
  {
    // The constructor registers the window as the one.
    KwEMainWindow *window = new KwEMainWindow();
    window->init();
  }
  return ourIt;
}

KwEMainWindow *KwEMainWindow::peekIt() { return ourIt; }

KwEMainWindow::KwEMainWindow(QWidget *parent)
  : QMainWindow(parent),
    myUserPrefs(),
    myFileTransferUserPrefs(),
    myActionSets(ACTION_SET_COUNT, nullptr),
    myToolBars(TOOL_BAR_COUNT),
    myMenus(MENU_COUNT),
    myStatusItems(STATUS_ITEM_COUNT),
    myWorkspace(nullptr),
    myActiveMapWindow(),
    myFilePathToEditWindowMap(),
    myLocalFilePathToRobotNameMap(),
    myLocalFilePathToRemoteFilePathMap(),
    myNewMapNumber(1),
    myIsClosing(false),
    myIsShutdownStarted(false),
    myIsShutdownComplete(false),
    myShutdownTimer(nullptr),
    myDialogAnchor(nullptr),
    myLoadWaitCount(0)
{
  setObjectName(QStringLiteral("KwEMainWindow"));
  // The parent of the editor's file dialogs; never shown itself.
  myDialogAnchor = new QWidget(this, Qt::Window | Qt::FramelessWindowHint |
                                       Qt::CustomizeWindowHint);
  myDialogAnchor->setWindowModality(Qt::ApplicationModal);
  myDialogAnchor->resize(0, 0);
  myDialogAnchor->move(0, 0);

  myWorkspace = new QMdiArea(this);
  myWorkspace->setObjectName(QStringLiteral("workspace"));
  connect(myWorkspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
    // Another window of the program taking the keyboard (a dialog, the
    // floating insert or scan tools) leaves the current edit window the
    // one the menus and tool bars work on.
    if (sub == nullptr && myWorkspace->currentSubWindow() != nullptr)
      return;
    handleEditWindowActivated(sub ? sub->widget() : nullptr);
  });
  setCentralWidget(myWorkspace);
  if (ourIt == nullptr)
    ourIt = this;
}

KwEMainWindow::~KwEMainWindow()
{
  // The workspace goes with the widget base, after this part of the window:
  // it must not report its windows' activation back here any more.
  if (myWorkspace != nullptr)
    QObject::disconnect(myWorkspace, nullptr, this, nullptr);
  if (ourIt == this)
    ourIt = nullptr;
}

void KwEMainWindow::init()
{
  KwEMainWindowUserPrefs *prefs = userPrefs();
  int x = prefs->getX();
  int y = prefs->getY();
  int width = prefs->getWidth();
  int height = prefs->getHeight();
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (screen != nullptr)
  {
    const QRect desk = screen->availableGeometry();
    if (desk.width() > 0 && desk.width() < width)
    {
      qDebug("KwEMainWindow::init() reducing width from %i to %i", width, desk.width());
      x = 5;
      width = desk.width() - 10;
    }
    if (desk.height() > 0 && desk.height() < height)
    {
      qDebug("KwEMainWindow::init() reducing height from %i to %i", height, desk.height());
      y = 5;
      height = desk.height() - 10;
    }
  }
  if (x != 0 || y != 0)
    move(x, y);
  qDebug("KwEMainWindow::init() about to resize1");
  resize(width, height);
  setToolButtonStyle(prefs->isShowToolBarLabels() ? Qt::ToolButtonTextUnderIcon
                                                  : Qt::ToolButtonIconOnly);
  setIconSize(prefs->isShowLargeIcons() ? QSize(32, 32) : QSize(22, 22));

  createActionSets(prefs);
  createMenus();
  createToolBars();

  createStatusItems();
  ensurePolished();

  const QString layoutFile = prefs->getSettingsFileName(false);
  if (!layoutFile.isEmpty())
  {
    QFile file(layoutFile);
    if (file.open(QIODevice::ReadOnly))
    {
      restoreState(file.readAll());
      file.close();
    }
  }

  qDebug("KwEMainWindow::init() about to resize2");
  resize(width, height);
  connect(this, &QMainWindow::toolButtonStyleChanged, this, &KwEMainWindow::wrapToolBars);
  connect(this, &QMainWindow::iconSizeChanged, this, &KwEMainWindow::wrapToolBars);
  wrapToolBars();
  if (QCoreApplication::instance() != nullptr)
  {
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &KwEMainWindow::saveState);
    QCoreApplication::instance()->installEventFilter(new KwEKeyboardFocusKeeper(this));
  }
  emit editWindowActivated(nullptr);
}

void KwEMainWindow::createActionSets(KwEMainWindowUserPrefs *prefs)
{
  // The sets that exist so far; the others keep their places empty.
  auto *fileSet = new KwEActionsFile(this);
  myActionSets[FILE_ACTIONS] = fileSet;
  connect(this, &KwEMainWindow::canSaveChanged, fileSet, &KwEActionsFile::handleCanSaveChanged);
  myActionSets[ROBOT_SERVER_ACTIONS] = new KwEActionsRobotServer(this);
  myActionSets[EDIT_ACTIONS] = new KwEActionsEdit(this);
  // The map set follows the active window's map view, and the current
  // robot while no window names one.
  auto *mapSet = new KwEActionsMap(RyQ::NULL_ROBOT_ID, nullptr, this, true, true);
  mapSet->setHideScansWhileMapping(false);
  connect(this, &KwEMainWindow::editWindowActivated, mapSet,
          &KwEActionsMap::handleWindowActivated);
  myActionSets[MAP_ACTIONS] = mapSet;
  auto *drawSet = new KwEActionsDraw(this);
  myActionSets[DRAW_ACTIONS] = drawSet;
  if (RyQAction *snap = drawSet->getSnapAction())
  {
    snap->setChecked(prefs->isSnap());
    drawSet->handleSnapChanged(prefs->isSnap());
    connect(snap, &QAction::toggled, prefs, &KwEMainWindowUserPrefs::setSnap);
  }
  connect(this, &KwEMainWindow::canDrawChanged, drawSet, &KwEActionsDraw::handleCanDrawChanged);
  // The drawing tools' keys (Ctrl+S select, Ctrl+G goal, Ctrl+E eraser and
  // the other object kinds') work anywhere in the window.
  addAction(drawSet->getSelectAction());
  for (const char *type : {"Goal", "Dock", "ForbiddenLine", "ForbiddenArea"})
    addAction(drawSet->getDrawItemAction(QString::fromLatin1(type)));
  addAction(drawSet->getErasePointsAction());
  myActionSets[VIEW_ACTIONS] = new RyQActionsView(this);
  myActionSets[ROUTE_ACTIONS] = new KwEActionsRoute(this);
  myActionSets[WINDOW_ACTIONS] = new KwEActionsWindow(this);
  myActionSets[MAP_INSERT_ACTIONS] = new KwEActionsMapInsert(this);
  // Last: it makes the scan controller, which the other sets do not need.
  myActionSets[MAP_SCAN_ACTIONS] = new KwEActionsMapScan(this);
}

void KwEMainWindow::createMenus()
{
  auto *fileMenu = new KwEMenuFile(this, "fileMenu");
  fileMenu->setTitle(tr("&File"));
  menuBar()->addMenu(fileMenu);
  myMenus[0] = fileMenu;

  auto *editMenu = new QMenu(tr("&Edit"), this);
  editMenu->setObjectName(QStringLiteral("editMenu"));
  if (auto *editSet = qobject_cast<KwEActionsEdit *>(getActionSet(EDIT_ACTIONS)))
  {
    editMenu->addAction(editSet->getUndoAction());
    editMenu->addAction(editSet->getRedoAction());
    editMenu->addSeparator();
    editMenu->addAction(editSet->getCutAction());
  }
  menuBar()->addMenu(editMenu);
  myMenus[1] = editMenu;

  auto *mapMenu = new KwEMenuMap(this, "mapMenu");
  mapMenu->setTitle(tr("&Map"));
  menuBar()->addMenu(mapMenu);
  myMenus[2] = mapMenu;

  auto *viewMenu = new KwEMenuView(this, "viewMenu");
  viewMenu->setTitle(tr("&View"));
  menuBar()->addMenu(viewMenu);
  myMenus[4] = viewMenu;

  auto *toolsMenu = new KwEMenuTools(this, "toolsMenu", RyQ::NULL_ROBOT_ID);
  toolsMenu->setTitle(tr("&Tools"));
  menuBar()->addMenu(toolsMenu);
  myMenus[5] = toolsMenu;
  // The robot's maintenance tools, for the robot of the active window; each
  // entry is enabled only while that robot's server offers its command.
  auto *robotTools = new KwEActionsRobotTools(RyQ::NULL_ROBOT_ID, this, this);
  robotTools->setObjectName(QStringLiteral("robotToolsActions"));
  toolsMenu->addSeparator();
  QMenu *robotToolsMenu = toolsMenu->addMenu(tr("Ro&bot"));
  robotToolsMenu->setObjectName(QStringLiteral("robotToolsMenu"));
  robotToolsMenu->addAction(robotTools->getResetToHomeAction());
  robotToolsMenu->addAction(robotTools->getReloadConfigAction());
  robotToolsMenu->addAction(robotTools->getSafeDrivePlusStatusAction());
  robotToolsMenu->addAction(robotTools->getAutoDockPlusStatusAction());
  robotToolsMenu->addSeparator();
  robotToolsMenu->addAction(robotTools->getEditConfigAction());
  robotToolsMenu->addAction(robotTools->getEditServerConfigAction());
  robotToolsMenu->addAction(robotTools->getEditMessageOfTheDayAction());
  robotToolsMenu->addAction(robotTools->getEditServerMessageOfTheDayAction());
  robotToolsMenu->addAction(robotTools->getShowTasksAction());
  robotToolsMenu->addAction(robotTools->getCustomCommandsAction());
  robotToolsMenu->addSeparator();
  robotToolsMenu->addAction(robotTools->getShutdownRobotAction());
  robotToolsMenu->addAction(robotTools->getShutdownAllRobotsAction());
  // Actions made after the set took its robot are bound to that robot's
  // commands only now: without a robot they stay disabled.
  robotTools->setRobotId(RyQEnv::getIt()->getCurrentRobotId());
  // The route builders open from here, so that a person can reach them;
  // the menu takes no place in the menu table.
  auto *routeMenu = new KwEMenuRoute(this, "routeMenu");
  routeMenu->setTitle(tr("&Routes"));
  menuBar()->addMenu(routeMenu);

  auto *windowMenu = new QMenu(tr("&Window"), this);
  windowMenu->setObjectName(QStringLiteral("windowsMenu"));
  connect(windowMenu, &QMenu::aboutToShow, this, &KwEMainWindow::handleWindowPopupAboutToShow);
  connect(windowMenu, &QMenu::triggered, this, [this](QAction *action) {
    if (action->data().isValid())
      handleWindowPopupActivated(action->data().toInt());
  });
  connect(windowMenu, &QMenu::hovered, this, [this](QAction *action) {
    if (action->data().isValid())
      handleWindowPopupHighlighted(action->data().toInt());
  });
  menuBar()->addMenu(windowMenu);
  myMenus[6] = windowMenu;

  auto *helpMenu = new KwEMenuHelp(this, nullptr);
  helpMenu->setTitle(tr("&Help"));
  menuBar()->addMenu(helpMenu);
  myMenus[7] = helpMenu;
}

void KwEMainWindow::createToolBars()
{
  // Tool bars take their places in the order they are made.
  auto *fileTools =
    new RyQToolBar(QStringLiteral("/ToolBar/File/"), this, "fileToolBar");
  fileTools->setWindowTitle(tr("File Tools"));
  if (auto *fileSet = qobject_cast<KwEActionsFile *>(getActionSet(FILE_ACTIONS)))
  {
    fileSet->getOpenAction()->addTo(fileTools);
    fileSet->getSaveAction()->addTo(fileTools);
  }
  myToolBars[0] = fileTools;

  auto *editTools =
    new RyQToolBar(QStringLiteral("/ToolBar/Edit/"), this, "editToolBar");
  editTools->setWindowTitle(tr("Edit Tools"));
  if (auto *editSet = qobject_cast<KwEActionsEdit *>(getActionSet(EDIT_ACTIONS)))
  {
    editSet->getUndoAction()->addTo(editTools);
    editSet->getRedoAction()->addTo(editTools);
    editTools->addSeparator();
    editSet->getCutAction()->addTo(editTools);
  }
  myToolBars[2] = editTools;

  if (auto *drawSet = qobject_cast<KwEActionsDraw *>(getActionSet(DRAW_ACTIONS)))
    myToolBars[1] = new KwEToolBarDraw(drawSet, QStringLiteral("/ToolBar/Draw"), this,
                                       "drawToolBar");
  if (auto *mapSet = qobject_cast<KwEActionsMap *>(getActionSet(MAP_ACTIONS)))
    myToolBars[3] =
      new KwEToolBarMap(mapSet, QStringLiteral("/ToolBar/Map/"), this, "mapToolBar");
  // The insert and scan tools float over the window and show only while
  // their work is under way.
  if (auto *insertSet = qobject_cast<KwEActionsMapInsert *>(getActionSet(MAP_INSERT_ACTIONS)))
  {
    auto *insertTools = new KwEToolBarMapInsert(insertSet, QStringLiteral("/ToolBar/MapInsert/"),
                                                this, "mapInsertToolBar");
    insertTools->undock();
    myToolBars[4] = insertTools;
  }
  if (auto *scanSet = qobject_cast<KwEActionsMapScan *>(getActionSet(MAP_SCAN_ACTIONS)))
  {
    auto *scanTools =
      new KwEToolBarMapScan(scanSet, QStringLiteral("/ToolBar/MapScan/"), this, "mapScanToolBar");
    scanTools->undock();
    myToolBars[5] = scanTools;
  }

  for (const QPointer<QToolBar> &toolBar : myToolBars)
    if (auto *ryToolBar = qobject_cast<RyQToolBar *>(toolBar.data()))
      ryToolBar->readState();
  // A tool bar whose buttons change (a map's own kinds shown as it opens,
  // the robot button) may no longer fit its line, nor the window.
  for (int index : {0, 1, 2, 3})
    if (QToolBar *bar = myToolBars.at(index))
      bar->installEventFilter(this);
}

void KwEMainWindow::createStatusItems()
{
  // Places 0 to 2 and 5 hold the robot items.  The mapping and arrow-key
  // items follow the current robot: a map being made, a refused start or
  // stop of it, and what the arrow keys drive are seen from the main window.
  QStatusBar *bar = statusBar();
  myStatusItems[0] = new KwEStatusMapping(0, bar);
  myStatusItems[0]->setWhatsThis(
      tr("<p align=center><b>Mapping Status</b></p><p>This indicates that the robot is "
         "currently making a map.  The map also flashes.  Double-click this item to turn off "
         "the flashing.  </p>"));
  myStatusItems[1] = new KwEStatusArrowKeys(0, bar);
  myStatusItems[1]->setWhatsThis(
      tr("<p align=center><b>Arrow Key Status</b></p><p>This indicates the current arrow keys "
         "mode (e.g. whether the keys are panning the map).  </p>"));
  myStatusItems[2] = new KwEStatusIdleProcessing(0, bar, true, true);
  myStatusItems[3] = new KwEStatusMapScanId(bar);
  myStatusItems[4] = new KwEStatusMapScan(bar);
  myStatusItems[5] = new KwEStatusRobotConnection(bar);
  myStatusItems[6] = new KwEStatusMapLine(bar);
  myStatusItems[7] = new KwEStatusMapPose(bar);
  myStatusItems[8] = new KwEStatusMapRect(bar);
  for (int index : {6, 7, 8})
    myStatusItems[index]->hide();
  myStatusItems[9] = new KwEStatusCursorPosition(bar);
}

QWidget *KwEMainWindow::getStatusItem(int index)
{
  if (index < 0 || index >= STATUS_ITEM_COUNT)
    return nullptr;
  return myStatusItems.at(index).data();
}

void KwEMainWindow::customize()
{
  if (myCustomizeDialog.isNull())
  {
    // The floating insert and scan tool bars are not offered.
    QList<RyQHasToolButtons *> toolBars;
    for (const QPointer<QToolBar> &toolBar : myToolBars)
    {
      auto *ryToolBar = qobject_cast<RyQToolBar *>(toolBar.data());
      if (ryToolBar != nullptr && ryToolBar->toggleViewAction()->isVisible())
        toolBars.append(ryToolBar);
    }
    myCustomizeDialog = new RyQCustomizeToolBarDialog(tr("Customize Toolbar"), toolBars, this,
                                                      "customizeDialog", true);
  }
  myCustomizeDialog->exec();
}

QMenu *KwEMainWindow::getMenu(int index)
{
  if (index < 0 || index >= MENU_COUNT)
    return nullptr;
  return myMenus.at(index).data();
}

QList<QWidget *> KwEMainWindow::windowsMostRecentFirst()
{
  QList<QWidget *> windows;
  if (!RYQ_ASSERT(myWorkspace != NULL))
    return windows;
  const QList<QMdiSubWindow *> subs = myWorkspace->subWindowList(QMdiArea::StackingOrder);
  for (int i = static_cast<int>(subs.size()) - 1; i >= 0; --i)
    windows << subs.at(i)->widget();
  return windows;
}

QWidget *KwEMainWindow::windowForId(int id)
{
  if (id < FIRST_WINDOW_ID || myWorkspace == nullptr)
    return nullptr;
  const QList<QWidget *> windows = windowsMostRecentFirst();
  const int windowIndex = id - FIRST_WINDOW_ID;
  if (!RYQ_ASSERT(windowIndex < windows.count()))
    return nullptr;
  return qobject_cast<KwEEditWindow *>(windows.at(windowIndex));
}

void KwEMainWindow::handleWindowPopupAboutToShow()
{
  QMenu *menu = getMenu(6);
  if (menu == nullptr)
    return;
  menu->clear();
  if (auto *windowSet = qobject_cast<KwEActionsWindow *>(getActionSet(WINDOW_ACTIONS)))
  {
    menu->addAction(windowSet->getTileAction());
    menu->addAction(windowSet->getCascadeAction());
  }
  if (myWorkspace == nullptr)
    return;
  const QList<QWidget *> windows = windowsMostRecentFirst();
  if (!windows.isEmpty())
    menu->addSeparator();
  for (int i = 0; i < windows.size() && i < 10; ++i)
  {
    QWidget *currentWindow = windows.at(i);
    if (!RYQ_ASSERT(currentWindow != NULL))
      continue;
    QString caption = currentWindow->windowTitle();
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction *item = menu->addAction(tr("&%1: %2").arg(QString::number(i + 1), caption));
    item->setData(FIRST_WINDOW_ID + i);
    item->setCheckable(true);
    item->setChecked(currentWindow == myActiveMapWindow.data());
  }
}

void KwEMainWindow::handleWindowPopupActivated(int id)
{
  QWidget *window = windowForId(id);
  if (window == nullptr)
    return;
  for (QMdiSubWindow *sub : myWorkspace->subWindowList())
    if (sub->widget() == window)
      myWorkspace->setActiveSubWindow(sub);
  window->setFocus();
}

void KwEMainWindow::handleWindowPopupHighlighted(int id)
{
  if (QWidget *window = windowForId(id))
    statusBar()->showMessage(tr("Show %1").arg(window->windowTitle()), 2000);
}

KwEEditWindow *KwEMainWindow::activeEditWindow()
{
  if (myWorkspace == nullptr)
    return nullptr;
  // The current window stays current while the main window itself is not
  // the active one.
  QMdiSubWindow *sub = myWorkspace->currentSubWindow();
  return sub != nullptr ? qobject_cast<KwEEditWindow *>(sub->widget()) : nullptr;
}

QMdiArea *KwEMainWindow::getWorkspace() { return myWorkspace; }

QToolBar *KwEMainWindow::getToolBar(int index)
{
  if (index < 0 || index >= TOOL_BAR_COUNT)
    return nullptr;
  return myToolBars.at(index).data();
}

QObject *KwEMainWindow::getActionSet(int index)
{
  if (index < 0 || index >= ACTION_SET_COUNT)
    return nullptr;
  return myActionSets.at(index);
}

RyQUserPrefs *KwEMainWindow::fileTransferUserPrefs(int index)
{
  Q_UNUSED(index);
  if (myFileTransferUserPrefs.isNull())
    myFileTransferUserPrefs = new KwEFileTransferUserPrefs(true, this, "fileTransferUserPrefs");
  return myFileTransferUserPrefs.data();
}

KwEMainWindowUserPrefs *KwEMainWindow::userPrefs()
{
  if (myUserPrefs.isNull())
  {
    myUserPrefs = new KwEMainWindowUserPrefs(true, this, "mainWindowUserPrefs");
    RyQEnv::getIt()->setMainWindowUserPrefs(myUserPrefs.data());
    connect(myUserPrefs.data(), &RyQUserPrefs::prefsChanged, this,
            &KwEMainWindow::handlePrefsChanged);
  }
  return myUserPrefs.data();
}

bool KwEMainWindow::canCut()
{
  auto *window = qobject_cast<KwEEditMapWindow *>(myActiveMapWindow.data());
  return window != nullptr && window->canCut();
}

bool KwEMainWindow::canDraw()
{
  auto *window = qobject_cast<KwEEditMapWindow *>(myActiveMapWindow.data());
  return window != nullptr && window->canDraw();
}

bool KwEMainWindow::canSave()
{
  auto *window = qobject_cast<KwEEditMapWindow *>(myActiveMapWindow.data());
  return window != nullptr && window->canSave();
}

QWidget *KwEMainWindow::dialogAnchor() { return myDialogAnchor; }

bool KwEMainWindow::isClosing() { return myIsClosing; }

bool KwEMainWindow::isEditWindowOpen(const QString &path)
{
  return myFilePathToEditWindowMap.contains(path);
}

bool KwEMainWindow::isTempFile(const QString &localPath)
{
  return myLocalFilePathToRemoteFilePathMap.contains(localPath);
}

QString KwEMainWindow::getRobotName(const QString &localPath)
{
  auto iter = myLocalFilePathToRobotNameMap.find(localPath);
  return iter != myLocalFilePathToRobotNameMap.end() ? iter.value() : QString();
}

QString KwEMainWindow::getRemoteFilePath(const QString &localPath)
{
  auto iter = myLocalFilePathToRemoteFilePathMap.find(localPath);
  return iter != myLocalFilePathToRemoteFilePathMap.end() ? iter.value() : QString();
}

QString KwEMainWindow::findLocalFilePath(const QString &robotName, const QString &remotePath)
{
  for (auto iter = myLocalFilePathToRemoteFilePathMap.begin();
       iter != myLocalFilePathToRemoteFilePathMap.end(); ++iter)
  {
    if (iter.value() == remotePath && getRobotName(iter.key()) == robotName)
      return iter.key();
  }
  return QString();
}

QString KwEMainWindow::toRemoteFilePath(const QString &name) { return name; }

void KwEMainWindow::recordRemoteFile(const QString &robotName, const QString &remotePath,
                                     const QString &localPath)
{
  myLocalFilePathToRobotNameMap.insert(localPath, robotName);
  myLocalFilePathToRemoteFilePathMap.insert(localPath, remotePath);
}

bool KwEMainWindow::forgetTempFile(const QString &localPath)
{
  const bool hadName = myLocalFilePathToRobotNameMap.remove(localPath) > 0;
  if (!hadName)
    RyQ::reportAssert("iter != myLocalFilePathToRobotNameMap.end()", __FILE__, __LINE__);
  const bool hadRemote = myLocalFilePathToRemoteFilePathMap.remove(localPath) > 0;
  if (!hadRemote)
    RyQ::reportAssert("iter != myLocalFilePathToRemoteFilePathMap.end()", __FILE__, __LINE__);
  return hadName || hadRemote;
}

void KwEMainWindow::removeTempFile(const QString &localPath)
{
  if (forgetTempFile(localPath) && !QFile::remove(localPath))
    qDebug("KwEMainWindow::customEvent() error removing temp file %s",
           RyLog::escaped(qUtf8Printable(localPath)).c_str());
}

QString KwEMainWindow::stripNameSuffix(const QString &name)
{
  const int pos = static_cast<int>(name.indexOf(QStringLiteral("__")));
  if (pos > 0)
    return name.left(pos);
  return name;
}

QString KwEMainWindow::localCopyDirectory()
{
  QString &path = localCopyDirPath();
  if (!path.isEmpty())
    return path;
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/Varevez-XXXXXX"));
  // mkdtemp makes a fresh directory with mode 0700 that nobody else can
  // have prepared; the checks below make sure of what it made.
  if (mkdtemp(pattern.data()) == nullptr)
  {
    qWarning("KwEMainWindow::localCopyDirectory() cannot make a directory: %s",
             std::strerror(errno));
    return QString();
  }
  struct stat info;
  if (lstat(pattern.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != geteuid() || (info.st_mode & 077) != 0)
  {
    qWarning("KwEMainWindow::localCopyDirectory() %s is not a private directory",
             pattern.constData());
    return QString();
  }
  path = QFile::decodeName(pattern);
  qAddPostRoutine(&removeLocalCopyDirectory);
  return path;
}

void KwEMainWindow::setCurrentFile(const QString &path)
{
  if (!myUserPrefs.isNull() && !isTempFile(path))
    KwEFileHistoryUserPrefs::getIt()->setCurrent(path);
}

void KwEMainWindow::addEditWindow(const QString &path)
{
  auto found = myFilePathToEditWindowMap.find(path);
  if (found != myFilePathToEditWindowMap.end() && !found.value().isNull())
  {
    found.value()->setFocus();
    setCurrentFile(path);
    return;
  }
  const QString appName = RyQEnv::getIt()->getAppName();
  if (!QFileInfo::exists(path))
  {
    RyQMessageBox::warning(this, appName, tr("The file %1 does not exist.").arg(shownPath(path)),
                           tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    KwEFileHistoryUserPrefs::getIt()->remove(path);
    return;
  }
  KwEFileFormats *ff = KwEFileFormats::getIt();
  if (!RYQ_ASSERT(ff != NULL))
    return;
  const QString format = ff->getOpenFormatOf(path);
  // A robot's scan log opens in a scan window, which turns it into a map.
  // Its header is checked first: a file that is no scan log opens no
  // window, whether or not another scan is being processed.
  if (format == KwEFileFormats::SCAN)
  {
    KwEMapScanner *scanner = KwEMapScanner::getIt();
    if (scanner != nullptr && !scanner->checkScanFile(path, RyQFileData::getFileName(path), this))
    {
      KwEFileHistoryUserPrefs::getIt()->remove(path);
      return;
    }
    addEditWindow(new KwEEditScanWindow(path, nullptr, "scanWindow"));
    setCurrentFile(path);
    return;
  }
  if (format != KwEFileFormats::MAP)
  {
    RyQMessageBox::warning(
      this, appName,
      tr("The file %1 is not one of the file types\nsupported by %2.").arg(shownPath(path), appName),
      tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    KwEFileHistoryUserPrefs::getIt()->remove(path);
    return;
  }
  auto *window = new KwEEditMapWindow(path, nullptr, "mapWindow", false);
  // The map file is read in the background: it joins the recent files
  // once it has been read, so that a file that cannot be read (empty,
  // binary, not a map) never does.
  connect(
    window, &KwEEditMapWindow::mapFileRead, this, [this, path] { setCurrentFile(path); },
    Qt::SingleShotConnection);
  addEditWindow(window);
}

void KwEMainWindow::addNewEditWindow() { addNewEditWindow(QStringLiteral("Map")); }

void KwEMainWindow::addNewEditWindow(const QString &format)
{
  if (format != QLatin1String(MAP_FORMAT))
    return;
  KwEFileFormats *ff = KwEFileFormats::getIt();
  if (!RYQ_ASSERT(ff != NULL))
    return;
  const QString extension = ff->getExtension(format);
  QString name;
  for (int attempt = 0; attempt < 5; ++attempt)
  {
    const QString candidate = tr("Map%1__%2%3")
                                .arg(myNewMapNumber++)
                                .arg(QDateTime::currentSecsSinceEpoch())
                                .arg(extension);
    auto found = myFilePathToEditWindowMap.find(candidate);
    if (found == myFilePathToEditWindowMap.end() || found.value().isNull())
    {
      name = candidate;
      break;
    }
  }
  if (name.isEmpty())
    return;
  addEditWindow(new KwEEditMapWindow(name, nullptr, "mapWindow", true));
}

void KwEMainWindow::addRemoteEditWindow(const QString &robotName, const QString &remotePath,
                                        const QString &localPath)
{
  recordRemoteFile(robotName, remotePath, localPath);
  addEditWindow(localPath);
}

void KwEMainWindow::addEditWindow(KwEEditWindow *window)
{
  if (window == nullptr)
    return;
  connect(window, &KwEEditWindow::filePathNameChanged, this,
          &KwEMainWindow::handleEditWindowNameChanged);
  connect(window, &KwEEditWindow::cancellingClose, this,
          &KwEMainWindow::handleEditWindowCancellingClose);
  const QString path = window->getFilePathName();
  qDebug("KwEMainWindow::addEditWindow() %s window for %s", window->metaObject()->className(),
         RyLog::escaped(qUtf8Printable(path)).c_str());
  // A window of the same file that has closed may still be listed, its
  // notice not handled yet: the new one takes its place.
  auto listed = myFilePathToEditWindowMap.find(path);
  if (listed == myFilePathToEditWindowMap.end() || isGoneOrClosing(listed.value().data()))
    myFilePathToEditWindowMap.insert(path, QPointer<QWidget>(window));
  QMdiSubWindow *sub = myWorkspace->addSubWindow(window);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // Before the main window is first shown (a file named on the command
  // line) the workspace has no size of its own yet: the window's does.
  const QSize area = myWorkspace->isVisible() ? myWorkspace->size() : size();
  sub->resize(static_cast<int>(area.width() * 0.75), static_cast<int>(area.height() * 0.75));
  if (userPrefs()->isEditMaximized())
  {
    sub->showMaximized();
  }
  else
  {
    sub->show();
    // The workspace places a new window where it overlaps the others
    // least, which beside tiled windows may be mostly outside the
    // workspace: it is moved back wholly inside, where a click meant for it
    // cannot land in another window.
    if (myWorkspace->isVisible())
    {
      const QRect inside = myWorkspace->viewport()->rect();
      QRect placed = sub->geometry();
      placed.setSize(placed.size().boundedTo(inside.size()));
      placed.moveLeft(std::clamp(placed.left(), inside.left(), inside.right() - placed.width() + 1));
      placed.moveTop(std::clamp(placed.top(), inside.top(), inside.bottom() - placed.height() + 1));
      if (placed != sub->geometry())
        sub->setGeometry(placed);
    }
  }
  // A map file is read and then built into the map's items; until then the
  // window is not closed from here (see closeEvent).
  // (A scan window reads no map file: its map is filled while the scan is
  // processed.)
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(window);
  if (qobject_cast<KwEEditScanWindow *>(window) != nullptr)
    mapWindow = nullptr;
  RyQMapData *data = mapWindow != nullptr ? mapWindow->mapData() : nullptr;
  if (mapWindow != nullptr && !mapWindow->isNewFile() && mapWindow->map() != nullptr &&
      (data == nullptr || !data->isInitialized()))
  {
    myUnbuiltMapWindows.append(QPointer<QWidget>(mapWindow));
    connect(mapWindow->map(), &RyQMap::mapItemsCreated, mapWindow,
            [this, mapWindow] { myUnbuiltMapWindows.removeAll(QPointer<QWidget>(mapWindow)); });
  }
  myWorkspace->setActiveSubWindow(sub);
}

void KwEMainWindow::saveState()
{
  KwEMainWindowUserPrefs *prefs = myUserPrefs.data();
  if (!RYQ_ASSERT(prefs != NULL))
    return;
  prefs->setX(frameGeometry().x());
  prefs->setY(frameGeometry().y());
  prefs->setWidth(width());
  prefs->setHeight(height());
  prefs->setMaximized(isMaximized());
  prefs->setShowToolBarLabels(toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
  prefs->setShowLargeIcons(iconSize().width() > 22);
  prefs->saveState();
  const QString layoutFile = prefs->getSettingsFileName(true);
  if (!layoutFile.isEmpty())
  {
    QFile file(layoutFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
      file.write(QMainWindow::saveState());
      file.close();
    }
  }
}

void KwEMainWindow::handleEditWindowActivated(QWidget *w)
{
  auto *mapWindow = qobject_cast<KwEEditMapWindow *>(w);
  // A window that is gone leaves the guarded pointer empty: "no window"
  // is then news, not the same window again.
  if (w != nullptr && w == myActiveMapWindow.data())
    return;
  if (auto *previous = qobject_cast<KwEEditMapWindow *>(myActiveMapWindow.data()))
  {
    disconnect(previous, &KwEEditWindow::canCutChanged, this, &KwEMainWindow::canCutChanged);
    disconnect(previous, &KwEEditWindow::canDrawChanged, this, &KwEMainWindow::canDrawChanged);
    disconnect(previous, &KwEEditWindow::canSaveChanged, this, &KwEMainWindow::canSaveChanged);
  }
  myActiveMapWindow = mapWindow;
  if (mapWindow != nullptr)
    mapWindow->setInitialFocus();
  emit editWindowActivated(mapWindow);
  bool isCut = false;
  bool isDraw = false;
  bool isSave = false;
  if (mapWindow != nullptr)
  {
    isCut = mapWindow->canCut();
    isDraw = mapWindow->canDraw();
    isSave = mapWindow->canSave();
    connect(mapWindow, &KwEEditWindow::canCutChanged, this, &KwEMainWindow::canCutChanged);
    connect(mapWindow, &KwEEditWindow::canDrawChanged, this, &KwEMainWindow::canDrawChanged);
    connect(mapWindow, &KwEEditWindow::canSaveChanged, this, &KwEMainWindow::canSaveChanged);
  }
  emit canCutChanged(isCut);
  emit canDrawChanged(isDraw);
  emit canSaveChanged(isSave);
  RyQEnv::getIt()->setCurrentRobotId(mapWindow != nullptr ? mapWindow->getRobotId() : 0);
}

void KwEMainWindow::notifyActiveWindowObservers()
{
  emit editWindowActivated(myActiveMapWindow.data());
}

void KwEMainWindow::handleEditWindowNameChanged(const QString &newName, const QString &oldName)
{
  qDebug("KwEMainWindow::handleEditWindowNameChanged()\n   new = %s, \n   old = %s",
         RyLog::escaped(qUtf8Printable(newName)).c_str(),
         RyLog::escaped(qUtf8Printable(oldName)).c_str());
  if (newName == oldName)
    return;
  if (!RYQ_ASSERT(!newName.isNull() && !newName.isEmpty()))
    return;
  auto found = myFilePathToEditWindowMap.find(oldName);
  if (found != myFilePathToEditWindowMap.end())
  {
    qDebug("KwEMainWindow::handleEditWindowNameChanged() found oldName");
    QPointer<QWidget> window = found.value();
    myFilePathToEditWindowMap.erase(found);
    if (!window.isNull())
    {
      myFilePathToEditWindowMap.insert(newName, window);
      setCurrentFile(newName);
      if (isTempFile(oldName))
        removeTempFile(oldName);
      return;
    }
  }
  addEditWindow(newName);
}

void KwEMainWindow::handleEditWindowCancellingClose(QWidget *)
{
  myIsClosing = false;
}

void KwEMainWindow::handlePrefsChanged() {}

void KwEMainWindow::handleEnvShutdownComplete()
{
  qDebug("KwEMainWindow::handleEnvShutdownComplete()");
  myIsShutdownComplete = true;
  close();
}

void KwEMainWindow::handleShutdownTimeout()
{
  qDebug("KwEMainWindow::handleShutdownTimeout()");
  myIsShutdownComplete = true;
  close();
}

QString KwEMainWindow::findMapBeingLoaded()
{
  myUnbuiltMapWindows.removeAll(QPointer<QWidget>());
  if (myWorkspace == nullptr)
    return QString();
  for (QMdiSubWindow *sub : myWorkspace->subWindowList())
  {
    auto *window = qobject_cast<KwEEditMapWindow *>(sub->widget());
    if (window == nullptr)
      continue;
    if (myUnbuiltMapWindows.contains(QPointer<QWidget>(window)) ||
        (window->map() != nullptr && window->map()->isSleeping()))
      return window->getFilePathName();
  }
  return QString();
}

bool KwEMainWindow::closeActiveEditWindow()
{
  if (myWorkspace == nullptr)
    return false;
  KwEEditWindow *window = activeEditWindow();
  if (window == nullptr || window->isClosing())
    return false;
  window->close();
  return true;
}

void KwEMainWindow::customEvent(QEvent *e)
{
  if (!RYQ_ASSERT(e != NULL))
    return;
  if (e->type() != KwEEditWindowEvent::eventType())
  {
    QMainWindow::customEvent(e);
    return;
  }
  auto *editEvt = dynamic_cast<KwEEditWindowEvent *>(e);
  if (!RYQ_ASSERT(editEvt != NULL))
    return;
  // Kind 0 is the only kind: a window that has closed.
  if (editEvt->kind() != 0)
    return;
  const QString path = editEvt->filePath();
  // The file may have opened again in a new window meanwhile: that one
  // stays listed.
  auto listed = myFilePathToEditWindowMap.find(path);
  if (listed == myFilePathToEditWindowMap.end())
    qDebug("KwEMainWindow::customEvent() error occurred cleaning up after %s",
           RyLog::escaped(qUtf8Printable(path)).c_str());
  else if (isGoneOrClosing(listed.value().data()))
    myFilePathToEditWindowMap.erase(listed);
  if (isTempFile(path))
    removeTempFile(path);
  if (myIsClosing)
  {
    qDebug("KwEMainWindow::customEvent() calling main window close...");
    close();
  }
}

void KwEMainWindow::closeEvent(QCloseEvent *e)
{
  qDebug("KwEMainWindow::closeEvent()");
  myIsClosing = true;
  const QString loading = myIsShutdownStarted ? QString() : findMapBeingLoaded();
  if (!loading.isEmpty() && myLoadWaitCount < MAX_LOAD_WAITS)
  {
    // A map that is read and then built lets the event loop run from inside
    // that work; closing its window there would pull the map away under it.
    // The close goes on once the map is shown (or the window gave up).
    ++myLoadWaitCount;
    qDebug("KwEMainWindow::closeEvent() waiting for %s to be loaded",
           RyLog::escaped(qUtf8Printable(loading)).c_str());
    e->ignore();
    QTimer::singleShot(LOAD_WAIT_MSECS, this, &QWidget::close);
  }
  else if (myIsShutdownComplete)
  {
    if (myShutdownTimer != nullptr)
      myShutdownTimer->stop();
    qDebug("KwEMainWindow::closeEvent() calling super");
    QMainWindow::closeEvent(e);
  }
  else if (!myIsShutdownStarted && closeActiveEditWindow())
  {
    // The window reports its close by an event, which takes the sequence
    // on to the next window or to the shutdown.
    e->ignore();
  }
  else if (!myIsShutdownStarted)
  {
    myIsShutdownStarted = true;
    myShutdownTimer = new QTimer(this);
    myShutdownTimer->setObjectName(QStringLiteral("shutdownTimer"));
    myShutdownTimer->setSingleShot(true);
    connect(myShutdownTimer, &QTimer::timeout, this, &KwEMainWindow::handleShutdownTimeout);
    myShutdownTimer->start(SHUTDOWN_TIMEOUT_MSECS);
    RyQEnv *env = RyQEnv::getIt();
    connect(env, &RyQEnv::shutdownComplete, this, &KwEMainWindow::handleEnvShutdownComplete);
    env->shutdown();
    e->ignore();
  }
  else
  {
    e->ignore();
  }
  qDebug("KwEMainWindow::closeEvent() exiting");
}

void KwEMainWindow::showEvent(QShowEvent *e)
{
  emit aboutToShow();
  QMainWindow::showEvent(e);
}

void KwEMainWindow::resizeEvent(QResizeEvent *e)
{
  QMainWindow::resizeEvent(e);
  if (e->size().width() != e->oldSize().width())
    wrapToolBars();
}

QRect KwEMainWindow::availableScreenGeometry() const
{
  const QScreen *shown = screen();
  if (shown == nullptr)
    shown = QGuiApplication::primaryScreen();
  return shown != nullptr ? shown->availableGeometry() : QRect();
}

bool KwEMainWindow::eventFilter(QObject *watched, QEvent *e)
{
  switch (e->type())
  {
  case QEvent::LayoutRequest:
  case QEvent::ShowToParent:
  case QEvent::HideToParent:
    if (!myIsWrapPending)
    {
      myIsWrapPending = true;
      QTimer::singleShot(0, this, [this] {
        myIsWrapPending = false;
        wrapToolBars();
      });
    }
    break;
  default:
    break;
  }
  return QMainWindow::eventFilter(watched, e);
}

void KwEMainWindow::wrapToolBars()
{
  // The top area's tool bars in the order they stand: by line, then from
  // the left (before the first layout, in the order they were made: File,
  // Edit, Draw, Map).  The insert and scan tools float.
  QList<QToolBar *> bars;
  for (int index : {0, 2, 1, 3})
  {
    QToolBar *bar = myToolBars.at(index);
    if (bar != nullptr && !bar->isHidden() && !bar->isWindow() &&
        toolBarArea(bar) == Qt::TopToolBarArea)
      bars.append(bar);
  }
  std::stable_sort(bars.begin(), bars.end(), [](QToolBar *a, QToolBar *b) {
    return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
  });
  // A tool bar does not break its buttons into lines: one wider than the
  // screen with its labels on one line (the Draw tools with a map's own
  // kinds) writes them on two lines instead, so that all its buttons stay
  // on the screen.  Whether it does is judged by its one-line width, so
  // that the two-line look does not undo itself.
  const QRect screenRoom = availableScreenGeometry();
  const int barRoom = screenRoom.width() - std::max(0, frameGeometry().width() - width());
  for (QToolBar *bar : std::as_const(bars))
    if (auto *ryBar = qobject_cast<RyQToolBar *>(bar))
      ryBar->setLabelsWrapped(!screenRoom.isEmpty() && ryBar->oneLineWidth() > barRoom);
  // No tool bar is cut short by the window: a tool bar wider than the
  // window would hide its last buttons behind its extension, out of
  // sight.  (The layout's own minimum counts too: an explicit minimum
  // replaces it.)
  int widest = 0;
  for (QToolBar *bar : std::as_const(bars))
    widest = std::max(widest, bar->sizeHint().width());
  // What the map windows ask for counts up to the screen's width only: the
  // minimum of tiled or maximised map windows with their builders would
  // otherwise push the window past the screen, and the map, its builders
  // and the status bar out of reach.
  if (layout() != nullptr)
  {
    int content = layout()->totalMinimumSize().width();
    if (!screenRoom.isEmpty())
      content = std::min(content, screenRoom.width());
    widest = std::max(widest, content);
  }
  if (minimumWidth() != widest)
    setMinimumWidth(widest);
  // The lines the user began stay; ours are worked out again.
  QList<QPointer<QToolBar>> wanted;
  int used = 0;
  for (QToolBar *bar : std::as_const(bars))
  {
    if (toolBarBreak(bar) && !myWrappedToolBars.contains(bar))
      used = 0;
    const int barWidth = bar->sizeHint().width();
    if (used > 0 && used + barWidth > width())
    {
      wanted.append(bar);
      used = 0;
    }
    used += barWidth;
  }
  if (wanted == myWrappedToolBars)
    return;
  for (const QPointer<QToolBar> &bar : std::as_const(myWrappedToolBars))
    if (bar != nullptr && !wanted.contains(bar) && toolBarBreak(bar))
      removeToolBarBreak(bar);
  for (const QPointer<QToolBar> &bar : std::as_const(wanted))
    if (!toolBarBreak(bar))
      insertToolBarBreak(bar);
  myWrappedToolBars = wanted;
}
