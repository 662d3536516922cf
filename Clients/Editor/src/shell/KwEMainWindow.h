#ifndef KWEMAINWINDOW_H
#define KWEMAINWINDOW_H

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QList>
#include <QString>
#include <QVector>

class QEvent;
class QMdiArea;
class QMenu;
class RyQCustomizeToolBarDialog;
class QMdiSubWindow;
class QTimer;
class QToolBar;
class RyQUserPrefs;
class KwEEditWindow;
class KwEMainWindowUserPrefs;

/// Whether path names the same file as other, the way robots report paths:
/// one leading "/" of path is dropped and the rest compared byte for byte
/// with other, which is not normalised; an empty other never matches.
bool isSamePath(const QString &path, const QString &other);

/// The editor's single top-level window.  Its workspace holds the edit
/// windows; it keeps a record of the open files and of the local copies of
/// files that live on robots, follows the active edit window, and runs the
/// close sequence that ends the program.
class KwEMainWindow : public QMainWindow
{
  Q_OBJECT
public:
  static constexpr int ACTION_SET_COUNT = 10;
  static constexpr int TOOL_BAR_COUNT = 7;
  static constexpr int MENU_COUNT = 8;
  static constexpr int STATUS_ITEM_COUNT = 10;
  /// Places of the action-set table.
  enum ActionSetIndex
  {
    FILE_ACTIONS = 0,
    ROBOT_SERVER_ACTIONS = 1,
    EDIT_ACTIONS = 2,
    DRAW_ACTIONS = 3,
    MAP_ACTIONS = 4,
    MAP_INSERT_ACTIONS = 5,
    MAP_SCAN_ACTIONS = 6,
    ROUTE_ACTIONS = 7,
    VIEW_ACTIONS = 8,
    WINDOW_ACTIONS = 9
  };
  /// Items of the Window menu carry ids from here upward.
  static constexpr int FIRST_WINDOW_ID = 200;
  /// How long the close sequence waits for the environment's shutdown.
  static constexpr int SHUTDOWN_TIMEOUT_MSECS = 10000;
  /// How often a close that waits for a map being loaded tries again, and
  /// how often at most in one program run.
  static constexpr int LOAD_WAIT_MSECS = 100;
  static constexpr int MAX_LOAD_WAITS = 300;

  /// The single main window, made (and laid out) on first call.  GUI thread.
  static KwEMainWindow *getIt();
  /// The main window when it has been made, without making it.
  static KwEMainWindow *peekIt();

  /// A main window with its workspace; the first one made becomes the one
  /// getIt() gives.  init() lays the rest out.
  explicit KwEMainWindow(QWidget *parent = nullptr);
  ~KwEMainWindow() override;

  /// Lays the window out from its preferences: size, menu bar, status bar,
  /// dock layout.  Run once, by getIt() for the program's window.
  virtual void init();

  virtual KwEEditWindow *activeEditWindow();
  virtual QMdiArea *getWorkspace();
  virtual QToolBar *getToolBar(int index);
  virtual QObject *getActionSet(int index);
  /// The menu-bar menu at a place of the menu table (0 File, 1 Edit, 2 Map,
  /// 4 View, 5 Tools, 6 Window, 7 Help); none for an empty place (3).
  QMenu *getMenu(int index);
  /// The status-bar item at a place of the status table (6 map line, 7 map
  /// pose, 8 map rectangle, 9 cursor position); none for an empty place.
  QWidget *getStatusItem(int index);
  /// The edit window of a Window-menu item id; none for other ids.
  QWidget *windowForId(int id);
  virtual RyQUserPrefs *fileTransferUserPrefs(int index);
  virtual KwEMainWindowUserPrefs *userPrefs();
  virtual bool canCut();
  virtual bool canDraw();
  virtual bool canSave();
  virtual QWidget *dialogAnchor();
  virtual bool isClosing();
  virtual bool isEditWindowOpen(const QString &path);
  virtual bool isTempFile(const QString &localPath);
  /// A file that was read joins the recent files (temporary copies do not).
  void setCurrentFile(const QString &path);
  virtual QString getRobotName(const QString &localPath);
  virtual QString getRemoteFilePath(const QString &localPath);
  virtual QString findLocalFilePath(const QString &robotName, const QString &remotePath);
  virtual QString toRemoteFilePath(const QString &name);
  virtual void recordRemoteFile(const QString &robotName, const QString &remotePath,
                                const QString &localPath);
  virtual void removeTempFile(const QString &localPath);
  /// Drops the records of a robot file's local copy and leaves the file
  /// where it is; false when there were none.
  bool forgetTempFile(const QString &localPath);
  /// The display name of a new map: its generated name up to "__".
  static QString stripNameSuffix(const QString &name);

