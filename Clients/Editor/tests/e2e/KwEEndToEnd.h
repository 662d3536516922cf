#ifndef KWEENDTOEND_H
#define KWEENDTOEND_H

// End-to-end tests: each test starts an X server of its own (Xvfb), starts
// the real editor program on it with its settings in a private folder, and
// drives it from outside with real X input (xdotool), as a person would:
// clicks, drags, the wheel and keys.  What the user's work leaves behind is
// read where it lands: the saved map file (read back with the robot
// library), window titles, files on disk.
//
// Widgets are found by position: the editor writes where its main window
// and active map view are, and the map's transform to the screen, into a
// state file (the program's KW_EDITOR_STATE_FILE seam).  Tests wait for a
// state by polling it with a time-out, never by sleeping a guessed time.
// A failed test leaves an xwd screenshot of the whole screen under the
// build tree's test-tmp folder; its path is printed with the failure.
//
// A test derives from KwEEndToEndTest:
//
//   TEST_F(KwEEndToEndTest, MovesAGoal)
//   {
//     const QString map = copyMap("intel-lab.map");
//     ASSERT_TRUE(startEditor({map}));
//     ASSERT_TRUE(waitForMap(map));
//     activateEditor();
//     dragOnMap(QPointF(24775, 25625), QPointF(26000, 25625));
//     ...
//     chooseFromFileMenu('s');            // File > Save
//     ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.title.endsWith('*'); }));
//     ASSERT_TRUE(quitEditor());
//     std::unique_ptr<RyMapSimple> saved = readMap(map);
//     RyMapObject *goal = findObject(saved.get(), "G1");
//   }

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>
#include <QVariant>
#include <functional>
#include <memory>
#include <sys/types.h>

class RyMapObject;
class RyMapSimple;

