// The Route Builder's right button and Tab key as a person meets them, with
// real X input: a right-click on a route that was not selected selects it
// and offers its whole menu, whatever was selected before; Rename there
// names that route with letters beyond ASCII, Cut on another takes that
// one away, undo and redo take the steps back and do them again, and the
// saved file holds the name.  Tab leaves the source list
// for the builder's other widgets and comes back to it; Shift+Tab walks
// back the same way.

#include <functional>

#include "KwEEndToEnd.h"

namespace
{
/// The robot's tasks (the builder asks for a download without them) and
/// two routes.
const char *const ROUTES =
  "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
  "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=The goal\"\n"
  "RouteInfo: Route \"Patrol\"\n"
  "RouteInfo: GoalTask \"goto\" \"G1\"\n"
  "RouteInfo: Route \"Night\"\n"
  "RouteInfo: GoalTask \"goto\" \"G3\"\n";

/// The shown top-level row of that side and text, or null.
const KwEEditorState::TaskRow *topRow(const KwEEditorState &s, const QString &side,
                                      const QString &text)
{
  for (const KwEEditorState::TaskRow &row : s.taskRows)
    if (row.side == side && row.depth == 0 && row.text == text && !row.rect.isEmpty())
      return &row;
  return nullptr;
}

QStringList routesShown(const KwEEditorState &s)
{
  QStringList names;
  for (const KwEEditorState::TaskRow &row : s.rows("target"))
    if (row.depth == 0)
      names.append(row.text);
  return names;
}

QStringList menuShown(const KwEEditorState &s)
{
  QStringList texts;
  for (const KwEEditorState::MenuEntry &entry : s.popupEntries)
    if (!entry.text.isEmpty())
      texts.append(entry.text);
  return texts;
}

/// The stop of the keyboard, as the state file names it.
QString focusText(const KwEEditorState &s)
{
  return s.focusClass + (s.focusName.isEmpty() ? QString() : " " + s.focusName);
}
} // namespace

class KwERouteBuilderMouseAndKeysEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens the map maximised with the Route Builder beside it; waits until
  /// both routes and the source list's goals are shown.
  bool openWithBuilder(const QString &map)
  {
    return startWithRouteBuilder(map, [](const KwEEditorState &s) {
      return topRow(s, "target", "Patrol") != nullptr && topRow(s, "target", "Night") != nullptr &&
             topRow(s, "source", "G1") != nullptr;
    });
  }

  /// A right-click on the route's row, the pointer come to rest on it;
  /// waits until a menu is up (its state goes to out).
  bool openMenuOn(const QString &route, KwEEditorState *out)
  {
    const KwEEditorState now = state();
    const KwEEditorState::TaskRow *row = topRow(now, "target", route);
    if (row == nullptr)
      return false;
    const QPoint at = row->rect.center();
    return input().moveTo(at + QPoint(4, 2)) && input().moveTo(at) && input().click(at, 3) &&
           waitForState([](const KwEEditorState &s) { return !s.popupEntries.isEmpty(); }, out);
  }

  /// Clicks the entry of the open menu, as a person does.
  bool clickMenuEntry(const KwEEditorState &now, const QString &text)
  {
    const KwEEditorState::MenuEntry *entry = now.popupEntry(text);
    if (entry == nullptr || !entry->isEnabled)
      return false;
    const QPoint at = entry->rect.center();
    return input().moveTo(at + QPoint(3, 1)) && input().moveTo(at) && input().click(at);
  }

  /// Whether the routes list shows these routes (in any order), with no
  /// box up.
  static std::function<bool(const KwEEditorState &)> shows(const QStringList &routes)
  {
    return [routes](const KwEEditorState &s) {
      QStringList shown = routesShown(s);
      QStringList wanted = routes;
      shown.sort();
      wanted.sort();
      return shown == wanted && s.modal.isEmpty();
    };
  }

  /// Presses the key once and waits until the keyboard has moved on; the
  /// state then goes to out.
  bool moveFocus(const QString &key, KwEEditorState *out)
  {
    const KwEEditorState before = state();
    if (!keys({key}))
      return false;
    return waitForState(
      [&before](const KwEEditorState &s) {
        return s.focusClass != before.focusClass || s.focusRect != before.focusRect ||
               s.focusName != before.focusName;
      },
      out, 3000);
  }
};

