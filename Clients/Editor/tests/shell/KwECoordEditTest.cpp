// The coordinate field in millimetres, metres and feet/inches: the value it
// keeps, the texts it reads, its display-mode changes, and the feet/inches
// validator's rules, beeps and explanation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "KwECoordEdit.h"
#include "KwEInchesValidator.h"
#include "KwETestSupport.h"
#include "RyQGlobal.h"

namespace {

/// The display mode for one test, restored afterwards.
struct CoordMode
{
  explicit CoordMode(int mode) : myOld(RyQ::getCoordDisplay()) { RyQ::setCoordDisplay(mode); }
  ~CoordMode() { RyQ::setCoordDisplay(myOld); }
  int myOld;
};

/// Types the text into the field key by key, as the user does.
void typeInto(QWidget *widget, const QString &text)
{
  for (const QChar c : text)
  {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

} // namespace

TEST(KwECoordEdit, KeepsTheLastValidValueInEachMode)
{
  struct Case
  {
    int mode;
    const char *typed;
    bool ok;
    int mm;
  };
  for (const Case &c : {
         Case{RyQ::COORD_DISPLAY_MM, "1234", true, 1234},
         Case{RyQ::COORD_DISPLAY_MM, "-20", true, -20},
         Case{RyQ::COORD_DISPLAY_M, "1.5", true, 1500},
         Case{RyQ::COORD_DISPLAY_M, "-0.0004", true, 0},
         Case{RyQ::COORD_DISPLAY_FT_IN, "2' 11.5\"", true, 902},
         Case{RyQ::COORD_DISPLAY_FT_IN, "-2' 11-1/2\"", true, -902},
         Case{RyQ::COORD_DISPLAY_FT_IN, "2.5'", true, 762},
         Case{RyQ::COORD_DISPLAY_FT_IN, "11\"", true, 279},
         Case{RyQ::COORD_DISPLAY_FT_IN, "3/4", true, 19},
         Case{RyQ::COORD_DISPLAY_FT_IN, "2'", true, 610},
         Case{RyQ::COORD_DISPLAY_MM, "", false, 0},
         Case{RyQ::COORD_DISPLAY_MM, "-", false, 0},
         Case{RyQ::COORD_DISPLAY_FT_IN, "1/", false, 0},
       })
  {
    CoordMode mode(c.mode);
    KwECoordEdit edit;
    edit.setCoord(77);
    bool ok = true;
    EXPECT_EQ(edit.coord(&ok), 77);
    EXPECT_TRUE(ok);
    edit.clear();
    typeInto(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.typed)) << c.typed;
    EXPECT_EQ(edit.coord(&ok), c.mm) << c.mode << " " << c.typed;
    EXPECT_EQ(ok, c.ok) << c.mode << " " << c.typed;
    // A refused text keeps the last value for the next mode change.
    edit.handleCoordDisplayChanged();
    EXPECT_EQ(edit.coord(&ok), c.ok ? c.mm : 77) << c.mode << " " << c.typed;
    EXPECT_TRUE(ok);
  }
}

TEST(KwECoordEdit, ShowsItsValueAgainInANewMode)
{
  CoordMode mode(RyQ::COORD_DISPLAY_M);
  KwECoordEdit edit;
  edit.setCoord(1234);
  EXPECT_EQ(edit.text(), "1.234");
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  edit.handleCoordDisplayChanged();
  EXPECT_EQ(edit.text(), "1234");
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_FT_IN);
  edit.handleCoordDisplayChanged();
  EXPECT_EQ(edit.text(), RyQ::toCoordEditString(1234));
  EXPECT_TRUE(edit.text().startsWith("4'")) << qPrintable(edit.text());
  EXPECT_NE(dynamic_cast<const KwEInchesValidator *>(edit.validator()), nullptr);
  bool ok = false;
  EXPECT_EQ(edit.coord(&ok), 1234) << "an unedited field is never read again";
  EXPECT_TRUE(ok);
}