/// What the editor shows, as its state file says (see KwEStateFileWriter).
struct KwEEditorState
{
  /// False when there was no state to read (yet).
  bool isRead = false;
  QString caption;
  QRect main;
  bool isActive = false;
  /// The caption of the modal dialog or message box that is up; empty
  /// when there is none.
  QString modal;
  /// Where that dialog or box is on the screen (empty without one).
  QRect modalRect;
  /// Whether the keyboard focus is in that dialog or box, so that keys
  /// reach it.
  bool isModalFocused = false;
  int windows = 0;
  /// Where the main window's workspace shows its map windows (empty when
  /// it is not shown).
  QRect workspace;
  /// Where the active map window is on the screen, inside its frame and
  /// title bar (empty without one).
  QRect mapWindow;
  QString file;
  QString title;
  bool isReady = false;
  /// Whether a map view is shown; view and transform are then set.
  bool hasView = false;
  QRect view;
  /// Map millimetres to screen pixels.
  QTransform transform;
  double zoom = 0;
  bool canClose = false;
  bool canSave = false;
  bool canSaveAs = false;
  /// The active map window's active view modes (their numbers) and the
  /// type that the add-item mode draws.
  QList<int> modes;
  QString addType;
  /// The active edit window's undo stack: steps that can be undone and
  /// redone, undo groups still open (-1 each without a window).
  int undoCount = -1;
  int redoCount = -1;
  int openGroups = -1;
  QString undoText;
  /// The widget with the keyboard focus: its class, place on the screen
  /// and object name; an empty class when no widget has it.
  QString focusClass;
  QRect focusRect;
  QString focusName;
  /// The caption of the window of the widget with the keyboard focus.
  QString focusWindow;
  /// The text of the one-line field with the keyboard focus (empty for
  /// another widget or a password).
  QString focusText;
  /// A button of a tool bar that is shown: where it is on the screen, its
  /// text (the action's, with its "&") and whether it can be pressed.
  struct Button
  {
    QRect rect;
    bool isEnabled = false;
    QString text;
    /// For a dialog's button, the caption of its dialog.
    QString dialog;
  };
  QList<Button> buttons;
  /// The texts of the shown buttons that are turned on (toggles).
  QStringList checkedButtons;
  /// A slider of the robot pane: where it is, whether it can be moved, its
  /// value and its object name.
  struct Slider
  {
    QRect rect;
    bool isEnabled = false;
    int value = 0;
    QString name;
  };
  QList<Slider> sliders;
  /// The watched robot's item on the active map (millimetres), when it
  /// is shown there; without a watched robot, that of the robot pane.
  bool hasRobot = false;
  QPointF robot;
  /// Whether the active map window shows its robot pane, and the robot's
  /// status there.  The pane's buttons are among the buttons, under their
  /// text (one that shows only an icon under its tool tip).
  bool hasRobotPane = false;
  QString robotStatus;
  /// The shown builders' tabs, and the rows of the lists on the Route
  /// Builder's current pages, side "source" or "target", rows in the order
  /// shown (a row under a closed one has an empty rectangle); the blocks of
  /// the Schedule Builder's shown calendar are the rows of side "schedule".
  struct BuilderTab
  {
    QString side;
    bool isCurrent = false;
    bool isEnabled = false;
    QRect rect;
    QString text;
  };
  QList<BuilderTab> builderTabs;
  struct TaskRow
  {
    QString side;
    int depth = 0;
    bool isSelected = false;
    QRect rect;
    QString text;
  };
  QList<TaskRow> taskRows;
  /// The shown builders' headings (where their text is drawn) and their
  /// buttons (under their text, or their tool tip without one); "dialog"
  /// names the builder ("routes" or "schedules").
  QList<Button> builderTitles;
  QList<Button> builderButtons;
  /// Where the open pop-up menu is; empty when none is open.
  QRect popup;
  /// An entry of a menu: where it is, whether it can be chosen and is
  /// turned on, and its text (with its "&").
  struct MenuEntry
  {
    QRect rect;
    bool isEnabled = false;
    bool isChecked = false;
    QString text;
  };
  /// The open pop-up menu's entries.
  QList<MenuEntry> popupEntries;
  /// A menu torn off into a window of its own, and its entries.
  struct TornOffMenu
  {
    QRect rect;
    QString title;
    QList<MenuEntry> entries;
  };
  QList<TornOffMenu> tornOffMenus;
  /// The open pop-up menu's entry of that text; null without one.
  const MenuEntry *popupEntry(const QString &text) const;
  /// The builders' tab of that side ("source" and "target" of the Route
  /// Builder, "schedule-source" and "schedule-target" of the Schedule
  /// Builder) and text; null when not shown.
  const BuilderTab *builderTab(const QString &side, const QString &text) const;
  /// The rows of one side's list.
  QList<TaskRow> rows(const QString &side) const;
  /// The captions of the dialogs that are shown (modal or not), their
  /// buttons, and the lines of their read-only text boxes that are shown.
  QStringList dialogs;
  QList<Button> dialogButtons;
  QStringList dialogLines;
  /// A shown heading of a table of a shown dialog: where it is, the width
  /// its whole text needs, its text and its dialog's caption.
  struct Heading
  {
    QRect rect;
    int neededWidth = 0;
    QString text;
    QString dialog;
  };
  QList<Heading> dialogHeadings;
  /// The texts shown in the status bar, in their order.
  QStringList statusTexts;
  /// The shown rows of the tables of the shown dialogs: the dialog's
  /// caption and the row's shown cells.
  struct DialogRow
  {
    QString dialog;
    QStringList cells;
  };
  QList<DialogRow> dialogRows;
  /// The shown rows of the tables of the dialog of that caption.
  QList<QStringList> rowsOf(const QString &dialog) const;
  /// A shown dialog's frame on the screen, with its labels that show a
  /// text (where each is, the width its unbreakable runs need and the
  /// height its whole text needs at its width) and its read-only text
  /// boxes (where each is and how far it scrolls: 0 when it shows every
  /// line).
  struct DialogLabel
  {
    QRect rect;
    int neededWidth = 0;
    int neededHeight = 0;
    /// Its whole text is shown.
    bool isWhole() const { return rect.width() >= neededWidth && rect.height() >= neededHeight; }
  };
  struct DialogTextBox
  {
    QRect rect;
    int scrollRange = 0;
  };
  struct DialogWindow
  {
    QString caption;
    QRect rect;
    QList<DialogLabel> labels;
    QList<DialogTextBox> textBoxes;
  };
  QList<DialogWindow> dialogWindows;
  /// The first shown dialog of that caption; null when there is none.
  const DialogWindow *dialogWindow(const QString &caption) const;

