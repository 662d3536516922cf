// Sliders: the feedback marker's place and its clamping, the rows of a
// feedback slider box (names, page steps, following the feedback,
// disabling), and the slider cell whose value lives in its slider.

#include <gtest/gtest.h>

#include <QLabel>
#include <QStyle>
#include <QStyleOptionSlider>

#include "RyQFeedbackSlider.h"
#include "RyQFeedbackSliderBox.h"
#include "RyQSignalSpy.h"
#include "RyQSlider.h"
#include "RyQTable.h"
#include "RyQTableSliderItem.h"
#include "RyQTestWarnings.h"
#include "RyQToolButton.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

// Asks the current style for the handle's width, so the expected positions hold under whichever
// style the test runs with. initFrom() copies only general widget state such as the rectangle and
// palette; the range and position must be filled in by hand.
int handleWidth(RyQFeedbackSlider *slider)
{
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = Qt::Horizontal;
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  option.sliderPosition = slider->sliderPosition();
  option.sliderValue = slider->value();
  return slider->style()
    ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
    .width();
}

// Replaces the decision whether a slider follows its feedback by a flag the test flips. The slider
// passed in is ignored, so the flag holds for every row.
class Box : public RyQFeedbackSliderBox
{
public:
  using RyQFeedbackSliderBox::RyQFeedbackSliderBox;
  bool isFollowingFeedback(RyQFeedbackSlider *) override { return myIsFollowing; }
  bool myIsFollowing = false;
};

} // namespace

TEST(RyQFeedbackSlider, TheMarkerStandsWhereTheHandlesCentreWouldForTheFeedback)
{
  RyQFeedbackSlider slider(0, 100, 10, 0);
  // The width of 200 enters the expected positions below. pump() lets the resize and show take
  // effect before any geometry is read.
  slider.resize(200, 30);
  slider.show();
  pump();
  EXPECT_EQ(slider.feedbackValue(), 100) << "the marker starts at the maximum";
  const int handle = handleWidth(&slider);
  for (int value : {50, 0, 100})
  {
    slider.setFeedbackValue(value);
    // The handle's centre can travel the width less one handle. With a handle 20 wide that is 180
    // pixels, or 1.8 per unit: 0 gives 10, 50 gives 100 and 100 gives 190. The cast drops any
    // fraction.
    EXPECT_EQ(slider.feedbackPos(),
              static_cast<int>(handle * 0.5 + value * ((200.0 - handle) / 100)))
      << value;
  }

  RyQTestWarnings warnings;
  // A value outside the range is both reported and clamped. assertCount() is given the text of the
  // failed condition, so rewording that condition breaks this test.
  slider.setFeedbackValue(150);
  EXPECT_EQ(slider.feedbackValue(), 100);
  EXPECT_EQ(warnings.assertCount("maximum() >= value"), 1);
  slider.setFeedbackValue(-5);
  EXPECT_EQ(slider.feedbackValue(), 0);
  EXPECT_EQ(warnings.assertCount("minimum() <= value"), 1);

  // With minimum equal to maximum there is no range to divide by; the marker's place is then 0 and
  // the condition is reported.
  RyQFeedbackSlider flat(5, 5, 0, 5);
  flat.resize(100, 20);
  flat.show();
  pump();
  EXPECT_EQ(flat.feedbackPos(), 0);
  EXPECT_GE(warnings.assertCount("range != 0"), 1);
  EXPECT_EQ(flat.sizeHint().width() < 84, true) << "preferred length is 50 pixels";
}

