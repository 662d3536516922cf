// The property dialog on a map window: each kind of object gets its box,
// OK applies the edit as one undo step, Cancel and Escape take everything
// back, names are checked, a type change whose parameters differ asks
// first, parameters are edited in the table, and the dialog opens inside
// the view.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <memory>
#include <vector>

#include "KwECoordEdit.h"
#include "KwEEditBoxMapItem.h"
#include "KwEEditBoxMapLine.h"
#include "KwEEditBoxMapPose.h"
#include "KwEEditBoxMapRect.h"
#include "KwEEditDialogMapItem.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEPropertyDialogFixture.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQArgTable.h"
#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQDegreesSpinBox.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQLineEdit.h"
#include "RyQMapData.h"
#include "RyQMapView.h"
#include "RyQNameValidator.h"
#include "RyQPoseData.h"
#include "RyQPushButton.h"
#include "RyQRectData.h"
#include "RyQTableEditItem.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

namespace {

// Goal and Pickup are sibling types (parent Goal); Pickup has a parameter
// and always a heading; Spot has no siblings and no heading; the area
// types Slow and Fast are siblings, Fast with one parameter more.
const char *const OBJECT_MAP =
  "2D-Map\n"
  "MinPos: 0 0\n"
  "MaxPos: 20000 20000\n"
  "NumPoints: 1\n"
  "MapInfo: GoalType Name=Goal\n"
  "MapInfo: GoalType \"Name=Pickup\" \"Label=Pick up\" Heading=Required\n"
  "MapInfo: ArgDesc Name=Speed Parent=Pickup Type=int Priority=Normal \"Desc=Top speed\" "
  "Value=300 Min=0 Max=1000\n"
  "MapInfo: LocationType Name=Spot NameRequired=0 Heading=None\n"
  "MapInfo: SectorType Name=Slow\n"
  "MapInfo: ArgDesc Name=Limit Parent=Slow Type=int Priority=Normal \"Desc=Speed limit\" "
  "Value=200 Min=0 Max=1000\n"
  "MapInfo: SectorType Name=Fast\n"
  "MapInfo: ArgDesc Name=Limit Parent=Fast Type=int Priority=Normal \"Desc=Speed limit\" "
  "Value=900 Min=0 Max=2000\n"
  "MapInfo: ArgDesc Name=Lanes Parent=Fast Type=int Priority=Normal \"Desc=Lanes\" Value=2 "
  "Min=1 Max=9\n"
  "Vizev: Goal 1000 2000 45.000000 \"\" ICON \"G1\"\n"
  "Vizev: Goal 9000 9000 0.000000 \"\" ICON \"G2\"\n"
  "Vizev: PickupWithHeading 3000 4000 90.000000 \"a pickup\" ICON \"P1\"\n"
  "Vizev: Spot 5000 5000 0.000000 \"\" ICON \"S1\"\n"
  "Vizev: ForbiddenLine 600 200 0.000000 \"\" ICON \"FL1\" 100 200 1100 200\n"
  "Vizev: ForbiddenArea 2000 1500 0.000000 \"\" ICON \"FA1\" 1000 1000 3000 2000\n"
  "Vizev: Slow 15000 15000 0.000000 \"\" ICON \"SL1\" 14000 14500 16000 15500\n"
  "DATA\n"
  "10 10\n";

class KwEEditDialogMapItemTest : public KwEPropertyDialogFixture
{
protected:
  const char *mapText() const override { return OBJECT_MAP; }
};

} // namespace