  static KwEEditorState parse(const QByteArray &text);
  /// The screen pixel of a map point (millimetres).
  QPoint toScreen(const QPointF &mapPoint) const;
  /// The map point (millimetres) at a screen pixel.
  QPointF toMap(const QPointF &screenPoint) const;
  /// The screen pixel at a fraction of the view (0.5, 0.5 is its centre).
  QPoint inView(double fx, double fy) const;
  bool isModeActive(int mode) const { return modes.contains(mode); }
  /// The shown tool-bar button with that text; null when there is none.
  const Button *button(const QString &text) const;
  /// Whether the shown button with that text is turned on.
  bool isChecked(const QString &text) const { return checkedButtons.contains(text); }
  /// The robot pane's slider of that object name; null when not shown.
  const Slider *slider(const QString &name) const;
  /// A shown dialog's button with that text; null when there is none.
  const Button *dialogButton(const QString &text) const;
  /// No drag, stroke or dialog edit under way, the steps as given.
  bool isUndoAt(int undoable, int redoable = 0) const
  {
    return openGroups == 0 && undoCount == undoable && redoCount == redoable;
  }
};

/// Runs a program to its end; its exit code, or -1 when it could not run
/// or did not end within the time-out (then it is killed).
int kweRunProgram(const QString &program, const QStringList &arguments,
                  const QStringList &environment, QByteArray *output = nullptr,
                  int timeoutMsecs = 20000);

/// An X server of the test's own: Xvfb on the first free display number,
/// which the server picks itself (-displayfd).  Stopped when destroyed; it
/// also ends with the test program.
class KwEXDisplay
{
public:
  static constexpr int WIDTH = 1280;
  static constexpr int HEIGHT = 1024;

  KwEXDisplay() = default;
  ~KwEXDisplay();
  KwEXDisplay(const KwEXDisplay &) = delete;
  KwEXDisplay &operator=(const KwEXDisplay &) = delete;

  /// Starts the server with a screen of that size (WIDTH x HEIGHT when
  /// empty) and waits (at most the time-out) until it takes connections;
  /// false with a reason in error otherwise.
  bool start(const QString &logPath, QString *error, int timeoutMsecs = 20000,
             const QSize &size = QSize());
  void stop();
  /// ":N", empty when not running.
  QString name() const { return myName; }

private:
  pid_t myPid = -1;
  QString myName;
};

/// The editor program, started on a display with a private home, settings
/// folder and temporary folder, its log on its standard streams and its
/// state file on.
class KwEEditorProcess
{
public:
  explicit KwEEditorProcess(const QString &dir);
  ~KwEEditorProcess();

  /// The built editor beside (or above) the test program; empty when it is
  /// not there.
  static QString program();

  /// A setting the program finds when it starts (key as in the settings
  /// file, for example "MainWindow/Dimensions/x").
  void setSetting(const QString &key, const QVariant &value);
  /// A setting as the program stored it (read after it ended).
  QVariant setting(const QString &key) const;
  bool start(const QString &display, const QStringList &arguments, QString *error);
  bool isRunning() const;
  /// Waits for the program to end; false when it is still running.
  bool waitForExit(int timeoutMsecs = 20000);
  int exitCode() const;
  /// Ends a program that is still running.
  void kill();
  /// What the program wrote to its standard streams so far, and where.
  QString log() const;
  QString logPath() const;
  QString statePath() const;
  /// The program's home folder ($HOME), for files it reads from there.
  QString homePath() const;
  /// The state as the program last wrote it.
  KwEEditorState state() const;
  qint64 pid() const;

private:
  QString settingsPath() const;

  QString myDir;
  std::unique_ptr<QProcess> myProcess;
};

