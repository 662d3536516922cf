/*
 * A slider that can be set up in one constructor call and moved a single step at a time from code.
 */
#include "RyQSlider.h"

#include "RyQGlobal.h"

RyQSlider::RyQSlider(QWidget *parent, const char *name) : QSlider(parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQSlider::RyQSlider(Qt::Orientation orientation, QWidget *parent, const char *name)
  : QSlider(orientation, parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQSlider::RyQSlider(int minValue, int maxValue, int pageStep, int value,
                     Qt::Orientation orientation, QWidget *parent, const char *name)
  : QSlider(orientation, parent)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  // The range comes before the value because the slider clamps a value to the range in force: with
  // Qt's default of 0 to 99, a value of 150 would become 99.
  setRange(minValue, maxValue);
  setPageStep(pageStep);
  setValue(value);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(pageStep);
}

RyQSlider::~RyQSlider() = default;

void RyQSlider::addLineStep() { triggerAction(QAbstractSlider::SliderSingleStepAdd); }

void RyQSlider::subtractLineStep() { triggerAction(QAbstractSlider::SliderSingleStepSub); }
