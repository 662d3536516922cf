// Renames and Cancels as a person meets them, with real X input: a route
// renamed after the editor refused a name, a Cut and a new goal cancelled
// in their dialogs.  A taken name is one undo step that marks the map
// modified and reaches the saved file; a Cancel leaves no step to undo or
// redo and the map unmodified.

#include <QFile>
#include <memory>
#include <string>

#include "KwEEndToEnd.h"
#include "KwEMapViewModeManager.h"
#include "KwEScheduledRoutes.h"
#include "RyArgumentBuilder.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"

namespace
{
/// The robot's goal task and the routes, the first in a saved schedule.
const QByteArray ROUTES = kweGoalTaskLines() + kweScheduledRouteLines();

/// The full texts of the map's route lines, as the robot library reads
/// them ("Route \"Patrol Two\"").
QStringList routeLines(RyMapSimple *map)
{
  QStringList lines;
  std::list<RyArgumentBuilder *> *info = map != nullptr ? map->getInfo("RouteInfo:") : nullptr;
  if (info != nullptr)
    for (RyArgumentBuilder *line : *info)
      if (QString::fromUtf8(line->getFullString()).startsWith("Route "))
        lines.append(QString::fromUtf8(line->getFullString()));
  return lines;
}

QString describe(const KwEEditorState &s)
{
  QStringList lines;
  lines << QString("title \"%1\" undo %2 redo %3 groups %4 \"%5\" modal \"%6\"")
             .arg(s.title)
             .arg(s.undoCount)
             .arg(s.redoCount)
             .arg(s.openGroups)
             .arg(s.undoText, s.modal);
  for (const KwEEditorState::TaskRow &row : s.taskRows)
    lines.append(QString("%1 %2 %3").arg(row.side, QString(row.depth * 2, ' '), row.text));
  for (const KwEEditorState::Button &button : s.dialogButtons)
    lines.append(QString("button \"%1\" at %2,%3 %4x%5")
                   .arg(button.text)
                   .arg(button.rect.x())
                   .arg(button.rect.y())
                   .arg(button.rect.width())
                   .arg(button.rect.height()));
  lines.append("dialogs: " + s.dialogs.join(", "));
  return lines.join('\n');
}

const KwEEditorState::TaskRow *routeRow(const KwEEditorState &s, const QString &name)
{
  for (const KwEEditorState::TaskRow &row : s.taskRows)
    if (row.side == "target" && row.depth == 0 && row.text == name && !row.rect.isEmpty())
      return &row;
  return nullptr;
}
} // namespace

class KwECancelAndRenameEndToEndTest : public KwEEndToEndTest
{
protected:
  /// Opens the map maximized and the Route Builder beside it; waits until
  /// the routes are listed.
  bool openWithBuilder(const QString &map)
  {
    return startWithRouteBuilder(
      map, [](const KwEEditorState &s) { return routeRow(s, "Patrol Two") != nullptr; });
  }

  /// Opens the right-button menu of a route's row and chooses its entry
  /// by position (1 Rename, 2 Duplicate, 3 Cut).
  bool chooseFromRouteMenu(const QString &route, int entry)
  {
    const KwEEditorState now = state();
    const KwEEditorState::TaskRow *row = routeRow(now, route);
    if (row == nullptr)
      return false;
    const QPoint at = row->rect.center();
    if (!input().click(at) || !input().click(at, 3))
      return false;
    if (!waitForState([](const KwEEditorState &s) { return !s.popup.isEmpty(); }))
      return false;
    QStringList moves;
    for (int i = 0; i < entry; ++i)
      moves << "Down";
    return keys(moves) && keys({"Return"});
  }

  /// Waits for the name editor, and types the name over its text with
  /// Return.
  bool typeRouteName(const QString &name)
  {
    return waitForState([](const KwEEditorState &s) {
             return s.modal.isEmpty() && s.focusName == "qt_renamebox";
           }) &&
           keys({"ctrl+a"}) && input().type(name) && keys({"Return"});
  }

  /// Clicks the button of the modal dialog or box that is up.
  bool clickDialogButton(const QString &text)
  {
    KwEEditorState now;
    if (!waitForState([&text](const KwEEditorState &s) {
          return !s.modal.isEmpty() && s.dialogButton(text) != nullptr;
        },
                      &now))
      return false;
    // As a person does: the pointer comes to rest on the button, then
    // clicks.
    const QPoint at = now.dialogButton(text)->rect.center();
    return input().moveTo(at + QPoint(3, 2)) && input().moveTo(at) && input().click(at);
  }
};

