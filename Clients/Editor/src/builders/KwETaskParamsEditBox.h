#ifndef KWETASKPARAMSEDITBOX_H
#define KWETASKPARAMSEDITBOX_H

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>
#include <list>

#include "RyConfigArg.h"

class QGridLayout;
class QLabel;
class QFrame;
class RyQArgTable;
class RyQScrollLabel;
class RyQTaskData;
class RyQTaskListData;

/// Shows one task: its description, its classes and its parameters in an
/// editable parameter table, with a panel that describes the parameter
/// selected.  The box edits its own copy of the parameters (params());
/// the task itself is never changed here.  The defaults shown come from
/// the reference list's task of the same name, when it has as many
/// parameters.  Column widths chosen for a task name come back the next
/// time a task of that name is shown.
class KwETaskParamsEditBox : public QWidget
{
  Q_OBJECT

public:
  KwETaskParamsEditBox(int robotId, int remoteRobotId, RyQTaskListData *referenceList,
                       QWidget *parent = nullptr, const char *name = nullptr, int margin = 0);
  ~KwETaskParamsEditBox() override;

  virtual void setTask(RyQTaskData *task, bool isEditable);
  virtual RyQTaskData *task() const;
  virtual RyQArgTable *argTable() const;
  /// The shown task's parameters with the table's values stored into
  /// them, in *values.  False when a value is refused: the table, or a
  /// warning for a text the map file could not hold, has told the user and
  /// selected the row; *values is then incomplete.
  bool storeParams(std::list<RyConfigArg> *values);
  std::list<RyConfigArg> &params() { return myParams; }
  bool isParamsVisible() const;
  QString descriptionCaption() const;
  QString classText() const;
  bool isClassRowVisible() const;
  QString argName() const;
  QString argDescription() const;

public slots:
  virtual void handleArgSelected(const QString &name, const QString &description,
                                 const QString &type, const QString &priority,
                                 const QString &section);
  virtual void handleArgSelectionCleared();

protected:
  void hideEvent(QHideEvent *event) override;

private:
  void saveColumnWidths();
  void setParamsVisible(bool isVisible);

  QPointer<RyQTaskData> myTaskPtr;
  QPointer<RyQTaskListData> myReferenceListPtr;
  std::list<RyConfigArg> myParams;
  QMap<QString, QList<int>> myColumnWidths;
  QLabel *myDescCaption = nullptr;
  RyQScrollLabel *myDescText = nullptr;
  QWidget *myClassRow = nullptr;
  QLabel *myClassText = nullptr;
  QLabel *myParamsCaption = nullptr;
  RyQArgTable *myParamTable = nullptr;
  QFrame *myArgFrame = nullptr;
  QLabel *myArgName = nullptr;
  RyQScrollLabel *myArgDesc = nullptr;
  QString myArgDescText;
};

#endif // KWETASKPARAMSEDITBOX_H
