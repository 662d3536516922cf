// Drawing new map objects in add mode: each kind in its mode, the property
// dialog of types that need a name, the question about unusually small
// objects, lines that chain, and the double-click edit.

#include <QLineEdit>

#include "KwEEditBoxMapPose.h"
#include "KwEEditDialogMapItem.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewMouseItemAddEditHandler.h"
#include "KwEMapViewMouseItemAddHandler.h"
#include "QtUndoStack.h"
#include "RyQCheckBox.h"
#include "RyQDegreesSpinBox.h"
#include "RyQLineData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"

namespace {
class KwEMapAddHandlersTest : public KwEMapEditTest
{
protected:
  void SetUp() override
  {
    KwEMapEditTest::SetUp();
    // The dialog is answered as a person would: a name typed, then OK or
    // Cancel.
    KwEEditDialogMapItem::setExecHook([this](KwEEditDialogMapItem *dialog) {
      ++myDialogs;
      if (myDialogName.isNull()) {
        dialog->reject();
      } else {
        dialog->nameEdit()->setText(myDialogName);
        dialog->accept();
      }
      return dialog->result();
    });
  }
  void TearDown() override
  {
    KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
    KwEMapEditTest::TearDown();
  }
  QList<RyQCoordDataSubject *> objectsOf(const QString &type) { return data->objects(type, true); }

  int myDialogs = 0;
  QString myDialogName;
};
} // namespace

TEST_F(KwEMapAddHandlersTest, EachKindIsAddedInItsModeAsOneStep)
{
  struct Case {
    const char *type;
    QPoint from;
    QPoint to;
    QString name; // typed in the dialog, when the type asks for one
    QPolygon points;
  };
  const std::vector<Case> cases = {
      {"Goal", at(3000, 6000), at(3000, 6000), "Kitchen", QPolygon({QPoint(3000, 6000)})},
      {"ForbiddenLine", at(1000, 7000), at(3000, 7000), QString(),
       QPolygon({QPoint(1000, 7000), QPoint(3000, 7000)})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    const int before = static_cast<int>(objectsOf(c.type).size());
    manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, c.type);
    ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ADD_ITEM_MODE));
    myDialogName = c.name;
    drag(c.from, c.to, 5);
    const QList<RyQCoordDataSubject *> objects = objectsOf(c.type);
    ASSERT_EQ(objects.size(), before + 1);
    RyQCoordDataSubject *added = objects.last();
    for (int i = 0; i < c.points.size(); ++i) {
      EXPECT_NEAR(added->getPoint(i).x(), c.points.at(i).x(), 20) << i;
      EXPECT_NEAR(added->getPoint(i).y(), c.points.at(i).y(), 20) << i;
    }
    if (!c.name.isEmpty()) {
      EXPECT_EQ(added->getMapObjectName(), c.name);
    }
    EXPECT_EQ(stack->undoDescriptions().size(), 1);
    stack->undo();
    EXPECT_EQ(objectsOf(c.type).size(), before);
    stack->clear();
    manager->deactivate(KwEMapViewModeManager::ADD_ITEM_MODE, c.type);
  }
  // A rectangle, spanned by the drag.
  const int before = static_cast<int>(objectsOf("ForbiddenArea").size());
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "ForbiddenArea");
  drag(at(1000, 6000), at(3000, 7000), 6);
  ASSERT_EQ(objectsOf("ForbiddenArea").size(), before + 1);
  auto *area = qobject_cast<RyQRectData *>(objectsOf("ForbiddenArea").last());
  ASSERT_NE(area, nullptr);
  const RyQRect bounds = area->getBoundingRect();
  EXPECT_NEAR(bounds.right() - bounds.left(), 2000, 40);
  EXPECT_NEAR(bounds.bottom() - bounds.top(), 1000, 40);
}

TEST_F(KwEMapAddHandlersTest, ANamedTypeAddsNothingWhenItsDialogIsCancelled)
{
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "Goal");
  const int before = static_cast<int>(objectsOf("Goal").size());
  myDialogName = QString(); // Cancel
  click(at(3000, 6000));
  EXPECT_EQ(myDialogs, 1);
  EXPECT_EQ(objectsOf("Goal").size(), before);
  EXPECT_FALSE(stack->canUndo());

  // A name another object has is refused; the dialog stays open for a
  // better one.
  KwEBoxAnswers boxes;
  KwEEditDialogMapItem::setExecHook([](KwEEditDialogMapItem *dialog) {
    dialog->nameEdit()->setText("G1");
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    dialog->nameEdit()->setText("G4");
    dialog->accept();
    return dialog->result();
  });
  click(at(3000, 6000));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().startsWith("\"G1\"")) << boxes.texts.first().toStdString();
  ASSERT_NE(object("G4"), nullptr);
  // One step, named as the user named the goal.
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Add G4 to map"});
  stack->undo();
  EXPECT_EQ(object("G4"), nullptr);
}

