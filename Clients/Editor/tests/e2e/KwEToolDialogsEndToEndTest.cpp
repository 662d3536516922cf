// The dialogs of the floating tool bars as a person meets them, with real X
// input on a display without a window manager: every dialog that the Scan
// Tools or the Insert Map tools open (settings, help, the file chooser,
// questions, error and information boxes) takes the keyboard as it opens,
// and however it is closed (its OK or Cancel, Escape, its window's close as
// a window manager closes it) the keyboard goes back to the map at once:
// the map view has the keys and Alt+F opens the File menu.  A question
// closed by its window does what Escape does.

#include <QFile>
#include <functional>
#include <string>

#include "KwEEndToEnd.h"

namespace
{
const char *const APP = "Varevez3";
const char *const SCAN_ERROR = "Varevez3 - Scan Error";
const char *const SCAN_SETTINGS = "Varevez3 - Scan Settings";
const char *const SCAN_HELP = "Varevez3 - Scan Help";
const char *const SAVE_AS = "Save Map File As";
const char *const INSERT_HELP = "Varevez3 - Insert Map Help";
const QByteArray SCAN_LOG = "LaserOdometryLog\nversion: 3\nlocationTypes: robot\n"
                            "sick1conf: -90 90 361\ntime: 0.1\nrobot: 0 0 0\n";

/// How a person closes a dialog: a click on its accepting or its refusing
/// button, Escape, or its window's close.
enum class Way
{
  ACCEPT,
  REFUSE,
  ESCAPE,
  WINDOW
};

std::string wayName(Way way)
{
  switch (way)
  {
  case Way::ACCEPT:
    return "its accepting button";
  case Way::REFUSE:
    return "its refusing button";
  case Way::ESCAPE:
    return "Escape";
  case Way::WINDOW:
    return "its window's close";
  }
  return std::string();
}

/// A dialog a tool bar opens: how it is opened, its caption, the texts of
/// its accepting and refusing buttons (empty where it has none) and the
/// ways it is closed.
struct Road
{
  std::string what;
  std::function<bool()> open;
  QString caption;
  QString accept;
  QString refuse;
  QList<Way> ways;
};

/// A 10 m square room of scan points 100 mm apart with the header lines
/// given ("MapInfo: ..." and "Vizev: ..." lines); the side and the offset
/// make a smaller room or one elsewhere.
QByteArray roomMap(const QByteArray &lines, int side = 10000, int offset = 0)
{
  QByteArray points;
  int count = 0;
  for (int i = 0; i <= side; i += 100)
    for (const auto &[x, y] :
         {std::pair{i, 0}, std::pair{i, side}, std::pair{0, i}, std::pair{side, i}})
    {
      points += QByteArray::number(x + offset) + ' ' + QByteArray::number(y + offset) + '\n';
      ++count;
    }
  const QByteArray lo = QByteArray::number(offset);
  const QByteArray hi = QByteArray::number(offset + side);
  return "2D-Map\nMinPos: " + lo + ' ' + lo + "\nMaxPos: " + hi + ' ' + hi +
         "\nNumPoints: " + QByteArray::number(count) + "\nResolution: 100\n" + lines + "DATA\n" +
         points;
}
} // namespace

class KwEToolDialogsEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Waits until the dialog of that caption is shown and a widget of it
  /// has the keyboard.
  bool waitForDialog(const QString &caption, KwEEditorState *out = nullptr)
  {
    KwEEditorState last;
    const bool isUp = waitForState(
      [&caption](const KwEEditorState &s) {
        return s.dialogs.contains(caption) && s.focusWindow == caption && !s.focusClass.isEmpty();
      },
      &last);
    if (!isUp)
      ADD_FAILURE() << "the dialog " << caption.toStdString() << " "
                    << (last.dialogs.contains(caption) ? "did not take the keyboard: it is on "
                                                       : "did not open: the keyboard is on ")
                    << last.focusClass.toStdString() << " of \""
                    << last.focusWindow.toStdString() << "\"";
    if (out != nullptr)
      *out = last;
    return isUp;
  }

  /// The shown button of that text of the dialog of that caption.
  static const KwEEditorState::Button *buttonOf(const KwEEditorState &s, const QString &caption,
                                                const QString &text)
  {
    for (const KwEEditorState::Button &button : s.dialogButtons)
      if (button.dialog == caption && button.text == text)
        return &button;
    return nullptr;
  }

  /// Closes the dialog that is up with the keyboard (or without it, when
  /// asked), as a person does, and waits until it has gone.
  bool closeDialog(const QString &caption, Way way, const QString &accept,
                   const QString &refuse, bool isFocused = true)
  {
    KwEEditorState up;
    if (isFocused ? !waitForDialog(caption, &up)
                  : !waitForState([&caption](const KwEEditorState &s) {
                      return s.dialogs.contains(caption);
                    }, &up))
      return false;
    bool isSent = false;
    switch (way)
    {
    case Way::ACCEPT:
    case Way::REFUSE:
    {
      const KwEEditorState::Button *button =
        buttonOf(up, caption, way == Way::ACCEPT ? accept : refuse);
      if (button == nullptr || !button->isEnabled)
      {
        ADD_FAILURE() << "no button to press in " << caption.toStdString();
        return false;
      }
      isSent = input().click(button->rect.center());
      break;
    }
    case Way::ESCAPE:
      isSent = keys({"Escape"});
      break;
    case Way::WINDOW:
      isSent = input().closeWindow(caption);
      break;
    }
    const bool isGone = isSent && waitForState([&caption](const KwEEditorState &s) {
                          return !s.dialogs.contains(caption);
                        });
    if (!isGone)
      ADD_FAILURE() << "the dialog " << caption.toStdString() << " stays";
    return isGone;
  }

  /// Whether the keyboard is on the map, at once: the main window is
  /// active with its map view focused, and Alt+F opens the File menu
  /// (Escape closes it again, and a second leaves the menu bar).
  ::testing::AssertionResult isKeyboardOnTheMap()
  {
    KwEEditorState now;
    if (!waitForState(
          [](const KwEEditorState &s) {
            return s.dialogs.isEmpty() && s.isActive && s.focusClass == "KwEMapView";
          },
          &now))
      return ::testing::AssertionFailure()
             << "the keyboard is on \"" << now.focusClass.toStdString() << "\" of \""
             << now.focusWindow.toStdString() << "\", the main window is "
             << (now.isActive ? "" : "not ") << "active, dialogs shown: \""
             << now.dialogs.join("\", \"").toStdString() << "\"";
    if (!keys({"alt+f"}) || !waitForState([](const KwEEditorState &s) {
          return s.popupEntry("&Open...") != nullptr;
        }))
      return ::testing::AssertionFailure() << "Alt+F opens no File menu";
    // The first Escape closes the menu, the second leaves the menu bar.
    if (!keys({"Escape"}) ||
        !waitForState([](const KwEEditorState &s) { return s.popup.isEmpty(); }, &now))
      return ::testing::AssertionFailure() << "Escape does not close the File menu";
    if ((now.focusClass == "QMenuBar" && !keys({"Escape"})) ||
        !waitForState([](const KwEEditorState &s) { return s.focusClass == "KwEMapView"; }, &now))
      return ::testing::AssertionFailure()
             << "the File menu does not give the map its keys back: they go to \""
             << now.focusClass.toStdString() << "\" of \"" << now.focusWindow.toStdString()
             << "\"";
    return ::testing::AssertionSuccess();
  }

  /// Walks the roads: each dialog opened and closed each of its ways, the
  /// keyboard on the map after each.
  void walk(const QList<Road> &roads)
  {
    for (const Road &road : roads)
      for (Way way : road.ways)
      {
        SCOPED_TRACE(road.what + ", closed by " + wayName(way));
        ASSERT_TRUE(road.open());
        ASSERT_TRUE(closeDialog(road.caption, way, road.accept, road.refuse));
        EXPECT_TRUE(isKeyboardOnTheMap());
      }
  }
};

