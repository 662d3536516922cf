/*
 * A menu that also carries one plain widget pointer for its callers, null until set; refreshing
 * pixmaps does nothing here.
 */
#include "RyQPopupMenu.h"

#include "RyQGlobal.h"

RyQPopupMenu::RyQPopupMenu(QWidget *parent, const char *name)
  : QMenu(parent), myPopupWidget(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQPopupMenu::~RyQPopupMenu() = default;

QWidget *RyQPopupMenu::getPopupWidget() { return myPopupWidget; }

void RyQPopupMenu::setPopupWidget(QWidget *widget) { myPopupWidget = widget; }

void RyQPopupMenu::refreshPixmaps() {}
