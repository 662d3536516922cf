/*
 * Opens a menu when the chosen mouse button is released over a watched widget, at the cursor or at
 * a fixed place. The short constructor selects the right button and the cursor position.
 */
#include "RyQContextMenuEventFilter.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWidget>

#include "RyQGlobal.h"

RyQContextMenuEventFilter::RyQContextMenuEventFilter(QMenu *menu,
                                                     QWidget *widget,
                                                     QObject *parent)
  : RyQContextMenuEventFilter(false, QPoint(0, 0), Qt::RightButton, menu,
                              widget, parent)
{
}

RyQContextMenuEventFilter::RyQContextMenuEventFilter(bool isFixedPos,
                                                     const QPoint &pos,
                                                     int button, QMenu *menu,
                                                     QWidget *widget,
                                                     QObject *parent)
  : QObject(parent),
    myIsFixedPos(isFixedPos),
    myPos(pos),
    myButton(button),
    myMenu(menu),
    myWidget(widget),
    myIsDebug(false),
    myPopupWidget(nullptr)
{
}

RyQContextMenuEventFilter::~RyQContextMenuEventFilter() = default;

bool RyQContextMenuEventFilter::eventFilter(QObject *watched, QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return false;
  // Without a widget, the filter answers for every object it is installed on.
  if (myWidget != nullptr && watched != myWidget)
    return false;
  if (myIsDebug && event->type() != QEvent::Paint)
    qDebug("RyQContextMenuEventFilter::eventFilter %i", static_cast<int>(event->type()));
  if (event->type() != QEvent::MouseButtonRelease ||
      static_cast<int>(static_cast<QMouseEvent *>(event)->button()) != myButton)
    return QObject::eventFilter(watched, event);
  // The release is swallowed even when the menu has been deleted.
  if (myMenu.isNull())
    return true;

  // Set only while the menu is open: exec blocks until it closes, so the menu's actions can tell
  // where it was opened.
  myPopupWidget = watched;
  QPoint pos;
  // A fixed position is in myWidget's coordinates; without a widget the cursor is used.
  if (myIsFixedPos && myWidget != nullptr)
    pos = myWidget->mapToGlobal(myPos);
  else
    pos = QCursor::pos();
  myMenu->exec(pos);
  myPopupWidget = nullptr;
  return true;
}
