/*
 * Starts the real editor on an Xvfb display made for the test and drives it as a person would,
 * with mouse and keys sent by xdotool. Input goes out through the X server; what came of it
 * returns through a state file, whose path the editor gets in its environment and whose lines
 * KwEEditorState::parse turns into fields. Sending input does not wait for the editor to handle
 * it, so the test base polls that state until a condition holds before it goes on. SetUp makes the
 * display first, then the input and the editor process that need its name; TearDown ends the
 * editor before the display it is connected to.
 */
#include "KwEEndToEnd.h"
#include "KwEXWindowClose.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
/// How often a wait looks again.
const int POLL_MSECS = 20;

// Looks along PATH. The result is empty for a tool that is not there, which the callers test for
// before they run it.
QString toolPath(const QString &name) { return QStandardPaths::findExecutable(name); }

/// A window title as a POSIX extended regular expression that matches the
/// title whole and only it: captions hold "(", ")", "." and the like.
QString exactTitlePattern(const QString &title)
{
  // The anchors matter: a search for "Preferences" without them would also find "Varevez3 -
  // Advanced Comm Preferences". With them and the escapes below, "Open (a.b)" becomes "^Open
  // \(a\.b\)$".
  QString pattern = QStringLiteral("^");
  for (const QChar c : title)
  {
    // Only characters with a meaning in the pattern get a backslash: POSIX leaves a backslash
    // before an ordinary character undefined.
    if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
      pattern += QLatin1Char('\\');
    pattern += c;
  }
  return pattern + QLatin1Char('$');
}

/// The environment of the test program with the display set and the
/// program's own platform choice (tests run offscreen) taken away.
QStringList displayEnvironment(const QString &display)
{
  // Starting from the whole environment keeps PATH and the like for the tools. The insert below
  // replaces a DISPLAY that is already set, so the tools reach the test's display and not the
  // desktop the tests were started from.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.remove("QT_QPA_PLATFORM");
  // xdotool reads the text it types in the locale's encoding: letters
  // beyond ASCII arrive only under a UTF-8 one.
  env.insert("LC_ALL", "C.UTF-8");
  return env.toStringList();
}

/// Waits for a child process to end, killing it after the time-out.
void reap(pid_t pid, int timeoutMsecs)
{
  // With WNOHANG, waitpid gives 0 while the child still runs, its pid once it was collected, and
  // -1 if there is no such child; the last two both end the loop.
  QElapsedTimer timer;
  timer.start();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0)
  {
    if (timer.elapsed() > timeoutMsecs)
    {
      ::kill(pid, SIGKILL);
      // After SIGKILL the wait may block: the child is ending, and collecting it here leaves no
      // zombie behind.
      waitpid(pid, &status, 0);
      return;
    }
    QThread::msleep(5);
  }
}
} // namespace

// ---- State ------------------------------------------------------------------------

KwEEditorState KwEEditorState::parse(const QByteArray &text)
{
  // Each line is a key, a space and a value. A line with an unknown key, or with too few or
  // unreadable numbers where the branch tests for them, changes nothing, so the field keeps the
  // value it was constructed with.
  KwEEditorState state;
  // A state file that is missing or still empty ends here with isRead not set; startEditor tests
  // isRead to tell that from a state the editor wrote.
  if (text.isEmpty())
    return state;
  state.isRead = true;
  for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n')))
  {
    const QString key = line.section(QLatin1Char(' '), 0, 0);
    // The value is everything after the first space, with its own spaces kept, so captions and
    // paths that hold spaces stay whole. The parts below are the same text cut at each space, for
    // the numbers.
    const QString value = line.section(QLatin1Char(' '), 1);
    const QStringList parts = value.split(QLatin1Char(' '));
    // True only for exactly that many parts, all of them numbers. Most uses stand in the branch
    // conditions, so a malformed line falls through the chain without setting anything. The list
    // is cleared first because the branches share it.
    auto numbers = [&parts](int count, QList<double> *out) {
      out->clear();
      if (parts.size() != count)
        return false;
      for (const QString &part : parts)
      {
        bool ok = false;
        out->append(part.toDouble(&ok));
        if (!ok)
          return false;
      }
      return true;
    };
    QList<double> n;
    if (key == "caption")
      state.caption = value;
    else if (key == "main" && numbers(4, &n))
      state.main = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "active")
      state.isActive = value == "1";
    else if (key == "modal")
      state.modal = value;
    else if (key == "modalFocus")
      state.isModalFocused = value == "1";
    else if (key == "modalRect" && numbers(4, &n))
      state.modalRect = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "windows")
      state.windows = value.toInt();
    else if (key == "workspace" && numbers(4, &n))
      state.workspace = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "mapwindow" && numbers(4, &n))
      state.mapWindow = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "file")
      state.file = value;
    else if (key == "title")
      state.title = value;
    else if (key == "robot")
    {
      // Here the numbers are not part of the condition: a robot line without two numbers says that
      // there is no robot, and must reset hasRobot.
      state.hasRobot = numbers(2, &n);
      if (state.hasRobot)
        state.robot = QPointF(n[0], n[1]);
    }
    else if (key == "robotpane")
    {
      // "1 Docking now" gives a pane with the status "Docking now"; a value that does not start
      // with 1 means no pane, and the status is emptied.
      state.hasRobotPane = value.startsWith("1");
      state.robotStatus = state.hasRobotPane ? value.section(QLatin1Char(' '), 1) : QString();
    }
    else if (key == "ready")
      state.isReady = value == "1";
    else if (key == "view" && numbers(4, &n))
    {
      state.view = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
      state.hasView = true;
    }
    else if (key == "transform" && numbers(6, &n))
      state.transform = QTransform(n[0], n[1], n[2], n[3], n[4], n[5]);
    else if (key == "zoom")
      state.zoom = value.toDouble();
    else if (key == "modes")
    {
      // Numbers are active modes and a word is the kind of item being added: "6 Location" gives
      // the mode 6 and the addType "Location". An empty value still splits into one empty part,
      // which is passed over.
      for (const QString &part : parts)
      {
        bool ok = false;
        const int mode = part.toInt(&ok);
        if (ok)
          state.modes << mode;
        else if (!part.isEmpty())
          state.addType = part;
      }
    }
    else if (key == "undo" && numbers(3, &n))
    {
      state.undoCount = int(n[0]);
      state.redoCount = int(n[1]);
      state.openGroups = int(n[2]);
    }
    else if (key == "undotext")
      state.undoText = value;
    else if (key == "focus" && parts.size() >= 5)
    {
      // The class and the four numbers are required, the name is not: for a widget without a name
      // the section from the sixth part on is empty.
      state.focusClass = parts[0];
      state.focusRect = QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(),
                              parts[4].toInt());
      state.focusName = value.section(QLatin1Char(' '), 5);
    }
    else if (key == "focuswindow")
      state.focusWindow = value;
    else if (key == "focustext")
      state.focusText = value;
    else if (key == "button" && parts.size() >= 6)
    {
      Button button;
      button.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      button.isEnabled = parts[4] == "1";
      // Taken from the value and not from the parts, so a label keeps its spaces: "10 20 30 40 1
      // Home Point" gives the rectangle, enabled, and "Home Point".
      button.text = value.section(QLatin1Char(' '), 5);
      state.buttons.append(button);
    }
    else if (key == "checked")
      state.checkedButtons << value;
    else if (key == "slider" && parts.size() >= 7)
    {
      Slider slider;
      slider.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      slider.isEnabled = parts[4] == "1";
      slider.value = parts[5].toInt();
      slider.name = value.section(QLatin1Char(' '), 6);
      state.sliders.append(slider);
    }
    else if (key == "buildertab" && parts.size() >= 7)
    {
      BuilderTab tab;
      tab.side = parts[0];
      tab.isCurrent = parts[1] == "1";
      tab.isEnabled = parts[2] == "1";
      tab.rect = QRect(parts[3].toInt(), parts[4].toInt(), parts[5].toInt(), parts[6].toInt());
      tab.text = value.section(QLatin1Char(' '), 7);
      state.builderTabs.append(tab);
    }
    else if ((key == "buildertitle" && parts.size() >= 5) ||
             (key == "builderbutton" && parts.size() >= 6))
    {
      Button item;
      item.dialog = parts[0];
      item.rect = QRect(parts[1].toInt(), parts[2].toInt(), parts[3].toInt(), parts[4].toInt());
      // Both kinds of line begin with the dialog and a rectangle; a button then has its enabled
      // flag, so its text starts one part later (6, not 5). A title has no flag and counts as
      // enabled.
      const bool isButton = key == "builderbutton";
      item.isEnabled = !isButton || parts[5] == "1";
      item.text = value.section(QLatin1Char(' '), isButton ? 6 : 5);
      (isButton ? state.builderButtons : state.builderTitles).append(item);
    }
    else if (key == "popup" && numbers(4, &n))
      state.popup = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "tornoff" && parts.size() >= 4)
    {
      TornOffMenu menu;
      menu.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      menu.title = value.section(QLatin1Char(' '), 4);
      state.tornOffMenus.append(menu);
    }
    else if ((key == "popupentry" || key == "tornoffentry") && parts.size() >= 6)
    {
      MenuEntry entry;
      entry.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      entry.isEnabled = parts[4] == "1";
      entry.isChecked = parts[5] == "1";
      entry.text = value.section(QLatin1Char(' '), 6);
      // The state lists a torn-off menu's entries after it.
      if (key == "popupentry")
        state.popupEntries.append(entry);
      else if (!state.tornOffMenus.isEmpty())
        state.tornOffMenus.last().entries.append(entry);
    }
    else if (key == "taskrow" && parts.size() >= 7)
    {
      TaskRow row;
      row.side = parts[0];
      row.depth = parts[1].toInt();
      row.isSelected = parts[2] == "1";
      row.rect = QRect(parts[3].toInt(), parts[4].toInt(), parts[5].toInt(), parts[6].toInt());
      row.text = value.section(QLatin1Char(' '), 7);
      state.taskRows.append(row);
    }
    else if (key == "dialog")
    {
      // Opens a new record that the lines after it fill: rectangle, labels, text boxes, buttons,
      // headings and rows belong to the dialog listed last. The order of lines is thus part of the
      // format. Rectangles, labels, text boxes and rows that come before any dialog are dropped;
      // buttons and headings are kept with no dialog named.
      state.dialogs << value;
      state.dialogWindows.append({value, QRect(), {}, {}});
    }
    else if (key == "dialogrect" && numbers(4, &n) && !state.dialogWindows.isEmpty())
      state.dialogWindows.last().rect = QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3]));
    else if (key == "dialoglabel" && numbers(6, &n) && !state.dialogWindows.isEmpty())
      state.dialogWindows.last().labels.append(
        {QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3])), int(n[4]), int(n[5])});
    else if (key == "dialogtextbox" && numbers(5, &n) && !state.dialogWindows.isEmpty())
      state.dialogWindows.last().textBoxes.append(
        {QRect(int(n[0]), int(n[1]), int(n[2]), int(n[3])), int(n[4])});
    else if (key == "dialogbutton" && parts.size() >= 6)
    {
      Button button;
      button.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      button.isEnabled = parts[4] == "1";
      button.text = value.section(QLatin1Char(' '), 5);
      // The state lists each dialog's buttons after its caption.
      if (!state.dialogs.isEmpty())
        button.dialog = state.dialogs.last();
      state.dialogButtons.append(button);
    }
    else if (key == "dialogline")
      state.dialogLines << value;
    else if (key == "dialogheading" && parts.size() >= 5)
    {
      Heading heading;
      heading.rect = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      heading.neededWidth = parts[4].toInt();
      heading.text = value.section(QLatin1Char(' '), 5);
      if (!state.dialogs.isEmpty())
        heading.dialog = state.dialogs.last();
      state.dialogHeadings.append(heading);
    }
    else if (key == "statustext")
      state.statusTexts << value;
    else if (key == "dialogrow" && !state.dialogs.isEmpty())
      state.dialogRows.append({state.dialogs.last(), value.split(QStringLiteral(" | "))});
    else if (key == "actions" && numbers(3, &n))
    {
      // A flag counts as set only when it is exactly 1.
      state.canClose = n[0] == 1;
      state.canSave = n[1] == 1;
      state.canSaveAs = n[2] == 1;
    }
  }
  return state;
}

