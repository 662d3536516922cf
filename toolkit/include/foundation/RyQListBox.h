#ifndef RYQLISTBOX_H
#define RYQLISTBOX_H

#include <QListWidget>

/// The toolkit's list box.
///
/// Items named by an icon file name and folder below the environment's
/// icon directory are loaded again when the icon directory changes; the
/// list adds paging slots and one that announces the current item again.
/// The toolkit's own items (RyQListBoxText, RyQListBoxPixmap) measure and
/// draw themselves in it.  highlighted() follows the current item.
class RyQListBox : public QListWidget
{
  Q_OBJECT

public:
  explicit RyQListBox(QWidget *parent = nullptr, const char *name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQListBox() override;

  /// Inserts an item with the named pixmap at the index (-1 appends).
  virtual void insertRefreshableItem(const QString &fileName,
                                     const QString &relPathName, int index = -1);
  virtual void insertRefreshableItem(const QString &fileName,
                                     const QString &relPathName,
                                     const QString &text, int index = -1);
  /// Replaces the item at the index with one showing the named pixmap and
  /// makes it current; an index outside the list changes nothing.
  virtual void changeRefreshableItem(const QString &fileName,
                                     const QString &relPathName, int index);
  virtual void changeRefreshableItem(const QString &fileName,
                                     const QString &relPathName,
                                     const QString &text, int index);
  /// Marks the item for repainting.
  virtual void updateItem(QListWidgetItem *item);

  /// The index of the first item in view, -1 for an empty list.
  int topItem() const;
  /// The number of items wholly or partly in view.
  int numItemsVisible() const;
  /// Scrolls so that the item at the index is the first one in view (as
  /// far as the list can scroll).
  void setTopItem(int index);

public slots:
  /// Scrolls one page down: the last item in view becomes the first.
  virtual void pageDown();
  /// Scrolls one page up: the first item in view becomes the last.
  virtual void pageUp();
  /// Loads every named item's pixmap again; the current item stays.
  virtual void refreshPixmaps();
  /// Emits highlighted() for the current item again.
  virtual void refreshHighlighted();

signals:
  void highlighted(int index);
  void highlighted(QListWidgetItem *item);

protected:
  /// Connects iconPathChanged() to refreshPixmaps(), the first time only.
  virtual void connectRefreshPixmaps();

  bool myIsRefreshConnected;
};

#endif // RYQLISTBOX_H
