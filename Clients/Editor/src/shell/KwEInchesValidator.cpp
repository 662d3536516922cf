/*
 * Checks typed lengths in feet and inches in two stages: validate first rejects text that breaks a
 * rule on characters or their number, then lets RyQ::fromCoordString decide whether the rest is a
 * complete length. Rejections go to showError, which beeps and, after several in a row, explains
 * the format. myErrorCount links the two.
 */
#include "KwEInchesValidator.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"

namespace
{
// Digits, ".", "/", "'", the inch mark, white space and "-" only.
const QRegularExpression ALLOWED(
  QRegularExpression::anchoredPattern(QStringLiteral("(\\d|\\.|\\/|\\'|\\\"|\\s|-)*")));
// The inch mark last, with only white space after it.
const QRegularExpression INCH_LAST(
  QRegularExpression::anchoredPattern(QStringLiteral("(\\d|\\.|\\/|\\'|\\s|-)*\\\"(\\s)*")));

// The context must be the one named in the QT_TRANSLATE_NOOP marks below; under another, the
// lookup finds nothing and returns the English text.
QString translate(const char *text)
{
  return QCoreApplication::translate("KwEInchesValidator", text);
}
} // namespace

KwEInchesValidator::KwEInchesValidator(QObject *parent, const char *name)
  : QValidator(parent), myErrorCount(0)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

KwEInchesValidator::~KwEInchesValidator() = default;

// The first broken rule decides the message. Two hyphens are allowed for a sign and a joined
// fraction, as in -2' 11-1/2"; that is why a decimal point excludes a second hyphen as well as a
// slash.
QValidator::State KwEInchesValidator::validate(QString &input, int &) const
{
  const char *error = nullptr;
  const int points = input.count(QLatin1Char('.'));
  const int hyphens = input.count(QLatin1Char('-'));
  const int slashes = input.count(QLatin1Char('/'));
  const int feetMarks = input.count(QLatin1Char('\''));
  const int inchMarks = input.count(QLatin1Char('"'));
  if (!ALLOWED.match(input).hasMatch())
    error = QT_TRANSLATE_NOOP("KwEInchesValidator",
                              "Only digits and the following characters may be "
                              "entered:\n\t'  \"  -  .  /");
  else if (points > 1)
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "Only one decimal point (.) may be entered.");
  else if (hyphens > 2)
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "At most two hyphens (-) may be entered.");
  else if (slashes > 1)
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "Only one forward slash (/) may be entered.");
  else if (feetMarks > 1)
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "Only one foot symbol (') may be entered.");
  else if (inchMarks > 1)
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "Only one inch symbol (\") may be entered.");
  else if (points > 0 && (slashes > 0 || hyphens == 2))
    error = QT_TRANSLATE_NOOP("KwEInchesValidator",
                              "Either a decimal (.) or a fraction (/) may be entered, but not both.");
  else if (inchMarks > 0 && !INCH_LAST.match(input).hasMatch())
    error = QT_TRANSLATE_NOOP("KwEInchesValidator", "The inch symbol (\") must be at the end.");

  if (error != nullptr)
  {
    // Invalid makes a line edit refuse the change, whereas Intermediate lets the user go on
    // typing.
    showError(translate(error));
    return Invalid;
  }
  // Reset before parsing, so unfinished but permitted text also ends a run of errors.
  myErrorCount = 0;
  bool ok = true;
  RyQ::fromCoordString(input, &ok);
  return ok ? Acceptable : Intermediate;
}

void KwEInchesValidator::fixup(QString &) const {}

void KwEInchesValidator::showError(const QString &message) const
{
  QApplication::beep();
  ++myErrorCount;
  // Three rejections in a row only beep; the fourth opens the message and starts the count again.
  if (myErrorCount <= 3)
    return;
  myErrorCount = 0;
  RyQEnv *env = RyQEnv::getIt();
  RyQMessageBox::information(
    qobject_cast<QWidget *>(parent()), env != nullptr ? env->getAppName() : QString(),
    translate("%1\n\nExamples of valid input include:\n\t-2' 11-1/2\"\n\t2' 11.5\"\n\t2.5'\n\t11\"\n")
      .arg(message),
    translate("OK"), QString(), QString(), 0, -1, Qt::PlainText);
}
