#include "RyQNameValidator.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QToolTip>
#include <algorithm>

#include "RyMapInterface.h"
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

/// The words of a text being typed: a blank at its end begins the next.
int typedWords(const QString &text)
{
  const bool isWordBegun = text.endsWith(QLatin1Char(' ')) && !text.trimmed().isEmpty();
  return RyQNameValidator::wordsOf(text) + (isWordBegun ? 1 : 0);
}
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
  QString text = myRefusal;
  // Each limit the field has, in its sentence or the default one.
  auto tell = [&text](int limit, const QString &sentence, const QString &defaultSentence) {
    if (limit >= 0)
      text += QLatin1Char(' ') + (sentence.isEmpty() ? defaultSentence : sentence).arg(limit);
  };
  tell(myMaxLength, myLengthWords,
       QCoreApplication::translate("RyQNameValidator", "It can be at most %1 characters long."));
  tell(myMaxWords, myWordsSentence,
       QCoreApplication::translate("RyQNameValidator", "It can hold at most %1 words."));
  return text;
}

void RyQNameValidator::setMaxLength(int maxLength, const QString &lengthWords)
{
  myMaxLength = maxLength;
  myLengthWords = lengthWords;
}

void RyQNameValidator::setMaxWords(int maxWords, const QString &wordsSentence)
{
  myMaxWords = maxWords;
  myWordsSentence = wordsSentence;
}

int RyQNameValidator::wordsOf(const QString &text)
{
  // A field holds no tab or other white space than blanks.
  return std::max(1, static_cast<int>(RyMapInterface::countWords(text.toLatin1().constData())));
}

bool RyQNameValidator::isAcceptable(const QString &text) const
{
  return !hasRefusedCharacter(text) && RyQMapFileText::isKept(text, myMaxLength) &&
         (myMaxWords < 0 || wordsOf(text) <= myMaxWords);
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
    (myMaxLength >= 0 && input.size() > myMaxLength && input.size() > before.size()) ||
    (myMaxWords >= 0 && typedWords(input) > myMaxWords && typedWords(input) > typedWords(before));
  if (!isRefused)
    return Acceptable;
  showRefusal();
  return Invalid;
}
