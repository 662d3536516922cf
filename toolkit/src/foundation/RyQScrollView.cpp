/*
 * A scroll area that can be allowed to shrink to nothing, and that emits collapsed() when it is
 * resized to less than two pixels in either direction.
 */
#include "RyQScrollView.h"

#include <QResizeEvent>

#include "RyQGlobal.h"

RyQScrollView::RyQScrollView(QWidget *parent, const char *name,
                             Qt::WindowFlags flags, bool isCollapsible)
  : QScrollArea(parent), myIsCollapsible(isCollapsible)
{
  if (flags != Qt::WindowFlags())
    setWindowFlags(flags);
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQScrollView::~RyQScrollView() = default;

QSize RyQScrollView::minimumSizeHint() const
{
  // Without the zero hint a layout or splitter would normally stop at the scroll area's own
  // minimum.
  if (myIsCollapsible)
    return QSize(0, 0);
  return QScrollArea::minimumSizeHint();
}

bool RyQScrollView::event(QEvent *event)
{
  // The scroll area's own resize (its resizeEvent follows the viewport).
  if (event != nullptr && event->type() == QEvent::Resize)
  {
    const QSize size = static_cast<QResizeEvent *>(event)->size();
    if (size.width() < 2 || size.height() < 2)
    {
      qDebug("RyQScrollView::resizeEvent() collapsed");
      // Emitted before the base class has handled the resize.
      emit collapsed();
    }
  }
  return QScrollArea::event(event);
}
