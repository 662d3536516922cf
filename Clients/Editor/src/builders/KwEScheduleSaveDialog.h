#ifndef KWESCHEDULESAVEDIALOG_H
#define KWESCHEDULESAVEDIALOG_H

#include <QDate>
#include <QDialog>

class QDateEdit;
class RyQLabel;
class RyQLineEdit;
class RyQNameValidator;
class RyQListBox;
class RyQMapData;
class RyQPushButton;
class RyQScheduleData;
class RyQTaskListData;

/// Asks for the name (and, for a holiday, the date) under which a schedule
/// is saved, created or renamed, and refuses names and dates that clash:
/// a name of the target list asks before overwriting, a name used by any
/// other map object or task is refused, and two holidays never share a
/// date.  Names that the map file's schedule lines cannot hold are refused
/// too.  It changes no data: the schedule view reads the name and date.
class KwEScheduleSaveDialog : public QDialog
{
  Q_OBJECT
public:
  /// Bit 0 of dialogFlags asks for the date row.
  KwEScheduleSaveDialog(const QString &caption, int dialogFlags, QWidget *parent = nullptr,
                        const char *name = nullptr, bool isModal = true,
                        Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEScheduleSaveDialog() override;

  virtual void setLabels(const QString &okText, const QString &kindWord);
  virtual void setSchedule(RyQScheduleData *schedule, bool isFillName, bool isDuplicate);
  virtual void setDate(const QDate &date);
  virtual void setTaskList(RyQTaskListData *list);
  virtual void setMapData(RyQMapData *mapData);
  virtual QString name();
  virtual QDate date();
  /// 0 the name field, an odd value the date field, else none.
  virtual void setInitialFocus(int field);

  RyQLineEdit *nameEdit() const { return myNameEdit; }
  QDateEdit *dateEdit() const { return myDateEdit; }
  RyQListBox *listBox() const { return myListBox; }
  RyQLabel *nameLabel() const { return myNameLabel; }
  RyQPushButton *okButton() const { return myOkButton; }

public slots:
  void accept() override;
  virtual void handleTaskHighlighted(const QString &text);
  virtual void handleNameTextChanged(const QString &text);

protected:
  void showEvent(QShowEvent *event) override;
  /// The warning box of a refusal; the dialog stays open.
  void warn(const QString &text);
  /// The name field takes as much as the list's line in the map file holds.
  void updateNameRoom();

  RyQScheduleData *mySchedule = nullptr;
  bool myIsDuplicate = false;
  RyQTaskListData *myTaskList = nullptr;
  RyQMapData *myMapData = nullptr;
  QString myKindWord;
  int myInitialFocus = 0;
  RyQLabel *myListLabel;
  RyQListBox *myListBox;
  RyQLabel *myNameLabel;
  RyQLineEdit *myNameEdit;
  RyQNameValidator *myNameValidator = nullptr;
  RyQLabel *myDateLabel = nullptr;
  QDateEdit *myDateEdit = nullptr;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;
};

#endif