// Takes the first button whose label matches whole, or nullptr. The pointer leads into this
// state's own list, so the state must be kept in a variable while it is used; one taken from a
// temporary state() would dangle.
const KwEEditorState::Button *KwEEditorState::button(const QString &text) const
{
  for (const Button &b : buttons)
    if (b.text == text)
      return &b;
  return nullptr;
}

// Gathers the rows under that caption in the order they were listed. An unknown dialog and a
// dialog with an empty table both give an empty list, so a test that expects no rows should first
// wait for the dialog itself.
QList<QStringList> KwEEditorState::rowsOf(const QString &dialog) const
{
  QList<QStringList> rows;
  for (const DialogRow &row : dialogRows)
    if (row.dialog == dialog)
      rows << row.cells;
  return rows;
}

// Compares the whole entry text and gives nullptr when no popup is open or it has no such entry.
// Entries of torn-off menus are kept apart and are not looked at here.
const KwEEditorState::MenuEntry *KwEEditorState::popupEntry(const QString &text) const
{
  for (const MenuEntry &entry : popupEntries)
    if (entry.text == text)
      return &entry;
  return nullptr;
}

// Looks by the slider's name, since the state has no label for it. The pointer is into this
// state's list, and nullptr means no such slider.
const KwEEditorState::Slider *KwEEditorState::slider(const QString &name) const
{
  for (const Slider &s : sliders)
    if (s.name == name)
      return &s;
  return nullptr;
}

// Both are compared because the same tab text may stand on both sides; the text alone could give
// the tab of the other builder.
const KwEEditorState::BuilderTab *KwEEditorState::builderTab(const QString &side,
                                                             const QString &text) const
{
  for (const BuilderTab &tab : builderTabs)
    if (tab.side == side && tab.text == text)
      return &tab;
  return nullptr;
}

// Copies the rows of one side in their listed order, so the result may outlive the state it came
// from.
QList<KwEEditorState::TaskRow> KwEEditorState::rows(const QString &side) const
{
  QList<TaskRow> shown;
  for (const TaskRow &row : taskRows)
    if (row.side == side)
      shown.append(row);
  return shown;
}

// With two dialogs of the same caption the one listed first is given.
const KwEEditorState::DialogWindow *KwEEditorState::dialogWindow(const QString &caption) const
{
  for (const DialogWindow &dialog : dialogWindows)
    if (dialog.caption == caption)
      return &dialog;
  return nullptr;
}

// Searches the buttons of all dialogs together, so with two open dialogs that both have "Cancel"
// the first listed wins. Where that matters, compare the button's dialog as well, as
// downloadFromTheList does.
const KwEEditorState::Button *KwEEditorState::dialogButton(const QString &text) const
{
  for (const Button &b : dialogButtons)
    if (b.text == text)
      return &b;
  return nullptr;
}

// Rounds to whole pixels, so a point taken to the screen and back through toMap can come out up to
// about half a pixel's worth of map away.
QPoint KwEEditorState::toScreen(const QPointF &mapPoint) const
{
  return transform.map(mapPoint).toPoint();
}

// A transform that cannot be inverted gives the identity in Qt, and the screen point then comes
// back unchanged.
QPointF KwEEditorState::toMap(const QPointF &screenPoint) const
{
  return transform.inverted().map(screenPoint);
}

// The arguments are fractions of the map view, 0 for its left or top edge and 1 for just past the
// right or bottom one. In a view at x 100 that is 1000 wide, fx 0.3 gives 400. It places input
// without knowing the map's scale.
QPoint KwEEditorState::inView(double fx, double fy) const
{
  return QPoint(view.x() + int(fx * view.width()), view.y() + int(fy * view.height()));
}

// ---- Programs -----------------------------------------------------------------------

