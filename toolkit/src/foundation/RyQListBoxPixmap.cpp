#include "RyQListBoxPixmap.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

#include "RyQListBoxText.h"

RyQListBoxPixmap::RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap)
  : QListWidgetItem(nullptr, RTTI)
{
  init(listBox, pixmap, false, nullptr);
}

RyQListBoxPixmap::RyQListBoxPixmap(const QPixmap &pixmap) : QListWidgetItem(nullptr, RTTI)
{
  init(nullptr, pixmap, false, nullptr);
}

RyQListBoxPixmap::RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap,
                                   QListWidgetItem *after)
  : QListWidgetItem(nullptr, RTTI)
{
  init(listBox, pixmap, true, after);
}

RyQListBoxPixmap::RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap,
                                   const QString &text)
  : QListWidgetItem(text, nullptr, RTTI)
{
  init(listBox, pixmap, false, nullptr);
}

RyQListBoxPixmap::RyQListBoxPixmap(const QPixmap &pixmap, const QString &text)
  : QListWidgetItem(text, nullptr, RTTI)
{
  init(nullptr, pixmap, false, nullptr);
}

RyQListBoxPixmap::RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap,
                                   const QString &text, QListWidgetItem *after)
  : QListWidgetItem(text, nullptr, RTTI)
{
  init(listBox, pixmap, true, after);
}

void RyQListBoxPixmap::init(QListWidget *listBox, const QPixmap &pixmap,
                            bool isInsertAfter, QListWidgetItem *after)
{
  myPixmap = pixmap;
  if (listBox == nullptr)
    return;
  if (isInsertAfter)
    listBox->insertItem(after != nullptr ? listBox->row(after) + 1 : 0, this);
  else
    listBox->addItem(this);
}

RyQListBoxPixmap::~RyQListBoxPixmap() = default;

int RyQListBoxPixmap::height(const QListWidget *listBox) const
{
  int h = myPixmap.isNull() ? 0 : myPixmap.height();
  if (!text().isEmpty() && listBox != nullptr)
    h = qMax(h, QFontMetrics(listBox->font()).lineSpacing() + 2);
  return h + 2 * RyQListBoxText::getItemMargin();
}

int RyQListBoxPixmap::width(const QListWidget *listBox) const
{
  const int pw = myPixmap.isNull() ? 0 : myPixmap.width();
  if (text().isEmpty() || listBox == nullptr)
    return pw + 6;
  return pw + QFontMetrics(listBox->font()).horizontalAdvance(text()) + 6;
}

void RyQListBoxPixmap::paint(QPainter *painter)
{
  if (painter == nullptr)
    return;
  const int itemHeight = height(listWidget());
  const int pw = myPixmap.isNull() ? 0 : myPixmap.width();
  if (!myPixmap.isNull())
    painter->drawPixmap(3, (itemHeight - myPixmap.height()) / 2, myPixmap);
  if (!text().isEmpty())
  {
    const QFontMetrics metrics = painter->fontMetrics();
    const int y = (itemHeight - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(pw + 5, y, text());
  }
  RyQListBoxText::paintSeparator(painter, listWidget(), itemHeight);
}
