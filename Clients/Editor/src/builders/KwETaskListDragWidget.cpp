/*
 * Starts hidden and 2 pixels high; the view moves, resizes and shows it while a drag goes on.
 */
#include "KwETaskListDragWidget.h"

#include <QPainter>
#include <QPen>

KwETaskListDragWidget::KwETaskListDragWidget(QWidget *parent) : QWidget(parent)
{
  setObjectName(QStringLiteral("dropIndicator"));
  setEnabled(false);
  // Mouse events pass through to the view under the line.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  if (parent != nullptr)
    resize(parent->width(), 2);
}

KwETaskListDragWidget::~KwETaskListDragWidget() = default;

void KwETaskListDragWidget::paintEvent(QPaintEvent *)
{
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(0, 0, width(), 0);
}