TEST_F(KwEMapAddHandlersTest, AnUnusuallySmallObjectIsAddedOnlyWhenConfirmed)
{
  RyQOptionalMessageBox::resetShowMessages();
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "ForbiddenLine");
  const int before = static_cast<int>(objectsOf("ForbiddenLine").size());
  KwEBoxAnswers boxes;
  boxes.answers = {1}; // "No"
  drag(at(1000, 7000), at(1000, 7000) + QPoint(3, 3), 3);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().startsWith("You have just created an unusually small"));
  EXPECT_EQ(objectsOf("ForbiddenLine").size(), before);
  EXPECT_FALSE(stack->canUndo());
  // Seven pixels wide but three high: no question.
  drag(at(1000, 6000), at(1000, 6000) + QPoint(7, 3), 3);
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(objectsOf("ForbiddenLine").size(), before + 1);
  // "Yes" adds it.
  boxes.answers = {0};
  drag(at(2000, 7000), at(2000, 7000) + QPoint(2, 2), 2);
  EXPECT_EQ(boxes.texts.size(), 2);
  EXPECT_EQ(objectsOf("ForbiddenLine").size(), before + 2);
}

TEST_F(KwEMapAddHandlersTest, ALineStartingNearTheLastEndStartsExactlyThere)
{
  // 100 mm a pixel: the handles of the line just drawn, 200 mm wide, lie
  // within 2 pixels of its ends, so a press 4 pixels away draws.
  view->setZoom(QPointF(5000, 5000), 0.01);
  settle();
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "ForbiddenLine");
  drag(at(1000, 7000), at(6000, 7000), 5);
  auto lines = [this] { return objectsOf("ForbiddenLine"); };
  auto *first = qobject_cast<RyQLineData *>(lines().last());
  ASSERT_NE(first, nullptr);
  const QPoint end = first->getEndPoint();
  // 4 pixels off the end: the new line starts at the end.
  drag(at(end.x(), end.y()) + QPoint(4, -4), at(6000, 9500), 5);
  auto *second = qobject_cast<RyQLineData *>(lines().last());
  ASSERT_NE(second, first);
  EXPECT_EQ(second->getStartPoint(), end);
  // 6 pixels off: it does not.
  const QPoint end2 = second->getEndPoint();
  drag(at(end2.x(), end2.y()) + QPoint(6, 0), at(1000, 9500), 5);
  auto *third = qobject_cast<RyQLineData *>(lines().last());
  EXPECT_NE(third->getStartPoint(), end2);
}

TEST_F(KwEMapAddHandlersTest, InAddModeTheSelectedObjectIsMovedAndADoubleClickEditsIt)
{
  // Select mode: a double-click opens the dialog on any object.
  myDialogName = "Hall";
  doubleClick(at(8000, 3000));
  EXPECT_EQ(myDialogs, 1);
  ASSERT_NE(object("Hall"), nullptr);
  EXPECT_EQ(stack->undoDescriptions().last(), "Edit Forbidden Area");
  // A goal without a heading has its one handle on itself: a double-click
  // there edits the goal.  A line's end handle is only a handle.
  myDialogName = "Desk";
  doubleClick(at(2000, 2000));
  EXPECT_EQ(myDialogs, 2);
  EXPECT_NE(object("Desk"), nullptr);
  click(at(6000, 5000));
  ASSERT_EQ(selectedNames(), QStringList{"FL1"});
  doubleClick(at(7000, 5000));
  EXPECT_EQ(myDialogs, 2) << "a double-click on a line's end opens nothing";

  // Add mode: a drag over empty map draws an area, which is then the
  // selection.
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "ForbiddenArea");
  drag(at(1000, 6000), at(3000, 7000), 5);
  const QList<RyQCoordDataSubject *> areas = objectsOf("ForbiddenArea");
  ASSERT_EQ(areas.size(), 2);
  RyQCoordDataSubject *added = areas.last();
  ASSERT_EQ(map->selectedSubjects()->size(), 1);
  EXPECT_EQ(map->selectedSubjects()->first(), added);
  // A drag on it moves it rather than drawing another.
  const QPoint corner = added->getPoint(0);
  drag(at(2000, 6500), at(2500, 6500), 5);
  EXPECT_EQ(objectsOf("ForbiddenArea").size(), 2);
  EXPECT_NEAR(added->getPoint(0).x(), corner.x() + 500, 20);
  // A double-click on it edits it.
  myDialogName = "Porch";
  doubleClick(at(2500, 6500));
  EXPECT_EQ(myDialogs, 3);
  EXPECT_EQ(added->getMapObjectName(), "Porch");
  EXPECT_EQ(objectsOf("ForbiddenArea").size(), 2);
}