TEST_F(KwEEditDialogMapItemTest, EachKindGetsItsBoxAndOkAppliesOneUndoStep)
{
  struct Kind
  {
    const char *name;
    int boxId;
  };
  for (const Kind &k : {Kind{"G1", KwEEditDialogMapItem::POSE_TYPE_BOX},
                        Kind{"S1", KwEEditDialogMapItem::POSE_BOX},
                        Kind{"FL1", KwEEditDialogMapItem::LINE_BOX},
                        Kind{"FA1", KwEEditDialogMapItem::RECT_BOX}})
    EXPECT_EQ(myDialog->findBoxId(object(k.name)), k.boxId) << k.name;

  // A goal: renamed, moved and turned.
  auto *goal = qobject_cast<RyQPoseData *>(object("G1"));
  auto *pose = open<KwEEditBoxMapPose>(goal);
  EXPECT_EQ(myDialog->windowTitle(), "Edit Goal");
  EXPECT_EQ(pose->xEdit()->text(), "1000");
  typeInto(pose->nameEdit(), QStringLiteral("Kitchen"));
  typeInto(pose->xEdit(), QStringLiteral("1500"));
  pose->headingSpinBox()->setDegrees(30);
  deliver();
  EXPECT_DOUBLE_EQ(goal->heading(), 30) << "the heading turns at once";
  EXPECT_FALSE(myStack->canUndo()) << "live edits stay off the window's stack";
  myDialog->handleOk();
  EXPECT_FALSE(myDialog->isVisible());
  EXPECT_EQ(goal->getMapObjectName(), "Kitchen");
  EXPECT_EQ(goal->x(), 1500);
  EXPECT_DOUBLE_EQ(goal->heading(), 30);
  EXPECT_EQ(myStack->undoDescriptions(), QStringList{"Edit Goal"});
  myStack->undo();
  deliver();
  EXPECT_EQ(goal->getMapObjectName(), "G1");
  EXPECT_EQ(goal->x(), 1000);
  EXPECT_DOUBLE_EQ(goal->heading(), 45);

  // A line: only the start's y.
  auto *line = qobject_cast<RyQLineData *>(object("FL1"));
  auto *lineBox = open<KwEEditBoxMapLine>(line);
  typeInto(lineBox->startYEdit(), QStringLiteral("250"));
  myDialog->handleOk();
  EXPECT_EQ(line->getStartPoint(), QPoint(100, 250));
  EXPECT_EQ(line->getEndPoint(), QPoint(1100, 200));
  EXPECT_EQ(myStack->undoDescriptions().size(), 1);

  // A rectangle: a new corner and a description.
  auto *rect = qobject_cast<RyQRectData *>(object("FA1"));
  auto *rectBox = open<KwEEditBoxMapRect>(rect);
  typeInto(rectBox->cornerXEdit(), QStringLiteral("500"));
  typeInto(rectBox->descriptionEdit(), QStringLiteral("keep out"));
  myDialog->handleOk();
  EXPECT_EQ(rect->getCorner(0).x(), 500);
  EXPECT_EQ(rect->getDescription(), "keep out");
  EXPECT_EQ(myStack->undoDescriptions().size(), 2);

  // OK without an edit pushes nothing.
  open<KwEEditBoxMapPose>(object("S1"));
  myDialog->handleOk();
  EXPECT_EQ(myStack->undoDescriptions().size(), 2);
}

TEST_F(KwEEditDialogMapItemTest, CancelEscapeAndTheCloseButtonTakeEveryLiveEditBack)
{
  auto *goal = qobject_cast<RyQPoseData *>(object("G1"));
  enum Way { CANCEL, ESCAPE, CLOSE };
  for (Way way : {CANCEL, ESCAPE, CLOSE})
  {
    auto *pose = open<KwEEditBoxMapPose>(goal);
    typeInto(pose->nameEdit(), QStringLiteral("Elsewhere"));
    emit pose->nameEdit()->editingFinished();
    pose->headingSpinBox()->setDegrees(-90);
    deliver();
    EXPECT_EQ(goal->getMapObjectName(), "Elsewhere") << "applied live";
    EXPECT_DOUBLE_EQ(goal->heading(), -90);
    if (way == CANCEL)
    {
      myDialog->cancelButton()->click();
    }
    else if (way == ESCAPE)
    {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(myDialog, &escape);
    }
    else
    {
      myDialog->close();
    }
    deliver();
    EXPECT_FALSE(myDialog->isVisible()) << way;
    EXPECT_EQ(goal->getMapObjectName(), "G1") << way;
    EXPECT_DOUBLE_EQ(goal->heading(), 45) << way;
    EXPECT_FALSE(myStack->canUndo()) << way;
    EXPECT_EQ(pose->subject(), nullptr);
  }
}