int kweRunProgram(const QString &program, const QStringList &arguments,
                  const QStringList &environment, QByteArray *output, int timeoutMsecs)
{
  // Blocks until the program ends. The result is its exit code, or -1 if it did not start, ran
  // past the time-out or crashed, so 0 alone means success. The time-out applies to the start and
  // to the run separately.
  QProcess process;
  process.setEnvironment(environment);
  // Error messages arrive in the same output as the results, so a failure can show them; code that
  // parses the output must be ready for such lines.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  if (!process.waitForStarted(timeoutMsecs))
    return -1;
  if (!process.waitForFinished(timeoutMsecs))
  {
    // Waiting after the kill collects the process before its QProcess is destroyed. The caller's
    // output stays untouched in this case.
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (output != nullptr)
    *output = process.readAll();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// ---- X display --------------------------------------------------------------------------

KwEXDisplay::~KwEXDisplay() { stop(); }

// Xvfb picks a free display number itself and writes it into a pipe, so several test programs can
// run at once without agreeing on numbers. The number comes when the server is ready for clients,
// so a true result means that programs can connect. A failure writes to *error, which must not be
// null.
bool KwEXDisplay::start(const QString &logPath, QString *error, int timeoutMsecs,
                        const QSize &size)
{
  const QString xvfb = toolPath("Xvfb");
  if (xvfb.isEmpty())
  {
    *error = "Xvfb is not installed (scripts/setup.sh installs it)";
    return false;
  }
  int fds[2];
  // Both ends close on exec, so other programs started meanwhile do not inherit the pipe. A write
  // end left open elsewhere would hide the end of the server from the read below.
  if (pipe2(fds, O_CLOEXEC) != 0)
  {
    *error = QString("no pipe: %1").arg(std::strerror(errno));
    return false;
  }
  // All strings for the child are made before the fork. Between fork and exec it should not
  // allocate: in a program with threads, another thread may have held the allocator's lock at the
  // fork.
  const QByteArray program = QFile::encodeName(xvfb);
  const QByteArray log = QFile::encodeName(logPath);
  // An empty size stands for the default one. A size of 1280 by 800 becomes the screen
  // "1280x800x24", the last number being the colour depth in bits.
  const QSize shown = size.isEmpty() ? QSize(WIDTH, HEIGHT) : size;
  const QByteArray screen = QString("%1x%2x24").arg(shown.width()).arg(shown.height()).toLatin1();
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0)
  {
    *error = QString("no fork: %1").arg(std::strerror(errno));
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0)
  {
    // The server goes when the test program goes, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the test program ended between the fork and the prctl, the death signal would not come
    // any more. The parent is then another process than the one noted before the fork, and the
    // child gives up.
    if (getppid() != parent)
      _exit(127);
    const int logFd = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd >= 0)
    {
      // The copies made by dup2 do not close on exec, so the server keeps writing to the log
      // although logFd itself is closed then. Without a log file the server keeps the test's own
      // streams.
      dup2(logFd, STDOUT_FILENO);
      dup2(logFd, STDERR_FILENO);
    }
    // The display number is written to fd 3, which must stay open across
    // the exec.
    if (fds[1] == 3)
      fcntl(3, F_SETFD, 0);
    else
      dup2(fds[1], 3);
    // With -noreset the server stays as it is when its last client leaves. Each xdotool run is a
    // client that comes and goes, and a reset between two of them would drop what was set on the
    // display, such as a keyboard layout.
    execl(program.constData(), program.constData(), "-displayfd", "3", "-screen", "0",
          screen.constData(), "-nolisten", "tcp", "-noreset", static_cast<char *>(nullptr));
    // Reached only when execl failed. _exit leaves out the exit handlers and the unwritten stream
    // buffers that the child copied from the test program.
    _exit(127);
  }
  // The parent must give up its write end: only then does read report the end of the pipe when the
  // server dies, instead of the loop running to its time-out.
  close(fds[1]);
  myPid = pid;
  QByteArray number;
  QElapsedTimer timer;
  timer.start();
  // The number may arrive in pieces, so the newline marks its end: "1" could be the first half of
  // "12".
  while (!number.contains('\n') && timer.elapsed() < timeoutMsecs)
  {
    pollfd readable = {fds[0], POLLIN, 0};
    // Nothing to read yet, or an interrupted poll: the loop's own timer decides whether to go on.
    if (poll(&readable, 1, POLL_MSECS) <= 0)
      continue;
    char buffer[32];
    const ssize_t count = read(fds[0], buffer, sizeof(buffer));
    // A count of 0 means that the server closed its end, as it does by ending, before the line was
    // complete.
    if (count <= 0)
      break;
    number.append(buffer, int(count));
  }
  close(fds[0]);
  bool ok = false;
  const int display = number.trimmed().toInt(&ok);
  // The newline is asked for again because the loop also ends on time-out, and a number cut short
  // would still parse.
  if (!number.contains('\n') || !ok)
  {
    *error = QString("Xvfb did not start (log in %1)").arg(logPath);
    // myPid is already set, so stop ends and collects a server that was merely too slow.
    stop();
    return false;
  }
  myName = QString(":%1").arg(display);
  return true;
}

// SIGTERM lets the server remove its lock file and socket; reap turns to SIGKILL after five
// seconds. The pid of -1 makes a second call do nothing, which counts because both a failed start
// and the destructor come here.
void KwEXDisplay::stop()
{
  if (myPid > 0)
  {
    ::kill(myPid, SIGTERM);
    reap(myPid, 5000);
  }
  myPid = -1;
  myName.clear();
}

// ---- Editor -------------------------------------------------------------------------------

KwEEditorProcess::KwEEditorProcess(const QString &dir) : myDir(dir)
{
  // These are the folders that start hands to the editor as home, settings, temporary and runtime
  // folder, so a run neither reads nor changes the files of the user who runs the tests.
  for (const char *sub : {"home", "config", "tmp", "runtime"})
    QDir(myDir).mkpath(sub);
  // The XDG rules want the runtime folder to be open to its owner alone.
  QFile::setPermissions(QDir(myDir).filePath("runtime"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The program's log goes to its standard streams, where the test keeps
  // it.
  setSetting("Logging/type", "StdErr");
}

// A test that stops at a failed assertion does not quit the editor, so it is ended here at the
// latest.
KwEEditorProcess::~KwEEditorProcess() { kill(); }

QString KwEEditorProcess::program()
{
  // Looks beside the test program first, then one folder up. An empty result makes start fail with
  // a message.
  const QString dir = QCoreApplication::applicationDirPath();
  for (const QString &candidate : {dir + "/Varevez3", dir + "/../Varevez3"})
    if (QFileInfo(candidate).isExecutable())
      return QDir::cleanPath(candidate);
  return QString();
}

QString KwEEditorProcess::settingsPath() const
{
  // Lies below the folder that start sets as XDG_CONFIG_HOME, so the tests and the editor work on
  // the same settings file.
  return QDir(myDir).filePath("config/varevez.org/Varevez3.conf");
}

void KwEEditorProcess::setSetting(const QString &key, const QVariant &value)
{
  // The local QSettings writes the file when it goes out of scope, so the value is on disk before
  // the function returns. Set values before the editor starts if it is to begin with them.
  QSettings settings(settingsPath(), QSettings::NativeFormat);
  settings.setValue(key, value);
}

QVariant KwEEditorProcess::setting(const QString &key) const
{
  // A missing key gives an invalid QVariant. Its toBool is false too, so a test for a stored false
  // has to check isValid as well.
  QSettings settings(settingsPath(), QSettings::NativeFormat);
  return settings.value(key);
}

// The file outlives the run that wrote it. A test that starts the editor again should remove it
// first, or its waits may pass on what the earlier run left.
QString KwEEditorProcess::statePath() const { return QDir(myDir).filePath("state"); }

QString KwEEditorProcess::homePath() const { return QDir(myDir).filePath("home"); }

bool KwEEditorProcess::start(const QString &display, const QStringList &arguments,
                             QString *error)
{
  const QString editor = program();
  if (editor.isEmpty())
  {
    *error = "the editor program was not built";
    return false;
  }
  // The editor gets its own environment and not displayEnvironment: it needs the xcb platform
  // named, and its folders moved into the test's directory.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("QT_QPA_PLATFORMTHEME");
  env.insert("HOME", homePath());
  env.insert("XDG_CONFIG_HOME", QDir(myDir).filePath("config"));
  env.insert("XDG_RUNTIME_DIR", QDir(myDir).filePath("runtime"));
  env.insert("TMPDIR", QDir(myDir).filePath("tmp"));
  env.insert("KW_EDITOR_STATE_FILE", statePath());
  // Qt's X11 plug-in hands counted strings without a terminating zero to
  // strndup, which strict string checks take for an overflow: the program
  // on X runs with the ordinary checks.
  const QString asan = env.value("ASAN_OPTIONS");
  // Added at the end because the last of several equal options counts, and so that options already
  // set stay: "detect_leaks=0" becomes "detect_leaks=0:strict_string_checks=0".
  env.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "strict_string_checks=0");
  // Each run gets a new QProcess. Replacing the old one destroys it, and with it kills an editor
  // that still runs, so a test quits the first run before it starts a second.
  myProcess = std::make_unique<QProcess>();
  myProcess->setProcessEnvironment(env);
  myProcess->setWorkingDirectory(QDir(myDir).filePath("home"));
  // Into a file: a pipe that nobody reads while the test waits would
  // fill and stop the program.  Appended to, so that the log of a test
  // that starts the program again holds every run.
  myProcess->setProcessChannelMode(QProcess::MergedChannels);
  myProcess->setStandardOutputFile(logPath(), QIODevice::Append);
  // The editor goes when the test program goes, however it ends.
  myProcess->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  myProcess->start(editor, arguments);
  if (!myProcess->waitForStarted(20000))
  {
    *error = "the editor did not start: " + myProcess->errorString();
    return false;
  }
  return true;
}

bool KwEEditorProcess::isRunning() const
{
  return myProcess && myProcess->state() != QProcess::NotRunning;
}

bool KwEEditorProcess::waitForExit(int timeoutMsecs)
{
  // No run at all counts as ended. The state is looked at before waitForFinished because that
  // gives false for a process that has already finished.
  if (!myProcess)
    return true;
  return myProcess->state() == QProcess::NotRunning || myProcess->waitForFinished(timeoutMsecs);
}

int KwEEditorProcess::exitCode() const
{
  // -1 covers an editor that was not started, still runs or crashed, so a comparison with 0 holds
  // only for a normal end.
  if (!myProcess || myProcess->state() != QProcess::NotRunning)
    return -1;
  return myProcess->exitStatus() == QProcess::NormalExit ? myProcess->exitCode() : -1;
}

void KwEEditorProcess::kill()
{
  // The kill is SIGKILL: the editor gets no chance to store settings or to ask about unsaved work.
  // A test about stored values has to end it through quitEditor.
  if (!isRunning())
    return;
  myProcess->kill();
  myProcess->waitForFinished(5000);
}

QString KwEEditorProcess::logPath() const { return QDir(myDir).filePath("editor.log"); }

QString KwEEditorProcess::log() const
{
  // Holds the output of all runs in this directory, as start appends to it; it is empty if there
  // is no file yet.
  QFile file(logPath());
  return QString::fromLocal8Bit(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

KwEEditorState KwEEditorProcess::state() const
{
  // Reads and parses the file anew on each call, so two calls in a row may differ. Code that needs
  // several values to fit together should keep one result.
  QFile file(statePath());
  return KwEEditorState::parse(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

qint64 KwEEditorProcess::pid() const { return myProcess ? myProcess->processId() : 0; }

// ---- X input --------------------------------------------------------------------------------

bool KwEXInput::xdotool(const QStringList &arguments, QByteArray *output)
{
  // Failures are reported here, with the arguments and what xdotool printed, so callers need only
  // pass the result on. The output is handed over on failure too.
  const QString program = toolPath("xdotool");
  if (program.isEmpty())
  {
    ADD_FAILURE() << "xdotool is not installed (scripts/setup.sh installs it)";
    return false;
  }
  QByteArray out;
  const int code = kweRunProgram(program, arguments, displayEnvironment(myDisplay), &out);
  if (output != nullptr)
    *output = out;
  if (code != 0)
    ADD_FAILURE() << "xdotool " << arguments.join(' ').toStdString() << " failed: " << code
                  << " " << out.toStdString();
  return code == 0;
}

bool KwEXInput::moveTo(const QPoint &at)
{
  return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
}

bool KwEXInput::click(const QPoint &at, int button, int count)
{
  // Move and click go in one run, so no other input of the test comes between them. The 80 ms
  // between repeats keep a count of 2 within Qt's usual double-click time of 400 ms.
  return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()),
                  "click", "--repeat", QString::number(count), "--delay", "80",
                  QString::number(button)});
}

bool KwEXInput::press(const QPoint &at, int button)
{
  // The X server holds the button down after this xdotool has ended, until release is called with
  // the same button. What happens in between is the middle of a drag.
  return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown",
                  QString::number(button)});
}