TEST(RyQFeedbackSliderBox, RowsFollowTheirFeedbackAsTheKindSaysAndResetWhenDisabled)
{
  Box box(0);
  struct Row
  {
    const char *label;
    int min;
    int max;
    const char *name;
    int pageStep;
  };
  // The object name is the label without its trailing colon. The page steps match a tenth of the
  // range in whole numbers: 5 / 10 gives 0 and 20 / 10 gives 2.
  for (const Row &r : {Row{"Pan:", 0, 5, "Pan", 0}, Row{"Zoom", -10, 10, "Zoom", 2}})
  {
    const int index = box.addSlider(QString::fromLatin1(r.label), QIcon(), QIcon(),
                                    QStringLiteral("-"), QStringLiteral("+"), r.min, r.max);
    RyQFeedbackSlider *slider = box.getSlider(index);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->objectName(), QString::fromLatin1(r.name));
    EXPECT_EQ(slider->pageStep(), r.pageStep);
    EXPECT_EQ(slider->value(), r.min);
    EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
  }
  RyQFeedbackSlider *zoom = box.getSlider(1);
  RyQSignalSpy moves(zoom, &QSlider::valueChanged);
  box.setFeedbackValue(zoom, 4);
  EXPECT_EQ(zoom->feedbackValue(), 4);
  EXPECT_EQ(zoom->value(), -10) << "not following: only the marker moves";
  box.myIsFollowing = true;
  // One signal in total after this call also proves that the earlier feedback of 4 sent none.
  box.setFeedbackValue(zoom, 6);
  EXPECT_EQ(zoom->value(), 6);
  EXPECT_EQ(moves.size(), 1);

  // Disabling takes both the value and the marker from 6 to the minimum, -10. Listeners to
  // valueChanged do not hear of it, and enabling the row again does not bring the 6 back.
  box.setSliderEnabled(1, false);
  EXPECT_FALSE(box.isSliderEnabled(1));
  EXPECT_FALSE(zoom->isEnabled());
  EXPECT_EQ(zoom->value(), -10);
  EXPECT_EQ(zoom->feedbackValue(), -10);
  EXPECT_EQ(moves.size(), 1) << "a reset announces nothing";
  box.setSliderEnabled(1, true);
  EXPECT_EQ(zoom->value(), -10);

  // A step button steps its slider.
  QList<RyQToolButton *> buttons = box.findChildren<RyQToolButton *>();
  // Two rows with two step buttons each. The check must stop the test here, as at(3) needs four
  // entries.
  ASSERT_EQ(buttons.size(), 4);
  buttons.at(3)->click(); // the second row's step-up button
  EXPECT_EQ(zoom->value(), -10 + zoom->singleStep());

  RyQTestWarnings warnings;
  // Index 2 is one past the last row and accounts for the single warning counted below; both calls
  // with -1 stay silent.
  EXPECT_EQ(box.getSlider(2), nullptr);
  EXPECT_FALSE(box.isSliderEnabled(-1));
  box.setSliderEnabled(-1, false);
  EXPECT_EQ(warnings.warnings().size(), 1) << "-1 stands for no row and is not reported";
}

TEST(RyQTableSliderItem, TheCellsValueIsItsSlidersAndEveryMoveIsAnnounced)
{
  RyQTable table(1, 2);
  auto *item = new RyQTableSliderItem(&table, 10, 0, 100);
  table.setItem(0, 0, item);
  table.setItem(0, 1, new QTableWidgetItem());
  // Starts on the other cell, so that the press on the slider further down has a current cell to
  // change.
  table.setCurrentCell(0, 1);
  table.show();
  pump();
  ASSERT_NE(item->slider(), nullptr);
  EXPECT_EQ(table.cellWidget(0, 0), item->slider()->parentWidget()) << "kept in the cell";
  EXPECT_EQ(item->text(), "10");
  EXPECT_EQ(item->valueLabel()->text(), "10");
  // Room for the widest value, so the label need not grow as the value goes from two digits to
  // three.
  EXPECT_GE(item->valueLabel()->minimumWidth(),
            item->valueLabel()->fontMetrics().horizontalAdvance("100") + 2);
  EXPECT_EQ(item->slider()->pageStep(), 10);

  RyQSignalSpy changes(&table, &RyQTable::valueChanged);
  // Each value differs from the one before, as a slider sends no signal for a value it already
  // has.
  for (int value : {11, 12, 42})
    item->slider()->setValue(value);
  EXPECT_EQ(changes.size(), 3);
  EXPECT_EQ(item->text(), "42");
  EXPECT_EQ(item->valueLabel()->text(), "42");
  EXPECT_TRUE(item->isModified());

  item->setModified(false);
  // The text goes through the slider and comes back as what the slider accepted: 150 becomes 100,
  // which still differs from 42 and so marks the cell modified.
  item->setText(QStringLiteral("150"));
  EXPECT_EQ(item->text(), "100") << "clamped by the slider";
  EXPECT_TRUE(item->isModified());
  {
    RyQTestWarnings warnings;
    item->setText(QStringLiteral("abc"));
    EXPECT_EQ(item->text(), "100");
    EXPECT_EQ(warnings.assertCount("ok"), 1);
  }

  // A press on the slider of a cell that is not current makes it current.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(item->slider(), &press);
  EXPECT_EQ(table.currentColumn(), 0);

  RyQTable smallTable(1, 1);
  // This item lives on the stack and is never given to setItem(), since a table deletes the items
  // it holds. Its slider exists without being placed in a cell.
  RyQTableSliderItem small(&smallTable, 0, 0, 5);
  EXPECT_EQ(small.slider()->pageStep(), 0);
}
