/*
 * Draws a thin grey line whose size policy, size and painted direction follow its orientation,
 * horizontal at first. setParentOrientation() takes the direction of the surroundings and turns
 * the line across it; setOrientation() then resizes the widget to its parent and invalidates the
 * parent's layout.
 */
#include "RyQSeparator.h"

#include <QLayout>
#include <QPainter>
#include <QPalette>

#include "RyQGlobal.h"

// The margin is the offset of the painted line from the edge, which centres it: a line width of 5
// gives 2, the middle of pixels 0 to 4.
RyQSeparator::RyQSeparator(QWidget *parent, const char *name,
                           Qt::WindowFlags flags, int lineWidth)
  : QWidget(parent, flags), myOrientation(Qt::Horizontal), myMargin(lineWidth / 2)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setMinimumWidth(lineWidth);
  setMinimumHeight(lineWidth);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  resize(width(), lineWidth);
  QPalette pal = palette();
  // Setting the colour in all three groups keeps the line the same when the window is inactive or
  // disabled.
  const QColor gray(160, 160, 164);
  pal.setColor(QPalette::Active, QPalette::WindowText, gray);
  pal.setColor(QPalette::Inactive, QPalette::WindowText, gray);
  pal.setColor(QPalette::Disabled, QPalette::WindowText, gray);
  setPalette(pal);
}

RyQSeparator::~RyQSeparator() = default;

Qt::Orientation RyQSeparator::orientation() const { return myOrientation; }

void RyQSeparator::setParentOrientation(Qt::Orientation orientation)
{
  setOrientation(orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
}

void RyQSeparator::setOrientation(Qt::Orientation orientation)
{
  if (orientation == myOrientation)
    return;
  myOrientation = orientation;
  QWidget *parent = parentWidget();
  if (parent == nullptr)
    return;
  if (myOrientation == Qt::Vertical)
  {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    resize(minimumWidth(), parent->height());
  }
  else
  {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    resize(parent->width(), minimumHeight());
  }
  if (parent->layout() != nullptr)
    parent->layout()->invalidate();
}

void RyQSeparator::paintEvent(QPaintEvent *)
{
  QPainter painter(this);
  QPen pen(palette().color(QPalette::WindowText));
  // A cosmetic pen of width 0 draws one pixel wide under any painter scaling.
  pen.setWidth(0);
  pen.setCosmetic(true);
  painter.setPen(pen);
  if (myOrientation == Qt::Horizontal)
    painter.drawLine(0, myMargin, width(), myMargin);
  else
    painter.drawLine(myMargin, 0, myMargin, height());
}