bool KwEXInput::release(int button)
{
  return xdotool({"mouseup", QString::number(button)});
}

bool KwEXInput::drag(const QPoint &from, const QPoint &to, int button, int steps)
{
  // The whole drag is one chain of xdotool commands: with a process for each move its timing would
  // depend on how fast programs start.
  QStringList arguments{"mousemove", QString::number(from.x()),
                        QString::number(from.y()), "mousedown", QString::number(button)};
  // At least one step, because the moves are what carries the pointer to the end point: with none,
  // the button would go up where it went down.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i)
  {
    // Multiplying before dividing keeps short distances from being lost to rounding. From (0, 0)
    // to (100, 50) in 10 steps, step 3 is at (30, 15), and the last step lands exactly on the end
    // point.
    const QPoint at = from + (to - from) * i / steps;
    arguments << "sleep" << "0.02" << "mousemove" << QString::number(at.x())
              << QString::number(at.y());
  }
  // The longer pause lets the last move take effect before the button goes up.
  arguments << "sleep" << "0.05" << "mouseup" << QString::number(button);
  return xdotool(arguments);
}

bool KwEXInput::wheel(const QPoint &at, int steps)
{
  // No turn at all still puts the pointer there, as the other cases do.
  if (steps == 0)
    return moveTo(at);
  // Buttons 4 and 5 are the wheel turned away from and towards the user.
  return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()),
                  "click", "--repeat", QString::number(std::abs(steps)), "--delay", "40",
                  steps > 0 ? "4" : "5"});
}

bool KwEXInput::keys(const QStringList &combinations)
{
  // Each string is one combination, pressed and released before the next: {"alt+t", "p"} opens a
  // menu and then chooses in it. They go to whatever has the keyboard focus, so the right window
  // must be active first.
  return xdotool(QStringList{"key", "--delay", "60"} + combinations);
}

bool KwEXInput::type(const QString &text)
{
  // The text is one argument and passes through no shell, so spaces and quotes arrive as they are.
  // It goes in at the cursor and replaces only what is selected; see replaceText.
  return xdotool({"type", "--delay", "15", text});
}

bool KwEXInput::setKeyboardLayout(const QString &layout)
{
  // Applies to the whole display and stays until it is set again or the display ends, which it
  // does with the test.
  const QString program = toolPath("setxkbmap");
  if (program.isEmpty())
  {
    ADD_FAILURE() << "setxkbmap is not installed (it comes with Xvfb)";
    return false;
  }
  QByteArray out;
  const int code = kweRunProgram(program, {layout}, displayEnvironment(myDisplay), &out);
  if (code != 0)
    ADD_FAILURE() << "setxkbmap " << layout.toStdString() << " failed: " << out.toStdString();
  return code == 0;
}

QList<QByteArray> KwEXInput::visibleWindows(const QString &by, const QString &pattern)
{
  // The option in by says what the pattern is matched against, such as "--name" for the title. A
  // missing xdotool gives an empty list without a failure of its own.
  const QString program = toolPath("xdotool");
  if (program.isEmpty())
    return {};
  QByteArray output;
  // No visible window is a failed search: not an error here.
  kweRunProgram(program, {"search", "--onlyvisible", by, pattern}, displayEnvironment(myDisplay),
                &output);
  // A window that goes while the search looks at it makes xdotool print
  // the X server's error among the ids (its two channels come as one):
  // only the lines that are ids count, or a later xwininfo would take
  // the error's words for its arguments and wait for a click on a window.
  QList<QByteArray> ids;
  for (const QByteArray &line : output.split('\n'))
  {
    const QByteArray id = line.trimmed();
    bool isNumber = false;
    id.toULong(&isNumber);
    if (isNumber)
      ids << id;
  }
  return ids;
}

QStringList KwEXInput::windowTitles()
{
  QStringList titles;
  const QString program = toolPath("xdotool");
  // The pattern "." matches a title of at least one character, so windows without a title are left
  // out. So is a window that goes between the search and the question for its name.
  for (const QByteArray &id : visibleWindows("--name", "."))
  {
    QByteArray name;
    if (kweRunProgram(program, {"getwindowname", QString::fromLatin1(id)},
                      displayEnvironment(myDisplay), &name) == 0)
      titles << QString::fromUtf8(name).trimmed();
  }
  return titles;
}

namespace
{
/// Where the window of that id is on the screen, as the X server has it
/// (xwininfo's absolute place).  Not xdotool's geometry: under a window
/// manager that puts the window into a frame, xdotool adds the window's
/// place in its frame once more (its title bar's height, say).
QRect windowIdGeometry(const QString &display, const QByteArray &id)
{
  // The result is an empty rectangle when the tool is missing or the window has gone in the
  // meantime, so callers must not take it for a place at (0, 0).
  const QString xwininfo = toolPath("xwininfo");
  QByteArray info;
  if (xwininfo.isEmpty() ||
      kweRunProgram(xwininfo, {"-id", QString::fromLatin1(id.trimmed())},
                    displayEnvironment(display), &info) != 0)
    return QRect();
  QMap<QByteArray, int> values;
  for (const QByteArray &line : info.split('\n'))
  {
    // Cut at the first colon: "  Width: 640" becomes the key "Width" with 640. Lines whose value
    // is no number are stored as 0, which does no harm because only the four names below are asked
    // for.
    const int colon = line.indexOf(':');
    if (colon > 0)
      values.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed().toInt());
  }
  return QRect(values.value("Absolute upper-left X"), values.value("Absolute upper-left Y"),
               values.value("Width"), values.value("Height"));
}
} // namespace

