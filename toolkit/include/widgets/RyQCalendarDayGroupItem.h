#ifndef RYQCALENDARDAYGROUPITEM_H
#define RYQCALENDARDAYGROUPITEM_H

#include "RyQCalendarDayItem.h"

class QGridLayout;
class QListWidgetItem;
class RyQListBox;
class RyQSchedGroupData;

/// The block of a route group (a random group, an ordered list or a loop),
/// with its routes listed inside.  A loop shows loop icons down its left
/// edge, an ordered list an arrow.  A group block is never shorter than
/// half an hour.  Left in the list gives the focus back to the block.
class RyQCalendarDayGroupItem : public RyQCalendarDayItem
{
  Q_OBJECT
public:
  explicit RyQCalendarDayGroupItem(QWidget *parent, const char *name = nullptr);
  ~RyQCalendarDayGroupItem() override;

  int itemKind() override;
  QString displayName() override;
  void setSchedInfo(RyQHasSchedTime *info) override;
  QColor applyStatusColor(int entry) override;
  void updateCursor(const QPoint &pos, int height) override;

  RyQListBox *listBox() const { return myListBox; }
  RyQSchedGroupData *schedGroupData() const { return mySchedGroupData; }

public slots:
  void setSelected(bool isSelected) override;
  virtual void handleTaskAdded(const QString &listName, const QString &taskName, int taskIndex);
  virtual void handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                       int taskIndex);
  virtual void handleTaskNameChanged(const QString &newName, const QString &oldName);
  virtual void handleClicked(QListWidgetItem *item);
  virtual void handleSelectionChanged();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  /// Puts the row of the group's task at the index into the list box.
  bool insertRow(int taskIndex);

  RyQSchedGroupData *mySchedGroupData = nullptr;
  QWidget *myHBox;
  RyQListBox *myListBox;
  QGridLayout *myLayout;
};

#endif