TEST_F(KwEEditDialogMapItemTest, NamesAreCheckedBeforeTheyReachTheMap)
{
  KwEBoxAnswers answers;
  auto *goal = object("G1");
  auto *pose = open<KwEEditBoxMapPose>(goal);

  // The field refuses what a map file's names must not hold.
  pose->nameEdit()->selectAll();
  for (const char *key : {"a", "#", ";", "%", "\"", "b"})
  {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
    QCoreApplication::sendEvent(pose->nameEdit(), &press);
  }
  EXPECT_EQ(pose->nameEdit()->text(), "ab");

  struct Case
  {
    const char *name;
    bool isOkEnabled;
    const char *message; // empty: accepted
  };
  for (const Case &c : {
         Case{"", false, ""},
         Case{"   ", true, "Objects of type Goal must have a name.\n"},
         Case{"G2", true, "\"G2\" (Goal) already exists.\n\nPlease select another name."},
         Case{"say \"hi\"", true, "The name \"say \"hi\"\" cannot be kept in a map file."},
       })
  {
    answers.texts.clear();
    pose->nameEdit()->setText(QString::fromLatin1(c.name));
    EXPECT_EQ(myDialog->okButton()->isEnabled(), c.isOkEnabled) << c.name;
    myDialog->handleOk();
    EXPECT_TRUE(myDialog->isVisible()) << "the dialog stays open: " << c.name;
    if (*c.message != '\0')
    {
      ASSERT_EQ(answers.texts.size(), 1) << c.name;
      EXPECT_TRUE(answers.texts[0].startsWith(QString::fromLatin1(c.message)))
        << c.name << ": " << answers.texts[0].toStdString();
    }
  }
  EXPECT_FALSE(myStack->canUndo());
  EXPECT_EQ(goal->getMapObjectName(), "G1");
  myDialog->reject();
}

TEST_F(KwEEditDialogMapItemTest, CoordinatesMustBeFilledAndReadable)
{
  KwEBoxAnswers answers;
  auto *lineBox = open<KwEEditBoxMapLine>(object("FL1"));
  typeInto(lineBox->endXEdit(), QString());
  myDialog->handleOk();
  EXPECT_EQ(answers.texts, QStringList{"All of the Start and End Point fields must be entered."});
  myDialog->reject();

  answers.texts.clear();
  auto *pose = open<KwEEditBoxMapPose>(object("G1"));
  typeInto(pose->yEdit(), QStringLiteral("-"));
  myDialog->handleOk();
  EXPECT_EQ(answers.texts,
            QStringList{"The Position Y text (-) could not be converted to a valid coordinate."});
  myDialog->reject();

  answers.texts.clear();
  auto *rectBox = open<KwEEditBoxMapRect>(object("FA1"));
  typeInto(rectBox->oppositeXEdit(), QStringLiteral("  "));
  myDialog->handleOk();
  EXPECT_EQ(answers.texts, QStringList{"The X and Y values of both corners must be entered."});
  myDialog->reject();
  EXPECT_FALSE(myStack->canUndo());
  EXPECT_EQ(object("FL1")->getPoint(1), QPoint(1100, 200));
}

TEST_F(KwEEditDialogMapItemTest, EmptyingTheNameOfAnObjectWithTasksAsksAndEscapeMeansNo)
{
  auto *goal = object("G1");
  ASSERT_GT(goal->taskListCount(), 0);
  goal->taskList(0)->append(
    new RyQTaskData(QStringLiteral("wait"), QString(), QString(), 0, myWindow->mapData()), true);
  // Goals must have names; a spot need not, but has no tasks.  Make the
  // goal's name optional for this test.
  goal->setNameRequired(false);
  auto *pose = open<KwEEditBoxMapPose>(goal);
  typeInto(pose->nameEdit(), QString());
  emit pose->nameEdit()->editingFinished();
  deliver();
  EXPECT_TRUE(goal->isTaskListEmpty(0)) << "cleared live";

  int asked = 0;
  RyQMessageBox::setAnswerHook([&asked](RyQMessageBox *box) {
    ++asked;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &escape);
    // The key clicks the escape button, which shows the click first.
    EXPECT_TRUE(kweWaitFor([box] { return !box->isVisible(); }));
    return -2; // the box is already closed by the key
  });
  myDialog->handleOk();
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(myDialog->isVisible()) << "Escape answers No";
  EXPECT_FALSE(myStack->canUndo());

  KwEBoxAnswers yes; // button 0, "Yes"
  myDialog->handleOk();
  EXPECT_FALSE(myDialog->isVisible());
  EXPECT_TRUE(goal->getMapObjectName().isEmpty());
  EXPECT_TRUE(goal->isTaskListEmpty(0));
  EXPECT_EQ(myStack->undoDescriptions(), QStringList{"Edit Goal"});
  myStack->undo();
  deliver();
  EXPECT_EQ(goal->getMapObjectName(), "G1");
  EXPECT_FALSE(goal->isTaskListEmpty(0)) << "the tasks come back";
}