// A robot's scan log opened without the scan-processing engine (its
// processing fails at once with an error box), then each dialog of the
// Scan Tools closed each way.  The questions closed by No, Escape or their
// window restart nothing and close nothing: no error box follows, the scan
// window stays.
TEST_F(KwEToolDialogsEndToEndTest, TheScanToolsDialogsGiveTheKeyboardBackToTheMap)
{
  const QString scan = writeFile("hall.2d", SCAN_LOG);
  // Large enough that the dialogs, in the middle of the window, leave the
  // tool bar in sight.
  editor().setSetting("MainWindow/Dimensions/width", 1270);
  editor().setSetting("MainWindow/Dimensions/height", 1000);
  ASSERT_TRUE(startEditor({scan}));
  ASSERT_TRUE(closeDialog(SCAN_ERROR, Way::ACCEPT, "OK", QString()));
  ASSERT_TRUE(isKeyboardOnTheMap());
  const QList<Way> every = {Way::ACCEPT, Way::REFUSE, Way::ESCAPE, Way::WINDOW};
  const QList<Way> notAccepting = {Way::REFUSE, Way::ESCAPE, Way::WINDOW};
  const QList<Way> noRefusing = {Way::ACCEPT, Way::ESCAPE, Way::WINDOW};
  const auto press = [this](const QString &button) {
    return [this, button]() { return pressButton(button); };
  };
  walk({
    {"Settings", press("Settin&gs"), SCAN_SETTINGS, "OK", "Cancel", every},
    {"Help", press("&Help"), SCAN_HELP, "OK", QString(), noRefusing},
    {"Save As's file chooser", press("Save &As"), SAVE_AS, QString(), "Cancel", notAccepting},
    {"Restart's question", press("Re&start"), APP, QString(), "No", notAccepting},
    {"Finish's question", press("&Finish"), APP, QString(), "No", notAccepting},
  });
  KwEEditorState now = state();
  EXPECT_EQ(now.file, scan) << "the scan window closed";

  // A question asked by the settings gives the keyboard back to them.
  for (Way way : notAccepting)
  {
    SCOPED_TRACE("the settings' Reset question, closed by " + wayName(way));
    ASSERT_TRUE(pressButton("Settin&gs"));
    ASSERT_TRUE(waitForDialog(SCAN_SETTINGS, &now));
    const KwEEditorState::Button *reset = buttonOf(now, SCAN_SETTINGS, "Reset...");
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(input().click(reset->rect.center()));
    ASSERT_TRUE(waitForModal(QString(), &now));
    ASSERT_TRUE(closeDialog(now.modal, way, QString(), "No"));
    ASSERT_TRUE(waitForDialog(SCAN_SETTINGS)) << "the settings lost the keyboard";
    ASSERT_TRUE(closeDialog(SCAN_SETTINGS, Way::REFUSE, "OK", "Cancel"));
    EXPECT_TRUE(isKeyboardOnTheMap());
  }

  // The settings' OK with another clean grid asks whether to restart the
  // scan; No, Escape or the question's window restart nothing (no error
  // box follows) and give the map the keyboard as the settings close.
  int grid = 50;
  for (Way way : notAccepting)
  {
    SCOPED_TRACE("the settings' restart question, closed by " + wayName(way));
    ASSERT_TRUE(pressButton("Settin&gs"));
    ASSERT_TRUE(waitForDialog(SCAN_SETTINGS));
    // The Clean page; its grid size is the first box Tab reaches there.
    ASSERT_TRUE(keys({"alt+c"}) && tabTo("RyQSpinBox"));
    ASSERT_EQ(state().focusName, "gridSizeSB");
    grid += 10;
    ASSERT_TRUE(replaceText(QString::number(grid)) && keys({"Return"}));
    ASSERT_TRUE(closeDialog(APP, way, "Yes", "No"));
    EXPECT_TRUE(isKeyboardOnTheMap());
  }

  // The error box of a restart, answered each way.
  for (Way way : noRefusing)
  {
    SCOPED_TRACE("the restart's error box, closed by " + wayName(way));
    ASSERT_TRUE(pressButton("Re&start"));
    ASSERT_TRUE(closeDialog(APP, Way::ACCEPT, "Yes", "No"));
    ASSERT_TRUE(closeDialog(SCAN_ERROR, way, "OK", QString()));
    EXPECT_TRUE(isKeyboardOnTheMap());
  }

  // Save As a map: the chooser's Save, then the two boxes that tell the
  // save failed, each answered each way.
  for (Way way : noRefusing)
  {
    SCOPED_TRACE("the boxes of a failed Save As, closed by " + wayName(way));
    ASSERT_TRUE(pressButton("Save &As"));
    ASSERT_TRUE(waitForDialog(SAVE_AS));
    ASSERT_TRUE(input().type(dir() + "/hall.map") && keys({"Return"}));
    ASSERT_TRUE(closeDialog(SCAN_ERROR, way, "OK", QString()));
    ASSERT_TRUE(closeDialog(APP, way, "OK", QString()));
    EXPECT_TRUE(isKeyboardOnTheMap());
  }

  // A dialog closed with a click while another one holds the keyboard
  // leaves the keyboard there: the settings, opened over the help, keep it
  // when the help's OK (below them) is clicked, and give it to the map as
  // they close.
  ASSERT_TRUE(pressButton("&Help"));
  ASSERT_TRUE(waitForDialog(SCAN_HELP));
  ASSERT_TRUE(pressButton("Settin&gs"));
  ASSERT_TRUE(waitForDialog(SCAN_SETTINGS, &now));
  const KwEEditorState::Button *helpOk = buttonOf(now, SCAN_HELP, "OK");
  ASSERT_NE(helpOk, nullptr);
  ASSERT_TRUE(input().click(QPoint(helpOk->rect.center().x(), helpOk->rect.bottom() - 3)));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.dialogs.contains(SCAN_HELP); }))
    << "the help's OK was not pressed";
  ASSERT_TRUE(waitForDialog(SCAN_SETTINGS)) << "the settings lost the keyboard";
  ASSERT_TRUE(closeDialog(SCAN_SETTINGS, Way::REFUSE, "OK", "Cancel"));
  EXPECT_TRUE(isKeyboardOnTheMap());

  // The same while the tool bar holds the keyboard (a click on Auto Fit,
  // twice, leaves it as it was): the settings' Cancel gives it to the map,
  // not to the tool bar.
  ASSERT_TRUE(pressButton("Settin&gs"));
  ASSERT_TRUE(waitForDialog(SCAN_SETTINGS, &now));
  for (int i = 0; i < 2; ++i)
  {
    ASSERT_TRUE(pressButton("A&uto Fit"));
    ASSERT_TRUE(waitForState(
      [i](const KwEEditorState &s) { return s.isChecked("A&uto Fit") == (i == 1); }));
  }
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusWindow == "Scan Tools"; }))
    << "the tool bar did not take the keyboard";
  ASSERT_TRUE(closeDialog(SCAN_SETTINGS, Way::REFUSE, "OK", "Cancel", false));
  EXPECT_TRUE(isKeyboardOnTheMap());

  // Finish, Yes: the scan window goes.
  ASSERT_TRUE(pressButton("&Finish"));
  ASSERT_TRUE(closeDialog(APP, Way::ACCEPT, "Yes", "No"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.windows == 0; }));
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  QFile file(scan);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), SCAN_LOG) << "the scan log is unchanged";
}