QRect KwEXInput::windowGeometry(const QString &title)
{
  const QList<QByteArray> found = visibleWindows("--name", exactTitlePattern(title));
  if (found.isEmpty())
    return QRect();
  // With several windows of that title this is the lowest in the stack, as xdotool lists them from
  // the bottom up.
  return windowIdGeometry(myDisplay, found.first());
}

QMargins KwEXInput::frameMargins(const QString &title)
{
  const QString xprop = toolPath("xprop");
  if (xprop.isEmpty())
    return QMargins();
  const QList<QByteArray> found = visibleWindows("--name", exactTitlePattern(title));
  QByteArray output;
  if (found.isEmpty() ||
      kweRunProgram(xprop, {"-id", QString::fromLatin1(found.first()), "_NET_FRAME_EXTENTS"},
                    displayEnvironment(myDisplay), &output) != 0)
    return QMargins();
  // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
  const int equals = output.indexOf('=');
  // Without a window manager that sets the property, xprop still succeeds but prints that it was
  // not found, with no equals sign: the window then has no margins.
  if (equals < 0)
    return QMargins();
  const QList<QByteArray> values = output.mid(equals + 1).split(',');
  if (values.size() != 4)
    return QMargins();
  // QMargins takes left, top, right, bottom, so the middle two change places: "1, 2, 20, 5"
  // becomes left 1, top 20, right 2, bottom 5.
  return QMargins(values[0].trimmed().toInt(), values[2].trimmed().toInt(),
                  values[1].trimmed().toInt(), values[3].trimmed().toInt());
}

bool KwEXInput::isWindowShownAt(const QRect &rect)
{
  // Needed because windowIdGeometry gives an empty rectangle for a window that has just gone,
  // which would equal an empty one asked for.
  if (rect.isEmpty())
    return false;
  // Every mapped window of the program: each has its class.
  for (const QByteArray &id : visibleWindows("--class", "."))
    if (windowIdGeometry(myDisplay, id) == rect)
      return true;
  return false;
}

bool KwEXInput::closeWindow(const QString &title, const QPoint &inside)
{
  const QString program = toolPath("xdotool");
  if (program.isEmpty())
  {
    ADD_FAILURE() << "xdotool is not installed (scripts/setup.sh installs it)";
    return false;
  }
  // xdotool lists the windows as the display stacks them, the lowest
  // first: a person's click on a close button lands on the uppermost
  // window there.  A box over a main window of the same title (the
  // program's name) is that one, not the window under it.
  unsigned long windowId = 0;
  for (const QByteArray &id : visibleWindows("--name", exactTitlePattern(title)))
  {
    // A null point means that any window of the title will do. QPoint(0, 0) is null as well, so
    // the screen's corner cannot be used to pick a window.
    if (!inside.isNull() && !windowIdGeometry(myDisplay, id).contains(inside))
      continue;
    // No break: each later match replaces the one before, which leaves the uppermost.
    windowId = id.toULong();
  }
  // 0 is not the id of a window in X, so it can stand for none found.
  if (windowId == 0)
  {
    ADD_FAILURE() << "no window " << title.toStdString() << " to close";
    return false;
  }
  QString error;
  if (kweSendDeleteWindow(myDisplay, windowId, &error))
    return true;
  ADD_FAILURE() << "the window " << title.toStdString() << " could not be closed: "
                << error.toStdString();
  return false;
}

// ---- Test base ----------------------------------------------------------------------------

void KwEEndToEndTest::SetUp()
{
  // A failed ASSERT leaves SetUp at once and the members after it unset, which is why TearDown
  // tests the pointers before it uses them.
  ASSERT_TRUE(myDir.isValid());
  myDisplay = std::make_unique<KwEXDisplay>();
  QString error;
  ASSERT_TRUE(myDisplay->start(QDir(dir()).filePath("xvfb.log"), &error, 20000, screenSize()))
    << error.toStdString();
  myInput = std::make_unique<KwEXInput>(myDisplay->name());
  myEditor = std::make_unique<KwEEditorProcess>(QDir(dir()).filePath("editor"));
}

void KwEEndToEndTest::TearDown()
{
  // A broken precondition is a fault even when the program went on and
  // the person's work came out right.
  if (myEditor)
  {
    const QStringList lines = myEditor->log().split(QChar('\n'));
    for (const QString &line : lines)
      if (line.contains(QLatin1String("ASSERT:")))
        ADD_FAILURE() << "the editor's log has a failed assertion: " << line.toStdString();
  }
  if (HasFailure() && myDisplay && !myDisplay->name().isEmpty())
  {
    // Has to come before anything is ended: the picture needs the running display and the windows
    // still on it.
    const QString shot = screenshot("failure");
    ADD_FAILURE() << "the screen at the failure: "
                  << (shot.isEmpty() ? std::string("(no screenshot)") : shot.toStdString())
                  << "\nthe editor's last state:\n"
                  << QString::fromUtf8([this] {
                       // The raw text and not the parsed state, so that lines the parser passes
                       // over show up in the message too.
                       QFile file(myEditor->statePath());
                       return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                     }())
                       .toStdString()
                  << "the end of the editor's log:\n"
                  << myEditor->log().right(3000).toStdString();
  }
  // The editor and the window manager are both clients of the display, so they end before it;
  // otherwise they would lose their connection and log errors that have nothing to do with the
  // test.
  if (myEditor)
    myEditor->kill();
  myEditor.reset();
  if (myWindowManager)
  {
    myWindowManager->kill();
    myWindowManager->waitForFinished();
  }
  myWindowManager.reset();
  myInput.reset();
  myDisplay.reset();
}