// A double-click on a goal opens its dialog from inside the second press,
// so the release that ends the click goes to the dialog, never to the map.
// The press on the goal's handle must not stay a heading drag: moving the
// bare mouse afterwards changes nothing, and later edits are steps of
// their own.
TEST_F(KwEMapAddHandlersTest, ADoubleClickDialogLeavesNoDragBehind)
{
  KwEEditDialogMapItem::setExecHook([this](KwEEditDialogMapItem *dialog) {
    ++myDialogs;
    auto *box = qobject_cast<KwEEditBoxMapPose *>(dialog->currentBox());
    EXPECT_NE(box, nullptr);
    if (box == nullptr)
      return 0;
    dialog->nameEdit()->setText("Desk");
    box->hasHeadingCheckBox()->setChecked(true);
    box->headingSpinBox()->setDegrees(45);
    dialog->accept();
    return dialog->result();
  });
  const QPoint goal = at(2000, 2000);
  hover(goal);
  click(goal);
  press(goal);
  mouse(QEvent::MouseButtonDblClick, goal, Qt::LeftButton, Qt::LeftButton);
  settle();
  ASSERT_EQ(myDialogs, 1);
  auto *desk = qobject_cast<RyQPoseData *>(object("Desk"));
  ASSERT_NE(desk, nullptr);
  EXPECT_TRUE(desk->hasHeading());
  EXPECT_DOUBLE_EQ(desk->heading(), 45);
  ASSERT_EQ(stack->getStack()->macroDepth(), 0);
  const QStringList afterDialog = stack->undoDescriptions();
  ASSERT_EQ(afterDialog.size(), 1);

  // The release never came; the mouse just moves on, round the goal.
  for (const QPoint &p : {at(3000, 2000), at(2000, 3000), at(1000, 1000), at(5000, 5000)})
    hover(p);
  settle();
  EXPECT_DOUBLE_EQ(desk->heading(), 45);
  EXPECT_EQ(stack->getStack()->macroDepth(), 0);
  EXPECT_EQ(stack->undoDescriptions(), afterDialog);

  // The next edit is a step of its own, and undo and redo take back and
  // bring back exactly that.
  drag(at(4000, 2000), at(4500, 2500), 4);
  EXPECT_EQ(pointOf("G2"), QPoint(4500, 2500));
  ASSERT_EQ(stack->undoDescriptions().size(), 2);
  stack->undo();
  EXPECT_EQ(pointOf("G2"), QPoint(4000, 2000));
  EXPECT_DOUBLE_EQ(desk->heading(), 45);
  stack->undo();
  EXPECT_EQ(object("Desk"), nullptr);
  ASSERT_NE(object("G1"), nullptr);
  EXPECT_FALSE(qobject_cast<RyQPoseData *>(object("G1"))->hasHeading());
  stack->redo();
  EXPECT_EQ(object("Desk"), desk);
  EXPECT_DOUBLE_EQ(desk->heading(), 45);
  EXPECT_EQ(pointOf("G2"), QPoint(4000, 2000));
}

// Lines drawn one after the other chain: a press within 5 pixels (across
// and down) of the end of the line just drawn begins the next line exactly
// there, though that end's handle lies under the press too.  The press
// draws; it does not reshape the line before.
TEST_F(KwEMapAddHandlersTest, APressAtTheLastEndDrawsTheNextLineFromIt)
{
  struct Case {
    QPoint offset; // pixels from the last end
    bool isChained;
  };
  const Case cases[] = {
      {{0, 0}, true}, {{1, -1}, true}, {{3, 2}, true}, {{-5, 5}, true}, {{5, -5}, true},
      {{6, 0}, false}, {{0, -6}, false},
  };
  // 100 mm a pixel: the end handle of the line just drawn covers the
  // presses up to 3 pixels off its end, not those 5 or more off.
  view->setZoom(QPointF(5000, 5000), 0.01);
  settle();
  manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, "ForbiddenLine");
  auto lines = [this] { return objectsOf("ForbiddenLine"); };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
    stack->clear();
    drag(at(1000, 6000), at(3000, 6000), 5);
    auto *first = qobject_cast<RyQLineData *>(lines().last());
    ASSERT_NE(first, nullptr);
    const QPoint firstStart = first->getStartPoint();
    const QPoint end = first->getEndPoint();
    const QPoint press = at(end.x(), end.y()) + c.offset;
    const int before = static_cast<int>(lines().size());
    drag(press, at(3000, 4000), 5);

    EXPECT_EQ(first->getStartPoint(), firstStart);
    EXPECT_EQ(first->getEndPoint(), end) << "the line before keeps its shape";
    ASSERT_EQ(lines().size(), before + 1);
    auto *second = qobject_cast<RyQLineData *>(lines().last());
    ASSERT_NE(second, first);
    if (c.isChained) {
      EXPECT_EQ(second->getStartPoint(), end);
    } else {
      EXPECT_NE(second->getStartPoint(), end);
    }
    EXPECT_EQ(stack->undoDescriptions(),
              QStringList({"Add Forbidden Line to map", "Add Forbidden Line to map"}));
    // Undone, the new line goes and the first stays as drawn.
    stack->undo();
    EXPECT_EQ(lines().size(), before);
    EXPECT_EQ(first->getEndPoint(), end);
    stack->undo();
  }
}

