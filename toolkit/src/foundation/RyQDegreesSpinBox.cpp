#include "RyQDegreesSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <cmath>

#include "RyQDegreesValidator.h"
#include "RyQGlobal.h"

namespace {

const int MIN_TENTHS = -1799;
const int MAX_TENTHS = 3600;
// The arrows stop (and wrap) at 180.0 degrees.
const int MAX_STEP_TENTHS = 1800;

// Tenths of a degree, truncated toward zero.  The tiny nudge away from
// zero keeps a value that came from tenths (x / 10) on its own tenth
// where the product falls just short of it.
int toTenths(double degrees)
{
  const double scaled = degrees * 10.0;
  const double nudged = scaled + (scaled >= 0.0 ? 1e-9 : -1e-9);
  if (nudged >= 2147483647.0)
    return 2147483647;
  if (nudged <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(nudged);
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

RyQDegreesSpinBox::RyQDegreesSpinBox(QWidget *parent, const char *name)
  : QSpinBox(parent), myDegrees(0.0), myIsKeyCommit(false), myValidator(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  myValidator = new RyQDegreesValidator(-179.9, 360.0, 1, this);
  setRange(MIN_TENTHS, MAX_TENTHS);
  setWrapping(true);
  setSingleStep(10);
  setSuffix(QStringLiteral("%1").arg(RyQ::DEGREE_SIGN));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Typed text counts when it is committed, not on every key stroke.
  setKeyboardTracking(false);
  connect(this, &QSpinBox::valueChanged, this, &RyQDegreesSpinBox::handleValueChanged);
}

RyQDegreesSpinBox::~RyQDegreesSpinBox() = default;

double RyQDegreesSpinBox::getDegrees()
{
  myDegrees = value() / 10.0;
  return myDegrees;
}

void RyQDegreesSpinBox::setDegrees(double degrees)
{
  if (!std::isfinite(degrees))
    return;
  degrees = std::fmod(degrees, 360.0);
  while (degrees > 180.0)
    degrees -= 360.0;
  while (degrees < -180.0)
    degrees += 360.0;
  if (degrees == myDegrees)
    return;
  myDegrees = degrees;
  // Clamped here: with wrapping on, the Qt spin box would wrap a value
  // beyond its range to the other end.
  setValue(qBound(minimum(), toTenths(degrees), maximum()));
  // Setting the value may have come back through handleValueChanged and
  // changed the angle (to the minimum, for -180).
  emit degreesChanged(myDegrees, myIsKeyCommit);
  myIsKeyCommit = false;
}

void RyQDegreesSpinBox::handleValueChanged(int value) { setDegrees(value / 10.0); }

void RyQDegreesSpinBox::stepBy(int steps)
{
  myIsKeyCommit = false;
  QLineEdit *editor = lineEdit();
  if (editor != nullptr && editor->isModified())
  {
    interpretText();
    editor->setModified(false);
  }
  setMaximum(MAX_STEP_TENTHS);
  // A step that would pass an end wraps to the other end at once.
  const int step = singleStep();
  for (int i = 0; i < std::abs(steps); ++i)
  {
    if (steps > 0)
    {
      if (wrapping() && value() + step > maximum())
        setValue(minimum());
      else
        setValue(value() + step);
    }
    else
    {
      if (wrapping() && value() - step < minimum())
        setValue(maximum());
      else
        setValue(value() - step);
    }
  }
  setRange(MIN_TENTHS, MAX_TENTHS);
  selectAll();
}

QValidator::State RyQDegreesSpinBox::validate(QString &input, int &pos) const
{
  // The Qt spin box may validate while it is being set up.
  if (myValidator == nullptr)
    return QSpinBox::validate(input, pos);
  return myValidator->validate(input, pos);
}

QString RyQDegreesSpinBox::textFromValue(int value) const
{
  const qint64 absolute = std::llabs(static_cast<qint64>(value));
  QString text = QStringLiteral("%1.%2").arg(absolute / 10).arg(absolute % 10);
  if (value < 0)
    text.prepend(QLatin1Char('-'));
  return text;
}

int RyQDegreesSpinBox::valueFromText(const QString &text) const
{
  QString clean = text;
  if (!prefix().isEmpty() && clean.startsWith(prefix()))
    clean.remove(0, prefix().length());
  if (!suffix().isEmpty() && clean.endsWith(suffix()))
    clean.chop(suffix().length());
  else if (!suffix().trimmed().isEmpty() && clean.endsWith(suffix().trimmed()))
    clean.chop(suffix().trimmed().length());
  bool isOk = false;
  const double degrees = clean.trimmed().toDouble(&isOk);
  if (!isOk || !std::isfinite(degrees))
    return value();
  // A typed angle beyond the range is clamped, not wrapped.
  return qBound(minimum(), toTenths(degrees), maximum());
}

bool RyQDegreesSpinBox::event(QEvent *event)
{
  // Tab and Backtab move the focus before any key handler sees them.
  if (isCommitKey(event))
    myIsKeyCommit = true;
  return QSpinBox::event(event);
}
