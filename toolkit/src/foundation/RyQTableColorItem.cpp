#include "RyQTableColorItem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "RyQColorEditBox.h"
#include "RyQGlobal.h"
#include "RyQTable.h"

RyQTableColorItem::RyQTableColorItem(QTableWidget *table, EditType, const QColor &color)
  : QObject(nullptr), RyQTableEditItem(table, WhenCurrent), myColor(color)
{
  if (!RYQ_ASSERT(table != NULL))
    return;
  createColorEditBox();
  if (colorEditBox() != nullptr)
    RyQTableEditItem::setText(colorEditBox()->getText());
}

RyQTableColorItem::~RyQTableColorItem() = default;

void RyQTableColorItem::createColorEditBox()
{
  auto *box = new RyQColorEditBox(myColor, editorParent());
  myColorEditBox = box;
  // Until the table shows it as the cell's editor.
  box->hide();
  for (QObject *child : box->children())
  {
    if (RYQ_ASSERT(child != NULL) && child->isWidgetType())
      child->installEventFilter(this);
  }
  box->installEventFilter(this);
  box->adjustSize();
  connectToTable(box, SIGNAL(colorChanged(QRgb)));
}

QWidget *RyQTableColorItem::createEditor()
{
  if (!myColorEditBox)
    createColorEditBox();
  return myColorEditBox.data();
}

void RyQTableColorItem::setContentFromEditor(QWidget *widget)
{
  auto *box = qobject_cast<RyQColorEditBox *>(widget);
  if (box == nullptr)
  {
    RyQTableEditItem::setContentFromEditor(widget);
    return;
  }
  const QString typed = box->getText();
  bool ok = false;
  const QColor color = RyQColorEditBox::fromText(typed, &ok);
  if (!ok)
  {
    refuseEditorValue(typed, QCoreApplication::translate(
                               "RyQTableColorItem", "\"%1\" is not a colour."));
    return;
  }
  if (!isSameText(RyQColorEditBox::toText(myColor, true), typed))
    setModified(true);
  myColor = color;
  takeEditorValue(typed);
}

QString RyQTableColorItem::editorText()
{
  RyQColorEditBox *box = colorEditBox();
  return box != nullptr ? box->getText() : text();
}

void RyQTableColorItem::editorReleased(QWidget *editor)
{
  if (editor != nullptr && editor == myColorEditBox)
    myColorEditBox = nullptr;
  RyQTableEditItem::editorReleased(editor);
}

QSize RyQTableColorItem::cellSizeHint(const QSize &standardHint)
{
  return QSize(standardHint.width() + 56, standardHint.height());
}

bool RyQTableColorItem::paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                                  bool isSelected)
{
  const int w = option.rect.width();
  const int h = option.rect.height();
  const QPalette &palette = option.palette;
  painter->fillRect(0, 0, w, h,
                    isSelected ? palette.brush(QPalette::Highlight) : palette.brush(QPalette::Base));
  if (w > 52)
    painter->fillRect(w - 52, 0, 50, h, RyQColorEditBox::toOpaque(myColor));
  painter->setPen(isSelected ? palette.color(QPalette::HighlightedText)
                             : palette.color(QPalette::Text));
  int alignment = static_cast<int>(textAlignment());
  if (alignment == 0)
    alignment = Qt::AlignLeft | Qt::AlignVCenter;
  painter->drawText(QRect(2, 0, w - 4, h), alignment, text());
  return true;
}

bool RyQTableColorItem::eventFilter(QObject *watched, QEvent *event)
{
  if (event != nullptr &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress ||
       event->type() == QEvent::FocusIn) &&
      myColorEditBox && (watched == myColorEditBox || watched->parent() == myColorEditBox))
  {
    RyQTable *table = getTable();
    if (table != nullptr && tableWidget() == table &&
        (table->currentRow() != row() || table->currentColumn() != column()))
      table->setCurrentCell(row(), column());
  }
  return QObject::eventFilter(watched, event);
}
