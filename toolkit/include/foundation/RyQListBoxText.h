#ifndef RYQLISTBOXTEXT_H
#define RYQLISTBOXTEXT_H

#include <QListWidgetItem>

class QListWidget;
class QPainter;

/// A text item of the toolkit's list boxes.  All toolkit items share a
/// process-wide margin above and below their contents and may draw a
/// separator line along their bottom edge.  A list box of the toolkit
/// draws and measures them through their own paint, height and width.
class RyQListBoxText : public QListWidgetItem
{
public:
  /// The item type of toolkit text items.
  static constexpr int RTTI = 2001;

  /// Appended to the list box when one is given.
  RyQListBoxText(QListWidget *listBox, const QString &text = QString());
  explicit RyQListBoxText(const QString &text = QString());
  /// Inserted after the given item (at the top when it is not in the list).
  RyQListBoxText(QListWidget *listBox, const QString &text, QListWidgetItem *after);
  ~RyQListBoxText() override;

  virtual int rtti() const { return RTTI; }
  /// Line spacing + 2 + twice the margin (0 without a list box).
  virtual int height(const QListWidget *listBox) const;
  /// Text width + 6 (0 without a list box).
  virtual int width(const QListWidget *listBox) const;
  /// Draws the text at (3, centred) in the painter's font and pen, then
  /// the separator line when asked for; the painter's origin is the item's
  /// top left corner.
  virtual void paint(QPainter *painter);

  /// Pixels added above and below the contents of every toolkit item; a
  /// negative margin is refused with an assertion report.
  static void setItemMargin(int margin);
  static int getItemMargin();
  static void setDrawSeparators(bool isDrawSeparators);
  static bool isDrawSeparators();

  /// Draws the separator line of an item of that height across the list.
  static void paintSeparator(QPainter *painter, const QListWidget *listBox,
                             int itemHeight);

protected:
  static int ourItemMargin;
  static bool ourIsDrawSeparators;
};

#endif // RYQLISTBOXTEXT_H
