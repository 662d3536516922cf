#ifndef KWETASKPARAMSEDITDIALOG_H
#define KWETASKPARAMSEDITDIALOG_H

#include <QDialog>
#include <QPointer>
#include <functional>

class KwEEditMapWindow;
class KwETaskParamsEditBox;
class KwEUndoStack;
class RyQMapData;
class RyQPushButton;
class RyQTaskData;

/// The modal dialog in which a person looks at and changes one task's
/// parameters.  OK stores the edited values as one undoable command; it
/// refuses values the map file could not hold as they are and values that
/// would make the robot's work loop (a macro argument that leads back to
/// a task containing it), keeping the dialog open with the values typed.
/// Opened read-only it has OK alone.
class KwETaskParamsEditDialog : public QDialog
{
  Q_OBJECT

public:
  KwETaskParamsEditDialog(const QString &caption, KwEEditMapWindow *mapWindow,
                          KwEUndoStack *undoStack, QWidget *parent = nullptr,
                          const char *name = nullptr);
  ~KwETaskParamsEditDialog() override;

  virtual void setTask(RyQTaskData *task, bool isEditable);
  virtual RyQTaskData *task() const;
  KwETaskParamsEditBox *paramsBox() const { return myParamsBox; }
  bool isCancelShown() const;

  /// Runs the dialog modally, or through the hook when one is set.
  int run();
  /// Answers every run from now on (tests); an empty hook lets people
  /// answer again.  The hook may edit the box and call accept() or
  /// reject(); its return value is the run's result.
  using RunHook = std::function<int(KwETaskParamsEditDialog *)>;
  static void setRunHook(const RunHook &hook);

public slots:
  void accept() override;
  void reject() override;

private:
  /// Shows the parameter refusal; the dialog stays open.
  void refuse(const QString &text);

  QPointer<RyQMapData> myMapDataPtr;
  QPointer<KwEUndoStack> myUndoStackPtr;
  QPointer<RyQTaskData> myTaskPtr;
  KwETaskParamsEditBox *myParamsBox = nullptr;
  RyQPushButton *myOkButton = nullptr;
  RyQPushButton *myCancelButton = nullptr;
  static RunHook ourRunHook;
};

#endif // KWETASKPARAMSEDITDIALOG_H
