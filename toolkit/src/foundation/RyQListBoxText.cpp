#include "RyQListBoxText.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>

#include "RyQGlobal.h"

int RyQListBoxText::ourItemMargin = 0;
bool RyQListBoxText::ourIsDrawSeparators = false;

RyQListBoxText::RyQListBoxText(QListWidget *listBox, const QString &text)
  : QListWidgetItem(text, listBox, RTTI)
{
}

RyQListBoxText::RyQListBoxText(const QString &text) : QListWidgetItem(text, nullptr, RTTI) {}

RyQListBoxText::RyQListBoxText(QListWidget *listBox, const QString &text,
                               QListWidgetItem *after)
  : QListWidgetItem(text, nullptr, RTTI)
{
  if (listBox != nullptr)
    listBox->insertItem(after != nullptr ? listBox->row(after) + 1 : 0, this);
}

RyQListBoxText::~RyQListBoxText() = default;

void RyQListBoxText::setItemMargin(int margin)
{
  if (!RYQ_ASSERT(margin >= 0))
    return;
  ourItemMargin = margin;
}

int RyQListBoxText::getItemMargin() { return ourItemMargin; }

void RyQListBoxText::setDrawSeparators(bool isDrawSeparators)
{
  ourIsDrawSeparators = isDrawSeparators;
}

bool RyQListBoxText::isDrawSeparators() { return ourIsDrawSeparators; }

int RyQListBoxText::height(const QListWidget *listBox) const
{
  int h = 0;
  if (listBox != nullptr)
    h = QFontMetrics(listBox->font()).lineSpacing() + 2;
  return h + 2 * ourItemMargin;
}

int RyQListBoxText::width(const QListWidget *listBox) const
{
  if (listBox == nullptr)
    return 0;
  return QFontMetrics(listBox->font()).horizontalAdvance(text()) + 6;
}

void RyQListBoxText::paint(QPainter *painter)
{
  if (painter == nullptr)
    return;
  const int itemHeight = height(listWidget());
  const QFontMetrics metrics = painter->fontMetrics();
  const int y = (itemHeight - metrics.height()) / 2 + metrics.ascent();
  painter->drawText(3, y, text());
  paintSeparator(painter, listWidget(), itemHeight);
}

void RyQListBoxText::paintSeparator(QPainter *painter, const QListWidget *listBox,
                                    int itemHeight)
{
  if (!ourIsDrawSeparators || painter == nullptr || listBox == nullptr)
    return;
  const QPen oldPen = painter->pen();
  QPen pen(listBox->palette().color(QPalette::Shadow));
  pen.setWidth(1);
  painter->setPen(pen);
  painter->drawLine(0, itemHeight - 1, listBox->viewport()->width(), itemHeight - 1);
  painter->setPen(oldPen);
}
