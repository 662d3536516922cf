// The spin boxes of the toolkit: texts of scaled values, normalised
// angles, wrapping arrows, commits from the keyboard, and their validators.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>
#include <vector>

#include "RyQDegreesSpinBox.h"
#include "RyQDoubleSpinBox.h"
#include "RyQGlobal.h"
#include "RyQSpinBox.h"
#include "RyQTestWarnings.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

// Makes textFromValue() callable from the tests, to check the number's text apart from the suffix
// that text() adds.
class DegreesBox : public RyQDegreesSpinBox
{
public:
  using RyQDegreesSpinBox::textFromValue;
};

// Opens textFromValue() in the same way, and inherits the constructors because these tests choose
// precision, range and step.
class DoubleBox : public RyQDoubleSpinBox
{
public:
  using RyQDoubleSpinBox::RyQDoubleSpinBox;
  using RyQDoubleSpinBox::textFromValue;
};

/// Records every (value, key commit) signal of a real-valued spin box.
template <typename Box, typename Signal>
std::vector<std::pair<double, bool>> *record(Box *box, Signal signal)
{
  // The list lives on the heap because the connected lambdas use it after this function returns.
  // It belongs to the box: the destroyed signal deletes it, so the returned pointer must not be
  // used once the box is gone.
  auto *seen = new std::vector<std::pair<double, bool>>();
  QObject::connect(box, signal, box, [seen](double value, bool isCommit) {
    seen->emplace_back(value, isCommit);
  });
  QObject::connect(box, &QObject::destroyed, [seen]() { delete seen; });
  return seen;
}

// The text the box shows for a number: the digits followed by the degree sign as suffix.
QString degrees(const char *number)
{
  return QString::fromLatin1(number) + RyQ::DEGREE_SIGN;
}

} // namespace

TEST(RyQDegreesSpinBox, ShowsTenthsWithOneDecimalAndTheDegreeSign)
{
  DegreesBox box;
  // The box counts in tenths of a degree. -5 is the telling case: its whole part is 0, which
  // carries no sign, yet the text must read -0.5.
  const std::vector<std::pair<int, const char *>> cases = {
      {-5, "-0.5"}, {-125, "-12.5"}, {3600, "360.0"}, {0, "0.0"}, {7, "0.7"}, {1800, "180.0"}};
  for (const auto &c : cases)
    EXPECT_EQ(QString::fromLatin1(c.second), box.textFromValue(c.first)) << c.first;

  box.setDegrees(-0.5);
  EXPECT_EQ(degrees("-0.5"), box.text());
}

TEST(RyQDegreesSpinBox, NormalisesAnglesAndEmitsOnlyOnChange)
{
  RyQDegreesSpinBox box;
  auto *seen = record(&box, &RyQDegreesSpinBox::degreesChanged);

  // 540 - 360 = 180, held as 1800 tenths. The half circle stays positive instead of turning into
  // -180, and a value set by code is not marked as a key commit.
  box.setDegrees(540);
  EXPECT_DOUBLE_EQ(180.0, box.getDegrees());
  EXPECT_EQ(1800, box.value());
  ASSERT_FALSE(seen->empty());
  EXPECT_DOUBLE_EQ(180.0, seen->back().first);
  EXPECT_FALSE(seen->back().second);

  const std::size_t count = seen->size();
  box.setDegrees(180.0);
  EXPECT_EQ(count, seen->size()) << "the angle shown already emits nothing";

  // -270 + 360 = 90.
  box.setDegrees(-270);
  EXPECT_DOUBLE_EQ(90.0, box.getDegrees());

  // -180 is kept as an angle, but the spin box shows its minimum.
  box.setDegrees(-180);
  EXPECT_EQ(-1799, box.value());
  EXPECT_EQ(degrees("-179.9"), box.text());
  // The signal carries the angle shown, not the -180 that was passed in.
  EXPECT_DOUBLE_EQ(-179.9, seen->back().first);
}