/// Real X input on a display, through xdotool.
class KwEXInput
{
public:
  explicit KwEXInput(const QString &display) : myDisplay(display) {}

  bool moveTo(const QPoint &at);
  /// Presses and releases a button (1 left, 2 middle, 3 right) at a point.
  bool click(const QPoint &at, int button = 1, int count = 1);
  /// Presses a button (1 left) at a point and holds it down until
  /// release().
  bool press(const QPoint &at, int button = 1);
  bool release(int button = 1);
  /// Holds the button down from one point to the other, moving the
  /// pointer there in steps.
  bool drag(const QPoint &from, const QPoint &to, int button = 1, int steps = 8);
  /// Turns the wheel at a point: steps forward (positive, away from the
  /// user) or back (negative).
  bool wheel(const QPoint &at, int steps);
  /// Key combinations as xdotool names them ("alt+f", "ctrl+z", "Return",
  /// "Delete"), pressed one after the other.
  bool keys(const QStringList &combinations);
  /// Types a text as keys.  A letter the display's keyboard has no key
  /// for is typed through a key xdotool maps to it for the moment, which
  /// the program may read after the mapping has gone (the letter lost):
  /// give the keyboard a layout with the letters first.
  bool type(const QString &text);
  /// Gives the display's keyboard an XKB layout ("ch": the Swiss one, with
  /// keys for ü, ä, ö, à, é and è).
  bool setKeyboardLayout(const QString &layout);
  /// The titles of the display's visible top-level windows.
  QStringList windowTitles();
  /// Where the visible top-level window of that title is on the screen;
  /// an empty rectangle when there is none.
  QRect windowGeometry(const QString &title);
  /// The room a window manager's frame takes around the visible
  /// top-level window of that title (its title bar above it), as the
  /// manager tells it (_NET_FRAME_EXTENTS); no margins without a frame.
  QMargins frameMargins(const QString &title);
  /// Whether a window of the display is mapped (shown) exactly there: a
  /// pop-up menu that the program opens is seen only then.
  bool isWindowShownAt(const QRect &rect);
  /// Closes the visible top-level window of that title as a window
  /// manager's close button does (the WM_DELETE_WINDOW message); of
  /// several with the title, the uppermost (of those that hold the point,
  /// when one is given): a box over the main window when both have the
  /// program's name.  False when there is none or the message could not
  /// be sent.
  bool closeWindow(const QString &title, const QPoint &inside = QPoint());

private:
  /// The ids of the display's visible windows that xdotool's search by
  /// that option ("--name", "--class") finds, the lowest first.
  QList<QByteArray> visibleWindows(const QString &by, const QString &pattern);
  bool xdotool(const QStringList &arguments, QByteArray *output = nullptr);

  QString myDisplay;
};

/// The base of every end-to-end test: a display and a folder of its own
/// per test, the editor on it, input helpers and a screenshot on failure.
class KwEEndToEndTest : public ::testing::Test
{
public:
  /// The text of a map of a square room: scan points along its walls from
  /// (0, 0) to (side, side) millimetres, one every step, and the object
  /// lines given ("Vizev: ..." lines, each ending with a line break).
  static QByteArray roomMapText(int side, int step, const QByteArray &objectLines);

protected:
  /// How long a wait for a state lasts at most.
  static constexpr int WAIT_MSECS = 20000;

  void SetUp() override;
  void TearDown() override;
  /// The size of the test's screen; a fixture for a smaller screen
  /// gives its own.
  virtual QSize screenSize() const { return QSize(KwEXDisplay::WIDTH, KwEXDisplay::HEIGHT); }

  /// The test's private folder.
  QString dir() const { return myDir.path(); }
  /// A writable copy of a building's map from $RY_MAPS_DIR in the test's
  /// folder (the test is skipped where the maps are not to be had).
  QString copyMap(const QString &name);
  /// The same copy with lines added at the end of its header (before its
  /// "DATA" line).
  QString copyMap(const QString &name, const QByteArray &headerLines);
  /// A map file of the given text in the test's folder.
  QString writeFile(const QString &name, const QByteArray &text);

