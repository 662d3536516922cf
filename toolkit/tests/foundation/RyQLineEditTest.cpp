// Line edits sized in characters, the owner's popup menu in place of the
// standard one, and the filter that opens a menu on a mouse release.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <functional>

#include "RyQContextMenuEventFilter.h"
#include "RyQLineEdit.h"
#include "RyQPopupMenu.h"
#include "RyQTestWarnings.h"

namespace {

/// The width a line edit of that many characters must get.
int expectedWidth(const RyQLineEdit &edit, int chars)
{
  // The wider of A and 0 counts as one character, with half a character to spare and the frame on
  // both sides. With a character width of 8 and a frame of 2, 10 characters need 8 * 10.5 + 4 = 88
  // pixels.
  const QFontMetrics metrics(edit.font());
  const int charWidth = qMax(metrics.horizontalAdvance(QLatin1Char('A')),
                             metrics.horizontalAdvance(QLatin1Char('0')));
  QStyleOptionFrame option;
  option.initFrom(&edit);
  const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
  return static_cast<int>(charWidth * (chars + 0.5) + 2 * frame);
}

/// Runs the action once the next modal menu is running, then closes it.
void whileMenuRuns(QMenu *menu, const std::function<void()> &action)
{
  // Must be called before the event that opens the menu, because running the menu blocks the
  // caller. The zero timer then fires inside the menu's own event loop. The guard covers an action
  // that deletes the menu.
  QPointer<QMenu> guard(menu);
  QTimer::singleShot(0, [guard, action]() {
    action();
    if (guard)
      guard->close();
  });
}

bool release(QObject *target, Qt::MouseButton button)
{
  QMouseEvent event(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), button,
                    Qt::NoButton, Qt::NoModifier);
  // sendEvent() delivers at once, so a menu run by the filter has already closed when this returns
  // and the callers can check the outcome directly.
  return QApplication::sendEvent(target, &event);
}

} // namespace

TEST(RyQLineEdit, WidthFollowsTheCharacterCountAndTheFont)
{
  RyQTestWarnings warnings;
  RyQLineEdit edit(nullptr, "name", 10);
  EXPECT_EQ(expectedWidth(edit, 10), edit.minimumWidth());
  EXPECT_EQ(edit.minimumWidth(), edit.maximumWidth());

  QFont bigger = edit.font();
  bigger.setPointSize(bigger.pointSize() * 3);
  const int before = edit.minimumWidth();
  edit.setFont(bigger);
  EXPECT_GT(edit.minimumWidth(), before);
  // The width is worked out again on a font change, not just in the constructor.
  EXPECT_EQ(expectedWidth(edit, 10), edit.minimumWidth());
  EXPECT_EQ(edit.minimumWidth(), edit.maximumWidth());

  // No character count: the layout decides.
  RyQLineEdit free(QStringLiteral("text"), nullptr, nullptr, 0);
  // 0 and QWIDGETSIZE_MAX are Qt's defaults, which shows that a count of 0 sets no fixed width.
  EXPECT_EQ(0, free.minimumWidth());
  EXPECT_EQ(QWIDGETSIZE_MAX, free.maximumWidth());
}

TEST(RyQLineEdit, OffersTheOwnersMenuOrNoneInsteadOfTheStandardOne)
{
  RyQLineEdit edit;
  QMenu *standard = edit.createPopupMenu();
  ASSERT_NE(nullptr, standard);
  // The standard menu is created for the caller, who has to delete it. The owner's menu below is
  // handed out as the same object and lives on the stack, so nobody may delete that one.
  delete standard;

  RyQPopupMenu menu;
  edit.setPopupMenu(&menu);
  EXPECT_EQ(&menu, edit.createPopupMenu());
  EXPECT_EQ(&edit, menu.getPopupWidget());

  // A right click runs the owner's menu, which survives it.
  menu.setPopupWidget(nullptr);
  // The popup widget was cleared just above, so finding the edit here shows that the right click
  // itself sets it again.
  QWidget *seenWidget = nullptr;
  bool hasRun = false;
  whileMenuRuns(&menu, [&]() {
    hasRun = menu.isVisible();
    seenWidget = menu.getPopupWidget();
  });
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  QApplication::sendEvent(&edit, &request);
  EXPECT_TRUE(hasRun);
  EXPECT_EQ(&edit, seenWidget);
  EXPECT_FALSE(menu.isVisible());

  edit.disablePopupMenu();
  EXPECT_EQ(nullptr, edit.createPopupMenu());
  QContextMenuEvent again(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  QApplication::sendEvent(&edit, &again);
  EXPECT_EQ(nullptr, QApplication::activePopupWidget());
}

TEST(RyQLineEdit, PlainOneStillShowsTheStandardMenu)
{
  RyQLineEdit edit;
  edit.show();
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
  // Unlike the owner's menu, the standard one does not block: sendEvent() returns with it still
  // open, so the test has to find it and close it itself.
  QApplication::sendEvent(&edit, &request);
  QWidget *popup = QApplication::activePopupWidget();
  ASSERT_NE(nullptr, popup);
  popup->close();
}

TEST(RyQContextMenuEventFilter, OpensItsMenuOnlyForItsButtonAndWidget)
{
  QWidget widget;
  QWidget stranger;
  QMenu menu;
  auto *filter = new RyQContextMenuEventFilter(&menu, &widget, &widget);
  widget.installEventFilter(filter);
  // The filter is installed on the stranger as well, so that its release does reach the filter and
  // is turned down for its widget. No button was given to the constructor, and the right one is
  // expected to work.
  stranger.installEventFilter(filter);

  int runs = 0;
  QObject *popupWidget = nullptr;
  // aboutToShow comes before the menu is visible, so closing it is left to a timer that fires once
  // the menu runs. The popup widget is read here because it is set only during the run and is null
  // again afterwards.
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&]() {
    ++runs;
    popupWidget = filter->getPopupWidget();
    QTimer::singleShot(0, &menu, &QMenu::close);
  });

  EXPECT_FALSE(filter->eventFilter(&widget, nullptr));
  release(&widget, Qt::LeftButton);
  EXPECT_EQ(0, runs);
  release(&stranger, Qt::RightButton);
  EXPECT_EQ(0, runs);

  release(&widget, Qt::RightButton);
  EXPECT_EQ(1, runs);
  EXPECT_EQ(&widget, popupWidget);
  EXPECT_EQ(nullptr, filter->getPopupWidget());
}

TEST(RyQContextMenuEventFilter, FixedPointAndAVanishedMenu)
{
  QWidget widget;
  widget.move(40, 30);
  auto *menu = new QMenu;
  auto *filter = new RyQContextMenuEventFilter(true, QPoint(15, 10), Qt::MiddleButton,
                                               menu, &widget, &widget);
  widget.installEventFilter(filter);

  QPoint shownAt;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&]() {
    // The position is read from the timer because the menu has not been placed yet when
    // aboutToShow is emitted. It must match the fixed point (15, 10) in the widget, not the (3, 3)
    // of the release.
    QTimer::singleShot(0, menu, [&]() {
      shownAt = menu->pos();
      menu->close();
    });
  });
  release(&widget, Qt::MiddleButton);
  EXPECT_EQ(widget.mapToGlobal(QPoint(15, 10)), shownAt);

  // The filter still refers to this menu and must notice that it is gone. The event is then passed
  // straight to eventFilter() so that its return value can be checked.
  delete menu;
  // The release is swallowed, and nothing is shown.
  QMouseEvent event(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1),
                    Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(filter->eventFilter(&widget, &event));
}
