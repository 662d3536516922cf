/*
 * Builds the File menu from the main window's action sets and keeps its changing parts current.
 * The fixed entries are laid out once in the constructor, while the recent files are rebuilt each
 * time the menu is about to show. A recent-file entry carries an id that encodes its place in
 * getRecentFiles(), and the handlers turn that id back into a path to open or to show in the
 * status bar. The "Save on Robot" entry follows the active edit window and its ability to save.
 */
#include "KwEMenuFile.h"

#include <QAction>
#include <QStatusBar>

#include "KwEActionsFile.h"
#include "KwEActionsMapInsert.h"
#include "KwEActionsRobotServer.h"
#include "KwEEditMapWindow.h"
#include "KwEFileHistoryUserPrefs.h"
#include "KwEMainWindow.h"
#include "KwEPopupRobots.h"
#include "RyQAction.h"
#include "RyQEnv.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQGlobal.h"

KwEMenuFile::KwEMenuFile(KwEMainWindow *parent, const char *name)
  : RyQPopupMenu(parent, name), myMainWindow(parent), myRecentFilesSeparator(nullptr),
    myRecentFileActions()
{
  // Without a main window the menu stays empty and none of the signals below are connected.
  if (!RYQ_ASSERT(parent != NULL))
    return;
  // The cast gives null when the set is absent or of another class; the entries of that set are
  // then left out and the rest of the menu is still built.
  auto *fileSet = qobject_cast<KwEActionsFile *>(parent->getActionSet(0));
  if (fileSet != nullptr)
  {
    addAction(fileSet->getNewAction());
    addAction(fileSet->getOpenAction());
  }
  auto *robotSet = qobject_cast<KwEActionsRobotServer *>(
      parent->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  // One server history is shared by the three robot submenus below.
  RyQStringHistoryUserPrefs *servers = RyQEnv::getIt()->getRobotServerUserPrefs();
  if (robotSet != nullptr) {
    auto *menu = new KwEPopupRobots(robotSet->getConnectOpenRemoteFileAction(),
                                    robotSet->getOpenRemoteFileMenu(QString()), servers, this);
    menu->setTitle(tr("Open on &Robot"));
    menu->setObjectName(QStringLiteral("openOnRobotMenu"));
    addMenu(menu);
  }
  if (fileSet != nullptr)
    addAction(fileSet->getCloseAction());
  if (auto *insertSet = qobject_cast<KwEActionsMapInsert *>(
          parent->getActionSet(KwEMainWindow::MAP_INSERT_ACTIONS))) {
    addSeparator();
    addAction(insertSet->getInsertMapAction());
  }
  if (fileSet != nullptr)
  {
    addSeparator();
    addAction(fileSet->getSaveAction());
    addAction(fileSet->getSaveAsAction());
  }
  if (robotSet != nullptr) {
    auto *saveMenu = new KwEPopupRobots(robotSet->getConnectSaveAsRemoteFileAction(),
                                        robotSet->getSaveAsRemoteFileMenu(QString()), servers,
                                        this);
    saveMenu->setTitle(tr("Save on Ro&bot"));
    saveMenu->setObjectName(QStringLiteral("saveOnRobotMenu"));
    // Kept because handleEditWindowActivated() enables and disables the whole submenu through this
    // action.
    mySaveOnRobotAction = addMenu(saveMenu);
    addSeparator();
    auto *transferMenu = new KwEPopupRobots(robotSet->getConnectTransferFilesAction(),
                                            robotSet->getTransferFilesMenu(QString()), servers,
                                            this);
    transferMenu->setTitle(tr("&Download/Upload"));
    transferMenu->setObjectName(QStringLiteral("transferMenu"));
    addMenu(transferMenu);
  }
  // The first separator is the anchor after which recent files are inserted; the second one
  // divides them from Exit.
  myRecentFilesSeparator = addSeparator();
  addSeparator();
  if (fileSet != nullptr)
    addAction(fileSet->getExitAction());

  connect(this, &QMenu::aboutToShow, this, &KwEMenuFile::handleAboutToShow);
  // triggered() also reports the fixed entries and those of submenus, whose data is no recent-file
  // id, so only actions in the list are passed on.
  connect(this, &QMenu::triggered, this, [this](QAction *action) {
    if (myRecentFileActions.contains(QPointer<QAction>(action)))
      handleActivated(action->data().toInt());
  });
  connect(this, &QMenu::hovered, this, [this](QAction *action) {
    if (myRecentFileActions.contains(QPointer<QAction>(action)))
      handleHighlighted(action->data().toInt());
  });
  connect(parent, &KwEMainWindow::editWindowActivated, this,
          &KwEMenuFile::handleEditWindowActivated);
  connect(parent, &KwEMainWindow::canSaveChanged, this, &KwEMenuFile::handleCanSaveChanged);
  // Sets the first state of "Save on Robot"; the argument is ignored and the active window is
  // asked.
  handleCanSaveChanged(false);
}

KwEMenuFile::~KwEMenuFile() = default;

// The current file comes first, if there is one, and then the history. Ids count places in this
// combined list, so the menu and the lookup must both use it.
QStringList KwEMenuFile::getRecentFiles()
{
  KwEFileHistoryUserPrefs *history = KwEFileHistoryUserPrefs::getIt();
  QStringList files;
  const QString current = history->getCurrent();
  if (!current.isEmpty())
    files << current;
  files << history->getHistory();
  return files;
}

// Takes the id back to its place: FIRST_RECENT_FILE_ID + 2 gives index 2, the third file. An id
// outside the list gives a null string, which the callers test for.
QString KwEMenuFile::getRecentFileName(int id)
{
  if (id < FIRST_RECENT_FILE_ID)
    return QString();
  const QStringList history = getRecentFiles();
  const int fileIndex = id - FIRST_RECENT_FILE_ID;
  if (!RYQ_ASSERT((fileIndex >= 0) && (fileIndex < history.count())))
    return QString();
  return history.at(fileIndex);
}

QList<QAction *> KwEMenuFile::recentFileActions() const
{
  QList<QAction *> actions;
  for (const QPointer<QAction> &action : myRecentFileActions)
    if (!action.isNull())
      actions << action.data();
  return actions;
}

void KwEMenuFile::handleAboutToShow()
{
  // Deleting an action also takes it out of the menu. An action that is already gone reads as null
  // here, and deleting null does nothing.
  for (const QPointer<QAction> &action : myRecentFileActions)
    delete action.data();
  myRecentFileActions.clear();
  if (myRecentFilesSeparator == nullptr)
    return;

  const QStringList files = getRecentFiles();
  myRecentFilesSeparator->setVisible(!files.isEmpty());
  // Inserted in order before whatever follows the anchor separator.
  const QList<QAction *> all = actions();
  const int anchor = static_cast<int>(all.indexOf(myRecentFilesSeparator));
  // Null when nothing follows the anchor, in which case insertAction() appends. Inserting each
  // file before this same action keeps them in list order.
  QAction *before = anchor >= 0 && anchor + 1 < all.size() ? all.at(anchor + 1) : nullptr;
  for (int i = 0; i < files.size(); ++i)
  {
    const QString &file = files.at(i);
    // Skipped entries still use up their number: for "a", "", "b" the menu shows 1 and 3, with ids
    // FIRST_RECENT_FILE_ID and FIRST_RECENT_FILE_ID + 2, so each id still matches its place in the
    // list.
    if (file.isEmpty())
      continue;
    // A file name with "&" in it must not turn into a shortcut.
    QString shown = file;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The "&" makes the first digit of the number the shortcut. Both values are filled in by one
    // arg() call, so a "%1" inside a file name is left as it is.
    auto *action = new QAction(tr("&%1: %2").arg(QString::number(i + 1), shown), this);
    action->setData(FIRST_RECENT_FILE_ID + i);
    // Escaped because What's This text may be shown as rich text, where "<" or "&" in a name would
    // be taken as markup.
    action->setWhatsThis(tr("Open %1").arg(file.toHtmlEscaped()));
    insertAction(before, action);
    myRecentFileActions << QPointer<QAction>(action);
  }
}

void KwEMenuFile::handleActivated(int id)
{
  const QString file = getRecentFileName(id);
  if (!file.isNull() && !myMainWindow.isNull())
    myMainWindow->addEditWindow(file);
}

void KwEMenuFile::handleHighlighted(int id)
{
  const QString file = getRecentFileName(id);
  // The hint disappears from the status bar after two seconds.
  if (!file.isNull() && !myMainWindow.isNull())
    myMainWindow->statusBar()->showMessage(tr("Open %1").arg(file), 2000);
}

void KwEMenuFile::handleEditWindowActivated(QWidget *window)
{
  // A map that was never saved is first saved here (Save As), and a window
  // that cannot save now (saving already, inserting a map, a scan still
  // being processed, its robot changing its map) has nothing to send.
  if (mySaveOnRobotAction.isNull())
    return;
  // Null for no window or one that is not an edit window, which disables the entry.
  auto *editWindow = qobject_cast<KwEEditWindow *>(window);
  mySaveOnRobotAction->setEnabled(editWindow != nullptr && !editWindow->isNewFile() &&
                                  editWindow->canSave());
}

// The signal's value alone is not enough, since a new file that can be saved must still keep the
// entry disabled; the whole condition is worked out again for the active window.
void KwEMenuFile::handleCanSaveChanged(bool)
{
  handleEditWindowActivated(myMainWindow.isNull() ? nullptr : myMainWindow->activeEditWindow());
}
