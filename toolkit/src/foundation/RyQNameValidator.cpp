#include "RyQNameValidator.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolTip>

#include "RyQGlobal.h"
#include "RyQMapFileText.h"

namespace
{
int countRefused(const QString &text)
{
  int count = 0;
  for (const QChar c : text)
    if (RyQNameValidator::isRefusedCharacter(c))
      ++count;
  return count;
}

bool startsWithBlank(const QString &text) { return text.startsWith(QLatin1Char(' ')); }
} // namespace

RyQNameValidator::RyQNameValidator(QObject *parent)
  : RyQNameValidator(QCoreApplication::translate(
                       "RyQNameValidator",
                       "A name cannot hold #, ;, %, a double quote, a line break or a letter "
                       "outside Latin-1, begin or end with a blank, or hold two blanks in a row "
                       "or a backslash before a blank."),
                     parent)
{
}

RyQNameValidator::RyQNameValidator(const QString &refusal, QObject *parent)
  : QValidator(parent), myRefusal(refusal)
{
  // While a change is validated the field already shows it: the text
  // before it is the one the field last took.
  if (auto *field = qobject_cast<QLineEdit *>(parent))
  {
    myTakenText = field->text();
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString &text) { myTakenText = text; });
  }
}

RyQNameValidator::~RyQNameValidator() = default;

bool RyQNameValidator::isRefusedCharacter(QChar c)
{
  // Control characters as the route builder's names refuse them (C0, DEL
  // and C1), so that a name taken here is taken there too.
  return c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('%') ||
         c == QLatin1Char('"') || c.category() == QChar::Other_Control || c.unicode() > 0xFF;
}

bool RyQNameValidator::hasRefusedCharacter(const QString &text)
{
  for (const QChar c : text)
  {
    if (isRefusedCharacter(c))
      return true;
  }
  return false;
}

QString RyQNameValidator::refusal() const
{
  if (myMaxLength < 0)
    return myRefusal;
  const QString words =
    myLengthWords.isEmpty()
      ? QCoreApplication::translate("RyQNameValidator", "It can be at most %1 characters long.")
      : myLengthWords;
  return myRefusal + QLatin1Char(' ') + words.arg(myMaxLength);
}

void RyQNameValidator::setMaxLength(int maxLength, const QString &lengthWords)
{
  myMaxLength = maxLength;
  myLengthWords = lengthWords;
}

bool RyQNameValidator::isAcceptable(const QString &text) const
{
  return !hasRefusedCharacter(text) && RyQMapFileText::isKept(text, myMaxLength);
}

void RyQNameValidator::showRefusal() const
{
  const QString text = refusal();
  auto *field = qobject_cast<QWidget *>(parent());
  if (field != nullptr && field->isVisible())
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       RyQ::toPlainToolTip(text), field);
  emit const_cast<RyQNameValidator *>(this)->refused(text);
}

QValidator::State RyQNameValidator::validate(QString &input, int &) const
{
  // What the field holds before this change: a text read from a file may
  // already hold what is refused, and the user must be able to mend it.
  const QString &before = myTakenText;
  const bool isGrowing = input.size() >= before.size();
  const bool isRefused =
    countRefused(input) > countRefused(before) ||
    (isGrowing && startsWithBlank(input) && !startsWithBlank(before)) ||
    (isGrowing && input.count(QStringLiteral("  ")) > before.count(QStringLiteral("  "))) ||
    (isGrowing && input.count(QStringLiteral("\\ ")) > before.count(QStringLiteral("\\ "))) ||
    (myMaxLength >= 0 && input.size() > myMaxLength && input.size() > before.size());
  if (!isRefused)
    return Acceptable;
  showRefusal();
  return Invalid;
}