// A map with rooms (goals of a kind of its own that it holds as map data,
// which an insert brings in), then the Insert Map tools: their Help closed
// each way while the tools are up, and their Cancel; an insert whose room
// has the name of one of the map's (the box that tells it was renamed
// closed each way, the merge taken back with Ctrl+Z each time); a file
// that is no map (its error box closed each way).  The map's file is left
// as it was.
TEST_F(KwEToolDialogsEndToEndTest, TheInsertToolsDialogsGiveTheKeyboardBackToTheMap)
{
  const QByteArray rooms = "MapInfo: GoalType Name=Room IsData=1\n";
  const QString path =
    writeFile("room.map", roomMap(rooms + "Vizev: Room 3000 3000 0.000000 \"\" ICON \"R1\"\n"
                                          "Vizev: Room 7000 7000 0.000000 \"\" ICON \"R2\"\n"));
  // A 2 m square whose room R1 lands in the middle of the view, away from
  // the map's own R1.
  const QString other =
    writeFile("other.map", roomMap(rooms + "Vizev: Room 1000 1000 0.000000 \"\" ICON \"R1\"\n", 2000));
  const QString junk = writeFile("junk.map", "this is not a map\n");
  const QByteArray original = [&path]() {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  ASSERT_TRUE(startEditor({path}));
  ASSERT_TRUE(waitForMap(path));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(isKeyboardOnTheMap());
  const auto showTools = [this](const QString &file) {
    return chooseFileFromFileMenu('i', file) && waitForState([](const KwEEditorState &s) {
             return s.modal.isEmpty() && s.button("&Insert") != nullptr && s.hasView;
           });
  };
  const QList<Way> noRefusing = {Way::ACCEPT, Way::ESCAPE, Way::WINDOW};

  ASSERT_TRUE(showTools(other));
  walk({{"Help", [this]() { return pressButton("&Help"); }, INSERT_HELP, "OK", QString(),
         noRefusing}});
  ASSERT_TRUE(pressButton("&Cancel"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.button("&Insert") == nullptr; }));
  EXPECT_TRUE(isKeyboardOnTheMap());

  for (Way way : noRefusing)
  {
    SCOPED_TRACE("the box of the renamed goal, closed by " + wayName(way));
    ASSERT_TRUE(showTools(other));
    ASSERT_TRUE(pressButton("&Insert"));
    ASSERT_TRUE(closeDialog(APP, way, "OK", QString()));
    ASSERT_TRUE(waitForSteps(1));
    EXPECT_TRUE(isKeyboardOnTheMap());
    ASSERT_TRUE(keys({"ctrl+z"}));
    ASSERT_TRUE(waitForSteps(0, 1));
  }

  for (Way way : noRefusing)
  {
    SCOPED_TRACE("the error box of a file that is no map, closed by " + wayName(way));
    ASSERT_TRUE(chooseFileFromFileMenu('i', junk));
    ASSERT_TRUE(closeDialog(APP, way, "OK", QString()));
    EXPECT_TRUE(isKeyboardOnTheMap());
  }

  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), original) << "the map changed";
}
