#ifndef RYQARGTABLE_H
#define RYQARGTABLE_H

#include <QList>
#include <QPixmap>
#include <QString>
#include <list>

#include "RyQHasModifiableRobotId.h"
#include "RyQTable.h"

class RyConfigArg;
class RyQTableEditItem;

/// An editable table of typed parameters (RyConfigArg), one row each:
/// section, priority, name, value, bounds, type, description and default.
/// Only the value is edited, in a cell item of the parameter's type; the
/// table checks an edited text, converts it and writes it back into the
/// parameter, telling the user in a warning box when the text is refused.
///
/// Rows are filtered by a priority level and a section; a separator entry
/// of a parameter list shows as a band over the next shown row.  The
/// table marks the rows whose value the user changed and announces which
/// parameter is selected.
///
/// Owners fill it between beginUpdate() and endUpdate() (removeAllRows(),
/// addArgs() per section, adjustColumns(), setPriority()), enable their
/// apply buttons from modificationChanged() and call readValue() for each
/// modified row when the user accepts the edits.
class RyQArgTable : public RyQTable, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  enum Column
  {
    SECTION_COLUMN = 0,
    PRIORITY_COLUMN = 1,
    ICON_COLUMN = 2,
    NAME_COLUMN = 3,
    VALUE_COLUMN = 4,
    MIN_COLUMN = 5,
    MAX_COLUMN = 6,
    TYPE_COLUMN = 7,
    DESCRIPTION_COLUMN = 8,
    MODIFIED_COLUMN = 9,
    DEFAULT_COLUMN = 10,
    SEPARATOR_COLUMN = 11,
    COLUMN_COUNT = 12
  };
  /// The signal id of the event that returns to a refused cell.
  static constexpr unsigned int RETURN_TO_CELL_SIGNAL = 54397;
  /// How far the band of a separator pushes a row's cells down.
  static constexpr int SEPARATOR_HEIGHT = 13;

  explicit RyQArgTable(QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQArgTable() override;

  int robotId() override;
  /// The robot whose files file cells browse: the remote robot, else the
  /// table's robot.
  virtual int getRequestRobotId();
  /// The first row of that parameter (in that section unless the section
  /// is null); -1 when none.
  virtual int findRow(const QString &paramName, const QString &sectionName);
  /// Fits the shown columns to their contents (at most 200 pixels each);
  /// returns their total width.
  virtual int adjustColumns();
  virtual void setColumnVisible(int column, bool isVisible);
  virtual void beginUpdate();
  virtual void endUpdate();
  virtual void removeAllRows();
  /// Appends one row per parameter; each takes the default of the same
  /// name from defaultArgList when one is given.
  virtual void addArgs(std::list<RyConfigArg> *argList, const QString &sectionName,
                       std::list<RyConfigArg> *defaultArgList = nullptr);
  virtual void addRow(int row, RyConfigArg *arg, const QString &sectionName,
                      RyConfigArg *defaultArg = nullptr);
  /// Shows the rows of the section (every section for a null one) up to
  /// the priority level, with the separator bands, and selects the first.
  virtual void setPriority(int priority, const QString &sectionName = QString(),
                           bool isRepaint = true);
  virtual void selectArgRow(int row);
  virtual void setDefaultArgs(std::list<RyConfigArg> *argList, const QString &sectionName,
                              std::list<RyConfigArg> *defaultArgList);
  virtual bool validateCurrentRow();
  virtual bool validateRow(int row);
  /// Checks the row's value text as the type says and, given a parameter,
  /// stores it there; with isShowErrors a refusal is shown in a warning
  /// box and the refused cell becomes current again.  True when accepted.
  virtual bool readValue(int row, int type, RyConfigArg *arg, bool isShowErrors);
  /// Writes the parameter's current value into its row.
  virtual bool showArgValue(RyConfigArg *arg, const QString &sectionName);
  /// The row's value text as the user left it: an open editor's text, else
  /// the cell's.
  QString valueText(int row);
  /// Puts a value text the user typed back into the row, marked as the
  /// user's change (the row and the table modified).  An editor already
  /// open keeps its text: call it while the table is being filled.
  void setEditedValue(int row, const QString &text);
  virtual void updateArgSelection();

  virtual RyQTableEditItem *createIntItem(RyConfigArg *arg);
  virtual RyQTableEditItem *createDoubleItem(RyConfigArg *arg);
  virtual RyQTableEditItem *createStringItem(RyConfigArg *arg);
  virtual RyQTableEditItem *createBoolItem(RyConfigArg *arg);

  /// The typed checks: errorText receives the refusal; true when there is
  /// none.
  virtual bool readIntValue(int row, RyConfigArg *arg, QString *errorText);
  virtual bool readDoubleValue(int row, RyConfigArg *arg, QString *errorText);
  virtual bool readStringValue(int row, RyConfigArg *arg, QString *errorText);
  virtual bool readBoolValue(int row, RyConfigArg *arg, QString *errorText);

  int argType(int row);
  int priority(int row);
  QString paramName(int row);
  QString sectionName(int row);
  bool isRowModified(int row);
  bool isEditable() const { return myIsEditable; }
  bool isModified() const { return myIsModified; }
  bool isRequireImportantStrings() const { return myIsRequireImportantStrings; }
  int numVisibleRows() const { return myNumVisibleRows; }
  int currentArgRow() const { return myCurrentArgRow; }
  /// Whether the row shows a separator band.
  bool hasSeparatorMark(int row);

  QSize sizeHint() const override;

public slots:
  void setRobotId(int robotId) override;
  virtual void setRemoteRobotId(int robotId);
  virtual void setModified(bool isModified);
  virtual void setEditable(bool isEditable);
  virtual void setRequireImportantStrings(bool isRequired);
  virtual void handleCurrentChanged(int row, int column);
  virtual void handleValueChanged(int row, int column);
  virtual void handleGotFocus();
  virtual void handleLostFocus();
  virtual RyConfigArg *findParam(const char *name, std::list<RyConfigArg> *inList);

signals:
  void modificationChanged(bool isModified);
  void argSelected(const QString &name, const QString &description, const QString &type,
                   const QString &priority, const QString &section);
  void argSelectionCleared();

protected:
  void customEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  /// No editor for a hidden row.
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

  /// The cell's text; null for an empty cell or one outside the table.
  QString cellText(int row, int column);
  /// A plain read-only cell; a null text leaves the cell empty.
  void setCellText(int row, int column, const QString &text);
  /// A real number in a cell, shown with 6 digits and kept exactly (the
  /// value cell keeps its editor item).
  void setNumberCell(int row, int column, double value);
  /// The value text that readValue checks, after the editor's value was
  /// taken over and an empty value replaced by the default.
  QString valueTextToCheck(int row);
  /// Reports a refused value and posts the return to its cell.
  void showValueError(int row, const QString &errorText);
  static bool isSeparatorType(int type);

  int myRobotId;
  int myRemoteRobotId;
  QList<int> myHiddenColumns;
  bool myIsEditable;
  bool myIsRequireImportantStrings;
  bool myIsModified;
  bool myIsUpdating;
  int myNumVisibleRows;
  int myCurrentArgRow;
  int myPriority;
  QPixmap myPriorityPixmaps[5];
  int myRowHeight;
};

#endif // RYQARGTABLE_H