bool KwEEndToEndTest::startWindowManager()
{
  const QString openbox = toolPath("openbox");
  const QString xprop = toolPath("xprop");
  if (openbox.isEmpty() || xprop.isEmpty())
  {
    ADD_FAILURE() << "openbox or xprop is missing (scripts/setup.sh installs them)";
    return false;
  }
  // A display has no window manager unless a test calls this. With one, windows get frames and are
  // placed by it, which frameMargins and startEditor's wait take into account.
  const QStringList environment = displayEnvironment(myDisplay->name());
  myWindowManager = std::make_unique<QProcess>();
  myWindowManager->setEnvironment(environment);
  myWindowManager->setProcessChannelMode(QProcess::MergedChannels);
  myWindowManager->setStandardOutputFile(QDir(dir()).filePath("openbox.log"));
  // Its own settings as Debian ships them (new windows take the
  // keyboard), no session manager.
  myWindowManager->start(openbox, {"--sm-disable"});
  if (!myWindowManager->waitForStarted(WAIT_MSECS))
  {
    ADD_FAILURE() << "openbox did not start";
    return false;
  }
  // Managing once it names its check window on the root window.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < WAIT_MSECS)
  {
    QByteArray output;
    // The exit code is not enough: xprop also succeeds when the property is missing, so the text
    // must name a window id.
    if (kweRunProgram(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"}, environment, &output) == 0 &&
        output.contains("window id"))
      return true;
    // An openbox that has already ended will not take the display over any more, so the rest of
    // the time-out is not waited for.
    if (myWindowManager->state() == QProcess::NotRunning)
      break;
    QThread::msleep(POLL_MSECS);
  }
  ADD_FAILURE() << "openbox does not manage the display";
  return false;
}

QString KwEEndToEndTest::copyMap(const QString &name)
{
  // Tests work on a copy because the editor saves into the file it opened. An empty result says
  // that there is no map, and the failure is already recorded.
  const QString maps = qEnvironmentVariable("RY_MAPS_DIR");
  if (maps.isEmpty() || !QFileInfo::exists(QDir(maps).filePath(name)))
  {
    // Skipping from a helper ends only the helper: the caller checks.
    ADD_FAILURE() << "the map " << name.toStdString() << " is not in $RY_MAPS_DIR";
    return QString();
  }
  const QString path = QDir(dir()).filePath(name);
  // QFile::copy does not overwrite, so a copy made earlier in the same test has to go first.
  QFile::remove(path);
  if (!QFile::copy(QDir(maps).filePath(name), path))
    ADD_FAILURE() << "cannot copy " << name.toStdString();
  // The copy takes over the permissions of its source: a map that is read-only there could not be
  // saved here.
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
  return path;
}

QString KwEEndToEndTest::copyMap(const QString &name, const QByteArray &headerLines)
{
  const QString path = copyMap(name);
  if (path.isEmpty())
    return path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
  {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString();
  }
  QByteArray text = file.readAll();
  file.close();
  // The newlines on both sides make it match a whole line only. The insertion point one further on
  // lies after the first newline, so the new lines stand directly before DATA, and must end with a
  // newline themselves.
  const int dataAt = text.indexOf("\nDATA\n");
  if (dataAt < 0)
  {
    ADD_FAILURE() << name.toStdString() << " has no DATA line";
    return QString();
  }
  text.insert(dataAt + 1, headerLines);
  // Writes over the copy just made, since both use the same name in the test's directory.
  return writeFile(name, text);
}

QStringList KwEEndToEndTest::fileLines(const QString &path, const QByteArray &prefix)
{
  QStringList lines;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
  {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return lines;
  }
  // The prefix has to stand at the very start of the line. The lines are turned into text as
  // Latin-1, one character for each byte, so letters beyond ASCII in a UTF-8 file do not come out
  // as such.
  for (const QByteArray &line : file.readAll().split('\n'))
    if (line.startsWith(prefix))
      lines.append(QString::fromLatin1(line));
  return lines;
}

// Makes the outline of a square room, four points for each step. The step must be above 0, or the
// loop does not end, and the object lines must end with a newline because DATA follows them
// directly.
QByteArray KwEEndToEndTest::roomMapText(int side, int step, const QByteArray &objectLines)
{
  QByteArray points;
  int count = 0;
  for (int i = 0; i <= side; i += step)
  {
    for (const auto &[x, y] : {std::pair{i, 0}, std::pair{i, side}, std::pair{0, i},
                               std::pair{side, i}})
    {
      points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
      // Counted as written, since the corners come twice when the side is a multiple of the step.
      // For a side of 1000 and a step of 500, i takes 0, 500 and 1000 and the header says 12
      // points.
      ++count;
    }
  }
  return "2D-Map\nMinPos: 0 0\nMaxPos: " + QByteArray::number(side) + ' ' +
         QByteArray::number(side) + "\nNumPoints: " + QByteArray::number(count) +
         "\nResolution: 100\n" + objectLines + "DATA\n" + points;
}

QString KwEEndToEndTest::writeFile(const QString &name, const QByteArray &text)
{
  // The path is returned even when the writing failed; the recorded failure is the only sign of
  // it.
  const QString path = QDir(dir()).filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    ADD_FAILURE() << "cannot write " << path.toStdString();
  return path;
}

bool KwEEndToEndTest::launchEditor(const QStringList &arguments)
{
  // Starts the program without waiting for a window. startEditor adds that wait.
  QString error;
  if (!myEditor->start(myDisplay->name(), arguments, &error))
  {
    ADD_FAILURE() << error.toStdString();
    return false;
  }
  return true;
}

bool KwEEndToEndTest::startEditor(const QStringList &arguments)
{
  if (!launchEditor(arguments))
    return false;
  // Shown where the display has it: a window manager places the window
  // after the program mapped it, and the program hears of the place a
  // moment later.
  KwEEditorState now;
  if (!waitForState(
        [this](const KwEEditorState &s) {
          // The editor's own figures are tested first, as they cost nothing; asking the display
          // runs xdotool once and xwininfo for window after window.
          return s.isRead && s.main.width() > 0 && myInput->isWindowShownAt(s.main);
        },
        &now))
  {
    ADD_FAILURE() << "the editor's main window did not show where the program has it ("
                  << now.main.x() << ", " << now.main.y() << ", " << now.main.width() << " x "
                  << now.main.height() << ")";
    return false;
  }
  return true;
}

bool KwEEndToEndTest::startEditorMaximizedOn(const QString &map, KwEEditorState *out)
{
  // Has to be set before the start, since it is about how the window opens. The state given out is
  // the one from when the map was ready, before the window was clicked active.
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  return startEditor({map}) && waitForMap(map, out) && activateEditor();
}

KwEEditorState KwEEndToEndTest::state() const { return myEditor->state(); }

bool KwEEndToEndTest::waitForState(const std::function<bool(const KwEEditorState &)> &condition,
                                   KwEEditorState *out, int timeoutMsecs)
{
  QElapsedTimer timer;
  timer.start();
  // The state is looked at before the first pause, so a condition that already holds passes at
  // once. After sending input, ask for something the earlier state did not have, or the wait ends
  // before the input took effect.
  KwEEditorState current = state();
  while (!condition(current))
  {
    // An ended editor writes no further state, so there is nothing left to wait for.
    if (timer.elapsed() > timeoutMsecs || !myEditor->isRunning())
    {
      // The last state seen goes out on failure too, so the caller's message can say what was
      // there instead.
      if (out != nullptr)
        *out = current;
      return false;
    }
    QThread::msleep(POLL_MSECS);
    current = state();
  }
  if (out != nullptr)
    *out = current;
  return true;
}

bool KwEEndToEndTest::waitForMap(const QString &file, KwEEditorState *out)
{
  // The file must equal the path as the editor reports it. Ready and with a view as well, because
  // clicks on the map need a view to be placed in.
  return waitForState(
    [&file](const KwEEditorState &s) { return s.file == file && s.isReady && s.hasView; }, out);
}

bool KwEEndToEndTest::waitForModal(const QString &caption, KwEEditorState *out)
{
  return waitForState(
    [&caption](const KwEEditorState &s) {
      // An empty caption accepts any box. Focus is part of the condition because keys sent before
      // the box has it would go to another window.
      return !s.modal.isEmpty() && (caption.isEmpty() || s.modal == caption) &&
             s.isModalFocused;
    },
    out);
}

bool KwEEndToEndTest::closeModalByWindow(const QString &caption, KwEEditorState *asked)
{
  KwEEditorState up;
  if (!waitForModal(caption, &up))
  {
    ADD_FAILURE() << "no box " << caption.toStdString() << " to close: "
                  << (up.modal.isEmpty() ? std::string("none is up") : up.modal.toStdString());
    return false;
  }
  if (asked != nullptr)
    *asked = up;
  // The centre of the box tells it from another window of the same title, such as the main window
  // under it.
  if (!myInput->closeWindow(up.modal, up.modalRect.center()))
    return false;
  const bool isGone = waitForState([&up](const KwEEditorState &s) {
    // Another box in its place counts as gone as well, so long as its title or its rectangle
    // differs.
    return s.modal != up.modal || s.modalRect != up.modalRect;
  });
  if (!isGone)
    ADD_FAILURE() << "the box " << up.modal.toStdString() << " stays after its window was closed";
  return isGone;
}

bool KwEEndToEndTest::waitForWindow(const QString &title, int timeoutMsecs)
{
  // Asks the display and not the editor's state, so it also finds windows that are not modal.
  QElapsedTimer timer;
  timer.start();
  while (!myInput->windowTitles().contains(title))
  {
    if (timer.elapsed() > timeoutMsecs)
      return false;
    QThread::msleep(POLL_MSECS);
  }
  return true;
}

// The counts are exact, and no box may be up. Unlike waitForState it records a failure itself,
// with the counts it found.
bool KwEEndToEndTest::waitForSteps(int undoable, int redoable, KwEEditorState *out)
{
  KwEEditorState last;
  const bool isThere = waitForState(
    [&](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(undoable, redoable); },
    &last);
  if (!isThere)
    ADD_FAILURE() << "the undo stack did not reach " << undoable << " undoable and " << redoable
                  << " redoable steps: it has " << last.undoCount << " and " << last.redoCount
                  << " with " << last.openGroups << " groups open";
  if (out != nullptr)
    *out = last;
  return isThere;
}

bool KwEEndToEndTest::undoAndRedoLast(int steps)
{
  // The argument is the number of steps on the stack now, at least 1, and it is the same again at
  // the end. With 3, undo must give 2 undoable and 1 redoable, and redo 3 and 0.
  return activateEditor() && keys({"ctrl+z"}) && waitForSteps(steps - 1, 1) &&
         keys({"ctrl+shift+z"}) && waitForSteps(steps, 0);
}

bool KwEEndToEndTest::activateEditor()
{
  // One reading gives the place to click; without a main window in the state there is nowhere to
  // click.
  const KwEEditorState current = state();
  if (current.main.isEmpty())
    return false;
  // The left end of the status bar, along the window's bottom edge.
  const QPoint statusBar(current.main.x() + 8, current.main.bottom() - 6);
  // A window that opens just then (a transfer's progress, say) can take
  // the activation back: click again, as a person would.
  QElapsedTimer timer;
  timer.start();
  do
  {
    if (!myInput->click(statusBar))
      return false;
    // Two seconds for each try and then another click, until WAIT_MSECS is used up. The do loop
    // makes sure of at least one click.
    if (waitForState([](const KwEEditorState &s) { return s.isActive; }, nullptr, 2000))
      return true;
  } while (timer.elapsed() < WAIT_MSECS);
  return false;
}

bool KwEEndToEndTest::activateWindow(const QString &title)
{
  const QRect window = myInput->windowGeometry(title);
  if (window.isEmpty())
    return false;
  // The layout's margin beside the first widget takes no input of its own.
  if (!myInput->click(QPoint(window.x() + 3, window.y() + 12)))
    return false;
  // The sign of success is that the widget with the focus lies within the window's rectangle,
  // taken before the click; the window must not move in between.
  return waitForState([&window](const KwEEditorState &s) {
    return !s.focusClass.isEmpty() && window.contains(s.focusRect.center());
  });
}

bool KwEEndToEndTest::pressButton(const QString &text)
{
  KwEEditorState now;
  // Waits for the button to be enabled too, since a click on a disabled one would be lost without
  // a word. The click then uses the very state that met the condition, so the button is there.
  const bool isShown = waitForState(
      [&text](const KwEEditorState &s) {
        const KwEEditorState::Button *b = s.button(text);
        return b != nullptr && b->isEnabled;
      },
      &now);
  if (!isShown)
  {
    ADD_FAILURE() << "no button " << text.toStdString() << " to press";
    return false;
  }
  return myInput->click(now.button(text)->rect.center());
}

bool KwEEndToEndTest::clickAtMap(const QPointF &mapPoint, int button, int count)
{
  // The place comes from the transform of this moment. If the view is still scrolling or zooming,
  // the click lands on another point of the map, so wait for the view to settle first.
  return myInput->click(state().toScreen(mapPoint), button, count);
}

bool KwEEndToEndTest::dragOnMap(const QPointF &from, const QPointF &to, int button)
{
  // One state for both ends, so that both points go through the same transform.
  const KwEEditorState current = state();
  return myInput->drag(current.toScreen(from), current.toScreen(to), button);
}

bool KwEEndToEndTest::wheelAtMap(const QPointF &mapPoint, int steps)
{
  return myInput->wheel(state().toScreen(mapPoint), steps);
}

bool KwEEndToEndTest::chooseFromFileMenu(QChar letter)
{
  // Alt+F opens the menu and the letter is the entry's shortcut in it, such as 'o' to open or 's'
  // to save. The editor must be active; nothing here checks that the menu opened.
  return myInput->keys({"alt+f", QString(letter)});
}

bool KwEEndToEndTest::chooseFileFromFileMenu(QChar letter, const QString &path)
{
  if (!chooseFromFileMenu(letter))
    return false;
  // The chooser opens with its file name field focused.
  if (!waitForModal())
  {
    ADD_FAILURE() << "no file chooser came up";
    return false;
  }
  // Does not wait for the chooser to close or for the file to load. That is left to the caller, as
  // in openFile.
  return myInput->type(path) && myInput->keys({"Return"});
}

bool KwEEndToEndTest::openFile(const QString &path)
{
  return chooseFileFromFileMenu('o', path) && waitForMap(path);
}

bool KwEEndToEndTest::startWithRouteBuilder(
  const QString &map, const std::function<bool(const KwEEditorState &)> &isShown)
{
  myEditor->setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  if (!startEditor({map}) || !waitForMap(map) || !activateEditor())
    return false;
  // The caller says how the opened builder shows in the state, and that condition must not hold
  // before the keys are sent.
  return myInput->keys({"alt+r"}) && myInput->keys({"r"}) && waitForState(isShown);
}

bool KwEEndToEndTest::showBothBuilders(const KwEEditorState &before, KwEEditorState *both)
{
  KwEEditorState routes;
  if (!activateEditor() || !myInput->keys({"alt+r", "r"}) ||
      !waitForState(
        [&before](const KwEEditorState &s) {
          // A builder takes its room from the map view, so a view more than 50 pixels narrower is
          // the sign that it opened: from 900 it must fall below 850. The margin leaves out small
          // changes of the layout.
          return s.hasView && s.view.width() < before.view.width() - 50;
        },
        &routes))
  {
    ADD_FAILURE() << "the Route Builder did not open";
    return false;
  }
  if (!activateEditor() || !myInput->keys({"alt+r", "s"}) ||
      !waitForState(
        [&routes](const KwEEditorState &s) {
          // Measured against the state with the first builder open. Against the state before both,
          // the condition would already hold and the second wait would prove nothing.
          return s.hasView && s.view.width() < routes.view.width() - 50;
        },
        both))
  {
    ADD_FAILURE() << "the Schedule Builder did not open";
    return false;
  }
  return true;
}

bool KwEEndToEndTest::replaceText(const QString &text)
{
  // Select all and type over it: the field must have the focus, and what it held before is gone.
  return myInput->keys({"ctrl+a"}) && myInput->type(text);
}

bool KwEEndToEndTest::tabTo(const QString &focusClass, int maxTabs)
{
  KwEEditorState now = state();
  for (int i = 0; i < maxTabs && now.focusClass != focusClass; ++i)
  {
    // The class and the place are both kept, because the next widget may be of the same class; its
    // rectangle then tells that the focus moved.
    const QString lastClass = now.focusClass;
    const QRect lastRect = now.focusRect;
    if (!myInput->keys({"Tab"}))
      return false;
    // Each Tab moves the focus on to another widget.
    if (!waitForState(
          [&](const KwEEditorState &s) {
            return s.focusClass != lastClass || s.focusRect != lastRect;
          },
          &now))
      break;
  }
  // Reached when the class was found, the tabs ran out or a Tab moved nothing; only the first is a
  // success. A widget that already has the focus gets no Tab at all.
  if (now.focusClass == focusClass)
    return true;
  ADD_FAILURE() << "no " << focusClass.toStdString() << " took the focus (it stays on "
                << now.focusClass.toStdString() << ")";
  return false;
}

bool KwEEndToEndTest::startEditorOnRobotFile(const QString &serverName, const QString &file,
                                             KwEEditorState *out)
{
  // Both settings must be in the file before the start. The first puts the local copies of robot
  // files into a folder of this test, which the check at the end relies on.
  editor().setSetting("FileTransfers/tempPath", dir() + "/copies");
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  if (!startEditor() || !activateEditor() || !openOnRobot(serverName, file, out))
    return false;
  // The out pointer is used here without a test, so this helper, unlike openOnRobot, needs a real
  // one.
  if (!out->file.startsWith(dir() + "/copies/"))
  {
    ADD_FAILURE() << "the robot's file is not shown from a local copy: "
                  << out->file.toStdString();
    return false;
  }
  return true;
}

bool KwEEndToEndTest::logInOnRobot(const QString &serverName, const QStringList &menuKeys)
{
  KwEEditorState now;
  if (!myInput->keys(menuKeys))
    return false;
  // Any box is accepted first and its title tested afterwards, so an error box shows by name in
  // the message instead of as a time-out.
  if (!waitForModal(QString(), &now))
  {
    ADD_FAILURE() << "no login dialog came up";
    return false;
  }
  if (!now.modal.endsWith("Robot Login"))
  {
    ADD_FAILURE() << "not the login dialog: " << now.modal.toStdString();
    return false;
  }
  // The person fills the form field by field: user, password, server.
  if (!waitForState([](const KwEEditorState &s) { return !s.focusClass.isEmpty(); }))
  {
    ADD_FAILURE() << "nothing in the login dialog has the focus";
    return false;
  }
  // Goes to the password field first, as it has a name to recognise it by, and reaches the others
  // from there. The count of 12 keeps a form without that field from being tabbed through for
  // ever.
  for (int i = 0; i < 12 && state().focusName != "passwordEdit"; ++i)
  {
    const QRect before = state().focusRect;
    if (!myInput->keys({"Tab"}) ||
        !waitForState([&](const KwEEditorState &s) { return s.focusRect != before; }))
    {
      ADD_FAILURE() << "Tab did not move the focus in the login dialog";
      return false;
    }
  }
  if (state().focusName != "passwordEdit")
  {
    ADD_FAILURE() << "the password field takes no focus";
    return false;
  }
  const auto isOnPassword = [](const KwEEditorState &s) { return s.focusName == "passwordEdit"; };
  const auto isOffPassword = [](const KwEEditorState &s) { return s.focusName != "passwordEdit"; };
  // The user is one field before the password and the server one after it. Each change of focus is
  // waited for, or the text typed next would end up in the field just left.
  if (!myInput->keys({"shift+Tab"}) || !waitForState(isOffPassword) || !replaceText("ann") ||
      !myInput->keys({"Tab"}) || !waitForState(isOnPassword) || !myInput->type("secret") ||
      !myInput->keys({"Tab"}) || !waitForState(isOffPassword) || !replaceText(serverName) ||
      !myInput->keys({"Return"})) // Connect is the default button
  {
    ADD_FAILURE() << "the login form could not be filled in";
    return false;
  }

  // True means only that the form was sent. Whether the login worked shows in what opens next,
  // which the caller waits for.
  return true;
}

bool KwEEndToEndTest::downloadFromTheList(const QString &transfers, const QString &file)
{
  // The dialog is compared as well as the label, since another open dialog may have a button of
  // the same text. It counts only when enabled, which is the sign that a file is chosen.
  const auto downloadButton = [&transfers](const KwEEditorState &s) {
    for (const KwEEditorState::Button &button : s.dialogButtons)
      if (button.dialog == transfers && button.text == "Download ->" && button.isEnabled)
        return &button;
    return static_cast<const KwEEditorState::Button *>(nullptr);
  };
  KwEEditorState now;
  bool isChosen = false;
  // The list needs the focus already. Its rows may still be arriving, so the name is typed up to
  // five times, with a second after each for the button to become enabled.
  for (int i = 0; i < 5 && !isChosen; ++i)
    isChosen = myInput->type(file) &&
               waitForState(
                   [&](const KwEEditorState &s) { return downloadButton(s) != nullptr; }, &now,
                   1000);
  if (!isChosen)
  {
    ADD_FAILURE() << file.toStdString() << " could not be chosen";
    return false;
  }
  return myInput->click(downloadButton(now)->rect.center());
}

bool KwEEndToEndTest::openOnRobot(const QString &serverName, const QString &file,
                                  KwEEditorState *out)
{
  KwEEditorState now;
  if (!logInOnRobot(serverName))
    return false;

  // Once logged in, the robot's open dialog: the file's name and Return.
  if (!waitForModal("Varevez3 - Open File on Robot (" + serverName + ")", &now))
  {
    ADD_FAILURE() << "no open dialog came up: " << now.modal.toStdString();
    return false;
  }
  // In the list of the robot's files, typing the name selects its row.
  if (!tabTo("QTableWidget"))
  {
    ADD_FAILURE() << "the robot's files take no focus";
    return false;
  }
  // The robot's listing may still be on its way: a name it does not list
  // yet selects nothing, and the person tries again.
  const QString openCaption = now.modal;
  bool isClosed = false;
  // Up to five tries of three seconds each. Any change of the modal box ends them, so an error box
  // in its place passes here and is caught by the wait for the map below.
  for (int i = 0; i < 5 && !isClosed; ++i)
  {
    if (!myInput->type(file) || !myInput->keys({"Return"}))
      return false;
    isClosed = waitForState(
      [&openCaption](const KwEEditorState &s) { return s.modal != openCaption; }, nullptr, 3000);
  }
  if (!isClosed)
  {
    ADD_FAILURE() << "the open dialog did not take the name";
    return false;
  }

  // The map of the robot opens in a window named after robot and file.
  const QString title = serverName + ":" + file;
  // Only the start of the title is compared, "robot:small.map" for instance, because more may
  // follow it, such as the star of a modified map.
  if (!waitForState(
        [&title](const KwEEditorState &s) {
          return s.isReady && s.hasView && s.title.startsWith(title);
        },
        &now))
  {
    ADD_FAILURE() << "the robot's map did not open: " << now.title.toStdString();
    return false;
  }
  if (out != nullptr)
    *out = now;
  return true;
}

bool KwEEndToEndTest::drawLineOnNewMap(KwEEditorState *out)
{
  KwEEditorState now;
  // Each wait fills the same state, so the drag is placed in the view as it is with the drawing
  // tool on. It runs level at half height from 0.3 to 0.6 of the width, and must come out as
  // exactly one undo step.
  if (!activateEditor() || !chooseFromFileMenu('n') ||
      !waitForState([](const KwEEditorState &s) { return s.isReady && s.hasView; }, &now) ||
      !keys({"ctrl+f"}) ||
      !waitForState([](const KwEEditorState &s) { return s.addType == "ForbiddenLine"; }, &now) ||
      !myInput->drag(now.inView(0.3, 0.5), now.inView(0.6, 0.5)))
    return false;
  return waitForSteps(1, 0, out);
}

bool KwEEndToEndTest::saveFile()
{
  if (!chooseFromFileMenu('s'))
    return false;
  // A title without the star at its end is the sign of a saved map, and an open box means that the
  // saving is not over. A map that was not modified passes at once.
  if (!waitForState([](const KwEEditorState &s) {
        return !s.title.isEmpty() && !s.title.endsWith(QLatin1Char('*')) && s.modal.isEmpty();
      }))
  {
    ADD_FAILURE() << "the window was not saved";
    return false;
  }
  return true;
}

bool KwEEndToEndTest::quitEditor()
{
  if (!chooseFromFileMenu('x'))
    return false;
  if (!myEditor->waitForExit(WAIT_MSECS))
  {
    ADD_FAILURE() << "the editor did not end";
    return false;
  }
  // A crash or an exit code other than 0 gives false without a message here, so the tests add the
  // end of the log to their own.
  return myEditor->exitCode() == 0;
}

void KwEEndToEndTest::glanceAtTheFileMenu()
{
  // An ASSERT that fails here leaves only this function: the caller has to check HasFatalFailure
  // before it goes on.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+f"}));
  KwEEditorState menu;
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }, &menu))
    << "the File menu did not open";
  // Compares the editor's figures with the display, which proves that the menu is really on the
  // screen and not just open in the program.
  EXPECT_TRUE(input().isWindowShownAt(menu.popup));
  ASSERT_TRUE(keys({"Escape"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }));
}