TEST(RyQDegreesSpinBox, ArrowsWrapAtTheHalfCircle)
{
  RyQDegreesSpinBox box;
  // A step is one degree, but a step past 180 lands on the lowest value, -179.9, and not on -179.
  // Stepping down from there returns to 180.
  box.setDegrees(180.0);
  box.stepUp();
  EXPECT_EQ(degrees("-179.9"), box.text());
  box.stepDown();
  EXPECT_EQ(degrees("180.0"), box.text());

  box.setDegrees(179.5);
  // The part beyond 180 is dropped: the result is -179.9, not 180.5 - 360 = -179.5.
  box.stepUp(); // 180.5 would pass 180
  EXPECT_DOUBLE_EQ(-179.9, box.getDegrees());

  box.setDegrees(10.0);
  box.stepUp();
  EXPECT_DOUBLE_EQ(11.0, box.getDegrees());
  // A typed angle beyond 360 is clamped to it, then normalised.
  box.selectAll();
  type(&box, QStringLiteral("370"));
  key(&box, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(0.0, box.getDegrees());

  // The range for typed angles is back after the step.
  EXPECT_EQ(3600, box.maximum());
  EXPECT_EQ(-1799, box.minimum());
}

TEST(RyQDegreesSpinBox, TypedAngleCommittedWithEnterIsNormalisedAndMarked)
{
  RyQDegreesSpinBox box;
  box.show();
  auto *seen = record(&box, &RyQDegreesSpinBox::degreesChanged);

  box.selectAll();
  // 27 is a valid angle by itself, so the pause before the last digit shows that a valid
  // intermediate number is not announced either.
  type(&box, QStringLiteral("27"));
  EXPECT_TRUE(seen->empty()) << "typing alone changes nothing";
  type(&box, QStringLiteral("0"));
  key(&box, Qt::Key_Return);

  // 270 - 360 = -90 degrees, or -900 tenths.
  EXPECT_EQ(-900, box.value());
  ASSERT_FALSE(seen->empty());
  EXPECT_DOUBLE_EQ(-90.0, seen->back().first);
  EXPECT_TRUE(seen->back().second);

  // The commit mark does not outlive the next signal: an arrow step is
  // never a key commit.
  box.stepUp();
  EXPECT_DOUBLE_EQ(-89.0, seen->back().first);
  EXPECT_FALSE(seen->back().second);
}

TEST(RyQDoubleSpinBox, ScalesItsRangeAndStepByThePrecision)
{
  // Precision 1 gives a scale of 10, by which the limits and the step are multiplied: 0.1 becomes
  // 1, 100.0 becomes 1000 and a step of 1.0 becomes 10.
  RyQDoubleSpinBox box(1, 0.1, 100.0, 1.0);
  EXPECT_EQ(1, box.minimum());
  EXPECT_EQ(1000, box.maximum());
  EXPECT_EQ(10, box.singleStep());
  EXPECT_EQ(10, box.getScale());

  // 12.34 times 10 is 123.4, held as 123. The box keeps only the whole number, so reading it back
  // gives 12.3.
  box.setDoubleValue(12.34);
  EXPECT_EQ(123, box.value());
  EXPECT_EQ(QStringLiteral("12.3"), box.text());
  EXPECT_DOUBLE_EQ(12.3, box.getDoubleValue());
}

TEST(RyQDoubleSpinBox, TextPadsTheFractionToThePrecision)
{
  DoubleBox box(2, -100.0, 100.0, 0.5);
  // With two decimals the values are hundredths. 5 needs a padding zero to read 0.05 rather than
  // 0.5, and -5 must keep its sign although its whole part is 0.
  const std::vector<std::pair<int, const char *>> cases = {
      {5, "0.05"}, {-1234, "-12.34"}, {-5, "-0.05"}, {100, "1.00"}, {0, "0.00"}};
  for (const auto &c : cases)
    EXPECT_EQ(QString::fromLatin1(c.second), box.textFromValue(c.first)) << c.first;
}

TEST(RyQDoubleSpinBox, PrecisionOutOfRangeIsReportedAndWorksInWholeUnits)
{
  // The values just outside the accepted precisions, 1 to 4.
  for (const int precision : {0, 5})
  {
    // Must exist before the box, whose constructor raises the report. The scale then falls back to
    // 1, so 12 is held as 12, while the text still shows decimals.
    RyQTestWarnings warnings;
    DoubleBox box(precision, 0.0, 100.0, 1.0);
    EXPECT_EQ(1, warnings.assertCount("precision > 0 && precision < 5"));
    EXPECT_EQ(1, box.getScale());
    box.setDoubleValue(12);
    EXPECT_EQ(12, box.value());
    EXPECT_EQ(precision == 0 ? QStringLiteral("12.0") : QStringLiteral("12.00000"),
              box.text());
  }
}

TEST(RyQDoubleSpinBox, EverySetEmitsAndTypedValuesAreKeyCommits)
{
  RyQDoubleSpinBox box(2, 0.0, 100.0, 1.0);
  box.show();
  auto *seen = record(&box, &RyQDoubleSpinBox::doubleValueChanged);

  box.setDoubleValue(3.5);
  const std::size_t count = seen->size();
  // Unlike the degrees box, this one also announces a value it already has. Code connected to the
  // signal cannot take it as proof of a change.
  box.setDoubleValue(3.5);
  EXPECT_GT(seen->size(), count) << "an unchanged value is announced again";

  box.selectAll();
  type(&box, QStringLiteral("12.34"));
  // Key_Enter is the keypad's key; the degrees tests commit with Key_Return. 12.34 is held as 1234
  // hundredths.
  key(&box, Qt::Key_Enter);
  EXPECT_EQ(1234, box.value());
  ASSERT_FALSE(seen->empty());
  EXPECT_DOUBLE_EQ(12.34, seen->back().first);
  EXPECT_TRUE(seen->back().second);
}

TEST(RyQSpinBoxValidators, CheckTheNumberWithoutTheSuffix)
{
  RyQDegreesSpinBox box;
  struct Case
  {
    QString input;
    QValidator::State state;
  };
  // An empty number or a lone minus can still become valid and must be Intermediate, or the user
  // could not type through it. Letters can never be completed to a number, even after a valid
  // digit.
  const std::vector<Case> cases = {
      {degrees("12.5"), QValidator::Acceptable},
      {degrees("-45"), QValidator::Acceptable},
      {QStringLiteral("12.5"), QValidator::Acceptable}, // suffix left out
      {degrees(""), QValidator::Intermediate},
      {degrees("-"), QValidator::Intermediate},
      {degrees("abc"), QValidator::Invalid},
      {degrees("1x"), QValidator::Invalid},
  };
  for (const Case &c : cases)
  {
    // validate() takes its text by reference and may rewrite it, so each case passes a copy and
    // compares it with the original afterwards.
    QString input = c.input;
    int pos = 0;
    EXPECT_EQ(c.state, box.validate(input, pos)) << qPrintable(c.input);
    EXPECT_EQ(c.input, input) << "the text keeps its suffix";
  }
}

TEST(RyQSpinBoxValidators, RefuseAMinusWhereNothingIsNegativeAndAcceptTheSpecialText)
{
  // With a minimum of 0 no number can start with a minus, so it is refused at once, where the
  // degrees box waits for more.
  RyQDoubleSpinBox box(1, 0.0, 50.0, 1.0);
  box.setSuffix(QStringLiteral(" m"));
  box.setSpecialValueText(QStringLiteral("Auto"));
  struct Case
  {
    const char *input;
    QValidator::State state;
  };
  // The start of the special text counts as Intermediate so that it can be typed letter by letter;
  // Ax leads neither to it nor to a number.
  const std::vector<Case> cases = {
      {"-1 m", QValidator::Invalid},
      {"2.5 m", QValidator::Acceptable},
      {"2.5m", QValidator::Acceptable}, // the suffix without its blank
      {"Au", QValidator::Intermediate},
      {"Auto", QValidator::Acceptable},
      {"Ax", QValidator::Invalid},
  };
  for (const Case &c : cases)
  {
    QString input = QString::fromLatin1(c.input);
    int pos = 0;
    EXPECT_EQ(c.state, box.validate(input, pos)) << c.input;
  }
}

TEST(RyQSpinBox, TypedNumberCountsWhenTheFocusLeaves)
{
  RyQTestWarnings warnings;
  // The name given here appears in the debug message checked at the end.
  RyQSpinBox box(0, 100, 1, nullptr, "distance");
  box.show();
  std::vector<int> changed;
  QObject::connect(&box, &QSpinBox::valueChanged, &box,
                   [&changed](int value) { changed.push_back(value); });

  box.selectAll();
  type(&box, QStringLiteral("42"));
  EXPECT_TRUE(changed.empty());

  // Sent straight to the box, so the test does not depend on the window really having the focus.
  // The handler has run when sendEvent() returns, and it must commit the number exactly once.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(&box, &focusOut);
  ASSERT_EQ(1u, changed.size());
  EXPECT_EQ(42, changed[0]);
  EXPECT_EQ(1, warnings.debugCount(
                   QStringLiteral("RyQSpinBox::focusOutEvent(distance) editor is modified")));
}
