#ifndef RYQLISTDEFNBOX_H
#define RYQLISTDEFNBOX_H

#include <QList>
#include <QPixmap>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class RyQLabel;
class RyQListBox;
class RyQPushButton;

/// Two lists side by side with "&Add ->" and "<- &Remove" between them:
/// the user moves the selected items from the left list (0, "from") to
/// the right one (1, "to") and back.  With kept order each list always
/// shows its items in the order in which they were inserted, wherever they
/// moved meanwhile.  The lists own their items.
class RyQListDefnBox : public QWidget
{
  Q_OBJECT

public:
  RyQListDefnBox(const QString &fromLabelText, const QString &toLabelText,
                 QWidget *parent = nullptr, const char *name = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags(), bool isKeepOrder = false);
  ~RyQListDefnBox() override;

  /// Inserts at the index (-1: the end); with kept order always at the end.
  virtual void insertItem(int which, QListWidgetItem *item, int index = -1);
  virtual void insertItem(int which, const QString &text, int index = -1);
  virtual void insertItem(int which, const QPixmap &pixmap, int index = -1);
  virtual void insertItem(int which, const QPixmap &pixmap, const QString &text, int index = -1);
  /// An item whose pixmap is loaded again when the icon path changes.
  virtual void insertIconItem(int which, const QString &iconFileName,
                              const QString &relIconPath, int index = -1);
  virtual void insertIconItem(int which, const QString &iconFileName,
                              const QString &relIconPath, const QString &text, int index = -1);
  virtual int count(int which);
  virtual QListWidgetItem *item(int which, int index);
  /// Empties both lists and disables both buttons.
  virtual void clear();
  virtual RyQLabel *getFromLabel() { return myFromLabel; }
  virtual RyQListBox *getFromList() { return myFromList; }
  virtual RyQLabel *getToLabel() { return myToLabel; }
  virtual RyQListBox *getToList() { return myToList; }
  virtual RyQPushButton *getAddButton() { return myAddButton; }
  virtual RyQPushButton *getRemoveButton() { return myRemoveButton; }
  /// 0 the from list, 1 the to list, otherwise null.
  virtual QListWidget *getListBox(int which);
  virtual int getSelectedCount(int which);
  /// Moves the selected items of one list into the other.
  virtual void moveSelectedItems(int source, int destination);
  /// The item that, in the insertion order, comes last before the item
  /// among those in the list; null when none does.
  virtual QListWidgetItem *findPrecedingItem(int which, QListWidgetItem *item);
  virtual void watchIconPath();

public slots:
  virtual void refreshPixmaps();
  virtual void addButtonClicked();
  virtual void removeButtonClicked();
  virtual void fromSelectionChanged();
  virtual void toSelectionChanged();

signals:
  void itemAdded(int index);
  void itemRemoved(int index);

protected:
  void insertInto(QListWidget *box, QListWidgetItem *item, int index);

  bool myIsKeepOrder;
  QList<QListWidgetItem *> myItemOrder;
  QString myFromLabelText;
  RyQLabel *myFromLabel;
  RyQListBox *myFromList;
  QString myToLabelText;
  RyQLabel *myToLabel;
  RyQListBox *myToList;
  RyQPushButton *myAddButton;
  RyQPushButton *myRemoveButton;
  bool myIsWatchingIconPath;
};

#endif // RYQLISTDEFNBOX_H
