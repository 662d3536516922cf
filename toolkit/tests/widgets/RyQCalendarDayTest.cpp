// The calendar day and its view: blocks placed by time and duration, the
// overlap cascade, quarter-hour snapping, selection by keys and after a
// removal, dragging a block and its grip, and blocks that follow the data.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "RyQCalendarDay.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQCalendarDayView.h"
#include "RyQListBox.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQRouteData.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedRouteData.h"
#include "RyQScheduleData.h"
#include "RyQSignalSpy.h"
#include "RyQTaskListData.h"
#include "RyQTestEnv.h"

namespace {

// Every test gets a fresh route, schedule and view. add() puts a timed item into task list 0 of
// the schedule, the view answers with a block, and block() finds that block again. The view starts
// without a schedule, so a test that wants blocks has to call setScheduleData() before it looks
// for them.
class RyQCalendarDayTest : public ::testing::Test
{
protected:
  // Route and schedule go into their lists with the notify flag false, as no view shows them yet.
  // The fixture keeps plain pointers to both and never deletes them itself.
  RyQCalendarDayTest() : myData(RyQNullableString(QStringLiteral("cal.map")))
  {
    myData.setInitialized(true);
    myRoute = new RyQRouteData(QStringLiteral("Patrol"), &myData);
    myData.taskList(RyQMapData::ROUTE_LIST)->append(myRoute, false);
    mySchedule = new RyQScheduleData(QStringLiteral("Week"), QString(), false, &myData);
    myData.taskList(RyQMapData::SAVED_SCHEDULE_LIST)->append(mySchedule, false);
    myView.resize(400, 300);
  }

  // The date stays null, since the time of day is enough to place a block. The append notifies and
  // the posted events are delivered before returning, so the caller can look up the block at once.
  RyQSchedRouteData *add(const QTime &start, int minutes)
  {
    auto *item = new RyQSchedRouteData(myRoute, QDateTime(QDate(), start));
    item->setDuration(minutes);
    mySchedule->taskList(0)->append(item, true);
    ryqDeliverPostedEvents();
    return item;
  }

  RyQCalendarDayItem *block(RyQSchedRouteData *item) { return day()->findItem(item); }
  RyQCalendarDay *day() { return myView.calendarDay(); }

  // The position is in the widget's own coordinates, and the event goes straight to that widget
  // without a search for what lies under the pointer. The buttons argument is the state after the
  // event: held for a press or a move, Qt::NoButton for a release.
  void mouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
  {
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }

  // Keys go to the view rather than to the day or a block, so the view has to pass them on to the
  // selection.
  void key(int keyCode)
  {
    QKeyEvent event(QEvent::KeyPress, keyCode, Qt::NoModifier);
    QApplication::sendEvent(&myView, &event);
  }

  // Members are built in this order and destroyed in reverse, so the environment exists before the
  // view, and the view is gone before the data it shows.
  RyQTestEnv myEnv;
  RyQMapData myData;
  RyQRouteData *myRoute;
  RyQScheduleData *mySchedule;
  RyQCalendarDayView myView;
};

} // namespace

TEST_F(RyQCalendarDayTest, BlocksStandOnTheLinesOfTheirTimes)
{
  myView.setScheduleData(mySchedule);
  // An hour is 64 pixels high: 8 * 64 = 512 for the top, 1.5 * 64 = 96 for the height and 24 * 64
  // = 1536 for the whole day. Backwards, 544 / 64 = 8.5 gives 08:30.
  RyQCalendarDayItem *item = block(add(QTime(8, 0), 90));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->itemKind(), 1);
  EXPECT_EQ(item->title(), "Patrol");
  EXPECT_EQ(item->y(), 512);
  EXPECT_EQ(item->height(), 96);
  EXPECT_EQ(day()->yForTime(QDateTime(QDate(), QTime(9, 30))), 608);
  EXPECT_EQ(day()->timeAt(544), QTime(8, 30));
  EXPECT_EQ(day()->height(), 1536);
  // A block follows its item's changes of time and duration.
  auto *data = static_cast<RyQSchedRouteData *>(item->schedInfo());
  data->setTime(QDateTime(QDate(), QTime(10, 0)));
  // Ten minutes make 10.67 pixels, which are cut to 10.
  data->setDuration(10);
  ryqDeliverPostedEvents();
  EXPECT_EQ(item->y(), 640);
  EXPECT_EQ(item->height(), 10);
  // Renaming the route renames the block.
  myRoute->setTaskName(QStringLiteral("Rounds"), true);
  EXPECT_EQ(item->title(), "Rounds");
}