TEST_F(KwEEditDialogMapItemTest, ATypeChangeThatLosesParametersAsksFirst)
{
  auto *pickup = qobject_cast<RyQPoseData *>(object("P1"));
  ASSERT_NE(pickup, nullptr);
  auto *pose = open<KwEEditBoxMapPose>(pickup);
  ASSERT_NE(pose->typeCombo(), nullptr);
  EXPECT_EQ(pose->displayedSiblings(), (QStringList{"Goal", "Pickup"}));
  EXPECT_EQ(pose->typeCombo()->currentIndex(), 1);
  EXPECT_FALSE(pose->hasHeadingCheckBox()->isEnabled()) << "a pickup always has a heading";
  ASSERT_FALSE(pose->paramTable()->isHidden());

  // No: the combo goes back.
  {
    KwEBoxAnswers answers;
    answers.answers = {1};
    pose->typeCombo()->setCurrentIndex(0);
    emit pose->typeCombo()->activated(0);
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains("Continue to change the type?"));
    EXPECT_EQ(pose->typeCombo()->currentIndex(), 1);
  }
  // Yes: the heading fields follow the new type at once; OK sets it.
  {
    KwEBoxAnswers answers;
    pose->typeCombo()->setCurrentIndex(0);
    emit pose->typeCombo()->activated(0);
    EXPECT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(pose->hasHeadingCheckBox()->isEnabled()) << "a goal's heading is optional";
    myDialog->handleOk();
  }
  EXPECT_EQ(pickup->getType(), "Goal");
  EXPECT_FALSE(myDialog->isVisible());
}