  /// Starts the editor program with the arguments, and waits for nothing.
  bool launchEditor(const QStringList &arguments = QStringList());
  /// Starts the editor with the arguments and waits until its main window
  /// is shown on the display where the program has it (a window manager
  /// places it first).  Settings (setSetting) must be made before.
  bool startEditor(const QStringList &arguments = QStringList());
  /// Starts the editor on the map with its map windows maximised, waits
  /// until the map is shown (its state goes to out) and makes the main
  /// window the active one.
  bool startEditorMaximizedOn(const QString &map, KwEEditorState *out = nullptr);
  KwEEditorProcess &editor() { return *myEditor; }
  KwEXInput &input() { return *myInput; }

  KwEEditorState state() const;
  /// Waits until the condition holds for the editor's state; the last
  /// state read goes to out.
  bool waitForState(const std::function<bool(const KwEEditorState &)> &condition,
                    KwEEditorState *out = nullptr, int timeoutMsecs = WAIT_MSECS);
  /// Waits until the active edit window shows the file with its map read
  /// and built.
  bool waitForMap(const QString &file, KwEEditorState *out = nullptr);
  /// Waits until a modal dialog or message box is up (with that caption,
  /// when one is given) and has the keyboard focus.
  bool waitForModal(const QString &caption = QString(), KwEEditorState *out = nullptr);
  /// Waits until a visible top-level window of the display has the title.
  bool waitForWindow(const QString &title, int timeoutMsecs = WAIT_MSECS);
  /// Waits until a modal dialog or message box (with that caption, when one
  /// is given) is up and has the keyboard, then closes it by its window as
  /// a window manager's close button does, and waits until it has gone;
  /// the state with it up goes to asked.
  bool closeModalByWindow(const QString &caption = QString(), KwEEditorState *asked = nullptr);
  /// Waits until no dialog is up and the active edit window's undo stack
  /// holds exactly these steps, with no drag, stroke or dialog edit under
  /// way; a failure says what the stack held.  The last state read goes
  /// to out.
  bool waitForSteps(int undoable, int redoable = 0, KwEEditorState *out = nullptr);
  /// The last of these steps undone with Ctrl+Z and redone with
  /// Ctrl+Shift+Z, the main window made the active one first; each waits
  /// for the stack to get there.
  bool undoAndRedoLast(int steps);
  /// Makes the main window the active one, as a person does: a click on
  /// its status bar.  Keys and menu accelerators need it; a display
  /// without a window manager activates a window only on a click.
  bool activateEditor();
  /// Makes another top-level window of the editor (a dialog that is not
  /// modal) the active one the same way: a click on its left margin; waits
  /// until the keyboard focus is inside it.
  bool activateWindow(const QString &title);