bool KwEEndToEndTest::waitForServer(const std::function<bool()> &condition)
{
  // 400 looks 50 ms apart make about 20 seconds, with one more look at the end. Meant for
  // conditions outside the editor's state, so it does not stop when the editor ends.
  for (int i = 0; i < 400; ++i)
  {
    if (condition())
      return true;
    QThread::msleep(50);
  }
  return condition();
}

QString KwEEndToEndTest::screenshot(const QString &label)
{
  const QString xwd = toolPath("xwd");
  if (xwd.isEmpty() || !myDisplay)
    return QString();
  // Kept outside the test's own directory, in $RY_TEST_TMP or else the system's temporary folder.
  const QString root = qEnvironmentVariable("RY_TEST_TMP", QDir::tempPath());
  const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A test of a table is named with slashes ("Rows/Suite.Test/Row"): the
  // file goes into the folder itself all the same.
  const QString name = info != nullptr
                         ? QString("%1.%2").arg(info->test_suite_name(), info->name()).replace('/', '-')
                         : QString("e2e");
  const QString folder = QDir(root).filePath("e2e");
  QDir().mkpath(folder);
  // The time down to the millisecond keeps several pictures from one test apart.
  const QString path = QDir(folder).filePath(
    QString("%1-%2-%3.xwd")
      .arg(name, label, QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz")));
  const int code = kweRunProgram(xwd, {"-root", "-silent", "-out", path},
                                 displayEnvironment(myDisplay->name()));
  return code == 0 ? path : QString();
}

std::unique_ptr<RyMapSimple> KwEEndToEndTest::readMap(const QString &path)
{
  auto map = std::make_unique<RyMapSimple>("");
  const QByteArray name = QFile::encodeName(path);
  // Zeroed, so that the message below ends properly even if the reading fails without writing an
  // error.
  char error[512] = {0};
  if (!map->readFile(name.constData(), error, sizeof(error)))
  {
    ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << error;
    return nullptr;
  }
  return map;
}

RyMapObject *KwEEndToEndTest::findObject(RyMapSimple *map, const QString &name)
{
  // Accepts a null map, so the result of a failed readMap can be passed on; the object is then
  // simply not found.
  if (map == nullptr)
    return nullptr;
  const QByteArray text = name.toUtf8();
  return map->findMapObject(text.constData());
}

::testing::AssertionResult KwEEndToEndTest::isNear(const QPointF &actual, const QPointF &expected,
                                                   double tolerance)
{
  // Each axis is tested by itself and the limit counts as near: with a tolerance of 3, a point off
  // by 3 in both x and y passes although it is about 4.2 away.
  if (std::abs(actual.x() - expected.x()) <= tolerance &&
      std::abs(actual.y() - expected.y()) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x() << ", " << actual.y() << ") is not within " << tolerance
         << " mm of (" << expected.x() << ", " << expected.y() << ")";
}