  /// Puts a made edit window into the workspace, records it under its file
  /// path and shows it as the preferences say.
  virtual void addEditWindow(KwEEditWindow *window);

  /// The directory that holds this process's local copies of robot files:
  /// made on first call, private to the user (mode 0700, owner checked);
  /// empty when it cannot be made safely.  Removed when the program ends.
  static QString localCopyDirectory();

  /// The file of a map window whose file is still being read or whose map
  /// is building its items (the event loop runs inside that work); empty
  /// when there is none.
  QString findMapBeingLoaded();

  bool isShutdownStarted() const { return myIsShutdownStarted; }
  bool isShutdownComplete() const { return myIsShutdownComplete; }

public slots:
  virtual void addEditWindow(const QString &path);
  virtual void addNewEditWindow();
  virtual void addNewEditWindow(const QString &format);
  virtual void addRemoteEditWindow(const QString &robotName, const QString &remotePath,
                                   const QString &localPath);
  virtual void saveState();
  /// The tool bar customisation dialog, made on first use and run modally.
  virtual void customize();
  virtual void handleEditWindowActivated(QWidget *w);
  virtual void notifyActiveWindowObservers();
  virtual void handleEditWindowNameChanged(const QString &newName, const QString &oldName);
  virtual void handleEditWindowCancellingClose(QWidget *w);
  virtual void handleWindowPopupAboutToShow();
  virtual void handleWindowPopupActivated(int id);
  virtual void handleWindowPopupHighlighted(int id);
  virtual void handlePrefsChanged();
  virtual void handleEnvShutdownComplete();
  virtual void handleShutdownTimeout();

signals:
  void editWindowActivated(QWidget *w);
  void canCutChanged(bool can);
  void canDrawChanged(bool can);
  void canSaveChanged(bool can);
  void aboutToShow();

protected:
  void customEvent(QEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  /// Starts a new line of tool bars before each tool bar of the top area
  /// that does not fit beside the ones before it, so that every button
  /// stays in reach; a line the program began is joined again when it is
  /// no longer needed.  Lines the user made are left alone.  The window is
  /// never narrower than its widest tool bar, which has a line of its own
  /// then.  A tool bar wider than the screen with its labels on one line
  /// writes them on two lines, so that it fits the screen.  Runs when the window's width, labels or icon size change, and
  /// (once the events of the moment are handled) when a tool bar's buttons
  /// change: shown, hidden or given another label.  (The Undo and Redo
  /// buttons keep their labels, so editing moves no line.)
  void wrapToolBars();
  /// The part of its screen the window may take (the primary screen's
  /// before it is shown); empty without a screen.
  virtual QRect availableScreenGeometry() const;
  bool eventFilter(QObject *watched, QEvent *e) override;

  /// Asks the active edit window to close; false when there is none or it
  /// is closing already.
  bool closeActiveEditWindow();
  void createActionSets(KwEMainWindowUserPrefs *prefs);
  void createMenus();
  void createToolBars();
  void createStatusItems();
  /// The workspace's windows, the most recently active first.
  QList<QWidget *> windowsMostRecentFirst();

  QPointer<KwEMainWindowUserPrefs> myUserPrefs;
  QPointer<RyQUserPrefs> myFileTransferUserPrefs;
  QVector<QObject *> myActionSets;
  QVector<QPointer<QToolBar>> myToolBars;
  QVector<QPointer<QMenu>> myMenus;
  QVector<QPointer<QWidget>> myStatusItems;
  QPointer<RyQCustomizeToolBarDialog> myCustomizeDialog;
  QMdiArea *myWorkspace;
  QPointer<QWidget> myActiveMapWindow;
  QMap<QString, QPointer<QWidget>> myFilePathToEditWindowMap;
  QMap<QString, QString> myLocalFilePathToRobotNameMap;
  QMap<QString, QString> myLocalFilePathToRemoteFilePathMap;
  int myNewMapNumber;
  bool myIsClosing;
  bool myIsShutdownStarted;
  bool myIsShutdownComplete;
  QTimer *myShutdownTimer;
  QWidget *myDialogAnchor;
  int myLoadWaitCount;
  /// The tool bars before which wrapToolBars() began a line.
  QList<QPointer<QToolBar>> myWrappedToolBars;
  /// A wrap of the tool bars is asked for once the events of the moment
  /// are handled.
  bool myIsWrapPending = false;
  /// Map windows whose file is being read and built.
  QList<QPointer<QWidget>> myUnbuiltMapWindows;

private:
  static KwEMainWindow *ourIt;
};

#endif // KWEMAINWINDOW_H
