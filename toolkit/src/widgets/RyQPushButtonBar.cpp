/*
 * Lines up its child widgets in a row or column and gives all push buttons one common size.
 * Callers just create widgets with the bar as parent: childEvent() notes them in myNewChildren,
 * and layOutNewChildren() later puts them into the layout in order of creation. Whatever measures,
 * shows or extends the bar flushes that list first, so that no pending child is missed.
 */
#include "RyQPushButtonBar.h"

#include <QBoxLayout>
#include <QChildEvent>
#include <QMetaObject>

#include "RyQGlobal.h"

// Both defaults are shared by all bars and read in the constructor, so a change reaches only bars
// created afterwards.
int RyQPushButtonBar::ourDefaultSpacing = 12;
int RyQPushButtonBar::ourDefaultMargin = 6;

RyQPushButtonBar::RyQPushButtonBar(QWidget *parent, const char *name,
                                   bool isHorizontal, bool isStretchFirst)
  : QFrame(parent),
    myLayout(nullptr),
    myMaxButtonWidth(0),
    myMaxButtonHeight(0)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  // A right-to-left application mirrors a left-to-right box by itself, so
  // the direction is given in logical terms only.
  myLayout = new QBoxLayout(isHorizontal ? QBoxLayout::LeftToRight
                                         : QBoxLayout::TopToBottom,
                            this);
  const int margin = getDefaultMargin();
  myLayout->setContentsMargins(margin, margin, margin, margin);
  myLayout->setSpacing(getDefaultSpacing());
  if (isHorizontal)
  {
    // The leading stretch pushes the buttons to the far end; a vertical bar ignores
    // isStretchFirst.
    if (isStretchFirst)
      myLayout->addStretch(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  else
  {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  }
}

RyQPushButtonBar::~RyQPushButtonBar() = default;

void RyQPushButtonBar::setDefaultSpacing(int spacing)
{
  if (!RYQ_ASSERT(spacing >= 0))
    return;
  ourDefaultSpacing = spacing;
}

int RyQPushButtonBar::getDefaultSpacing() { return ourDefaultSpacing; }

void RyQPushButtonBar::setDefaultMargin(int margin)
{
  if (!RYQ_ASSERT(margin >= 0))
    return;
  ourDefaultMargin = margin;
}

int RyQPushButtonBar::getDefaultMargin() { return ourDefaultMargin; }

void RyQPushButtonBar::childEvent(QChildEvent *event)
{
  if (event != nullptr && event->added() && event->child() != nullptr &&
      event->child()->isWidgetType())
  {
    // One queued call serves a whole batch: three buttons created in a row cause a single pass,
    // since only the first finds the list empty.
    const bool isFirst = myNewChildren.isEmpty();
    myNewChildren.append(QPointer<QWidget>(static_cast<QWidget *>(event->child())));
    // Children are laid out once their construction is over: at the
    // latest when the event loop runs, earlier when the bar is measured or
    // shown.
    if (isFirst)
      QMetaObject::invokeMethod(this, [this]() { layOutNewChildren(); },
                                Qt::QueuedConnection);
  }
  QFrame::childEvent(event);
}

// Const because the size hints call it.
void RyQPushButtonBar::layOutNewChildren() const
{
  if (myNewChildren.isEmpty())
    return;
  // Working on a copy with the list already emptied keeps a nested call from handling the same
  // children again.
  const QList<QPointer<QWidget>> children = myNewChildren;
  myNewChildren.clear();
  for (const QPointer<QWidget> &child : children)
  {
    QWidget *widget = child.data();
    // By now a child may have been deleted, moved to another parent, turned into a window or added
    // to the layout by hand.
    if (widget == nullptr || widget->parent() != this || widget->isWindow() ||
        myLayout->indexOf(widget) >= 0)
      continue;
    if (widget->inherits("RyQPushButton"))
      widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    myLayout->addWidget(widget);
  }
}

bool RyQPushButtonBar::event(QEvent *event)
{
  if (event != nullptr && (event->type() == QEvent::LayoutRequest ||
                           event->type() == QEvent::Polish))
    layOutNewChildren();
  return QFrame::event(event);
}

QSize RyQPushButtonBar::sizeHint() const
{
  layOutNewChildren();
  return QFrame::sizeHint();
}

QSize RyQPushButtonBar::minimumSizeHint() const
{
  layOutNewChildren();
  return QFrame::minimumSizeHint();
}

// Pending children go in first, otherwise the gap would land before buttons created earlier than
// this call.
void RyQPushButtonBar::addSpacing(int size)
{
  layOutNewChildren();
  myLayout->addSpacing(size);
}

void RyQPushButtonBar::adjustButtonSizes()
{
  layOutNewChildren();
  QList<QWidget *> buttons;
  // The search is recursive, so buttons nested inside other child widgets are resized too.
  for (QWidget *widget : findChildren<QWidget *>())
    if (widget->inherits("RyQPushButton"))
      buttons.append(widget);

  // The largest size must be known before any is applied: widths 80 and 110 make both buttons 110.
  // The maxima are members and carry over to the next call.
  for (QWidget *button : buttons)
  {
    button->adjustSize();
    if (button->width() > myMaxButtonWidth)
      myMaxButtonWidth = button->width();
    if (button->height() > myMaxButtonHeight)
      myMaxButtonHeight = button->height();
  }
  for (QWidget *button : buttons)
  {
    button->setMinimumWidth(myMaxButtonWidth);
    button->setMaximumWidth(myMaxButtonWidth);
    button->setMinimumHeight(myMaxButtonHeight);
    button->setMaximumHeight(myMaxButtonHeight);
  }
  myLayout->invalidate();
  myLayout->activate();
}

void RyQPushButtonBar::showEvent(QShowEvent *event)
{
  adjustButtonSizes();
  QFrame::showEvent(event);
}
