#ifndef RYQTABLECOLORITEM_H
#define RYQTABLECOLORITEM_H

#include <QColor>
#include <QObject>

#include "RyQTableEditItem.h"

#include "RyQColorEditBox.h"

/// A table cell holding a colour: it shows the colour's text with a
/// swatch at its right end and edits through a RyQColorEditBox while it
/// is the current cell.  A text that does not denote a colour is never
/// taken: the cell keeps its last colour and says why.
class RyQTableColorItem : public QObject, public RyQTableEditItem
{
  Q_OBJECT

public:
  /// The edit type is always WhenCurrent; the argument is kept for callers.
  RyQTableColorItem(QTableWidget *table, EditType editType, const QColor &color);
  ~RyQTableColorItem() override;

  QColor color() const { return myColor; }
  RyQColorEditBox *colorEditBox() const
  {
    return qobject_cast<RyQColorEditBox *>(myColorEditBox.data());
  }

  QWidget *createEditor() override;
  void setContentFromEditor(QWidget *widget) override;
  QString editorText() override;
  void editorReleased(QWidget *editor) override;
  QSize cellSizeHint(const QSize &standardHint) override;
  bool paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                 bool isSelected) override;

  /// A press, a key or the focus in any part of the box makes the cell the
  /// table's current cell.
  bool eventFilter(QObject *watched, QEvent *event) override;

protected:
  void createColorEditBox();

  QColor myColor;
  /// The box, held as a plain widget so that the event filter can compare
  /// it safely while it is being destroyed.
  QPointer<QWidget> myColorEditBox;
};

#endif // RYQTABLECOLORITEM_H