TEST_F(KwEEditDialogMapItemTest, ParametersAreEditedInTheTable)
{
  auto *pickup = object("P1");
  auto *pose = open<KwEEditBoxMapPose>(pickup);
  RyQArgTable *table = pose->paramTable();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->paramName(0), "Speed");
  // The value cell is current and its editor open.
  auto *editor = qobject_cast<QLineEdit *>(table->cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  typeInto(editor, QStringLiteral("450"));
  EXPECT_TRUE(table->isModified());
  myDialog->handleOk();
  EXPECT_FALSE(myDialog->isVisible());
  RyConfigArg speed;
  ASSERT_TRUE(pickup->findParam(QStringLiteral("Speed"), RyConfigArg::INT, &speed));
  EXPECT_EQ(speed.getInt(), 450);

  // A value the parameter refuses keeps the dialog open with the table's
  // message.
  KwEBoxAnswers answers;
  pose = open<KwEEditBoxMapPose>(pickup);
  editor = qobject_cast<QLineEdit *>(pose->paramTable()->cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  typeInto(editor, QStringLiteral("5000"));
  myDialog->handleOk();
  EXPECT_TRUE(myDialog->isVisible());
  EXPECT_EQ(answers.texts, QStringList{"Speed: The value must be between 0 and 1000."});
  myDialog->reject();

  // An object without parameters shows no table.
  auto *goalBox = open<KwEEditBoxMapPose>(object("G1"));
  EXPECT_TRUE(goalBox->paramTable()->isHidden());
  myDialog->reject();
}

TEST_F(KwEEditDialogMapItemTest, EveryFieldOfAnAreaTypedInOneVisitIsApplied)
{
  // An area's parameter, name and description typed, then its angle and
  // its corner: each field applied live takes back the others and applies
  // them again from the area as it was, and none of them is lost on the
  // way; OK gives what the map showed, in one step that undo takes back.
  auto *rect = qobject_cast<RyQRectData *>(object("SL1"));
  ASSERT_NE(rect, nullptr);
  const RyQRectData::Geometry asRead = rect->getGeometry();
  auto *box = open<KwEEditBoxMapRect>(rect);
  RyQArgTable *table = box->paramTable();
  ASSERT_EQ(table->rowCount(), 1);
  auto *editor = qobject_cast<QLineEdit *>(table->cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  typeInto(editor, QStringLiteral("450"));
  typeInto(box->nameEdit(), QStringLiteral("Slow hall"));
  emit box->nameEdit()->editingFinished();
  typeInto(box->descriptionEdit(), QStringLiteral("by the doors"));
  emit box->descriptionEdit()->editingFinished();
  deliver();
  EXPECT_EQ(rect->getMapObjectName(), "Slow hall") << "applied live";
  box->angleSpinBox()->setDegrees(25);
  deliver();
  EXPECT_DOUBLE_EQ(rect->getRotation(), 25) << "turned live";
  typeInto(box->cornerXEdit(), QStringLiteral("13000"));
  emit box->cornerXEdit()->editingFinished();
  deliver();
  const auto check = [&](const char *when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(rect->getMapObjectName(), "Slow hall");
    EXPECT_EQ(rect->getDescription(), "by the doors");
    EXPECT_DOUBLE_EQ(rect->getRotation(), 25);
    EXPECT_NEAR(rect->getCorner(0).x(), 13000, 1);
    EXPECT_EQ(intParam(rect, "Limit"), 450);
  };
  check("live");
  EXPECT_EQ(box->nameEdit()->text(), "Slow hall");
  EXPECT_EQ(editor->text(), "450") << "the table keeps what was typed";
  const RyQRectData::Geometry live = rect->getGeometry();
  myDialog->handleOk();
  EXPECT_FALSE(myDialog->isVisible());
  deliver();
  check("after OK");
  EXPECT_EQ(rect->getGeometry(), live);
  ASSERT_EQ(myStack->undoDescriptions().size(), 1);
  myStack->undo();
  deliver();
  EXPECT_EQ(rect->getMapObjectName(), "SL1");
  EXPECT_EQ(rect->getGeometry(), asRead);
  EXPECT_EQ(intParam(rect, "Limit"), 200);
  myStack->redo();
  deliver();
  check("redone");
  EXPECT_EQ(rect->getGeometry(), live);
}

TEST_F(KwEEditDialogMapItemTest, AnAreasTypeAndParametersStayAsChosenWhileItsCornersAreTyped)
{
  // Another type chosen for an area: its parameters show at once; a value
  // typed into them, then the angle and a corner, each applied live from
  // the area as it was, keep the type and the value; OK gives them all.
  KwEBoxAnswers answers;
  auto *rect = qobject_cast<RyQRectData *>(object("SL1"));
  ASSERT_NE(rect, nullptr);
  auto *box = open<KwEEditBoxMapRect>(rect);
  ASSERT_NE(box->typeCombo(), nullptr);
  const int fast = box->displayedSiblings().indexOf("Fast");
  ASSERT_GE(fast, 0) << box->displayedSiblings().join(' ').toStdString();
  box->typeCombo()->setCurrentIndex(fast);
  emit box->typeCombo()->activated(fast);
  deliver();
  // Its parameters differ: asked first, and Yes.
  EXPECT_EQ(answers.texts.size(), 1);
  answers.texts.clear();
  EXPECT_EQ(rect->getType(), "Fast") << "applied live";
  RyQArgTable *table = box->paramTable();
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->paramName(1), "Lanes");
  table->selectArgRow(0);
  static_cast<QAbstractItemView *>(table)->edit(table->model()->index(0, RyQArgTable::VALUE_COLUMN));
  auto *editor = qobject_cast<QLineEdit *>(table->cellWidget(0, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(editor, nullptr);
  typeInto(editor, QStringLiteral("1500"));
  box->angleSpinBox()->setDegrees(-30);
  deliver();
  typeInto(box->oppositeYEdit(), QStringLiteral("16000"));
  emit box->oppositeYEdit()->editingFinished();
  deliver();
  const auto check = [&](const char *when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(rect->getType(), "Fast");
    EXPECT_DOUBLE_EQ(rect->getRotation(), 330);
    EXPECT_NEAR(rect->getCorner(2).y(), 16000, 1);
    EXPECT_EQ(intParam(rect, "Limit"), 1500);
  };
  check("live");
  myDialog->handleOk();
  EXPECT_FALSE(myDialog->isVisible());
  deliver();
  check("after OK");
  EXPECT_EQ(answers.texts, QStringList());
  ASSERT_EQ(myStack->undoDescriptions().size(), 1);
  myStack->undo();
  deliver();
  EXPECT_EQ(rect->getType(), "Slow");
  EXPECT_DOUBLE_EQ(rect->getRotation(), 0);
  myStack->redo();
  deliver();
  check("redone");
}

TEST_F(KwEEditDialogMapItemTest, TheDialogOpensInsideTheViewAndAModalOneReturnsWhenClosed)
{
  RyQMapView *view = myWindow->mapView();
  auto *goal = object("G1");
  // A point far above and left of the view.
  myDialog->editItem(goal, view->mapFromScreen(QPointF(-500, -500)), true);
  const QPoint topLeft = view->mapToGlobal(QPoint(0, 0));
  EXPECT_GE(myDialog->pos().x(), topLeft.x());
  EXPECT_GE(myDialog->pos().y(), topLeft.y());
  myDialog->reject();

  KwEEditDialogMapItem modal(QStringLiteral("Edit Item"), view, "modal", true);
  QTimer::singleShot(0, &modal, [&modal] {
    EXPECT_TRUE(modal.isVisible());
    modal.reject();
  });
  modal.editItem(goal, QPointF(goal->getPoint(0)), false);
  EXPECT_EQ(modal.result(), QDialog::Rejected);
  EXPECT_FALSE(modal.editBox(KwEEditDialogMapItem::POSE_TYPE_BOX)->isEnabled());
}

TEST_F(KwEEditDialogMapItemTest, TheExecHookAnswersAModalDialog)
{
  auto *goal = object("G2");
  KwEEditDialogMapItem modal(QStringLiteral("Edit Item"), myWindow->mapView(), "modal", true);
  KwEEditDialogMapItem::setExecHook([goal](KwEEditDialogMapItem *dialog) {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->subject(), goal);
    dialog->nameEdit()->setText(QStringLiteral("Hall"));
    dialog->accept();
    return dialog->result();
  });
  modal.editItem(goal, QPointF(goal->getPoint(0)), true);
  EXPECT_EQ(modal.result(), QDialog::Accepted);
  EXPECT_EQ(goal->getMapObjectName(), "Hall");
  EXPECT_EQ(myStack->undoDescriptions(), QStringList{"Edit Goal"});

  // A hook that leaves the dialog open gets it closed as cancelled.
  KwEEditDialogMapItem::setExecHook([](KwEEditDialogMapItem *dialog) {
    dialog->nameEdit()->setText(QStringLiteral("Lobby"));
    emit dialog->nameEdit()->editingFinished();
    return int(QDialog::Accepted);
  });
  modal.editItem(goal, QPointF(goal->getPoint(0)), true);
  KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
  EXPECT_EQ(modal.result(), QDialog::Rejected);
  EXPECT_EQ(goal->getMapObjectName(), "Hall");
}

TEST_F(KwEEditDialogMapItemTest, AnObjectAddedWhileASaveHoldsTheHistoryIsRefusedWithoutTheDialog)
{
  // The robot pane's Make Goal can still be pressed while a save runs.
  const int goals = myWindow->mapData()->objects("Goal", true).size();
  QPointer<RyQCoordDataSubject> copy = object("G1")->clone();
  ASSERT_FALSE(copy.isNull());
  KwEEditDialogMapItem modal(QStringLiteral("Edit Item"), myWindow->mapView(), "modal", true);
  int shown = 0;
  KwEEditDialogMapItem::setExecHook([&shown](KwEEditDialogMapItem *dialog) {
    ++shown;
    dialog->accept();
    return dialog->result();
  });
  bool isAdded = true;
  {
    KwEUndoStack::Locker saving(myStack);
    isAdded = modal.addItem(copy, QPointF(copy->getPoint(0)), myStack);
  }
  KwEEditDialogMapItem::setExecHook(KwEEditDialogMapItem::ExecHook());
  EXPECT_FALSE(isAdded);
  EXPECT_EQ(shown, 0) << "a dialog was shown for an object that cannot be added";
  EXPECT_TRUE(copy.isNull()) << "the refused object was kept";
  EXPECT_TRUE(myStack->undoDescriptions().isEmpty());
  EXPECT_EQ(myWindow->mapData()->objects("Goal", true).size(), goals);
}

// A name or a description that the map file would not read back exactly
// as typed is refused, for every kind of object the dialog edits (the
// add dialogs are the same boxes): a key that adds it is refused, a text
// put in whole is refused at OK with the field's tip in the message, and
// what passes is saved and read back as it was typed.  A name may be as
// long as the object's line leaves room for with its description, and not
// one letter longer.
TEST_F(KwEEditDialogMapItemTest, WordsPastWhatTheLineHoldsAreRefusedForEveryKind)
{
  // A reader splits an object's line into at most 511 words after its
  // keyword: a point's name and description share 506 of them, a line's
  // or an area's 502.  One more, and the line (and with it the map) would
  // not read back.
  KwEBoxAnswers answers;
  auto wordsText = [](int count) {
    QString text;
    for (int i = 0; i < count; ++i)
      text += (i > 0 ? QStringLiteral(" w") : QStringLiteral("w")) + QString::number(i % 10);
    return text;
  };
  for (const char *kind : {"G1", "P1", "S1", "FL1", "FA1"})
  {
    RyQCoordDataSubject *subject = object(kind);
    ASSERT_NE(subject, nullptr) << kind;
    const int most = RyQUmboMapProducer::maxObjectTextWords(subject);
    EXPECT_EQ(most, qobject_cast<RyQPoseData *>(subject) != nullptr ? 506 : 502) << kind;
    const QString name = subject->getMapObjectName();
    const QString description = subject->getDescription();
    for (bool isName : {true, false})
    {
      const int room = most - RyQNameValidator::wordsOf(isName ? description : name);
      for (int count : {room, room + 1})
      {
        SCOPED_TRACE(std::string(kind) + (isName ? " name of " : " description of ") +
                     std::to_string(count) + " words");
        answers.texts.clear();
        auto *box = open<KwEEditBoxMapItem>(subject);
        QLineEdit *field = isName ? box->nameEdit() : box->descriptionEdit();
        field->setText(wordsText(count));
        myDialog->handleOk();
        if (count <= room)
        {
          EXPECT_FALSE(myDialog->isVisible());
          EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
          EXPECT_EQ(isName ? subject->getMapObjectName() : subject->getDescription(),
                    wordsText(count));
          myStack->undo();
          deliver();
        }
        else
        {
          EXPECT_TRUE(myDialog->isVisible()) << "the dialog stays open";
          ASSERT_EQ(answers.texts.size(), 1);
          EXPECT_TRUE(answers.texts[0].contains("cannot be kept in a map file"))
            << answers.texts[0].toStdString();
          EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("at most %1 words").arg(room)))
            << answers.texts[0].toStdString();
          myDialog->reject();
          deliver();
        }
        EXPECT_EQ(subject->getMapObjectName(), name);
        EXPECT_EQ(subject->getDescription(), description);
      }

      // Typed, the blank that would begin one word more is refused.
      auto *box = open<KwEEditBoxMapItem>(subject);
      QLineEdit *field = isName ? box->nameEdit() : box->descriptionEdit();
      field->setText(wordsText(room));
      field->setFocus();
      field->end(false);
      for (const QChar c : QStringLiteral(" x"))
      {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
      }
      EXPECT_EQ(field->text(), wordsText(room) + QStringLiteral("x")) << kind;
      myDialog->reject();
      deliver();
    }
  }
  EXPECT_FALSE(myStack->canUndo());
}

