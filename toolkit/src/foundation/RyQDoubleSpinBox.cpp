/*
 * Edits a decimal number in an integer spin box by holding it as value times myScale. Text
 * conversion and the double accessors translate between the two forms, and each change of the
 * integer comes back through handleValueChanged to setDoubleValue, which emits doubleValueChanged.
 * myIsKeyCommit tells listeners whether a committing key led to the change.
 */
#include "RyQDoubleSpinBox.h"

#include <QKeyEvent>
#include <cmath>

#include "RyQDoubleValidator.h"
#include "RyQGlobal.h"

namespace {

// Clamped first, because casting a double outside the int range is undefined.
int clampToInt(double value)
{
  if (value >= 2147483647.0)
    return 2147483647;
  if (value <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(value);
}

// Scaled units, truncated toward zero; the tiny nudge away from zero keeps
// a value that came from scaled units (v / scale) on its own unit.
int truncateScaled(double value, int scale)
{
  // For example, 0.29 * 100 falls just short of 29 and would be cut to 28 without the nudge.
  const double scaled = value * scale;
  return clampToInt(scaled + (scaled >= 0.0 ? 1e-9 : -1e-9));
}

bool isCommitKey(const QEvent *event)
{
  if (event == nullptr || event->type() != QEvent::KeyPress)
    return false;
  switch (static_cast<const QKeyEvent *>(event)->key())
  {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return true;
  default:
    return false;
  }
}

} // namespace

RyQDoubleSpinBox::RyQDoubleSpinBox(int precision, double minValue, double maxValue,
                                   double step, QWidget *parent, const char *name)
  : QSpinBox(parent),
    myPrecision(precision),
    myScale(1),
    myDoubleValue(minValue),
    myIsKeyCommit(false),
    myValidator(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  if (RYQ_ASSERT(precision > 0 && precision < 5))
  {
    // Precision 2 gives a scale of 100; a refused precision leaves it at 1.
    for (int i = 0; i < precision; ++i)
      myScale *= 10;
  }
  myValidator = new RyQDoubleValidator(minValue, maxValue, precision, this);
  setRange(truncateScaled(minValue, myScale), truncateScaled(maxValue, myScale));
  setSingleStep(truncateScaled(step, myScale));
  // Typed text counts when it is committed, not on every key stroke.
  setKeyboardTracking(false);
  // Connected after the range is set, so that adjusting the value to it emits no
  // doubleValueChanged.
  connect(this, &QSpinBox::valueChanged, this, &RyQDoubleSpinBox::handleValueChanged);
}

RyQDoubleSpinBox::~RyQDoubleSpinBox() = default;

double RyQDoubleSpinBox::getDoubleValue()
{
  myDoubleValue = static_cast<double>(value()) / myScale;
  return myDoubleValue;
}

void RyQDoubleSpinBox::setDoubleValue(double value)
{
  if (!std::isfinite(value))
    return;
  myDoubleValue = value;
  // Rounds to the nearest unit, where typed text is truncated: at scale 100, 1.239 becomes 124
  // here but 123 when typed. The nested call through handleValueChanged finds the value already
  // set, which ends the recursion.
  setValue(clampToInt(std::floor(value * myScale + 0.5)));
  emit doubleValueChanged(value, myIsKeyCommit);
  myIsKeyCommit = false;
}

void RyQDoubleSpinBox::handleValueChanged(int value)
{
  setDoubleValue(static_cast<double>(value) / myScale);
}

void RyQDoubleSpinBox::stepBy(int steps)
{
  // A step is not a key commit, so a flag left from an earlier key is dropped first.
  myIsKeyCommit = false;
  QSpinBox::stepBy(steps);
}

QValidator::State RyQDoubleSpinBox::validate(QString &input, int &pos) const
{
  // The Qt spin box may validate while it is being set up.
  if (myValidator == nullptr)
    return QSpinBox::validate(input, pos);
  return myValidator->validate(input, pos);
}

QString RyQDoubleSpinBox::textFromValue(int value) const
{
  // Widened first, since the smallest int has no positive counterpart.
  const qint64 absolute = std::llabs(static_cast<qint64>(value));
  // The padding keeps the places: at precision 2, 105 reads "1.05", not "1.5".
  const QString fraction =
      QString::number(absolute % myScale).rightJustified(myPrecision, QLatin1Char('0'));
  QString text = QStringLiteral("%1.%2").arg(absolute / myScale).arg(fraction);
  // The sign is added by hand, because -5 at scale 100 has a whole part of 0, which shows none.
  if (value < 0)
    text.prepend(QLatin1Char('-'));
  return text;
}

int RyQDoubleSpinBox::valueFromText(const QString &text) const
{
  QString clean = text;
  if (!prefix().isEmpty() && clean.startsWith(prefix()))
    clean.remove(0, prefix().length());
  if (!suffix().isEmpty() && clean.endsWith(suffix()))
    clean.chop(suffix().length());
  bool isOk = false;
  const double number = clean.trimmed().toDouble(&isOk);
  // Unreadable text keeps the current value.
  if (!isOk || !std::isfinite(number))
    return value();
  return truncateScaled(number, myScale);
}

bool RyQDoubleSpinBox::event(QEvent *event)
{
  // Raised before the base class handles the key, as that may already commit the text.
  if (isCommitKey(event))
    myIsKeyCommit = true;
  return QSpinBox::event(event);
}