TEST(KwECoordEdit, TellsWhetherItsTextWasTypedSinceAValueWasShown)
{
  // A property box keeps what the user typed while the object changes
  // under it: the field tells typed text from a value it was given, also
  // once the typed text was read and when the mode changes.
  CoordMode mode(RyQ::COORD_DISPLAY_MM);
  KwECoordEdit edit;
  edit.setCoord(1500);
  EXPECT_FALSE(edit.isTyped());
  edit.selectAll();
  typeInto(&edit, QStringLiteral("1200"));
  EXPECT_TRUE(edit.isTyped());
  bool ok = false;
  EXPECT_EQ(edit.coord(&ok), 1200);
  EXPECT_TRUE(edit.isTyped()) << "read, it is still what was typed";
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_M);
  edit.handleCoordDisplayChanged();
  EXPECT_EQ(edit.text(), "1.200");
  EXPECT_TRUE(edit.isTyped()) << "shown in metres, it is still what was typed";
  edit.setCoord(800);
  EXPECT_FALSE(edit.isTyped());

  // A text that is no coordinate gives way to the last value at a change
  // of mode: that value was not typed.
  edit.selectAll();
  typeInto(&edit, QStringLiteral("-"));
  EXPECT_TRUE(edit.isTyped());
  RyQ::setCoordDisplay(RyQ::COORD_DISPLAY_MM);
  edit.handleCoordDisplayChanged();
  EXPECT_EQ(edit.text(), "800");
  EXPECT_FALSE(edit.isTyped());
}

TEST(KwEInchesValidator, RefusesKeystrokesThatCannotLeadToFeetAndInches)
{
  CoordMode mode(RyQ::COORD_DISPLAY_FT_IN);
  KwEBoxAnswers answers; // every fourth refusal in a row explains the rule
  KwEInchesValidator validator;
  struct Case
  {
    const char *text;
    QValidator::State state;
  };
  for (const Case &c : {
         Case{"2' 11-1/2\"", QValidator::Acceptable},
         Case{"-1.5", QValidator::Acceptable},
         Case{"11\"  ", QValidator::Acceptable},
         Case{"", QValidator::Acceptable}, // the field, not the validator, refuses it
         Case{"1/", QValidator::Intermediate},
         Case{"2x", QValidator::Invalid},
         Case{"1.2.3", QValidator::Invalid},
         Case{"1-2-3-4", QValidator::Invalid},
         Case{"1/2/3", QValidator::Invalid},
         Case{"1'2'", QValidator::Invalid},
         Case{"1\"2\"", QValidator::Invalid},
         Case{"1.5-1/2", QValidator::Invalid},
         Case{"-1-1.5", QValidator::Invalid},
         Case{"11\"3", QValidator::Invalid},
       })
  {
    QString text = QString::fromLatin1(c.text);
    int position = 0;
    EXPECT_EQ(validator.validate(text, position), c.state) << c.text;
  }
}

TEST(KwEInchesValidator, TheFourthRefusalInARowExplainsTheRule)
{
  CoordMode mode(RyQ::COORD_DISPLAY_FT_IN);
  KwEBoxAnswers answers;
  KwECoordEdit edit;
  edit.setText(QStringLiteral("1.5"));
  edit.end(false);
  for (int i = 0; i < 3; ++i)
    typeInto(&edit, QStringLiteral("."));
  EXPECT_TRUE(answers.texts.isEmpty()) << "the first three only beep";
  typeInto(&edit, QStringLiteral("."));
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith("Only one decimal point (.) may be entered.\n\n"
                                          "Examples of valid input include:"));
  EXPECT_EQ(edit.text(), "1.5");
  // An accepted keystroke starts the count again.
  typeInto(&edit, QStringLiteral("'"));
  for (int i = 0; i < 3; ++i)
    typeInto(&edit, QStringLiteral("x"));
  EXPECT_EQ(answers.texts.size(), 1);
}
