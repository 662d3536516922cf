// The weekday chooser: arrows wrap around the week, the menu lists Sunday
// first with exactly the chosen day ticked, and only real changes are
// announced.

#include <gtest/gtest.h>

#include <QAction>
#include <QLocale>
#include <QToolButton>

#include "RyQDayOfWeekBox.h"
#include "RyQLineEdit.h"
#include "RyQPopupMenu.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

// Returns the ids in menu order. A list, unlike a single id, also shows when no day or more than
// one is ticked.
QList<int> checkedDays(RyQDayOfWeekBox &box)
{
  QList<int> days;
  for (QAction *action : box.popupMenu()->actions())
  {
    if (action->isChecked())
      days.append(action->data().toInt());
  }
  return days;
}

} // namespace

TEST(RyQDayOfWeekBoxTest, ArrowsWrapAroundTheWeek)
{
  RyQTestEnv env;
  struct Case
  {
    RyQ::DayOfWeek start;
    bool isLeft;
    RyQ::DayOfWeek expected;
  };
  // Days are numbered as in QLocale, Monday 1 to Sunday 7, so left from 1 must give 7 and right
  // from 7 must give 1, never 0 or 8.
  const Case cases[] = {{RyQ::MONDAY, true, RyQ::SUNDAY},
                        {RyQ::SUNDAY, false, RyQ::MONDAY},
                        {RyQ::WEDNESDAY, true, RyQ::TUESDAY},
                        {RyQ::WEDNESDAY, false, RyQ::THURSDAY}};
  for (const Case &c : cases)
  {
    RyQDayOfWeekBox box(c.start);
    (c.isLeft ? box.leftButton() : box.rightButton())->click();
    EXPECT_EQ(box.day(), c.expected) << c.start << (c.isLeft ? " left" : " right");
    EXPECT_EQ(box.dayEdit()->text(), QLocale().dayName(c.expected, QLocale::LongFormat));
    EXPECT_EQ(checkedDays(box), QList<int>{c.expected});
  }

  RyQDayOfWeekBox box(RyQ::FRIDAY);
  RyQSignalSpy changes(&box, &RyQDayOfWeekBox::dayChanged);
  // Seven steps back from Friday pass the wrap from Monday to Sunday once and end on Friday, with
  // one signal per step.
  for (int i = 0; i < 7; ++i)
    box.leftButton()->click();
  EXPECT_EQ(box.day(), RyQ::FRIDAY);
  EXPECT_EQ(changes.size(), 7);
}

TEST(RyQDayOfWeekBoxTest, MenuListsSundayFirstAndChoosesByIdOnlyWhenValid)
{
  RyQTestEnv env;
  RyQDayOfWeekBox box(RyQ::SUNDAY);
  EXPECT_EQ(box.day(), RyQ::SUNDAY);
  QList<int> ids;
  for (QAction *action : box.popupMenu()->actions())
    ids.append(action->data().toInt());
  // The extra parentheses keep the macro from splitting the list at its commas.
  EXPECT_EQ(ids, (QList<int>{7, 1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(box.dayEdit()->isReadOnly());

  RyQSignalSpy changes(&box, &RyQDayOfWeekBox::dayChanged);
  // None of these four calls may signal: 7 and Sunday are the day already chosen, while 0 and 8
  // lie outside 1 to 7.
  box.handlePopupActivated(7);
  box.setDay(RyQ::SUNDAY);
  box.handlePopupActivated(0);
  box.handlePopupActivated(8);
  EXPECT_EQ(changes.size(), 0);
  // With Sunday at position 0, position 3 holds id 3, Wednesday. Its tick must also take away
  // Sunday's.
  box.popupMenu()->actions().at(3)->trigger();
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].at(0).toInt(), 3);
  EXPECT_EQ(checkedDays(box), QList<int>{3});
}
