/*
 * Draws a black line along its top edge, as wide as the widget.
 */
#include "KwECalendarDayDragWidget.h"

#include <QPainter>

KwECalendarDayDragWidget::KwECalendarDayDragWidget(QWidget *parent) : QWidget(parent)
{
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(parent != nullptr ? parent->width() : 0, 2);
}

KwECalendarDayDragWidget::~KwECalendarDayDragWidget() = default;

void KwECalendarDayDragWidget::paintEvent(QPaintEvent *)
{
  QPainter painter(this);
  // Centred on row 0, the pen reaches rows -1 to 1 and so fills both rows.
  painter.setPen(QPen(Qt::black, 3, Qt::SolidLine));
  painter.drawLine(0, 0, width(), 0);
}