TEST_F(KwEEditDialogMapItemTest, TextsThatWouldNotReadBackAreRefusedForEveryKind)
{
  KwEBoxAnswers answers;
  // Return in the field finishes its editing and presses OK: the refusal
  // is told once, and the dialog stays.
  {
    auto *box = open<KwEEditBoxMapItem>(object("G1"));
    box->nameEdit()->setText(QStringLiteral("say \"hi\""));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box->nameEdit(), &press);
    deliver();
    EXPECT_EQ(answers.texts.size(), 1) << answers.texts.join("|").toStdString();
    EXPECT_TRUE(myDialog->isVisible());
    myDialog->reject();
    deliver();
  }

  // Goal and Pickup are goals of the map's own kinds, Spot a location of
  // its own kind; the forbidden line and area are built in.
  const char *const kinds[] = {"G1", "P1", "S1", "FL1", "FA1"};

  // The room of the forbidden area's line, counted by hand: "Vizev:
  // ForbiddenArea <x> <y> <heading> "<description>" ICON "<name>" <x1>
  // <y1> <x2> <y2>" with every number at its widest, and the line break.
  const int areaOthers = 6 + 1 + 13 + 1 + 11 + 1 + 11 + 1 + 24 + 1 + 2 + 1 + 4 + 1 + 2 + 4 * 12;
  EXPECT_EQ(RyQUmboMapProducer::maxObjectTextLength(object("FA1"), QStringLiteral("ForbiddenArea")),
            static_cast<int>(RyMapInterface::MAX_LINE_LENGTH) - areaOthers - 1);

  struct Text
  {
    QString text;
    bool isTaken;
  };
  for (const char *kind : kinds)
  {
    RyQCoordDataSubject *subject = object(kind);
    ASSERT_NE(subject, nullptr) << kind;
    const int room = RyQUmboMapProducer::maxObjectTextLength(subject, subject->getType());
    const QString name = subject->getMapObjectName();
    const QString description = subject->getDescription();
    const Text texts[] = {
      {QStringLiteral(" lead"), false},
      {QStringLiteral("trail "), false},
      {QStringLiteral("two  blanks"), false},
      {QStringLiteral("a\\ b"), false},
      {QString::fromUtf8("Кухня"), false},
      {QString::fromUtf8("Gate → A"), false},
      {QStringLiteral("say \"hi\""), false},
      {QString::fromUtf8("Küche à l'est"), true},
      {QStringLiteral("a\\b c\\"), true},
    };
    for (bool isName : {true, false})
    {
      const QString own = isName ? description : name;
      std::vector<Text> cases(std::begin(texts), std::end(texts));
      // At the room the line leaves with the other text, and one over.
      cases.push_back({QString(room - own.size(), QLatin1Char('n')), true});
      cases.push_back({QString(room - own.size() + 1, QLatin1Char('n')), false});
      for (const Text &c : cases)
      {
        SCOPED_TRACE(std::string(kind) + (isName ? " name " : " description ") +
                     c.text.left(20).toStdString() + " (" + std::to_string(c.text.size()) + ")");
        answers.texts.clear();
        auto *box = open<KwEEditBoxMapItem>(subject);
        QLineEdit *field = isName ? box->nameEdit() : box->descriptionEdit();
        field->setText(c.text);
        myDialog->handleOk();
        if (c.isTaken)
        {
          EXPECT_FALSE(myDialog->isVisible());
          EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
          EXPECT_EQ(isName ? subject->getMapObjectName() : subject->getDescription(), c.text);
          myStack->undo();
          deliver();
        }
        else
        {
          EXPECT_TRUE(myDialog->isVisible()) << "the dialog stays open";
          ASSERT_EQ(answers.texts.size(), 1);
          const QString &message = answers.texts[0];
          EXPECT_TRUE(message.contains("cannot be kept in a map file")) << message.toStdString();
          EXPECT_TRUE(message.contains(isName ? "A name cannot hold" : "A description cannot hold"))
            << message.toStdString();
          EXPECT_TRUE(message.contains(QString::number(room - own.size()) + " characters"))
            << message.toStdString();
          myDialog->reject();
          deliver();
        }
        EXPECT_EQ(subject->getMapObjectName(), name);
        EXPECT_EQ(subject->getDescription(), description);
        EXPECT_FALSE(myStack->canUndo());
      }
    }

    // Keys that would add what the file cannot keep are refused one by
    // one, the rest is kept.
    struct Typed
    {
      QString keys;
      QString kept;
    };
    for (const Typed &t :
         {Typed{QStringLiteral(" lead"), QStringLiteral("lead")},
          Typed{QStringLiteral("two  blanks"), QStringLiteral("two blanks")},
          Typed{QStringLiteral("a\\ b"), QStringLiteral("a\\b")},
          Typed{QString::fromUtf8("Кухня 1"), QStringLiteral("1")},
          Typed{QString::fromUtf8("Gate → A"), QStringLiteral("Gate A")},
          Typed{QString::fromUtf8("Küche é"), QString::fromUtf8("Küche é")}})
    {
      auto *box = open<KwEEditBoxMapItem>(subject);
      typeInto(box->nameEdit(), t.keys);
      EXPECT_EQ(box->nameEdit()->text(), t.kept) << kind << " " << t.keys.toStdString();
      typeInto(box->descriptionEdit(), t.keys);
      EXPECT_EQ(box->descriptionEdit()->text(), t.kept) << kind << " " << t.keys.toStdString();
      myDialog->reject();
      deliver();
    }
  }

  // What passed is saved and read back exactly: an accented name, and a
  // name as long as the area's line holds.
  const int areaRoom = RyQUmboMapProducer::maxObjectTextLength(object("FA1"), QStringLiteral("ForbiddenArea"));
  const QString longName(areaRoom - 4, QLatin1Char('x'));
  struct Edit
  {
    const char *kind;
    QString name;
    QString description;
  };
  for (const Edit &e : {Edit{"G1", QString::fromUtf8("Küche à l'est"), QStringLiteral("a\\b")},
                        Edit{"FA1", longName, QStringLiteral("keep")}})
  {
    auto *box = open<KwEEditBoxMapItem>(object(e.kind));
    box->nameEdit()->setText(e.name);
    box->descriptionEdit()->setText(e.description);
    myDialog->handleOk();
    ASSERT_FALSE(myDialog->isVisible()) << e.kind << " " << answers.texts.join("|").toStdString();
  }
  ASSERT_TRUE(save());
  RyMapSimple saved;
  ASSERT_TRUE(saved.readFile(myPath.toLocal8Bit().constData()));
  std::map<std::string, std::string> descriptions;
  for (RyMapObject *o : *saved.getMapObjects())
    descriptions[o->getName()] = o->getDescription();
  std::string accented;
  RyQ::toStdString(&accented, QString::fromUtf8("Küche à l'est"));
  ASSERT_EQ(descriptions.count(accented), 1u);
  EXPECT_EQ(descriptions[accented], "a\\b");
  ASSERT_EQ(descriptions.count(longName.toStdString()), 1u);
  EXPECT_EQ(descriptions[longName.toStdString()], "keep");
}
