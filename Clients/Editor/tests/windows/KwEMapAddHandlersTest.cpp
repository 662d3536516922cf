// Drawing new map objects in add mode: each kind in its mode, the property
// dialog of types that need a name, the question about unusually small
// objects, lines that chain, and the double-click edit.

#include <QLineEdit>

#include "KwEEditDialogMapItem.h"
#include "KwEMapEditSupport.h"
#include "KwEMapViewMouseItemAddEditHandler.h"
#include "KwEMapViewMouseItemAddHandler.h"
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
  // One step, named as the goal was when it was drawn.
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Add New Goal to map"});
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
  EXPECT_EQ(stack->undoDescriptions().last(), "Edit ForbiddenArea");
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
