#ifndef KWESCHEDULEMAKECURRENTDIALOG_H
#define KWESCHEDULEMAKECURRENTDIALOG_H

#include <QDialog>
#include <QList>

class QTabWidget;
class RyQLabel;
class RyQMapData;
class RyQPushButton;
class RyQTable;
class RyQTaskListData;

/// Lets the user tick the daily and holiday schedules that are to receive
/// a copy of the shown schedule.  One tab per list ("Daily", then
/// "Holidays"); each row shows a schedule's display name and reports its
/// task name.  Every setMapData starts again with nothing ticked; each run
/// opens with the keyboard in the shown tab's table.
class KwEScheduleMakeCurrentDialog : public QDialog
{
  Q_OBJECT
public:
  KwEScheduleMakeCurrentDialog(const QString &caption, QWidget *parent = nullptr,
                               const char *name = nullptr, bool isModal = true,
                               Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEScheduleMakeCurrentDialog() override;

  virtual void setSourceName(const QString &name);
  virtual void setMapData(RyQMapData *mapData);
  /// The task names ticked in the tab of a list index.
  virtual QStringList selectedNames(int taskListIndex);
  virtual void refresh();

  RyQTable *targetTable(int tabIndex) const { return myTargetTables.value(tabIndex); }
  RyQLabel *promptLabel() const { return myPromptLabel; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }

public slots:
  virtual void handleValueChanged(int row, int column);
  void accept() override;

protected:
  void showEvent(QShowEvent *event) override;
  void addTargetTab(int taskListIndex, const QString &title, QTabWidget *tabWidget);
  void fillTable(RyQTaskListData *list, RyQTable *table);
  bool isAnyChecked();

  RyQMapData *myMapData = nullptr;
  QString mySourceName;
  RyQLabel *myPromptLabel;
  QTabWidget *myTabWidget;
  QList<int> myListIndexes;
  QList<RyQTable *> myTargetTables;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;
};

#endif