TEST_F(KwECancelAndRenameEndToEndTest, ARouteRenamedAfterARefusedNameIsSavedAndUndoable)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  ASSERT_TRUE(openWithBuilder(map)) << describe(state()).toStdString();

  // Rename, a name the file cannot hold: the editor says why and reopens.
  ASSERT_TRUE(chooseFromRouteMenu("Patrol Two", 1));
  ASSERT_TRUE(typeRouteName("Bad Name "));
  ASSERT_TRUE(waitForModal()) << "the name was not refused";
  ASSERT_TRUE(clickDialogButton("OK")) << describe(state()).toStdString();
  ASSERT_TRUE(typeRouteName("Night Patrol")) << describe(state()).toStdString();
  KwEEditorState renamed;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.modal.isEmpty() && routeRow(s, "Night Patrol") != nullptr && s.isUndoAt(1);
    },
    &renamed))
    << describe(renamed).toStdString();
  EXPECT_EQ(renamed.undoText.toStdString(), "Rename Patrol Two to Night Patrol");
  EXPECT_TRUE(renamed.title.endsWith('*')) << renamed.title.toStdString();

  // The mouse wanders; undo and redo take the name back and forth.
  ASSERT_TRUE(input().moveTo(renamed.inView(0.5, 0.5)));
  ASSERT_TRUE(input().moveTo(renamed.main.center()));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  KwEEditorState undone;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return routeRow(s, "Patrol Two") != nullptr && s.isUndoAt(0, 1) && !s.title.endsWith('*');
    },
    &undone))
    << describe(undone).toStdString();
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return routeRow(s, "Night Patrol") != nullptr && s.isUndoAt(1) && s.title.endsWith('*');
  })) << describe(state()).toStdString();

  // File > Close asks about the unsaved rename; Cancel keeps the window.
  ASSERT_TRUE(chooseFromFileMenu('c'));
  ASSERT_TRUE(waitForModal()) << "closing did not ask about the change";
  ASSERT_TRUE(clickDialogButton("Cancel"));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.modal.isEmpty() && s.windows == 1; }));

  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_TRUE(saved);
  const QStringList routes = routeLines(saved.get());
  EXPECT_TRUE(routes.contains("Route \"Night Patrol\"")) << routes.join("\n").toStdString();
  EXPECT_FALSE(routes.contains("Route \"Patrol Two\"")) << routes.join("\n").toStdString();

  // Opened again, the Route Builder lists the new name.
  QFile::remove(editor().statePath());
  ASSERT_TRUE(startEditor({map}));
  ASSERT_TRUE(waitForMap(map));
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"alt+r"}) && keys({"r"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) {
    return routeRow(s, "Night Patrol") != nullptr && routeRow(s, "Patrol Two") == nullptr &&
           s.isUndoAt(0) && !s.title.endsWith('*');
  })) << describe(state()).toStdString();
  ASSERT_TRUE(quitEditor());
}

TEST_F(KwECancelAndRenameEndToEndTest, CancelledCutAndGoalLeaveNothingToUndoOrRedo)
{
  const QString map = copyMap("intel-lab.map", ROUTES);
  ASSERT_FALSE(map.isEmpty());
  std::unique_ptr<RyMapSimple> original = readMap(map);
  ASSERT_TRUE(original);
  ASSERT_TRUE(openWithBuilder(map)) << describe(state()).toStdString();
  const auto isUntouched = [](const KwEEditorState &s) {
    return s.modal.isEmpty() && s.isUndoAt(0, 0) && !s.title.endsWith('*');
  };

  // Route Builder > Cut on the route that a schedule uses: the question,
  // Cancel.
  ASSERT_TRUE(chooseFromRouteMenu("Patrol Two", 3));
  ASSERT_TRUE(clickDialogButton("Cancel")) << describe(state()).toStdString();
  KwEEditorState afterCut;
  ASSERT_TRUE(waitForState(isUntouched, &afterCut)) << describe(afterCut).toStdString();
  EXPECT_NE(routeRow(afterCut, "Patrol Two"), nullptr);

  // The goal tool, a click on the floor, a name typed, Cancel.
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+g"}));
  KwEEditorState drawing;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) {
      return s.isModeActive(KwEMapViewModeManager::ADD_ITEM_MODE) && s.addType == "Goal";
    },
    &drawing));
  const QPoint floor = drawing.inView(0.3, 0.7);
  ASSERT_TRUE(input().moveTo(floor + QPoint(5, 5)));
  ASSERT_TRUE(input().click(floor));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Kitchen"));
  ASSERT_TRUE(clickDialogButton("&Cancel"));
  KwEEditorState afterGoal;
  ASSERT_TRUE(waitForState(isUntouched, &afterGoal)) << describe(afterGoal).toStdString();

  // Then the goal for real: one step, named after the goal.
  ASSERT_TRUE(input().moveTo(floor + QPoint(5, 5)));
  ASSERT_TRUE(input().click(floor));
  ASSERT_TRUE(waitForModal("Edit Goal"));
  ASSERT_TRUE(replaceText("Kitchen"));
  ASSERT_TRUE(keys({"Return"}));
  KwEEditorState added;
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.modal.isEmpty() && s.isUndoAt(1) && s.title.endsWith('*'); },
    &added))
    << describe(added).toStdString();
  EXPECT_EQ(added.undoText.toStdString(), "Add Kitchen to map");
  ASSERT_TRUE(activateEditor());
  ASSERT_TRUE(keys({"ctrl+z"}));
  ASSERT_TRUE(waitForState(
    [](const KwEEditorState &s) { return s.isUndoAt(0, 1) && !s.title.endsWith('*'); }))
    << describe(state()).toStdString();
  ASSERT_TRUE(keys({"ctrl+shift+z"}));
  ASSERT_TRUE(waitForState([](const KwEEditorState &s) { return s.isUndoAt(1, 0); }));

  ASSERT_TRUE(saveFile());
  ASSERT_TRUE(quitEditor()) << editor().log().right(2000).toStdString();
  std::unique_ptr<RyMapSimple> saved = readMap(map);
  ASSERT_TRUE(saved);
  ASSERT_NE(findObject(saved.get(), "Kitchen"), nullptr);
  EXPECT_EQ(saved->getMapObjects()->size(), original->getMapObjects()->size() + 1);
  EXPECT_EQ(routeLines(saved.get()), routeLines(original.get()));
}
