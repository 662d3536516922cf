#ifndef RYQLISTBOXPIXMAP_H
#define RYQLISTBOXPIXMAP_H

#include <QListWidgetItem>
#include <QPixmap>

class QListWidget;
class QPainter;

/// A pixmap item, with an optional text beside it, of the toolkit's list
/// boxes; it shares the margin and separator settings of RyQListBoxText.
class RyQListBoxPixmap : public QListWidgetItem
{
public:
  /// The item type of toolkit pixmap items.
  static constexpr int RTTI = 2002;

  RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap);
  explicit RyQListBoxPixmap(const QPixmap &pixmap);
  RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap, QListWidgetItem *after);
  RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap, const QString &text);
  RyQListBoxPixmap(const QPixmap &pixmap, const QString &text);
  RyQListBoxPixmap(QListWidget *listBox, const QPixmap &pixmap, const QString &text,
                   QListWidgetItem *after);
  ~RyQListBoxPixmap() override;

  const QPixmap &pixmap() const { return myPixmap; }

  virtual int rtti() const { return RTTI; }
  /// The pixmap's height, at least a text line when there is text, plus
  /// twice the margin.
  virtual int height(const QListWidget *listBox) const;
  /// Pixmap width + text width + 6.
  virtual int width(const QListWidget *listBox) const;
  /// Draws the pixmap at x 3, centred, and the text after it.
  virtual void paint(QPainter *painter);

protected:
  QPixmap myPixmap;

private:
  void init(QListWidget *listBox, const QPixmap &pixmap, bool isInsertAfter,
            QListWidgetItem *after);
};

#endif // RYQLISTBOXPIXMAP_H