TEST_F(KwERouteBuilderMouseAndKeysEndToEndTest, ARightClickedRouteIsRenamedOrCutUndoneRedoneAndSaved)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(openWithBuilder(map)) << "the Route Builder did not show both routes";
  KwEEditorState now;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      for (const KwEEditorState::TaskRow &row : s.rows("target"))
        if (row.isSelected)
          return false;
      return true;
    },
    &now))
    << "a route is selected from the start";

  // Patrol, with nothing selected, gets the right button: it is selected
  // and offers its whole menu.
  ASSERT_TRUE(openMenuOn("Patrol", &now)) << "no menu opened on Patrol";
  EXPECT_EQ(menuShown(now).join(", ").toStdString(), "Rename, Duplicate, Cut");
  ASSERT_NE(topRow(now, "target", "Patrol"), nullptr);
  EXPECT_TRUE(topRow(now, "target", "Patrol")->isSelected) << "Patrol is not selected under its menu";

  // Rename, clicked in the menu; the name typed with a keyboard that has
  // keys for the accented letters.
  ASSERT_TRUE(input().setKeyboardLayout("ch"));
  ASSERT_TRUE(clickMenuEntry(now, "Rename"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.popup.isEmpty() && s.focusName == "qt_renamebox";
  }, &now))
    << "Rename did not open the name editor; the keyboard is on " << focusText(now).toStdString();
  const QString name = QString::fromUtf8("Ronde Süd à l'été");
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(input().type(name));
  ASSERT_TRUE(keys({"Return"}));
  const QStringList renamed{name, "Night"};
  ASSERT_TRUE(waitForState(shows(renamed), &now))
    << "the routes shown are " << routesShown(now).join(", ").toStdString();
  EXPECT_EQ(now.undoText, "Rename Patrol to " + name);

  // Night, while the renamed route is selected: its own menu, and Cut
  // takes Night away, not the selected route.
  ASSERT_NE(topRow(now, "target", name), nullptr);
  EXPECT_TRUE(topRow(now, "target", name)->isSelected);
  ASSERT_TRUE(openMenuOn("Night", &now)) << "no menu opened on Night";
  EXPECT_EQ(menuShown(now).join(", ").toStdString(), "Rename, Duplicate, Cut");
  ASSERT_NE(topRow(now, "target", name), nullptr);
  EXPECT_FALSE(topRow(now, "target", name)->isSelected) << "the route selected before stays so";
  ASSERT_TRUE(clickMenuEntry(now, "Cut"));
  ASSERT_TRUE(waitForState(shows({name}), &now))
    << "the routes shown are " << routesShown(now).join(", ").toStdString();

  // Undo and redo, as a person goes on after a step.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState(shows(renamed), &now))
    << "undo shows " << routesShown(now).join(", ").toStdString();
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState(shows({"Patrol", "Night"}), &now))
    << "undo shows " << routesShown(now).join(", ").toStdString();
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState(shows(renamed), &now))
    << "redo shows " << routesShown(now).join(", ").toStdString();
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();

  // The file names the renamed route with its step, and Night as it was.
  const QStringList lines = fileLines(map, "RouteInfo:");
  const int renamedAt = lines.indexOf("RouteInfo: Route \"" + name + "\"");
  ASSERT_GE(renamedAt, 0) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.value(renamedAt + 1), "RouteInfo: GoalTask \"goto\" \"G1\"");
  const int nightAt = lines.indexOf("RouteInfo: Route \"Night\"");
  ASSERT_GE(nightAt, 0) << lines.join("\n").toStdString();
  EXPECT_EQ(lines.value(nightAt + 1), "RouteInfo: GoalTask \"goto\" \"G3\"");
  EXPECT_EQ(lines.indexOf("RouteInfo: Route \"Patrol\""), -1) << lines.join("\n").toStdString();
}

TEST_F(KwERouteBuilderMouseAndKeysEndToEndTest, TabLeavesTheSourceListAndComesBack)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(openWithBuilder(map)) << "the Route Builder did not show both routes";

  // A click on a goal of the source list gives that list the keyboard.
  KwEEditorState now = state();
  ASSERT_NE(topRow(now, "source", "G1"), nullptr);
  ASSERT_TRUE(input().click(topRow(now, "source", "G1")->rect.center()));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusClass == "KwETaskListView"; },
                           &now))
    << "the keyboard is on " << focusText(now).toStdString();
  const QString sourceList = focusText(now);

  // Tab goes on to the editable list, its tabs and buttons, around the
  // window and back to the source list; Shift+Tab the other way round.
  for (const QString &key : {QString("Tab"), QString("shift+Tab")}) {
    SCOPED_TRACE(key.toStdString());
    QStringList stops;
    bool isBack = false;
    for (int press = 0; press < 40 && !isBack; ++press) {
      ASSERT_TRUE(moveFocus(key, &now))
        << key.toStdString() << " press " << press + 1 << " left the keyboard on "
        << focusText(now).toStdString() << " after " << stops.join(", ").toStdString();
      isBack = focusText(now) == sourceList;
      if (!isBack)
        stops.append(focusText(now));
    }
    EXPECT_TRUE(isBack) << "never back at the source list: " << stops.join(", ").toStdString();
    ASSERT_FALSE(stops.isEmpty());
    EXPECT_TRUE(stops.contains("KwETaskListView edit4")) << stops.join(", ").toStdString();
    EXPECT_TRUE(stops.contains("QToolButton newButton")) << stops.join(", ").toStdString();
    EXPECT_TRUE(stops.contains("QToolButton quickPickButton")) << stops.join(", ").toStdString();
    // The first stop after the source list, and the last before it: the
    // editable lists' tabs after it, the source lists' tabs before it.
    const QString next = key == "Tab" ? stops.first() : stops.last();
    const QString previous = key == "Tab" ? stops.last() : stops.first();
    EXPECT_TRUE(next.startsWith("KwETabBar")) << stops.join(", ").toStdString();
    EXPECT_TRUE(previous.startsWith("KwETabBar") || previous.contains("Scroll"))
      << stops.join(", ").toStdString();
  }
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  EXPECT_FALSE(editor().log().contains("ASSERT:")) << editor().log().right(2000).toStdString();
}
