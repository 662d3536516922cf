/*
 * Lays out a task's description, classes and parameter table, and moves values between the task,
 * the table and the caller. setTask() fills everything from the task, and storeParams() later
 * combines the task's parameters with what the table holds and hands the result to the caller.
 * Selecting a row drives the panel below the table through two slots. The box watches its task
 * through a guarded pointer, so a task deleted meanwhile reads as null. Column widths are saved by
 * task name whenever the task is replaced or the box is hidden.
 */
#include "KwETaskParamsEditBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "KwETaskListView.h"
#include "RyQArgTable.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQScrollLabel.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {
// Plain text format makes a name that contains markup characters appear as typed instead of being
// rendered.
QLabel *boldLabel(const QString &text, QWidget *parent)
{
  auto *label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  label->setFont(font);
  return label;
}
} // namespace

KwETaskParamsEditBox::KwETaskParamsEditBox(int robotId, int remoteRobotId,
                                           RyQTaskListData *referenceList, QWidget *parent,
                                           const char *name, int margin)
  : QWidget(parent), myReferenceListPtr(referenceList)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(margin, margin, margin, margin);
  grid->setSpacing(6);
  myDescCaption = boldLabel(tr("Task Description:"), this);
  grid->addWidget(myDescCaption, 0, 0);
  myDescText = new RyQScrollLabel(this);
  grid->addWidget(myDescText, 1, 0);
  grid->setRowMinimumHeight(2, 6);
  myClassRow = new QWidget(this);
  auto *classLayout = new QHBoxLayout(myClassRow);
  classLayout->setContentsMargins(0, 0, 0, 0);
  classLayout->setSpacing(8);
  classLayout->addWidget(boldLabel(tr("Class:"), myClassRow));
  myClassText = new QLabel(myClassRow);
  myClassText->setTextFormat(Qt::PlainText);
  classLayout->addWidget(myClassText);
  // The empty label takes the spare width, which keeps the class names next to their caption.
  classLayout->addWidget(new QLabel(myClassRow), 3);
  grid->addWidget(myClassRow, 3, 0);
  myParamsCaption = boldLabel(tr("Parameters:"), this);
  grid->addWidget(myParamsCaption, 5, 0);
  myParamTable = new RyQArgTable(this, "paramTable");
  // The table is sized to its rows: scroll bars only when there are more.
  myParamTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  myParamTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->addWidget(myParamTable, 6, 0);
  // Spare height goes to the table; the other rows have no stretch of their own.
  grid->setRowStretch(6, 3);
  myArgFrame = new QFrame(this);
  myArgFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto *frameLayout = new QVBoxLayout(myArgFrame);
  frameLayout->setContentsMargins(2, 2, 2, 2);
  frameLayout->setSpacing(2);
  myArgName = boldLabel(QString(), myArgFrame);
  frameLayout->addWidget(myArgName);
  myArgDesc = new RyQScrollLabel(myArgFrame);
  frameLayout->addWidget(myArgDesc);
  grid->addWidget(myArgFrame, 7, 0);
  myParamTable->setRobotId(robotId);
  myParamTable->setRemoteRobotId(remoteRobotId);
  myParamTable->setRequireImportantStrings(true);
  connect(myParamTable, &RyQArgTable::argSelected, this, &KwETaskParamsEditBox::handleArgSelected);
  connect(myParamTable, &RyQArgTable::argSelectionCleared, this,
          &KwETaskParamsEditBox::handleArgSelectionCleared);
}

KwETaskParamsEditBox::~KwETaskParamsEditBox() = default;

RyQTaskData *KwETaskParamsEditBox::task() const { return myTaskPtr; }
RyQArgTable *KwETaskParamsEditBox::argTable() const { return myParamTable; }
// Asks whether the table was hidden explicitly. isVisible() would also be false while the
// enclosing dialog is not on screen yet.
bool KwETaskParamsEditBox::isParamsVisible() const { return !myParamTable->isHidden(); }
QString KwETaskParamsEditBox::descriptionCaption() const { return myDescCaption->text(); }
QString KwETaskParamsEditBox::classText() const { return myClassText->text(); }
bool KwETaskParamsEditBox::isClassRowVisible() const { return !myClassRow->isHidden(); }
QString KwETaskParamsEditBox::argName() const { return myArgName->text(); }
QString KwETaskParamsEditBox::argDescription() const { return myArgDescText; }

// Starts from the task's current parameters, which supply the names and types, and overwrites them
// row by row from the table. A second pass then checks the text values.
bool KwETaskParamsEditBox::storeParams(std::list<RyConfigArg> *values)
{
  if (!RYQ_ASSERT((values != NULL) && (myParamTable != NULL)))
    return false;
  *values = (myTaskPtr && myTaskPtr->params() != nullptr) ? *myTaskPtr->params()
                                                          : std::list<RyConfigArg>();
  int row = 0;
  for (RyConfigArg &param : *values) {
    // Row n of the table belongs to the nth parameter. Parameters beyond the last row keep the
    // task's own value.
    if (row >= myParamTable->rowCount())
      break;
    if (!myParamTable->readValue(row, param.getType(), &param, true))
      return false;
    ++row;
  }
  // The map file holds text values between double quotes on one line.
  row = 0;
  // The row is counted for each parameter, not only for texts, so that it matches the table: with
  // an integer, a good text and a refused text, row 2 is selected.
  for (const RyConfigArg &param : *values) {
    QString reason;
    if (param.getType() == RyConfigArg::STRING &&
        !KwETaskListView::isWritableValue(RyQ::toQString(param.getString()), &reason)) {
      RyQMessageBox::warning(this, tr("Invalid Parameter"),
                             tr("Parameter %1 cannot be set to this value.\n%2")
                               .arg(RyQ::toQString(param.getName()), reason),
                             tr("&OK"));
      myParamTable->selectArgRow(row);
      return false;
    }
    ++row;
  }
  return true;
}

