#include "KwETabBar.h"

#include <QStyleOptionTab>
#include <QStylePainter>

KwETabBar::KwETabBar(QWidget *parent, const char *name)
  : QTabBar(parent), myNormalFont(font()), myBoldFont(font())
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myBoldFont.setBold(true);
  // The bar's own font sizes the tabs.
  setFont(myBoldFont);
}

KwETabBar::~KwETabBar() = default;

QFont KwETabBar::labelFont(int index) const
{
  return index == currentIndex() ? myBoldFont : myNormalFont;
}

void KwETabBar::paintEvent(QPaintEvent *)
{
  QStylePainter painter(this);
  for (int i = 0; i < count(); ++i)
  {
    QStyleOptionTab option;
    initStyleOption(&option, i);
    painter.drawControl(QStyle::CE_TabBarTabShape, option);
    painter.setFont(labelFont(i));
    painter.drawControl(QStyle::CE_TabBarTabLabel, option);
  }
}
