/*
 * Lays out a single child widget at the top of this one, centred sideways and shrunk in proportion
 * when it would be too tall. The first widget child added is taken, and its place is worked out
 * again on child and resize events.
 */
#include "RyQCenterWidget.h"

#include <QChildEvent>
#include <QResizeEvent>
#include <cstdlib>

RyQCenterWidget::RyQCenterWidget(QWidget *parent) : QWidget(parent) {}

void RyQCenterWidget::placeChild(int width, int height)
{
  QWidget *child = myChild.data();
  if (child == nullptr)
    return;
  const int childHeight = child->heightForWidth(width);
  int w = width;
  int h = childHeight < 0 ? 0 : childHeight;
  if (childHeight > height)
  {
    // With 800 by 300 to fill and a child that wants height 600, w is 800 / 600 * 300 = 400, and
    // the child starts at x = 200.
    w = static_cast<int>(static_cast<double>(width) / childHeight * height);
    h = height;
  }
  child->resize(w, h);
  child->move(std::abs(w - width) / 2, 0);
}

void RyQCenterWidget::childEvent(QChildEvent *event)
{
  if (event->removed() && event->child() == myChild.data())
  {
    // A child on its way out is not laid out again.
    myChild = nullptr;
  }
  else if (myChild.isNull() && event->added() && event->child()->isWidgetType())
  {
    myChild = static_cast<QWidget *>(event->child());
  }
  placeChild(width(), height());
  QWidget::childEvent(event);
}

void RyQCenterWidget::resizeEvent(QResizeEvent *event)
{
  placeChild(event->size().width(), event->size().height());
  QWidget::resizeEvent(event);
}