// Files the widths under the shown task's name, so myTaskPtr must still be the task whose columns
// are on screen. Nothing is saved once that task is gone.
void KwETaskParamsEditBox::saveColumnWidths()
{
  if (!myTaskPtr || myParamTable == nullptr)
    return;
  QList<int> widths;
  for (int column = 0; column < myParamTable->columnCount(); ++column)
    widths.append(myParamTable->columnWidth(column));
  myColumnWidths.insert(myTaskPtr->taskName(), widths);
}

// The table, its caption and the description panel come and go together, and the box is then
// resized to what is left.
void KwETaskParamsEditBox::setParamsVisible(bool isVisible)
{
  myParamTable->setVisible(isVisible);
  myParamsCaption->setVisible(isVisible);
  myArgFrame->setVisible(isVisible);
  adjustSize();
}

void KwETaskParamsEditBox::setTask(RyQTaskData *task, bool isEditable)
{
  if (!RYQ_ASSERT(task != NULL) || !RYQ_ASSERT(myParamTable != NULL))
    return;
  // Has to come before myTaskPtr changes and the rows are removed; otherwise the old task's widths
  // would be filed under the new task's name.
  saveColumnWidths();
  myDescCaption->setText(tr("Task \"%1\" Description:").arg(task->displayName()));
  myDescText->setText(task->description());
  const QStringList classes = task->taskClasses();
  myClassText->setText(classes.join(QStringLiteral(", ")));
  myClassRow->setVisible(!classes.isEmpty());
  myParamsCaption->setEnabled(isEditable);
  // Held until one of the two endUpdate() calls below; each branch must make its own.
  myParamTable->beginUpdate();
  myParamTable->removeAllRows();
  // Modified means changed since these rows were filled.
  myParamTable->setModified(false);
  myParamTable->setEditable(isEditable);
  if (isEditable) {
    myParamTable->setPalette(QPalette());
    myParamTable->setFocus();
  } else {
    QPalette palette = myParamTable->palette();
    // Copies the inactive colour of every role over the active one, so that a read-only table
    // looks inactive even in the active window. The editable case goes back to a default palette,
    // which undoes this.
    for (int role = 0; role < QPalette::NColorRoles; ++role)
      palette.setColor(QPalette::Active, static_cast<QPalette::ColorRole>(role),
                       palette.color(QPalette::Inactive, static_cast<QPalette::ColorRole>(role)));
    myParamTable->setPalette(palette);
  }
  myTaskPtr = task;
  // A copy, so edits made through params() do not reach the task. A task without a parameter list
  // gives an empty one, which hides the table below.
  myParams = task->params() != nullptr ? *task->params() : std::list<RyConfigArg>();
  task->lock();
  if (!myParams.empty()) {
    std::list<RyConfigArg> *defaults = nullptr;
    RyQTaskData *reference =
      myReferenceListPtr ? myReferenceListPtr->findTask(task->taskName()) : nullptr;
    if (reference != nullptr && reference->params() != nullptr &&
        reference->params()->size() == myParams.size())
      defaults = reference->params();
    myParamTable->addArgs(&myParams, QString(), defaults);
    // An unknown name gives an empty list, and the columns are then fitted to their contents. The
    // loop's double bound copes with a table whose column count differs from the saved one.
    const QList<int> widths = myColumnWidths.value(task->taskName());
    if (!widths.isEmpty()) {
      for (int column = 0; column < widths.size() && column < myParamTable->columnCount(); ++column)
        myParamTable->setColumnWidth(column, widths[column]);
    } else {
      myParamTable->adjustColumns();
    }
    myParamTable->setPriority(2, QString(), true);
    // Up to five rows in sight, with the frame counted (and the vertical
    // scroll bar when there are more), so that a few parameters need no
    // scrolling.
    myParamTable->setMinimumSize(myParamTable->wholeContentSize(5) + QSize(10, 10));
    myParamTable->adjustSize();
    myParamTable->endUpdate();
    setParamsVisible(true);
  } else {
    myParamTable->endUpdate();
    setParamsVisible(false);
  }
  task->unlock();
}

void KwETaskParamsEditBox::handleArgSelected(const QString &name, const QString &description,
                                             const QString &type, const QString &, const QString &)
{
  // A description "Top speed" of type "double" is shown as "Top speed (double)". The text is also
  // kept in a member, which argDescription() returns.
  myArgDescText = tr("%1 (%2)").arg(description, type);
  myArgDesc->setText(myArgDescText);
  myArgName->setText(name);
}

void KwETaskParamsEditBox::handleArgSelectionCleared()
{
  myArgDescText.clear();
  myArgDesc->setText(QString());
  myArgName->setText(QString());
}

// Closing the dialog may not be followed by another setTask(), so widths the user has dragged are
// saved here as well.
void KwETaskParamsEditBox::hideEvent(QHideEvent *event)
{
  saveColumnWidths();
  QWidget::hideEvent(event);
}
