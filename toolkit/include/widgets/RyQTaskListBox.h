#ifndef RYQTASKLISTBOX_H
#define RYQTASKLISTBOX_H

#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;
class RyQArgTable;
class RyQListBox;
class RyQListBoxTask;
class RyQTaskData;
class RyQTaskListData;

/// The tasks a robot server offers: a sorted list of task names; beside
/// it the highlighted task's description, its parameters in a parameter
/// table and a line that describes the parameter selected.  Read-only
/// towards the tasks: values typed into the table stay in the table.
/// Disabled until the list is initialized and after it is destroyed.
class RyQTaskListBox : public QWidget
{
  Q_OBJECT

public:
  RyQTaskListBox(RyQTaskListData *taskList, QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQTaskListBox() override;

  virtual RyQTaskListData *taskListData() const;
  virtual void setTaskListData(RyQTaskListData *taskList);
  virtual QString selectedTaskName() const;
  virtual void resetSelectedTask();
  virtual void updateTasks();
  virtual void addTask(RyQTaskData *task);

  RyQListBox *listBox() const { return myTaskListBox; }
  RyQArgTable *argTable() const { return myArgTable; }
  QString taskDescriptionText() const;
  QString argNameText() const;
  QString argDescriptionText() const;

public slots:
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void handleTaskHighlighted(int index);
  virtual void handleArgSelected(const QString &name, const QString &description,
                                 const QString &type, const QString &priority,
                                 const QString &section);
  virtual void handleArgSelectionCleared();

private:
  QPointer<RyQTaskListData> myTaskListData;
  QString mySelectedTaskName;
  QGridLayout *myLayout = nullptr;
  QLabel *myTaskDescTitleLabel = nullptr;
  RyQListBox *myTaskListBox = nullptr;
  QList<RyQListBoxTask *> myTasks;
  QLabel *myTaskDescLabel = nullptr;
  RyQArgTable *myArgTable = nullptr;
  QLabel *myArgNameLabel = nullptr;
  QLabel *myArgDescLabel = nullptr;
};

#endif // RYQTASKLISTBOX_H