TEST_F(RyQCalendarDayTest, OverlappingBlocksCascade)
{
  myView.setScheduleData(mySchedule);
  // The block from 08:00 to 10:00 holds the left edge. The one from 09:30 overlaps it but not the
  // 08:30 block, which ended at 09:00, so it is indented by one step of 25 and not two. At 13:00
  // nothing overlaps and the indent starts again at 0.
  RyQCalendarDayItem *first = block(add(QTime(8, 0), 120));
  RyQCalendarDayItem *inner = block(add(QTime(8, 30), 30));
  RyQCalendarDayItem *third = block(add(QTime(9, 30), 90));
  RyQCalendarDayItem *later = block(add(QTime(13, 0), 30));
  EXPECT_EQ(first->offset(), 0);
  EXPECT_EQ(inner->offset(), 25);
  EXPECT_EQ(third->offset(), 25);
  EXPECT_EQ(later->offset(), 0);
  EXPECT_EQ(inner->x(), first->x() + 25);

  // The same start: the longer one first, the shorter one indented.
  RyQCalendarDayItem *shortOne = block(add(QTime(13, 0), 15));
  EXPECT_EQ(later->offset(), 0);
  EXPECT_EQ(shortOne->offset(), 25);

  // A block narrower than 25 pixels keeps 25 against the right edge.
  day()->resize(day()->labelWidth() + 40, day()->height());
  // A hidden widget gets its resize event only when it is shown, so the layout is run by hand. Of
  // the 40 pixels beside the labels, the indent of 25 leaves at most 15, hence the block is
  // widened and pushed back to the left.
  day()->layoutItems();
  EXPECT_EQ(inner->width(), 25);
  EXPECT_EQ(inner->x() + inner->width(), day()->width());
}

TEST_F(RyQCalendarDayTest, QuarterHourSnapping)
{
  struct Case
  {
    QTime time;
    QTime expected;
  };
  // A quarter hour is 16 pixels, so the middle lies at 8: seven minutes are about 7.5 pixels and
  // go down, eight are about 8.5 and go up. 23:53 would round up to 24:00, which is no time of
  // this day, and stays on the last quarter line, 23:45.
  const Case cases[] = {{QTime(9, 7), QTime(9, 0)},
                        {QTime(9, 8), QTime(9, 15)},
                        {QTime(9, 53), QTime(10, 0)},
                        {QTime(23, 53), QTime(23, 45)}};
  for (const Case &c : cases)
  {
    const int y = day()->yForTime(QDateTime(QDate(), c.time));
    const int expected = day()->yForTime(QDateTime(QDate(), c.expected));
    EXPECT_EQ(myView.roundToQuarterHour(y), expected) << c.time.toString().toStdString();
    // Negative distances, as in an upward drag, round to the mirrored value.
    EXPECT_EQ(myView.roundToQuarterHour(-y), -expected);
  }
  day()->setHours(0);
  day()->setHours(25);
  EXPECT_EQ(day()->hours(), 24);
}

TEST_F(RyQCalendarDayTest, KeysAndRemovalsMoveTheSelection)
{
  myView.setScheduleData(mySchedule);
  RyQSchedRouteData *a = add(QTime(8, 0), 30);
  RyQSchedRouteData *b = add(QTime(9, 0), 30);
  RyQSchedRouteData *c = add(QTime(10, 0), 30);
  // A new item's block is selected.
  EXPECT_EQ(day()->selectedItem(), block(c));
  // The selection stops at both ends: Down on the last block and Up on the first leave it where it
  // is.
  key(Qt::Key_Down);
  EXPECT_EQ(day()->selectedItem(), block(c));
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  EXPECT_EQ(day()->selectedItem(), block(a));
  EXPECT_FALSE(block(b)->isSelected());
  key(Qt::Key_Up);
  EXPECT_EQ(day()->selectedItem(), block(a));

  // Removing the selected block selects the one that followed it.
  RyQTaskListData *list = mySchedule->taskList(0);
  list->remove(a, true);
  EXPECT_EQ(day()->selectedItem(), block(b));
  // With the notify flag false the list says nothing and the block stays, so it can still be found
  // and is then taken from the day by hand. That leaves the 09:00 block alone, and its removal has
  // no neighbour to select.
  list->remove(c, false);
  day()->removeItem(block(c));
  block(b)->setSelected(true);
  list->remove(b, true);
  EXPECT_EQ(day()->selectedItem(), nullptr);
  EXPECT_TRUE(day()->items().isEmpty());
  // remove() only takes the items out of the list. They are still alive here and the test has to
  // destroy them.
  for (RyQSchedRouteData *gone : {a, b, c})
    gone->destroy();
  ryqDeliverPostedEvents();

  // A cleared list takes every block away without selecting anything.
  add(QTime(8, 0), 30);
  add(QTime(9, 0), 30);
  list->clear(true, true);
  EXPECT_TRUE(day()->items().isEmpty());
  EXPECT_EQ(day()->selectedItem(), nullptr);
}

