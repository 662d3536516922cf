#include "RyQListBoxToolButton2.h"

RyQListBoxToolButton2::RyQListBoxToolButton2(const QPixmap &pixmap, const QString &text,
                                             RyQHasToolButtons *toolButtons, int buttonIndex)
  : RyQListBoxPixmap(pixmap, text), myToolButtons(toolButtons), myButtonIndex(buttonIndex)
{
}

RyQListBoxToolButton2::~RyQListBoxToolButton2() = default;
