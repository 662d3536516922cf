#include "RyQDoubleValidator.h"

#include <QLocale>
#include <QSpinBox>

#include "RyQGlobal.h"

RyQDoubleValidator::RyQDoubleValidator(double bottom, double top, int decimals,
                                       QSpinBox *spinBox, const char *name)
  : QDoubleValidator(bottom, top, decimals, spinBox),
    mySpinBox(spinBox),
    myDecimals(decimals)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  // The spin boxes write and read their numbers with a decimal point
  // whatever the user's locale.
  QLocale locale = QLocale::c();
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  setLocale(locale);
  setNotation(QDoubleValidator::StandardNotation);
}

RyQDoubleValidator::~RyQDoubleValidator() = default;

QValidator::State RyQDoubleValidator::validateNumber(QString &input, int &pos) const
{
  return QDoubleValidator::validate(input, pos);
}

QValidator::State RyQDoubleValidator::validate(QString &input, int &pos) const
{
  if (mySpinBox == nullptr)
    return validateNumber(input, pos);
  const QString suffix = mySpinBox->suffix();
  const QString strippedSuffix = suffix.trimmed();

  // The range is the spin box's integer range, which is wider than its
  // real range: the number typed is only checked for being a number (and
  // for a minus sign where nothing negative is allowed).
  auto *self = const_cast<RyQDoubleValidator *>(this);
  self->setRange(mySpinBox->minimum(), mySpinBox->maximum(), myDecimals);

  if (suffix.isEmpty())
    return validateNumber(input, pos);

  QString ending;
  if (input.length() >= suffix.length() && input.endsWith(suffix))
    ending = suffix;
  else if (!strippedSuffix.isEmpty() && input.endsWith(strippedSuffix))
    ending = strippedSuffix;
  if (!ending.isEmpty())
  {
    QString head = input.left(input.length() - ending.length());
    const QValidator::State state = validateNumber(head, pos);
    input = head + ending;
    return state;
  }

  const QValidator::State state = validateNumber(input, pos);
  if (state != QValidator::Invalid)
    return state;
  const QString special = mySpinBox->specialValueText().trimmed();
  const QString typed = input.trimmed();
  if (!special.isEmpty() && special.startsWith(typed))
    return (special.length() == typed.length()) ? QValidator::Acceptable
                                                : QValidator::Intermediate;
  return QValidator::Invalid;
}