TEST_F(RyQCalendarDayTest, DraggingMovesAndStretchesInQuarterHours)
{
  myView.setEditable(true);
  myView.setScheduleData(mySchedule);
  RyQCalendarDayItem *item = block(add(QTime(8, 0), 60));
  item->setRounding(true);
  RyQSignalSpy moved(item, &RyQCalendarDayItem::itemMoved);
  RyQSignalSpy resized(item, &RyQCalendarDayItem::itemResized);

  // The grip: 73 pixels (1 h 8 min) snap to 80, 71 pixels to 64.  The
  // block only reports the new size; its item's duration stays 60 minutes
  // until someone changes it, and the block follows the item again.
  struct Case
  {
    int height;
    int expected;
  };
  for (const Case &c : {Case{73, 80}, Case{71, 64}})
  {
    const int startHeight = item->height();
    // Two pixels above the lower edge is within the grip, so the press starts a resize and not a
    // move. Dragging by the new height less 64 puts the edge at the wanted height.
    const QPoint grip(item->width() / 2, startHeight - 2);
    mouse(item, QEvent::MouseButtonPress, grip, Qt::LeftButton);
    EXPECT_TRUE(item->isResizing());
    mouse(item, QEvent::MouseMove, grip + QPoint(0, c.height - startHeight), Qt::LeftButton);
    mouse(item, QEvent::MouseButtonRelease, grip + QPoint(0, c.height - startHeight),
          Qt::NoButton);
    EXPECT_EQ(item->height(), 64) << c.height;
  }
  // 71 pixels snapped back to the height it had: no stretch to report.
  ASSERT_EQ(resized.size(), 1);
  EXPECT_EQ(resized[0].at(1).toInt(), 80);

  // The body: a drag of 40 pixels lands on the 08:45 line.
  const QPoint body(10, 4);
  // Four pixels below the top is clear of the grip. The top goes from 512 to 552, halfway between
  // 544 and 560, and the half goes up to 560, which is 08:45.
  mouse(item, QEvent::MouseButtonPress, body, Qt::LeftButton);
  mouse(item, QEvent::MouseMove, body + QPoint(0, 40), Qt::LeftButton);
  mouse(item, QEvent::MouseButtonRelease, body + QPoint(0, 40), Qt::NoButton);
  ASSERT_EQ(moved.size(), 1);
  EXPECT_EQ(moved[0].at(1).toInt(), day()->yForTime(QDateTime(QDate(), QTime(8, 45))));
}

TEST_F(RyQCalendarDayTest, GroupBlocksListTheirRoutesAndKeepHalfAnHour)
{
  myView.setEditable(true);
  myView.setScheduleData(mySchedule);
  auto *group = new RyQSchedGroupData(QDateTime(QDate(), QTime(10, 0)), &myData);
  group->setDuration(15);
  mySchedule->taskList(0)->append(group, true);
  ryqDeliverPostedEvents();
  // The cast is unchecked; it holds because the block of a group is of kind 2, as tested below.
  auto *item = static_cast<RyQCalendarDayGroupItem *>(day()->findItem(group));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->itemKind(), 2);
  // Fifteen minutes would be 16 pixels; the minimum of 32 is half an hour.
  EXPECT_EQ(item->minimumHeight(), 32);
  auto *second = new RyQRouteData(QStringLiteral("Quick"), &myData);
  myData.taskList(RyQMapData::ROUTE_LIST)->append(second, false);
  group->taskList(0)->append(new RyQMacroRefTaskData(myRoute), true);
  group->taskList(0)->append(new RyQMacroRefTaskData(second), true);
  ASSERT_EQ(item->listBox()->count(), 2);
  EXPECT_EQ(item->listBox()->item(1)->text(), "Quick");
  // The pointer is fetched before the removal, because the task must be destroyed afterwards and
  // the list no longer leads to it.
  RyQTaskData *removed = group->taskList(0)->task(0);
  group->taskList(0)->remove(removed, true);
  removed->destroy();
  ASSERT_EQ(item->listBox()->count(), 1);
  EXPECT_EQ(item->listBox()->item(0)->text(), "Quick");

  // Right on the selected group enters its list.
  item->setSelected(true);
  key(Qt::Key_Right);
  EXPECT_EQ(item->listBox()->currentRow(), 0);
}

TEST_F(RyQCalendarDayTest, ADayWithoutScheduleIsEmptyAndAViewWithoutDayRefuses)
{
  myView.setScheduleData(mySchedule);
  add(QTime(8, 0), 30);
  myView.setScheduleData(nullptr);
  EXPECT_TRUE(day()->items().isEmpty());
  // With false as its last argument the view makes no day. Adding then gives null and removing
  // gives false, rather than reaching through the null day.
  RyQCalendarDayView bare(nullptr, nullptr, false);
  EXPECT_EQ(bare.calendarDay(), nullptr);
  EXPECT_EQ(bare.addItem(nullptr), nullptr);
  EXPECT_FALSE(bare.removeItem(nullptr));
}