// Forbidden lines and areas are drawn without a name: the undo steps that
// concern them name them by their kind.
TEST_F(KwEMapAddHandlersTest, NamelessObjectsAreNamedByTheirKindInUndoTexts)
{
  struct Case {
    const char *type;
    const char *kind;
    QPoint from;  // the drag that draws it (map millimetres)
    QPoint to;
    QPoint body;  // a point on it off its handles
    QPoint handle;
  };
  const Case cases[] = {
      {"ForbiddenLine", "Forbidden Line", {1000, 6000}, {3000, 6000}, {2000, 6000}, {1000, 6000}},
      {"ForbiddenArea", "Forbidden Area", {1000, 6000}, {3000, 7000}, {2000, 6500}, {3000, 7000}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    const QString kind = c.kind;
    stack->clear();
    manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, c.type);
    drag(at(c.from.x(), c.from.y()), at(c.to.x(), c.to.y()), 5);
    RyQCoordDataSubject *added = objectsOf(c.type).last();
    ASSERT_TRUE(added->getMapObjectName().isEmpty());
    ASSERT_EQ(map->selectedSubjects()->size(), 1);
    // Moved by its body (a drag of the selection, named as such), then
    // reshaped by a handle.
    drag(at(c.body.x(), c.body.y()), at(c.body.x(), c.body.y() - 500), 4);
    drag(at(c.handle.x(), c.handle.y() - 500), at(c.handle.x() - 300, c.handle.y() - 800), 4);
    EXPECT_EQ(stack->undoDescriptions(),
              QStringList({QString("Add %1 to map").arg(kind), QString("Move items"),
                           QString("Resize %1").arg(kind)}));
    manager->deactivate(KwEMapViewModeManager::ADD_ITEM_MODE, c.type);
  }
}

// Undo texts name an object as the user knows it: an addition by the name
// typed in its dialog, an edit by the kind's name as the program shows it.
TEST_F(KwEMapAddHandlersTest, UndoTextsNameTheObjectAsTheUserSeesIt)
{
  struct Add {
    const char *type;
    QString name;
    QPoint where;
  };
  const Add adds[] = {
      {"Goal", QStringLiteral("Küche «Süd»"), {3000, 6000}},
      {"Dock", QStringLiteral("Bob's dock"), {5000, 6500}},
  };
  for (const Add &a : adds) {
    SCOPED_TRACE(a.type);
    manager->activate(KwEMapViewModeManager::ADD_ITEM_MODE, a.type);
    myDialogName = a.name;
    click(at(a.where.x(), a.where.y()));
    manager->deactivate(KwEMapViewModeManager::ADD_ITEM_MODE, a.type);
    ASSERT_NE(object(a.name), nullptr);
    EXPECT_EQ(stack->undoDescription(), QString("Add %1 to map").arg(a.name));
  }

  struct Edit {
    QString name;
    QString renamed;
    double turn; // degrees the object is turned by first (areas)
    const char *text;
  };
  const Edit edits[] = {
      {"G1", "Desk", 0, "Edit Goal"},
      {"Bob's dock", "Dock B", 0, "Edit Dock"},
      {"FL1", "Wall", 0, "Edit Forbidden Line"},
      {"FA1", "Pit", 0, "Edit Forbidden Area"},
      {"Pit", "Turned pit", 30, "Edit Forbidden Area"},
  };
  for (const Edit &e : edits) {
    SCOPED_TRACE(e.name.toStdString());
    RyQCoordDataSubject *subject = object(e.name);
    ASSERT_NE(subject, nullptr);
    if (e.turn != 0) {
      auto *area = qobject_cast<RyQRectData *>(subject);
      ASSERT_NE(area, nullptr);
      area->setRotation(e.turn);
    }
    myDialogName = e.renamed;
    view->editDialog()->editItem(subject, QPointF(subject->getPoint(0)), true);
    EXPECT_EQ(object(e.renamed), subject);
    EXPECT_EQ(stack->undoDescription(), e.text);
  }
}
