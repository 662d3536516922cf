#ifndef KWESCHEDINFOEDITDIALOG_H
#define KWESCHEDINFOEDITDIALOG_H

#include <QDialog>
#include <QPointer>

class QLabel;
class QSpinBox;
class QTimeEdit;
class KwEEditMapWindow;
class KwETaskParamsEditBox;
class KwEUndoStack;
class RyQHasSchedTime;
class RyQMapData;
class RyQPushButton;
class RyQSeparator;
class RyQTaskData;

/// Edits one item of a schedule: its start time of day and its duration
/// (15 minutes to a day, in quarter hours; half an hour at least for a
/// route group), showing the resulting end, and the parameters of a task
/// that has some.  With an undo stack the changes are pushed as one step
/// "Edit Scheduled %1"; without one (items not yet in a schedule) they go
/// straight to the item.  A refused parameter value keeps the dialog open.
/// The dialog keeps no item between runs, nor where the keyboard was: each
/// run opens on the start time.
class KwESchedInfoEditDialog : public QDialog
{
  Q_OBJECT
public:
  KwESchedInfoEditDialog(const QString &caption, KwEEditMapWindow *mapWindow,
                         KwEUndoStack *undoStack, QWidget *parent = nullptr,
                         const char *name = nullptr);
  ~KwESchedInfoEditDialog() override;

  virtual void setSchedInfo(RyQHasSchedTime *schedInfo, QObject *paramContext);
  virtual RyQTaskData *task();

  QTimeEdit *startTimeEdit() const { return myStartTimeEdit; }
  QTimeEdit *endTimeEdit() const { return myEndTimeEdit; }
  QSpinBox *durationSpinBox() const { return myDurationSpinBox; }
  QLabel *nameText() const { return myNameText; }
  QLabel *durationLabel() const { return myDurationLabel; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }
  KwETaskParamsEditBox *paramsBox() const { return myParamsBox; }
  bool isParamsBoxShown() const;

public slots:
  /// Applies the changes; closes only when every parameter value was
  /// accepted.
  void accept() override;
  void reject() override;
  virtual void updateEndTime();

protected:
  void showEvent(QShowEvent *event) override;
  /// Stores the parameter table into the task: false when a value was
  /// refused (the user has been told).
  bool applyParams(KwEUndoStack *stack);

  QPointer<RyQMapData> myMapDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  RyQHasSchedTime *mySchedInfo = nullptr;
  QPointer<RyQTaskData> myTaskPtr;
  QPointer<QObject> myParamContextPtr;
  QLabel *myNameLabel = nullptr;
  QLabel *myNameText = nullptr;
  QTimeEdit *myStartTimeEdit = nullptr;
  QTimeEdit *myEndTimeEdit = nullptr;
  QLabel *myDurationLabel = nullptr;
  QSpinBox *myDurationSpinBox = nullptr;
  RyQSeparator *mySeparator = nullptr;
  KwETaskParamsEditBox *myParamsBox = nullptr;
  RyQPushButton *myOkButton = nullptr;
  RyQPushButton *myCancelButton = nullptr;
};

#endif