  /// Input at map coordinates (millimetres) of the active map view.
  bool clickAtMap(const QPointF &mapPoint, int button = 1, int count = 1);
  /// Waits until a tool-bar button of that text is shown and can be
  /// pressed, and clicks it.
  bool pressButton(const QString &text);
  bool dragOnMap(const QPointF &from, const QPointF &to, int button = 1);
  bool wheelAtMap(const QPointF &mapPoint, int steps);
  bool keys(const QStringList &combinations) { return myInput->keys(combinations); }
  /// Selects the whole text of the focused field and types the new one
  /// over it.
  bool replaceText(const QString &text);
  /// Moves the keyboard focus with Tab until a widget of the class (as the
  /// state file names it) has it; false when none does within a round.
  bool tabTo(const QString &focusClass, int maxTabs = 30);
  /// Opens the File menu with Alt+F and chooses the entry with its
  /// underlined letter ('n' New, 'o' Open, 'c' Close, 's' Save, 'a' Save
  /// As, 'x' Exit).
  bool chooseFromFileMenu(QChar letter);
  /// The File menu's entry with that letter ('o' Open, 'i' Insert Map),
  /// then the path typed into the file chooser it brings up and Return.
  bool chooseFileFromFileMenu(QChar letter, const QString &path);
  /// File > Open, the file's path typed into the file chooser; waits until
  /// the map is shown.
  bool openFile(const QString &path);
  /// Routes > Route Builder, then Routes > Schedule Builder: true once each
  /// has taken room beside the map (the view narrower than before it);
  /// the state with both shown goes to both.
  bool showBothBuilders(const KwEEditorState &before, KwEEditorState *both);
  /// Starts the editor on the map with its map windows maximised, then
  /// Routes > Route Builder; true once the state shows what isShown asks
  /// for (the builder's rows).
  bool startWithRouteBuilder(const QString &map,
                             const std::function<bool(const KwEEditorState &)> &isShown);
  /// File > Open on Robot > Select Robot... (or the menu entry those keys
  /// choose, such as File > Download/Upload > Select Robot...): fills the
  /// login dialog as "ann" (password "secret") for the robot server of
  /// that name, field by field, and presses Connect (Return).
  bool logInOnRobot(const QString &serverName,
                    const QStringList &menuKeys = {"alt+f", "r", "s"});
  /// File > Open on Robot > Select Robot...: logs in to the robot server
  /// of that name as "ann" (password "secret"), field by field, then types
  /// the file's name into the robot's open dialog; waits until the robot's
  /// map is shown (its state goes to out).
  bool openOnRobot(const QString &serverName, const QString &file, KwEEditorState *out = nullptr);
  /// Starts the editor with its map windows maximised and the local copies
  /// of robot files under dir()/copies, then opens the robot's file with
  /// openOnRobot; true once it is shown from a copy there (out->file).
  bool startEditorOnRobotFile(const QString &serverName, const QString &file,
                              KwEEditorState *out);
  /// In the Download/Upload window of that caption, whose robot file list
  /// has the keyboard: types the file's name until the list has chosen it
  /// (the listing may still be on its way) and clicks "Download ->".
  bool downloadFromTheList(const QString &transfers, const QString &file);
  /// File > Save; waits until the active window's caption says it is
  /// saved (no trailing "*").
  bool saveFile();
  /// File > New, and a forbidden line drawn across the middle of the new
  /// map's view: an edited map of one step (the state then goes to out).
  bool drawLineOnNewMap(KwEEditorState *out = nullptr);
  /// File > Exit; waits for the program to end and tells whether it ended
  /// well (exit code 0).
  bool quitEditor();
  /// Opens the File menu with Alt+F and closes it again with Escape, as a
  /// person glancing at it: fails when it does not open (on the screen)
  /// or close.
  void glanceAtTheFileMenu();
  /// Polls a condition of a server the test plays (not the editor's
  /// state) for up to 20 s.
  static bool waitForServer(const std::function<bool()> &condition);

  /// Takes a screenshot of the whole display (xwd); its path, or empty.
  QString screenshot(const QString &label);
  /// Starts a window manager that gives every new window the keyboard
  /// (openbox, as Debian ships it) on the test's display and waits until
  /// it manages the screen; it ends with the test.  Made before the
  /// editor starts.  False with the reason as a failure when it cannot.
  bool startWindowManager();

  /// The lines of a text file that begin with the prefix (the map file's
  /// "RouteInfo:" lines, say), in their order.
  static QStringList fileLines(const QString &path, const QByteArray &prefix);
  /// The map file read with the robot library; null when it cannot be
  /// read.
  static std::unique_ptr<RyMapSimple> readMap(const QString &path);
  /// The map object of that name, or null.
  static RyMapObject *findObject(RyMapSimple *map, const QString &name);
  /// Whether a point lies within the tolerance of the expected one on
  /// both axes (map millimetres).
  static ::testing::AssertionResult isNear(const QPointF &actual, const QPointF &expected,
                                           double tolerance);

private:
  QTemporaryDir myDir;
  std::unique_ptr<KwEXDisplay> myDisplay;
  std::unique_ptr<KwEEditorProcess> myEditor;
  std::unique_ptr<KwEXInput> myInput;
  std::unique_ptr<QProcess> myWindowManager;
};

#endif // KWEENDTOEND_H
