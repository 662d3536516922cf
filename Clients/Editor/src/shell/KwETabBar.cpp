/*
 * Draws tabs in two fonts while laying them out with one. The bar's own font is the bold one, so
 * Qt's size calculations reserve room for bold text, and painting then picks the font for each
 * label through labelFont().
 */
#include "KwETabBar.h"

#include <algorithm>

#include <QStyleOptionTab>
#include <QStylePainter>
#include <QToolButton>

KwETabBar::KwETabBar(QWidget *parent, const char *name)
  : QTabBar(parent), myNormalFont(font()), myBoldFont(font())
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  // myNormalFont was copied from font() before setFont() below changes it.
  myBoldFont.setBold(true);
  // The bar's own font sizes the tabs.
  setFont(myBoldFont);
}

KwETabBar::~KwETabBar() = default;

QFont KwETabBar::labelFont(int index) const
{
  return index == currentIndex() ? myBoldFont : myNormalFont;
}

QSize KwETabBar::minimumSizeHint() const
{
  QSize least = QTabBar::minimumSizeHint();
  const bool isAlong = shape() == RoundedNorth || shape() == RoundedSouth ||
                       shape() == TriangularNorth || shape() == TriangularSouth;
  if (!usesScrollButtons() || !isAlong)
    return least;
  int buttons = 0;
  // QTabBar offers no access to its scroll buttons, so they are recognized by object name.
  for (const QToolButton *button : findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
    if (button->objectName().startsWith(QLatin1String("Scroll")))
      buttons += button->sizeHint().width();
  // With buttons 32 wide together and an average character of 7, a hint of 200 drops to 32 + 21 =
  // 53.
  if (buttons > 0)
    least.setWidth(std::min(least.width(), buttons + 3 * fontMetrics().averageCharWidth()));
  return least;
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
