#include "RyQNameValidator.h"

#include <QCoreApplication>
#include <QToolTip>

#include "RyQGlobal.h"

RyQNameValidator::RyQNameValidator(QObject *parent)
  : RyQNameValidator(QCoreApplication::translate("RyQNameValidator",
                                                 "A name cannot hold #, ;, %, a double quote or a line break."),
                     parent)
{
}

RyQNameValidator::RyQNameValidator(const QString &refusal, QObject *parent)
  : QValidator(parent), myRefusal(refusal)
{
}

RyQNameValidator::~RyQNameValidator() = default;

bool RyQNameValidator::hasRefusedCharacter(const QString &text)
{
  // Control characters as the route builder's names refuse them (C0, DEL
  // and C1), so that a name taken here is taken there too.
  for (const QChar c : text)
  {
    if (c == QLatin1Char('#') || c == QLatin1Char(';') || c == QLatin1Char('%') ||
        c == QLatin1Char('"') || c.category() == QChar::Other_Control)
      return true;
  }
  return false;
}

QValidator::State RyQNameValidator::validate(QString &input, int &) const
{
  if (!hasRefusedCharacter(input))
    return Acceptable;
  auto *field = qobject_cast<QWidget *>(parent());
  if (field != nullptr && field->isVisible())
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                       RyQ::toPlainToolTip(myRefusal), field);
  emit const_cast<RyQNameValidator *>(this)->refused(myRefusal);
  return Invalid;
}
