// Name fields of texts that go into a map file as quoted words: the
// characters the file cannot hold cannot be typed or pasted, and the user
// is told which they are instead of seeing keys vanish.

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
  const QString refusal = "A name cannot hold #, ;, %, a double quote or a line break.";
  EXPECT_EQ(validator->refusal(), refusal);
  if (refused.size() > 0)
  {
    EXPECT_EQ(refused[0][0].toString(), refusal);
  }
  pump();
  EXPECT_TRUE(QToolTip::text().contains(refusal)) << QToolTip::text().toStdString();
  QToolTip::hideText();

  // Pasted or inserted texts: taken whole or refused whole, with the word.
  struct Case
  {
    QString text;
    bool isTaken;
  };
  const Case cases[] = {
    {QStringLiteral("Küche ☕"), true},
    {QStringLiteral("Bob's desk"), true},
    {QStringLiteral("Dock 7 (north)"), true},
    {QStringLiteral("two\nlines"), false},
    {QStringLiteral("tab\there"), false},
    {QString::fromUtf8("next\u0085line"), false},
    {QStringLiteral("del\x7f"), false},
    {QStringLiteral("50%"), false},
    {QStringLiteral("say \"hi\""), false},
  };
  for (const Case &c : cases)
  {
    field.clear();
    const int before = refused.size();
    field.insert(c.text);
    EXPECT_EQ(field.text(), c.isTaken ? c.text : QString()) << c.text.toStdString();
    EXPECT_EQ(refused.size(), before + (c.isTaken ? 0 : 1)) << c.text.toStdString();
    EXPECT_EQ(RyQNameValidator::hasRefusedCharacter(c.text), !c.isTaken) << c.text.toStdString();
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
