// A route's steps as a person meets them in the Route Builder, with real X
// input: goals picked on the map, a robot task dragged in between them,
// the route renamed, the rename undone and redone, the map saved and
// opened again.  The list always shows the steps in the route's order,
// the order the saved file holds.

#include <QFile>
#include <functional>

#include "KwEEndToEnd.h"
#include "KwEMapViewModeManager.h"

namespace
{
/// The robot's tasks, as a map downloaded them: without them the Route
/// Builder first asks for a download.
const char *const ROBOT_TASKS =
  "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
  "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=The goal\"\n"
  "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
  "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
  "\"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n";

const QPointF G1(24775, 25625);
const QPointF G3(36525, 12125);

/// The texts of the rows under the route's row, as the list shows them;
/// empty when the route has no row.
QStringList stepsShown(const KwEEditorState &s, const QString &route)
{
  const QList<KwEEditorState::TaskRow> rows = s.rows("target");
  QStringList steps;
  for (int i = 0; i < rows.size(); ++i)
  {
    if (rows[i].depth != 0 || rows[i].text != route)
      continue;
    for (int j = i + 1; j < rows.size() && rows[j].depth > 0; ++j)
      if (rows[j].depth == 1)
        steps.append(rows[j].text);
  }
  return steps;
}

/// The steps reduced to what they are about: "G1", "Wait", "G3".
QStringList stepNames(const QStringList &steps)
{
  QStringList names;
  for (const QString &step : steps)
    names.append(step.contains("G1") ? "G1" : step.contains("G3") ? "G3"
                 : step.contains("Wait") ? "Wait" : step);
  return names;
}

const KwEEditorState::TaskRow *findRow(const KwEEditorState &s, const QString &side,
                                       const std::function<bool(const KwEEditorState::TaskRow &)> &is)
{
  for (const KwEEditorState::TaskRow &row : s.taskRows)
    if (row.side == side && is(row))
      return &row;
  return nullptr;
}

QString describe(const KwEEditorState &s)
{
  QStringList lines;
  for (const KwEEditorState::TaskRow &row : s.taskRows)
    lines.append(QString("%1 %2 %3").arg(row.side, QString(row.depth * 2, ' '), row.text));
  return lines.join('\n');
}
} // namespace

class KwERouteOrderEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Routes > Route Builder; waits until its lists are shown.
  bool openBuilder()
  {
    if (!keys({"alt+r"}) || !keys({"r"}))
      return false;
    return waitForState([](const KwEEditorState &s) { return !s.rows("target").isEmpty() || !s.builderTabs.isEmpty(); });
  }

  /// Waits until the route's steps are shown in that order.
  bool waitForSteps(const QString &route, const QStringList &names, KwEEditorState *out = nullptr)
  {
    return waitForState(
      [&](const KwEEditorState &s) { return stepNames(stepsShown(s, route)) == names; }, out);
  }
};

