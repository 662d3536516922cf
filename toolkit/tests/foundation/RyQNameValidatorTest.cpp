// Name fields of texts that go into a map file as quoted words: what the
// file cannot read back exactly as typed cannot be typed or pasted, and
// the user is told what it is instead of seeing keys vanish; a text the
// field already holds (read from a file) can still be mended.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolTip>

#include "RyQNameValidator.h"
#include "RyQSignalSpy.h"
#include "RyQWidgetTestInput.h"

using RyQWidgetTestInput::pump;
using RyQWidgetTestInput::type;

TEST(RyQNameValidator, RefusedCharactersAreNamedInATipAndTheRestIsKept)
{
  QLineEdit field;
  auto *validator = new RyQNameValidator(&field);
  field.setValidator(validator);
  field.show();
  RyQSignalSpy refused(validator, &RyQNameValidator::refused);

  type(&field, QStringLiteral("Kitchen #1; 50% \"best\""));
  EXPECT_EQ(field.text(), "Kitchen 1 50 best");
  EXPECT_EQ(refused.size(), 5) << "one word per refused key";
  const QString refusal =
    "A name cannot hold #, ;, %, a double quote, a line break or a letter outside Latin-1, begin "
    "or end with a blank, or hold two blanks in a row or a backslash before a blank.";
  EXPECT_EQ(validator->refusal(), refusal);
  if (refused.size() > 0)
  {
    EXPECT_EQ(refused[0][0].toString(), refusal);
  }
  pump();
  EXPECT_TRUE(QToolTip::text().contains("begin or end with a blank")) << QToolTip::text().toStdString();
  QToolTip::hideText();

  // Pasted or inserted texts: taken whole or refused whole, with the word.
  struct Case
  {
    QString text;
    bool isTaken;
    bool hasRefusedCharacter;
    bool isAcceptable; // as the field's text at OK
  };
  const Case cases[] = {
    {QString::fromUtf8("Küche à l'est"), true, false, true},
    {QStringLiteral("Bob's desk"), true, false, true},
    {QStringLiteral("Dock 7 (north)"), true, false, true},
    {QStringLiteral("back\\slash\\"), true, false, true},
    {QStringLiteral("trail "), true, false, false}, // a word may follow
    {QString::fromUtf8("Küche ☕"), false, true, false},
    {QString::fromUtf8("Кухня"), false, true, false},
    {QString::fromUtf8("Gate → A"), false, true, false},
    {QStringLiteral(" lead"), false, false, false},
    {QStringLiteral("two  blanks"), false, false, false},
    {QStringLiteral("a\\ b"), false, false, false},
    {QStringLiteral("two\nlines"), false, true, false},
    {QStringLiteral("tab\there"), false, true, false},
    {QString::fromUtf8("next\u0085line"), false, true, false},
    {QStringLiteral("del\x7f"), false, true, false},
    {QStringLiteral("50%"), false, true, false},
    {QStringLiteral("say \"hi\""), false, true, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text.toStdString());
    field.clear();
    const int before = refused.size();
    field.insert(c.text);
    EXPECT_EQ(field.text(), c.isTaken ? c.text : QString());
    EXPECT_EQ(refused.size(), before + (c.isTaken ? 0 : 1));
    EXPECT_EQ(RyQNameValidator::hasRefusedCharacter(c.text), c.hasRefusedCharacter);
    EXPECT_EQ(validator->isAcceptable(c.text), c.isAcceptable);
  }

  // Another field says what it is.
  QLineEdit description;
  description.setValidator(new RyQNameValidator(
    QStringLiteral("A description cannot hold #, ;, %, a double quote or a line break."),
    &description));
  description.show();
  type(&description, QStringLiteral("50%"));
  EXPECT_EQ(description.text(), "50");
  pump();
  EXPECT_TRUE(QToolTip::text().contains("A description cannot hold")) << QToolTip::text().toStdString();
  QToolTip::hideText();
}

TEST(RyQNameValidator, TheLengthIsHeldAndATextReadFromAFileCanBeMended)
{
  QLineEdit field;
  auto *validator = new RyQNameValidator(&field);
  field.setValidator(validator);
  field.show();
  validator->setMaxLength(5);
  EXPECT_TRUE(validator->refusal().endsWith("It can be at most 5 characters long."))
    << validator->refusal().toStdString();
  validator->setMaxLength(5, QStringLiteral("With this description it holds %1."));
  EXPECT_TRUE(validator->refusal().endsWith("With this description it holds 5."));

  type(&field, QStringLiteral("1234567"));
  EXPECT_EQ(field.text(), "12345") << "keys past the room are refused";
  field.clear();
  field.insert(QStringLiteral("123456"));
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(validator->isAcceptable(QStringLiteral("12345")));
  EXPECT_FALSE(validator->isAcceptable(QStringLiteral("123456")));

  // A text put in by the program (read from a file) that the field would
  // not take: editing it is not refused unless the edit adds to what is
  // refused, so the user can mend it; OK still refuses it until then.
  validator->setMaxLength(-1);
  field.setText(QStringLiteral(" say \"hi\"  now"));
  field.end(false);
  type(&field, QStringLiteral("!"));
  EXPECT_EQ(field.text(), " say \"hi\"  now!");
  type(&field, QStringLiteral("\"#"));
  EXPECT_EQ(field.text(), " say \"hi\"  now!") << "a new quote or # is still refused";
  field.home(false);
  field.del();
  EXPECT_EQ(field.text(), "say \"hi\"  now!");
  EXPECT_FALSE(validator->isAcceptable(field.text()));
  field.setText(QStringLiteral("1234567"));
  validator->setMaxLength(5);
  field.end(false);
  field.backspace();
  EXPECT_EQ(field.text(), "123456") << "a text too long can be shortened";
  type(&field, QStringLiteral("x"));
  EXPECT_EQ(field.text(), "123456") << "not lengthened";
}
