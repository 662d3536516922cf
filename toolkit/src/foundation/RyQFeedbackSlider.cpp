/*
 * Draws a horizontal slider with a second value, the feedback, as a thin blue bar on top of it.
 * setFeedbackValue() stores the value, updateFeedbackPos() turns it into a pixel position, and
 * paintEvent() draws from that cached position. The position depends on the widget's width and
 * style, so it is worked out again on resize and show.
 */
#include "RyQFeedbackSlider.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyle>
#include <QStyleOptionSlider>

#include "RyQGlobal.h"

// The feedback starts at the maximum, and its position stays 0 until a resize or show event works
// it out.
RyQFeedbackSlider::RyQFeedbackSlider(int minValue, int maxValue, int pageStep, int value,
                                     QWidget *parent, const char *name)
  : RyQSlider(minValue, maxValue, pageStep, value, Qt::Horizontal, parent, name),
    myFeedbackValue(maxValue),
    myFeedbackPos(0)
{
}

RyQFeedbackSlider::~RyQFeedbackSlider() = default;

void RyQFeedbackSlider::setFeedbackValue(int value)
{
  // A value out of range fails the assertion and is clamped: with a range of 0 to 100, 120 becomes
  // 100.
  if (!RYQ_ASSERT(minimum() <= value))
    value = minimum();
  if (!RYQ_ASSERT(maximum() >= value))
    value = maximum();
  if (value == myFeedbackValue)
    return;
  myFeedbackValue = value;
  updateFeedbackPos();
  repaint();
}

void RyQFeedbackSlider::updateFeedbackPos()
{
  const int range = maximum() - minimum();
  if (!RYQ_ASSERT(range != 0))
    return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option,
                                               QStyle::SC_SliderHandle, this);
  const double handleWidth = handle.width();
  // The handle's centre travels only width minus handle width, starting half a handle in. With
  // width 110, handle 10, range 0 to 100 and feedback 50, this gives 5 + 50 * (100 / 100) = 55.
  // handleWidth is a double, which keeps the division from truncating.
  const double pos = handleWidth * 0.5 + (myFeedbackValue - minimum()) *
                                           ((width() - handleWidth) / range);
  myFeedbackPos = static_cast<int>(pos);
}

void RyQFeedbackSlider::paintEvent(QPaintEvent *event)
{
  // The base class paints first, otherwise it would cover the bar.
  RyQSlider::paintEvent(event);
  if (event == nullptr || event->rect().isEmpty())
    return;
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::blue);
  const int p = myFeedbackPos;
  const int h = height();
  const int half = static_cast<int>(h * 0.5);
  // Spans p - 1 to p + 1 over the lower half: a height of 20 gives y from 10 to 20.
  painter.drawPolygon(QPolygon({QPoint(p + 1, h), QPoint(p + 1, half), QPoint(p - 1, half),
                                QPoint(p - 1, h)}));
}

void RyQFeedbackSlider::resizeEvent(QResizeEvent *event)
{
  RyQSlider::resizeEvent(event);
  updateFeedbackPos();
}

void RyQFeedbackSlider::showEvent(QShowEvent *event)
{
  RyQSlider::showEvent(event);
  updateFeedbackPos();
}

QSize RyQFeedbackSlider::sizeHint() const
{
  ensurePolished();
  QStyleOptionSlider option;
  initStyleOption(&option);
  // Tick marks need room beyond the style's own thickness: 5 pixels for one side, 10 for both.
  int thickness = style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
  if (tickPosition() == QSlider::TicksBothSides)
    thickness += 10;
  else if (tickPosition() != QSlider::NoTicks)
    thickness += 5;
  return style()->sizeFromContents(QStyle::CT_Slider, &option, QSize(50, thickness), this);
}