TEST_F(KwERouteOrderEndToEndTest, StepsKeepTheRoutesOrderThroughRenameUndoSaveAndReopen)
{
  const QString map = copyMap("intel-lab.map", ROBOT_TASKS);
  ASSERT_FALSE(map.isEmpty());
  editor().setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openBuilder()) << "the Route Builder did not open";

  // A new route, named in place.
  ASSERT_TRUE(keys({"alt+n"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusName == "qt_renamebox"; }))
    << "the new route's name editor did not open";
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(input().type("Night"));
  ASSERT_TRUE(keys({"Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return s.title.endsWith('*') && !s.rows("target").isEmpty() && s.rows("target")[0].text == "Night";
  })) << "the new route is not listed";

  // G1 and G3 picked on the map.
  ASSERT_TRUE(keys({"alt+p"}));
  KwEEditorState picking;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.hasView && s.modes.contains(KwEMapViewModeManager::GOAL_PICK_MODE);
    },
    &picking))
    << "goal picking did not start";
  for (const QPointF &goal : {G1, G3})
  {
    const QPoint at = picking.toScreen(goal);
    ASSERT_TRUE(input().moveTo(at + QPoint(6, 6)));
    ASSERT_TRUE(input().moveTo(at));
    ASSERT_TRUE(input().click(at));
  }
  ASSERT_TRUE(waitForSteps("Night", {"G1", "G3"})) << describe(state()).toStdString();
  ASSERT_TRUE(keys({"alt+p"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return !s.modes.contains(KwEMapViewModeManager::GOAL_PICK_MODE);
  })) << "goal picking did not end";

  // The robot's tasks in the source lists; Wait dragged onto the lower
  // half of G1's row goes in after G1.
  const KwEEditorState tabsShown = state();
  const KwEEditorState::BuilderTab *robotTab = tabsShown.builderTab("source", "Robot Tas&ks");
  ASSERT_NE(robotTab, nullptr) << "no Robot Tasks tab";
  ASSERT_TRUE(input().click(robotTab->rect.center()));
  KwEEditorState withTasks;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return findRow(s, "source", [](const KwEEditorState::TaskRow &r) {
               return r.depth == 0 && r.text.startsWith("Wait") && !r.rect.isEmpty();
             }) != nullptr &&
             findRow(s, "target", [](const KwEEditorState::TaskRow &r) {
               return r.depth == 1 && r.text.contains("G1") && !r.rect.isEmpty();
             }) != nullptr;
    },
    &withTasks))
    << describe(withTasks).toStdString();
  const KwEEditorState::TaskRow *wait = findRow(withTasks, "source", [](const KwEEditorState::TaskRow &r) {
    return r.depth == 0 && r.text.startsWith("Wait");
  });
  const KwEEditorState::TaskRow *g1 = findRow(withTasks, "target", [](const KwEEditorState::TaskRow &r) {
    return r.depth == 1 && r.text.contains("G1");
  });
  ASSERT_TRUE(input().moveTo(wait->rect.center()));
  ASSERT_TRUE(input().drag(wait->rect.center(),
                           QPoint(g1->rect.left() + 30, g1->rect.bottom() - 2), 1, 16));
  // Wait's parameters are asked for; OK (Alt+O) takes the default.
  ASSERT_TRUE(waitForModal()) << "the task's parameters were not asked for";
  ASSERT_TRUE(keys({"alt+o"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }));
  const QStringList built({"G1", "Wait", "G3"});
  KwEEditorState dropped;
  ASSERT_TRUE(waitForSteps("Night", built, &dropped)) << describe(dropped).toStdString();

  // Renamed from the route's menu, the route keeps its steps' order.
  const KwEEditorState::TaskRow *night = findRow(dropped, "target", [](const KwEEditorState::TaskRow &r) {
    return r.depth == 0 && r.text == "Night";
  });
  ASSERT_NE(night, nullptr);
  ASSERT_TRUE(input().click(night->rect.center()));
  ASSERT_TRUE(input().click(night->rect.center(), 3));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }))
    << "the route's menu did not open";
  ASSERT_TRUE(keys({"Down", "Return"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.focusName == "qt_renamebox"; }))
    << "Rename did not open the name editor";
  ASSERT_TRUE(keys({"ctrl+a"}));
  ASSERT_TRUE(input().type("Day"));
  ASSERT_TRUE(keys({"Return"}));
  KwEEditorState renamed;
  ASSERT_TRUE(waitForSteps("Day", built, &renamed)) << describe(renamed).toStdString();

  // Undo and redo the rename: the steps stay where they are.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  KwEEditorState undone;
  ASSERT_TRUE(waitForSteps("Night", built, &undone)) << describe(undone).toStdString();
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  KwEEditorState redone;
  ASSERT_TRUE(waitForSteps("Day", built, &redone)) << describe(redone).toStdString();

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();

  // The file holds the route in the order shown.
  const QStringList routeLines = fileLines(map, "RouteInfo:");
  const int routeAt = routeLines.indexOf("RouteInfo: Route \"Day\"");
  ASSERT_GE(routeAt, 0) << routeLines.join("\n").toStdString();
  QStringList saved;
  for (int i = routeAt + 1; i < routeLines.size() && !routeLines[i].startsWith("RouteInfo: Route "); ++i)
    if (routeLines[i].startsWith("RouteInfo: GoalTask ") || routeLines[i].startsWith("RouteInfo: Task "))
      saved.append(routeLines[i]);
  EXPECT_EQ(stepNames(saved), built) << routeLines.join("\n").toStdString();

  // Opened again, the list shows the same order.
  QFile::remove(editor().statePath());
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(openBuilder()) << "the Route Builder did not open again";
  KwEEditorState reopened;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return findRow(s, "target", [](const KwEEditorState::TaskRow &r) {
               return r.depth == 0 && r.text == "Day";
             }) != nullptr;
    },
    &reopened))
    << describe(reopened).toStdString();
  // Its steps show once the route's row is opened.
  const KwEEditorState::TaskRow *day = findRow(reopened, "target", [](const KwEEditorState::TaskRow &r) {
    return r.depth == 0 && r.text == "Day";
  });
  ASSERT_FALSE(day->rect.isEmpty()) << describe(reopened).toStdString();
  ASSERT_TRUE(input().click(day->rect.center()));
  ASSERT_TRUE(keys({"Right"}));
  KwEEditorState opened;
  ASSERT_TRUE(waitForSteps("Day", built, &opened)) << describe(opened).toStdString();
  ASSERT_TRUE(quitEditor());
}
