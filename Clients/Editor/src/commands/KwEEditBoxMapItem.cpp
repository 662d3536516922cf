/*
 * Edits a map object's name, description, type and parameters. setSubject() fills the fields from
 * the object; finished edits then run through handleInterimChanges(), which checks them and
 * applies them to the object on a private undo stack. commitChanges() takes those live steps back
 * and pushes the same changes as one macro on the active undo stack, while cancelChanges() only
 * takes them back. myIsUpdating keeps filling the fields from counting as user input, and
 * myIsCommitting keeps the parameter table from being refilled while its content is still needed.
 */
#include "KwEEditBoxMapItem.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHash>
#include <QHeaderView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "KwECmdMapItemRename.h"
#include "KwECmdMapItemSetDescription.h"
#include "KwECmdMapItemSetParams.h"
#include "KwECmdMapItemSetType.h"
#include "KwECmdTaskListClear.h"
#include "KwECommand.h"
#include "KwECoordEdit.h"
#include "KwEMapViewModeManager.h"
#include "KwEUndoStack.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQArgTable.h"
#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQCoordDataSubject.h"
#include "RyQDegreesSpinBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapFileText.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQMessageBox.h"
#include "RyQNameValidator.h"
#include "RyQScrollLabel.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

namespace
{
// The grid has columns 0 to 6: row labels stand in column 0, and a field spanning LAST_COLUMN
// columns from column 1 reaches the right edge.
const int LAST_COLUMN = 6;
// Rows of the parameter table counted for the table's minimum height.
const int MIN_HEIGHT_ROWS = 5;

RyQMapPrototypeMgr *prototypesOf(RyQMapData *mapData)
{
  return mapData != nullptr ? mapData->getPrototypeMgr() : nullptr;
}

// Falls back to the type's own name when there is no prototype manager or it knows no display
// name.
QString displayName(RyQMapPrototypeMgr *prototypes, const QString &type)
{
  const QString display = prototypes != nullptr ? prototypes->toDisplay(type) : QString();
  return display.isEmpty() ? type : display;
}

/// The undo text of the dialog's changes: "Edit Forbidden Area", the
/// type as the user sees it.
QString editDescription(RyQMapData *data, RyQCoordDataSubject *subject)
{
  return QCoreApplication::translate("KwEEditBoxMapItem", "Edit %1")
    .arg(displayName(prototypesOf(data), subject->getType()));
}
} // namespace

KwEEditBoxMapItem::KwEEditBoxMapItem(RyQCoordDataSubject *, RyQMapView *mapView,
                                     QWidget *parent, bool withTypeField)
  : QWidget(parent),
    myMapViewPtr(mapView),
    myInterimUndoStack(nullptr),
    myHasSubject(false),
    myIsModified(false),
    myIsUpdating(false),
    myIsValid(true),
    myIsErrorShown(false),
    myLayout(nullptr),
    myNameLabel(nullptr),
    myNameEdit(nullptr),
    myDescriptionEdit(nullptr),
    myTypeCombo(nullptr),
    myParamLabel(nullptr),
    myArgInfoBox(nullptr),
    myParamTable(nullptr),
    myArgNameLabel(nullptr),
    myArgDescription(nullptr),
    myIsTypeChanged(false),
    myIsTaskWarningAccepted(false),
    myIsParamWarningAccepted(false),
    myIsCommitting(false),
    myHasClearedTasks(false)
{
  RYQ_ASSERT(myMapViewPtr);
  // Holds the changes applied while the user is still editing. They must be undone before the same
  // changes go to the active stack, or they would be made twice.
  myInterimUndoStack = new KwEUndoStack(this, QStringLiteral("interim"));

  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(8, 8, 8, 8);
  myLayout->setSpacing(6);

  myNameLabel = addRowLabel(tr("Name:"), 0);
  myNameEdit = new RyQLineEdit(this, "name");
  myNameValidator = new RyQNameValidator(myNameEdit);
  myNameEdit->setValidator(myNameValidator);
  myLayout->addWidget(myNameEdit, 0, 1, 1, LAST_COLUMN);

  RyQLabel *descriptionLabel = addRowLabel(tr("Description:"), 1);
  myLayout->setAlignment(descriptionLabel, Qt::AlignLeft | Qt::AlignTop);
  myDescriptionEdit = new RyQLineEdit(this, "description");
  myDescriptionValidator = new RyQNameValidator(
    tr("A description cannot hold #, ;, %, a double quote, a line break or a letter outside "
       "Latin-1, begin or end with a blank, or hold two blanks in a row or a backslash before "
       "a blank."),
    myDescriptionEdit);
  myDescriptionEdit->setValidator(myDescriptionValidator);
  myLayout->addWidget(myDescriptionEdit, 1, 1, 1, LAST_COLUMN);

  // Without the type field myTypeCombo stays null, and the code that deals with types tests for
  // that.
  if (withTypeField)
  {
    addSpacerRow();
    addComboRow(tr("Type:"), &myTypeCombo, false);
  }
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  connect(myNameEdit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::handleEdited);
  connect(myNameEdit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::handleNameTextChanged);
  connect(myNameEdit, &QLineEdit::editingFinished, this,
          &KwEEditBoxMapItem::handleInterimChanges);
  connect(myDescriptionEdit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::handleEdited);
  // Return in a text field finishes its editing and then presses OK,
  // which checks the fields itself: one refusal, not two.
  for (QLineEdit *field : {static_cast<QLineEdit *>(myNameEdit),
                           static_cast<QLineEdit *>(myDescriptionEdit)})
    connect(field, &QLineEdit::returnPressed, this, [this] { myIsReturnPressed = true; });
  // The name and the description share their line in the map file.
  connect(myNameEdit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::updateTextRoom);
  connect(myDescriptionEdit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::updateTextRoom);
  connect(myDescriptionEdit, &QLineEdit::editingFinished, this,
          &KwEEditBoxMapItem::handleInterimChanges);
  if (myTypeCombo != nullptr)
  {
    // Qt emits activated() for the user's choices only, so setting the index from code neither
    // asks about the type nor applies a change. currentTextChanged() below reports both kinds.
    connect(myTypeCombo, qOverload<int>(&QComboBox::activated), this,
            &KwEEditBoxMapItem::handleEdited);
    connect(myTypeCombo, qOverload<int>(&QComboBox::activated), this,
            &KwEEditBoxMapItem::handleInterimChanges);
    connect(myTypeCombo, &QComboBox::currentTextChanged, this, &KwEEditBoxMapItem::handleEdited);
    connect(myTypeCombo, &QComboBox::currentIndexChanged, this,
            &KwEEditBoxMapItem::updateTextRoom);
  }
  // Stays disabled until setSubject() brings in an object.
  setEnabled(false);
}

KwEEditBoxMapItem::~KwEEditBoxMapItem() = default;

// ---- Accessors -------------------------------------------------------------

RyQCoordDataSubject *KwEEditBoxMapItem::subject() { return mySubjectPtr.data(); }

bool KwEEditBoxMapItem::isValid() { return myIsValid; }

void KwEEditBoxMapItem::setInitialFocus()
{
  if (myNameEdit != nullptr)
    myNameEdit->setFocus();
}

QGridLayout *KwEEditBoxMapItem::gridLayout() { return myLayout; }

RyQMapView *KwEEditBoxMapItem::mapView() { return myMapViewPtr.data(); }

RyQMap *KwEEditBoxMapItem::map() { return myMapViewPtr ? myMapViewPtr->map() : nullptr; }

// Null while there is no view, map or map data; callers have to test the result.
RyQMapData *KwEEditBoxMapItem::mapData()
{
  RyQMap *theMap = map();
  return theMap != nullptr ? theMap->mapData() : nullptr;
}

void KwEEditBoxMapItem::setValid(bool isValid)
{
  // The signal goes out only when the state really changes, so repeated checks while typing do not
  // flood its receivers.
  if (isValid == myIsValid)
    return;
  myIsValid = isValid;
  emit validChanged(isValid);
}

// ---- Row builders ------------------------------------------------------------

RyQLabel *KwEEditBoxMapItem::addRowLabel(const QString &text, int row)
{
  auto *label = new RyQLabel(text, this);
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  myLayout->addWidget(label, row, 0);
  return label;
}

void KwEEditBoxMapItem::addPointRow(const QString &label, KwECoordEdit **xEdit,
                                    KwECoordEdit **yEdit)
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  // Read before addRowLabel(), which adds the row and so raises rowCount(). With 4 rows present
  // the new one gets index 4, and all its cells must use that number.
  const int row = layout->rowCount();
  addRowLabel(label, row);
  auto *xLabel = new RyQLabel(tr("X:"), this);
  xLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  layout->addWidget(xLabel, row, 1);
  auto *x = new KwECoordEdit(this);
  layout->addWidget(x, row, 2);
  auto *yLabel = new RyQLabel(tr("Y:"), this);
  yLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Column 3 stays free between the two coordinates.
  layout->addWidget(yLabel, row, 4);
  auto *y = new KwECoordEdit(this);
  layout->addWidget(y, row, 5);
  for (KwECoordEdit *edit : {x, y})
  {
    connect(edit, &QLineEdit::textChanged, this, &KwEEditBoxMapItem::handleEdited);
    connect(edit, &QLineEdit::editingFinished, this, &KwEEditBoxMapItem::handleInterimChanges);
  }
  // Either output pointer may be null; the field is then still made and connected.
  if (xEdit != nullptr)
    *xEdit = x;
  if (yEdit != nullptr)
    *yEdit = y;
}

void KwEEditBoxMapItem::addHeadingRow(const QString &label, RyQCheckBox **checkBox,
                                      RyQDegreesSpinBox **spinBox, bool withCheckBox)
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  const int row = layout->rowCount();
  addRowLabel(label, row);
  int column = 1;
  if (withCheckBox)
  {
    auto *check = new RyQCheckBox(this);
    layout->addWidget(check, row, 1);
    // Connected before handleInterimChanges(): Qt runs slots in the order of their connection, and
    // handleInterimChanges() returns at once unless handleEdited() has already set myIsModified.
    connect(check, &QCheckBox::toggled, this, &KwEEditBoxMapItem::handleEdited);
    connect(check, &QCheckBox::toggled, this, &KwEEditBoxMapItem::handleInterimChanges);
    if (checkBox != nullptr)
      *checkBox = check;
    column = 2;
  }
  auto *spin = new RyQDegreesSpinBox(this);
  // The field ends at column 5, under the Y coordinate: from column 2 it spans 6 - 2 = 4 columns,
  // and without the check box it spans 5 from column 1.
  layout->addWidget(spin, row, column, 1, LAST_COLUMN - column);
  // The spin box only marks the box modified here; unlike the check box it is not connected to
  // handleInterimChanges().
  connect(spin, &RyQDegreesSpinBox::degreesChanged, this, &KwEEditBoxMapItem::handleEdited);
  connect(spin, &QSpinBox::textChanged, this, &KwEEditBoxMapItem::handleEdited);
  if (spinBox != nullptr)
    *spinBox = spin;
}

void KwEEditBoxMapItem::addComboRow(const QString &label, RyQComboBox **comboBox,
                                    bool isEditable)
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  const int row = layout->rowCount();
  addRowLabel(label, row);
  auto *combo = new RyQComboBox(isEditable, this);
  // Nothing is connected here, so the caller has to connect the combo box itself, as the
  // constructor does for the type.
  layout->addWidget(combo, row, 1, 1, LAST_COLUMN);
  if (comboBox != nullptr)
    *comboBox = combo;
}

void KwEEditBoxMapItem::addDegreesRow(const QString &label, RyQDegreesSpinBox **spinBox)
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  const int row = layout->rowCount();
  addRowLabel(label, row);
  auto *spin = new RyQDegreesSpinBox(this);
  layout->addWidget(spin, row, 1, 1, LAST_COLUMN);
  connect(spin, &RyQDegreesSpinBox::degreesChanged, this, &KwEEditBoxMapItem::handleEdited);
  if (spinBox != nullptr)
    *spinBox = spin;
}

void KwEEditBoxMapItem::addStretchRow()
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  // Setting a property of the row after the last one makes the grid create that row, so rows added
  // later go below it.
  layout->setRowStretch(layout->rowCount(), 3);
}

void KwEEditBoxMapItem::addSpacerRow()
{
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  // As in addStretchRow(), naming a row that does not exist yet creates it; it stays empty and
  // serves as a gap.
  layout->setRowMinimumHeight(layout->rowCount(), 6);
}

void KwEEditBoxMapItem::addParamTable()
{
  // A box has one table at most. A second call changes nothing, as it would leave the first table
  // in the layout with no pointer to it.
  if (!RYQ_ASSERT(myParamTable == NULL))
    return;
  QGridLayout *layout = gridLayout();
  if (!RYQ_ASSERT(layout != NULL))
    return;
  const int row = layout->rowCount();
  myParamLabel = new RyQLabel(tr("Parameters:"), this);
  QFont bold = myParamLabel->font();
  bold.setBold(true);
  myParamLabel->setFont(bold);
  // Row itself stays empty as a gap. With 4 rows present the label goes to row 5, the table to row
  // 6 and the description box to row 7, each across all 7 columns.
  layout->addWidget(myParamLabel, row + 1, 0, 1, LAST_COLUMN + 1);

  myParamTable = new RyQArgTable(this, "parameters");
  myParamTable->setRequireImportantStrings(true);
  myParamTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  myParamTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(myParamTable, row + 2, 0, 1, LAST_COLUMN + 1);
  layout->setRowStretch(row + 2, 3);

  myArgInfoBox = new QFrame(this);
  myArgInfoBox->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto *infoLayout = new QVBoxLayout(myArgInfoBox);
  infoLayout->setSpacing(2);
  myArgNameLabel = new RyQLabel(QStringLiteral(" "), myArgInfoBox);
  // Parameter names are shown literally, even if one holds something that looks like markup.
  myArgNameLabel->setTextFormat(Qt::PlainText);
  myArgNameLabel->setFont(bold);
  infoLayout->addWidget(myArgNameLabel);
  myArgDescription = new RyQScrollLabel(myArgInfoBox);
  infoLayout->addWidget(myArgDescription);
  layout->addWidget(myArgInfoBox, row + 3, 0, 1, LAST_COLUMN + 1);

  connect(myParamTable, &RyQArgTable::argSelected, this, &KwEEditBoxMapItem::handleArgSelected);
  connect(myParamTable, &RyQArgTable::argSelectionCleared, this,
          &KwEEditBoxMapItem::handleArgSelectionCleared);
}

// ---- Fields ------------------------------------------------------------------

bool KwEEditBoxMapItem::isFieldEmpty(QLineEdit *lineEdit)
{
  // A missing field does not count as empty, so a box without it is not refused for a blank entry.
  // A field holding nothing but blanks does count.
  if (lineEdit == nullptr)
    return false;
  return lineEdit->text().trimmed().isEmpty();
}

void KwEEditBoxMapItem::setCoordField(KwECoordEdit *lineEdit, int value)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return;
  lineEdit->setCoord(value);
}

int KwEEditBoxMapItem::coordField(KwECoordEdit *lineEdit, bool *ok)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
  {
    // The 0 returned for a missing field is no coordinate; ok is what tells the two apart.
    if (ok != nullptr)
      *ok = false;
    return 0;
  }
  return lineEdit->coord(ok);
}

void KwEEditBoxMapItem::setNumberField(QLineEdit *lineEdit, double value)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return;
  lineEdit->deselect();
  // Six significant digits: 1234.5678 is shown as 1234.57, and 1234567 as 1.23457e+06. A value
  // read back from the field may therefore differ slightly from the one put in.
  lineEdit->setText(QString::number(value, 'g', 6));
}

double KwEEditBoxMapItem::numberField(QLineEdit *lineEdit)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return 0;
  // An empty field means 0 without complaint, while text that is no number also gives 0 but raises
  // the assertion.
  if (lineEdit->text().isEmpty())
    return 0;
  bool ok = false;
  const double value = lineEdit->text().toDouble(&ok);
  if (!RYQ_ASSERT(ok))
    return 0;
  return value;
}

void KwEEditBoxMapItem::clearFields() { clearLineEdits({myNameEdit, myDescriptionEdit}); }

void KwEEditBoxMapItem::clearLineEdits(const QList<QLineEdit *> &fields)
{
  for (QLineEdit *edit : fields)
  {
    if (edit != nullptr)
    {
      edit->clear();
      edit->clearFocus();
    }
  }
}

// ---- Subject -------------------------------------------------------------------

void KwEEditBoxMapItem::setSubject(RyQCoordDataSubject *subject)
{
  myIsModified = false;
  // The setters used below emit the same change signals as typing does. While this flag is set,
  // handleEdited() and handleNameTextChanged() ignore them, so filling the box does not mark it
  // modified.
  myIsUpdating = true;
  myIsTypeChanged = false;
  // Consent to a type change holds for one edit of one object, so the next object is asked about
  // again.
  myIsTaskWarningAccepted = false;
  myIsParamWarningAccepted = false;
  myHasClearedTasks = false;
  myInterimUndoStack->clear();

  if (subject != mySubjectPtr.data())
  {
    if (mySubjectPtr)
    {
      disconnect(mySubjectPtr.data(), nullptr, this, nullptr);
      // Has to run while mySubjectPtr still points to the old object, because the widths are filed
      // under that object's type.
      saveColumnWidths();
    }
    mySubjectPtr = subject;
    myHasSubject = false;
    // The typed values and the table's modified mark go before updateParamTable() runs below. It
    // first collects the modified rows and later writes typed values back, so values typed for the
    // last object would turn up in this one.
    myTypedParams.clear();
    if (myParamTable != nullptr)
      myParamTable->setModified(false);
    // Follows the assignment of mySubjectPtr, whose type decides the list, and precedes
    // handleDataChanged(), which looks the type up in that list.
    if (myTypeCombo != nullptr)
      updateTypeList();
    if (subject != nullptr)
    {
      handleDataChanged();
      myHasSubject = true;
      connect(subject, &RyQDataSubject::dataChanged, this, &KwEEditBoxMapItem::handleDataChanged);
      connect(subject, &RyQCoordDataSubject::paramsReset, this,
              &KwEEditBoxMapItem::handleParamsReset);
      if (myNameEdit != nullptr)
      {
        RyQMapData *data = mapData();
        const bool isDataLine = data != nullptr && data->isDataLineType(subject->getType());
        // Objects of a data line type are edited without a name, so the name row is hidden and
        // gets no focus.
        myNameLabel->setVisible(!isDataLine);
        myNameEdit->setVisible(!isDataLine);
        if (!isDataLine)
        {
          myNameEdit->selectAll();
          myNameEdit->setFocus();
        }
      }
      updateParamTable();
      setEnabled(true);
    }
    else
    {
      setParamTableShown(false);
      clearFields();
      setEnabled(false);
    }
  }
  else if (myTypeCombo != nullptr)
  {
    // Refilling the list loses the selection, which updateTypeCombo() then sets again from the
    // object.
    updateTypeList();
    if (subject != nullptr)
      updateTypeCombo(subject);
  }
  markTextFieldsApplied();
  updateTextRoom();
  myIsUpdating = false;
  // The OK button follows the new object's name, not the last object's.
  setValid(subject == nullptr || myNameEdit == nullptr || !myNameEdit->text().isEmpty() ||
           validate(nullptr));
}

void KwEEditBoxMapItem::handleDataChanged()
{
  if (!RYQ_ASSERT(mySubjectPtr))
    return;
  // A field the user has typed into and that is not applied yet keeps what
  // the user typed: a change of the object elsewhere (such as turning its
  // heading) must not take it away.
  const QString name = mySubjectPtr->getMapObjectName();
  if (myNameEdit != nullptr && myNameEdit->text() != name && !myNameEdit->isModified())
  {
    myNameEdit->setText(name);
    myNameEdit->deselect();
  }
  if (myDescriptionEdit != nullptr && !myDescriptionEdit->isModified())
  {
    myDescriptionEdit->setText(mySubjectPtr->getDescription());
    myDescriptionEdit->deselect();
  }
  updateTypeCombo(mySubjectPtr.data());
}

// ---- Edits ---------------------------------------------------------------------

void KwEEditBoxMapItem::handleEdited()
{
  if (myIsUpdating)
    return;
  // Besides marking the edit, this allows the next refusal to be shown again, since the text it
  // complained about has changed.
  myIsModified = true;
  myIsErrorShown = false;
}

void KwEEditBoxMapItem::handleNameTextChanged(const QString &text)
{
  if (myIsUpdating)
    return;
  // Text of any kind counts as valid while typing; doubled or unstorable names are refused when
  // the change is applied. Only an empty field is checked at once, because the object's type may
  // require a name.
  if (text.isEmpty())
    setValid(validate(nullptr));
  else
    setValid(true);
}

void KwEEditBoxMapItem::handlePositionTextChanged(const QString &) {}

void KwEEditBoxMapItem::handleHeadingTextChanged(const QString &)
{
  // Checked without a message, so typing only switches the valid state and opens no warning.
  if (!myIsUpdating)
    setValid(validate(nullptr));
}

bool KwEEditBoxMapItem::validate(QString *message)
{
  RyQMapData *data = mapData();
  // With no object, view or map data there is nothing to refuse.
  if (!mySubjectPtr || !myMapViewPtr || data == nullptr)
    return true;
  // Lets each check below set the message and return false in one statement. A null message means
  // that the caller wants the answer only, and then the checks of whether the texts can be stored
  // are left out.
  auto fail = [message](const QString &text) {
    if (message != nullptr)
      *message = text;
    return false;
  };
  RyQMapPrototypeMgr *prototypes = prototypesOf(data);
  const bool isNameEmpty = isFieldEmpty(myNameEdit);
  // Once the user has chosen another type, the old type's demand for a name no longer counts; the
  // chosen type's demand is checked further down.
  if (mySubjectPtr->isNameRequired() && !myIsTypeChanged && isNameEmpty)
    return fail(tr("Objects of type %1 must have a name.\n")
                  .arg(displayName(prototypes, mySubjectPtr->getType())));
  // The room of each text depends on the other one; it is worked out once,
  // before the first of them is checked.
  bool isTextRoomUpdated = false;
  if (myNameEdit != nullptr)
  {
    const QString name = myNameEdit->text();
    if (!isNameEmpty)
    {
      // What is typed must read back from the map file as typed; what the
      // object already holds (read from a file) is kept as it is.
      if (message != nullptr && name != mySubjectPtr->getMapObjectName())
      {
        updateTextRoom();
        isTextRoomUpdated = true;
        if (!myNameValidator->isAcceptable(name))
          return fail(tr("The name \"%1\" cannot be kept in a map file.\n\n%2")
                        .arg(RyQMapFileText::shownText(name), myNameValidator->refusal()));
      }
      QString kind;
      if (data->isNameExists(name, mySubjectPtr.data(), nullptr, kind))
      {
        // Puts the kind in brackets unless it comes that way: "goal" becomes " (goal)", so the
        // message reads "Dock" (goal) already exists.
        if (!kind.isEmpty() && !kind.startsWith(QLatin1String(" (")))
          kind = QStringLiteral(" (") + kind + QLatin1Char(')');
        return fail(tr("\"%1\"%2 already exists.\n\nPlease select another name.").arg(name, kind));
      }
    }
    else if (myIsCommitting && myIsTypeChanged && myTypeCombo != nullptr)
    {
      // Checked at OK only. While editing goes on, the user may choose a type that needs a name
      // first and type the name afterwards.
      const int index = myTypeCombo->currentIndex();
      if (index >= 0 && index < myDisplayedSiblings.size() && prototypes != nullptr)
      {
        const QString newType = myDisplayedSiblings.at(index);
        RyQCoordDataSubject *prototype = prototypes->subjectPrototype(newType);
        if (prototype != nullptr && prototype->isNameRequired())
          return fail(tr("Objects of type %1 must have a name.\n")
                        .arg(displayName(prototypes, newType)));
      }
    }
  }
  // A description that the user left as it was is not checked, even if it would be refused as new
  // input.
  if (myDescriptionEdit != nullptr && message != nullptr &&
      myDescriptionEdit->text() != mySubjectPtr->getDescription())
  {
    if (!isTextRoomUpdated)
      updateTextRoom();
    if (!myDescriptionValidator->isAcceptable(myDescriptionEdit->text()))
      return fail(tr("The description \"%1\" cannot be kept in a map file.\n\n%2")
                    .arg(RyQMapFileText::shownText(myDescriptionEdit->text()), myDescriptionValidator->refusal()));
  }
  if (myIsCommitting && myParamTable != nullptr)
  {
    // Every row is checked, under the limits of the type chosen.
    std::list<RyConfigArg> params;
    // Read into a scratch list, so the object stays untouched. The empty message makes
    // commitChanges() refuse without showing a warning of its own.
    if (committedParams(&params) && !readParams(&params, false))
      return fail(QString());
  }
  return true;
}

QString KwEEditBoxMapItem::committedType()
{
  if (!mySubjectPtr)
    return QString();
  // The type the object will have after OK: the combo box counts once a type was chosen, otherwise
  // the object's present type does. An index outside the displayed types also falls back to the
  // present type.
  if (myIsTypeChanged && myTypeCombo != nullptr)
  {
    const int index = myTypeCombo->currentIndex();
    if (index >= 0 && index < myDisplayedSiblings.size())
      return myDisplayedSiblings.at(index);
  }
  return mySubjectPtr->getType();
}

void KwEEditBoxMapItem::updateTextRoom()
{
  if (!mySubjectPtr || myNameValidator == nullptr || myDescriptionValidator == nullptr)
    return;
  // Name and description divide one room between them. If it is 100, a description of 30
  // characters leaves the name 70, and a name of 20 leaves the description 80. A text that takes
  // more than the room leaves the other 0, never a negative limit.
  const int room = RyQUmboMapProducer::maxObjectTextLength(mySubjectPtr.data(), committedType());
  const int nameLength = static_cast<int>(myNameEdit->text().size());
  const int descriptionLength = static_cast<int>(myDescriptionEdit->text().size());
  myNameValidator->setMaxLength(std::max(0, room - descriptionLength),
                                tr("With this description it can be at most %1 characters "
                                   "long."));
  myDescriptionValidator->setMaxLength(std::max(0, room - nameLength),
                                       tr("With this name it can be at most %1 characters "
                                          "long."));
  // Words share the line too: a reader takes only so many.
  const int words = RyQUmboMapProducer::maxObjectTextWords(mySubjectPtr.data());
  // The limit never falls below one word: with 10 words allowed, a description of 4 leaves the
  // name 6, and one of 12 still leaves it 1.
  myNameValidator->setMaxWords(
    std::max(1, words - RyQNameValidator::wordsOf(myDescriptionEdit->text())),
    tr("With this description it can hold at most %1 words."));
  myDescriptionValidator->setMaxWords(
    std::max(1, words - RyQNameValidator::wordsOf(myNameEdit->text())),
    tr("With this name it can hold at most %1 words."));
}

bool KwEEditBoxMapItem::readParams(std::list<RyConfigArg> *params, bool isTypedOnly)
{
  if (myParamTable == nullptr || params == nullptr)
    return true;
  // By name, not by place: the table may show another type's parameters
  // than the list holds (a type chosen that the object does not have yet).
  // The first row of each name and kind, found once (a file may give a
  // type any number of parameters).
  QHash<QPair<QString, int>, int> rows;
  // Runs from the last row to the first because insert() replaces an earlier entry. If rows 1 and
  // 4 have the same name and kind, row 4 goes in first and row 1 then takes its place.
  for (int row = myParamTable->rowCount() - 1; row >= 0; --row)
    rows.insert(qMakePair(myParamTable->paramName(row).toLower(), myParamTable->argType(row)),
                row);
  for (RyConfigArg &param : *params)
  {
    if (param.getType() == RyConfigArg::SEPARATOR)
      continue;
    const auto found = rows.constFind(
      qMakePair(RyQ::toQString(param.getName()).toLower(), static_cast<int>(param.getType())));
    // A parameter without a row, or with an untouched row when only typed values are wanted, keeps
    // the value it came with.
    if (found == rows.constEnd() || (isTypedOnly && !myParamTable->isRowModified(*found)))
      continue;
    // Stops at the first value that cannot be read. The parameters before it are already changed
    // by then, so a caller must drop the list when this returns false.
    if (!myParamTable->readValue(*found, param.getType(), &param, true))
      return false;
  }
  return true;
}

bool KwEEditBoxMapItem::validateCoordFields(const QList<KwECoordEdit *> &fields,
                                            const QString &emptyMessage,
                                            const QStringList &invalidMessages,
                                            QString *message)
{
  // Blank fields are looked for in the whole list before any number is read. With "abc" in the
  // first field and nothing in the second, the message is the one for an empty field.
  for (KwECoordEdit *field : fields)
  {
    if (field == nullptr || isFieldEmpty(field))
    {
      if (message != nullptr)
        *message = emptyMessage;
      return false;
    }
  }
  for (int i = 0; i < fields.size(); ++i)
  {
    bool ok = true;
    coordField(fields.at(i), &ok);
    if (!ok)
    {
      // The messages go by position, one for each field, and each has a place for the text that
      // was typed.
      if (message != nullptr)
        *message = invalidMessages.value(i).arg(fields.at(i)->text());
      return false;
    }
  }
  return true;
}

bool KwEEditBoxMapItem::isSameAngle(double a, double b)
{
  // The remainder brings the difference to the range from -180 to 180, so angles on both sides of
  // north compare correctly: 359.98 and 0.01 differ by 359.97, which becomes -0.03 and counts as
  // the same. 10.0 and 10.1 differ by 0.1 and do not.
  const double difference = std::remainder(a - b, 360.0);
  return std::fabs(difference) < 0.05;
}

void KwEEditBoxMapItem::showWarning(const QString &message)
{
  RyQEnv *env = RyQEnv::getIt();
  // Shown as plain text because messages quote what the user typed, which must not be read as
  // markup.
  RyQMessageBox::warning(this, env != nullptr ? env->getAppName() : QString(), message,
                         tr("OK"), QString(), QString(), 0, 0, Qt::PlainText);
}

void KwEEditBoxMapItem::handleInterimChanges()
{
  // Taken and reset before any early return, so a press of Return cannot silence the warning of
  // some later edit.
  const bool isReturnPressed = myIsReturnPressed;
  myIsReturnPressed = false;
  // The message boxes of commitChanges() can take the focus from a field and so end its editing;
  // nothing may be applied live in the middle of OK.
  if (myIsCommitting)
    return;
  // Runs before the change is applied, since the user may refuse the new type and the combo box
  // then goes back to the old one.
  if (myTypeCombo != nullptr && sender() == myTypeCombo)
    handleTypeActivated(myTypeCombo->currentIndex());
  if (myIsUpdating || !myIsModified || !isValid())
    return;
  if (!RYQ_ASSERT((mySubjectPtr) && (KwEUndoStack::getIt() != NULL)))
    return;
  QString message;
  if (validate(&message))
  {
    myIsErrorShown = false;
    const QString description = editDescription(mapData(), mySubjectPtr);
    {
      // Taken back and made again as OK does it, with the parameter table
      // held as at OK: refilled from the object on the way (a type taken
      // back and set again), it would lose what was typed into it.  It
      // shows the parameters of a type this edit sets.
      const QString type = mySubjectPtr->getType();
      const bool wasCommitting = myIsCommitting;
      myIsCommitting = myIsAppliedWhole;
      if (myIsAppliedWhole)
        undoInterimChanges();
      myInterimUndoStack->push(new KwECommand(QtCommand::MacroBegin, description, false));
      pushChangeCommands(myInterimUndoStack);
      myInterimUndoStack->push(new KwECommand(QtCommand::MacroEnd, description, false));
      myIsCommitting = wasCommitting;
      // handleParamsReset() was held back during the push, so a table that now belongs to another
      // type is refilled here.
      if (myIsAppliedWhole && mySubjectPtr && mySubjectPtr->getType() != type)
        updateParamTable();
    }
    markTextFieldsApplied();
    // The views and the box catch up with the change at once.  Not the
    // user's input: a field loses the focus inside the press of a click on
    // OK or Cancel, and running that click's release here would lose it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  else if (!message.isEmpty() && !myIsErrorShown && !isReturnPressed)
  {
    // Set before the warning opens, because the warning takes the focus from the field, which can
    // end the editing again and lead back here.
    myIsErrorShown = true;
    showWarning(message);
  }
}

void KwEEditBoxMapItem::pushChangeCommands(KwEUndoStack *stack)
{
  if (!RYQ_ASSERT(mySubjectPtr) || stack == nullptr)
    return;
  // Each field is compared with the object as it is now, and a pushed command takes effect at
  // once. The order therefore matters: the parameters come last and are read from an object that
  // already has its new type.
  RyQCoordDataSubject *object = mySubjectPtr.data();
  RyQMap *theMap = map();

  if (myNameEdit != nullptr && myNameEdit->text() != object->getMapObjectName())
  {
    const QString newName = myNameEdit->text();
    const QString oldName = object->getMapObjectName();
    if (newName.isEmpty() && !oldName.isEmpty() && object->taskListCount() > 0)
    {
      const QString description = tr("Rename %1").arg(oldName);
      // An object that loses its name loses its tasks too. Clearing and renaming share a macro of
      // their own, so one undo step covers both.
      stack->push(new KwECommand(QtCommand::MacroBegin, description, false));
      for (int i = 0; i < object->taskListCount(); ++i)
      {
        if (!object->isTaskListEmpty(i))
        {
          stack->push(new KwECmdTaskListClear(object->taskList(i), mapData()));
          // commitChanges() looks for tasks while the live changes are still in place and would
          // find these lists empty; the flag tells it that there were tasks to ask about.
          if (stack == myInterimUndoStack)
            myHasClearedTasks = true;
        }
      }
      stack->push(new KwECmdMapItemRename(theMap, object, newName));
      stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
    }
    else
    {
      stack->push(new KwECmdMapItemRename(theMap, object, newName));
    }
  }

  if (myDescriptionEdit != nullptr && myDescriptionEdit->text() != object->getDescription())
    stack->push(new KwECmdMapItemSetDescription(theMap, object, myDescriptionEdit->text()));

  if (myTypeCombo != nullptr)
  {
    const int index = myTypeCombo->currentIndex();
    if (RYQ_ASSERT((index >= 0) && (index < myDisplayedSiblings.count())))
    {
      const QString type = myDisplayedSiblings.at(index);
      if (type != object->getType())
      {
        KwECommand *command = createSetTypeCommand(theMap, object, type);
        if (command != nullptr)
          stack->push(command);
        // The drawing mode offers the chosen type next.
        KwEMapViewModeManager *manager = KwEMapViewModeManager::getActive();
        if (manager != nullptr && !myParentType.isNull())
          manager->setActiveSubType(myParentType, type, true);
      }
    }
  }

  if (myParamTable != nullptr && myParamTable->isModified())
  {
    // The list is copied under the lock and the values are read into the copy, so the object
    // itself changes through the command and can be undone.
    object->lock();
    const bool hasParams = object->params() != nullptr && !object->params()->empty();
    std::list<RyConfigArg> params = hasParams ? *object->params() : std::list<RyConfigArg>();
    object->unlock();
    // The values nobody typed stay as the object (and its type change)
    // holds them.
    if (hasParams && readParams(&params, true))
      stack->push(new KwECmdMapItemSetParams(theMap, object, &params));
  }
}

KwECommand *KwEEditBoxMapItem::createSetTypeCommand(RyQMap *map, RyQCoordDataSubject *subject,
                                                    const QString &type)
{
  if (!RYQ_ASSERT(subject != NULL))
    return nullptr;
  // A null result is allowed: pushChangeCommands() then pushes no type change.
  return new KwECmdMapItemSetType(map, subject, type);
}

void KwEEditBoxMapItem::undoInterimChanges()
{
  while (myInterimUndoStack->canUndo())
    myInterimUndoStack->undo(1);
  // Cleared after the undoing, so the steps taken back cannot be redone later.
  myInterimUndoStack->clear();
}

bool KwEEditBoxMapItem::commitChanges()
{
  myIsCommitting = true;
  // Its destructor lowers myIsCommitting on each way out of this method, the refusals included. If
  // the flag stayed set, handleInterimChanges() would ignore the edits that follow.
  struct Reset
  {
    bool &flag;
    ~Reset() { flag = false; }
  } reset{myIsCommitting};
  myIsReturnPressed = false;

  if (!isValid())
    return false;
  if (!RYQ_ASSERT((mySubjectPtr) && (KwEUndoStack::getIt() != NULL)))
    return true;
  QString message;
  if (!validate(&message))
  {
    if (!message.isEmpty())
    {
      myIsErrorShown = true;
      showWarning(message);
    }
    return false;
  }
  if (myNameEdit != nullptr && myNameEdit->text().isEmpty())
  {
    // The tasks a live rename already cleared count: OK clears them for good.
    bool hasTasks = myHasClearedTasks;
    for (int i = 0; i < mySubjectPtr->taskListCount() && !hasTasks; ++i)
    {
      RyQTaskListData *list = mySubjectPtr->taskList(i);
      hasTasks = list != nullptr && !list->isEmpty();
    }
    if (hasTasks)
    {
      RyQEnv *env = RyQEnv::getIt();
      // Escape answers "No": clearing the tasks is never done by a key that
      // means cancel.
      const int answer = RyQMessageBox::warning(
        this, env != nullptr ? env->getAppName() : QString(),
        tr("There are currently tasks associated with this map object.\nIf the name is "
           "empty, then the task lists will be cleared.\n\nContinue to clear the name and "
           "associated tasks?"),
        tr("Yes"), tr("No"), QString(), 0, 1, Qt::PlainText);
      // Button 0 is Yes. On any other answer the box keeps its fields and live changes, and the
      // caller learns that nothing was committed.
      if (answer != 0)
        return false;
    }
  }
  // The second pass is for fields that differ from the object without myIsModified being set. The
  // first pass then tries the changes on the private stack, and if that is no longer clean, the
  // second takes them back and pushes them on the active stack. With myIsModified set, one pass is
  // enough.
  for (int pass = 0; pass < 2; ++pass)
  {
    // The object must be back in its state from before the edit, since the commands take the old
    // values from it.
    undoInterimChanges();
    if (myIsModified)
    {
      KwEUndoStack *stack = KwEUndoStack::getIt();
      const QString description = editDescription(mapData(), mySubjectPtr);
      stack->push(new KwECommand(QtCommand::MacroBegin, description, false));
      pushChangeCommands(stack);
      stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
      break;
    }
    pushChangeCommands(myInterimUndoStack);
    if (!myInterimUndoStack->isClean())
      myIsModified = true;
  }
  // Nothing is pending now: a field that finishes its editing as the
  // dialog closes (it loses the focus) applies nothing that no step holds.
  myIsModified = false;
  return true;
}

void KwEEditBoxMapItem::cancelChanges()
{
  // The active undo stack was not used for live changes, so there is nothing to take back on it.
  undoInterimChanges();
  myHasClearedTasks = false;
}

void KwEEditBoxMapItem::markTextFieldsApplied()
{
  for (QLineEdit *edit : {static_cast<QLineEdit *>(myNameEdit),
                          static_cast<QLineEdit *>(myDescriptionEdit)})
  {
    // This is the mark handleDataChanged() goes by: a field marked modified keeps its text, and
    // one without the mark follows the object.
    if (edit != nullptr)
      edit->setModified(false);
  }
}

void KwEEditBoxMapItem::hideEvent(QHideEvent *event)
{
  // The widths are kept for the object's type, so the table looks the same when such an object is
  // edited again.
  if (mySubjectPtr && myParamTable != nullptr)
    saveColumnWidths();
  QWidget::hideEvent(event);
}

// ---- Type choice -----------------------------------------------------------------

void KwEEditBoxMapItem::updateTypeList()
{
  myParentType = QLatin1String("");
  mySiblings.clear();
  myDisplayedSiblings.clear();
  RyQMapData *data = mapData();
  RyQMapPrototypeMgr *prototypes = prototypesOf(data);
  int lastPixmapHeight = 0;
  if (prototypes != nullptr && mySubjectPtr && prototypes->hasSiblings(mySubjectPtr->getType()))
  {
    const QString type = mySubjectPtr->getType();
    myParentType = prototypes->parentType(type);
    mySiblings = prototypes->siblings(type);
    myTypeCombo->clear();
    for (const QString &sibling : mySiblings)
    {
      // A type that is always hidden or that belongs to the map data itself is not offered.
      if (prototypes->visibility(sibling) == RyQMapPrototypeMgr::AlwaysOff ||
          prototypes->isMapDataItem(sibling))
        continue;
      // Goes along with exactly one addItem() below, so an index in the combo box is also the
      // index in myDisplayedSiblings. The rest of the class relies on this; skipping or sorting
      // one of the two alone would choose the wrong type.
      myDisplayedSiblings.append(sibling);
      const QString display = prototypes->toDisplay(sibling);
      const QString text = display.isNull() ? sibling : display;
      const QPixmap pixmap = prototypes->pixmap(sibling);
      if (!pixmap.isNull())
      {
        myTypeCombo->addItem(QIcon(pixmap), text);
        lastPixmapHeight = pixmap.height();
      }
      else
      {
        myTypeCombo->addItem(text);
      }
    }
  }
  // Makes room for the icons with 3 pixels to spare: an icon 32 pixels high needs a combo box of
  // at least 35. The last icon's height stands for all of them.
  if (lastPixmapHeight > 0 && myTypeCombo->height() < lastPixmapHeight + 3)
    myTypeCombo->setMinimumHeight(lastPixmapHeight + 3);
  myTypeCombo->setEnabled(!myDisplayedSiblings.isEmpty());
}

int KwEEditBoxMapItem::findType(const QString &type)
{
  const int index = static_cast<int>(myDisplayedSiblings.indexOf(type));
  if (index >= 0)
    return index;
  // Writes the wanted type and the whole list to the debug output before giving up with -1, which
  // callers have to test for.
  qDebug("KwEEditBoxMapItem::findType() cannot find %s in:",
         RyLog::escaped(qUtf8Printable(type)).c_str());
  for (int i = 0; i < myDisplayedSiblings.size(); ++i)
    qDebug("  [%i] : %s", i, RyLog::escaped(qUtf8Printable(myDisplayedSiblings.at(i))).c_str());
  return -1;
}

void KwEEditBoxMapItem::updateTypeCombo(RyQCoordDataSubject *subject)
{
  if (myTypeCombo == nullptr || subject == nullptr)
    return;
  const int index = findType(subject->getType());
  if (index >= 0 && index < myTypeCombo->count())
  {
    // Does not emit activated(), so showing the object's own type raises no question about
    // changing it.
    myTypeCombo->setCurrentIndex(index);
    myTypeCombo->setEnabled(true);
    return;
  }
  qDebug("KwEEditBoxMapItem::handleDataChanged() object %s type %s not found",
         RyLog::escaped(qUtf8Printable(subject->getMapObjectName())).c_str(),
         RyLog::escaped(qUtf8Printable(subject->getType())).c_str());
  // An object whose type is not on the list gets an empty, disabled combo box instead of showing
  // some other type as its own.
  myTypeCombo->clear();
  myTypeCombo->setEnabled(false);
}

void KwEEditBoxMapItem::handleTypeActivated(int index)
{
  if (!RYQ_ASSERT(mySubjectPtr && (myTypeCombo != NULL)))
    return;
  if (!RYQ_ASSERT((index >= 0) && (index < myDisplayedSiblings.count())))
    return;
  const QString objectType = mySubjectPtr->getType();
  const QString newType = myDisplayedSiblings.at(index);
  if (newType == objectType)
    return;
  // From here on committedType() answers with the type in the combo box, which the parameter table
  // and the text limits depend on.
  myIsTypeChanged = true;
  // With both warnings accepted in this edit there is nothing left to ask, so the comparison is
  // skipped.
  if (myIsTaskWarningAccepted && myIsParamWarningAccepted)
  {
    updateParamTable();
    return;
  }
  const int origTypeIndex = findType(objectType);
  if (!RYQ_ASSERT((origTypeIndex >= 0) && (origTypeIndex < myDisplayedSiblings.count())))
    return;
  if (!RYQ_ASSERT((myMapViewPtr) && (myMapViewPtr->mapData() != NULL)))
    return;
  RyQMapPrototypeMgr *prototypes = prototypesOf(myMapViewPtr->mapData());
  RyQCoordDataSubject *oldPrototype =
    prototypes != nullptr ? prototypes->subjectPrototype(objectType) : nullptr;
  RyQCoordDataSubject *newPrototype =
    prototypes != nullptr ? prototypes->subjectPrototype(newType) : nullptr;
  if (oldPrototype == nullptr || newPrototype == nullptr || oldPrototype == newPrototype)
    return;

  bool isTaskDifferent = false;
  if (!myIsTaskWarningAccepted)
  {
    bool hasTasks = false;
    for (int i = 0; i < mySubjectPtr->taskListCount() && !hasTasks; ++i)
    {
      RyQTaskListData *list = mySubjectPtr->taskList(i);
      hasTasks = list != nullptr && !list->isEmpty();
    }
    // Task definitions matter only if the object has tasks. They differ if the number of lists or
    // an id at the same place differs, or if the new type limits the classes where the old one did
    // not or lacks one of the old classes. Going from classes A and B to A alone differs, while
    // going from A to A and B does not.
    if (hasTasks)
    {
      const QStringList oldIds = oldPrototype->getTaskListIds();
      const QStringList newIds = newPrototype->getTaskListIds();
      const QStringList oldClasses = oldPrototype->getTaskClasses();
      const QStringList newClasses = newPrototype->getTaskClasses();
      isTaskDifferent = oldPrototype->taskListCount() != newPrototype->taskListCount();
      for (int i = 0; !isTaskDifferent && i < oldIds.size() && i < newIds.size(); ++i)
        isTaskDifferent = oldIds.at(i) != newIds.at(i);
      if (!isTaskDifferent && oldClasses.isEmpty() && !newClasses.isEmpty())
        isTaskDifferent = true;
      for (int i = 0; !isTaskDifferent && !newClasses.isEmpty() && i < oldClasses.size(); ++i)
        isTaskDifferent = !newClasses.contains(oldClasses.at(i));
    }
  }

  bool isParamDifferent = false;
  if (!myIsParamWarningAccepted)
  {
    // Both prototypes stay locked for the whole comparison, because their lists are read in place
    // and not copied.
    oldPrototype->lock();
    newPrototype->lock();
    const std::list<RyConfigArg> *oldParams = oldPrototype->params();
    const std::list<RyConfigArg> *newParams = newPrototype->params();
    if (oldParams != nullptr && newParams != nullptr)
    {
      isParamDifferent = oldParams->size() != newParams->size();
      auto oldIt = oldParams->begin();
      auto newIt = newParams->begin();
      for (; !isParamDifferent && oldIt != oldParams->end() && newIt != newParams->end();
           ++oldIt, ++newIt)
        isParamDifferent = oldIt->getType() != newIt->getType() ||
                           QString::compare(RyQ::toQString(oldIt->getName()),
                                            RyQ::toQString(newIt->getName()),
                                            Qt::CaseInsensitive) != 0;
    }
    else if (oldParams != nullptr && !oldParams->empty() && newParams == nullptr)
    {
      // Parameters that would all disappear are worth a warning. In the opposite case, where the
      // old type has no list, no value can be lost and nothing is asked.
      isParamDifferent = true;
    }
    newPrototype->unlock();
    oldPrototype->unlock();
  }

  const QString newText = myTypeCombo->itemText(index);
  const QString oldText = myTypeCombo->itemText(origTypeIndex);
  QString taskMessage;
  QString paramMessage;
  if (isTaskDifferent)
    taskMessage = tr("%1 has associated tasks, but the task list\ndefinitions of %2 objects "
                     "are different than\nthose of %3 objects.\n\nIf the type is changed, "
                     "then the task associations\nmay become invalid.  These will need to be "
                     "checked\nmanually.\n\n")
                    .arg(mySubjectPtr->getMapObjectName(), newText, oldText);
  // The places start at %2 on purpose: arg() with several texts fills the lowest numbers first, so
  // %2 gets the new type's text and %3 the old one's.
  if (isParamDifferent)
    paramMessage = tr("The parameters of %2 objects are different than\nthose of %3 "
                      "objects.\n\nIf the type is changed, then the current parameter\nvalues "
                      "may be lost.\n\n")
                     .arg(newText, oldText);
  if (!taskMessage.isEmpty() || !paramMessage.isEmpty())
  {
    RyQEnv *env = RyQEnv::getIt();
    const int answer = RyQMessageBox::question(
      this, env != nullptr ? env->getAppName() : QString(),
      tr("%1%2Continue to change the type?").arg(taskMessage, paramMessage), tr("Yes"),
      tr("No"), QString(), 1, 1, Qt::PlainText);
    if (answer != 0)
    {
      // Puts the object's type back into the combo box; this does not emit activated(), so the
      // question does not come up again.
      myTypeCombo->setCurrentIndex(origTypeIndex);
      return;
    }
    // Each consent is remembered on its own: accepting the warning about tasks does not silence a
    // later one about parameters.
    if (isTaskDifferent)
      myIsTaskWarningAccepted = true;
    if (isParamDifferent)
      myIsParamWarningAccepted = true;
  }
  // The table shows the chosen type's parameters and limits at once; what
  // was typed stays for the parameters that type has too.
  updateParamTable();
}

// ---- Parameter table -----------------------------------------------------------

void KwEEditBoxMapItem::updateParamTable()
{
  if (myParamTable == nullptr)
    return;
  if (!mySubjectPtr)
  {
    setParamTableShown(false);
    return;
  }
  // Must come before the rows are removed, because the typed values exist only in the table.
  // restoreTypedParams() writes them back once the new rows are there.
  rememberTypedParams();
  myParamTable->beginUpdate();
  myParamTable->removeAllRows();
  myParamTable->setModified(false);
  myParamTable->setEditable(true);
  const QString type = committedType();
  myShownParams.clear();
  if (!committedParams(&myShownParams))
  {
    // beginUpdate() needs its endUpdate() on this way out too.
    myParamTable->endUpdate();
    setParamTableShown(false);
    updateGeometry();
    return;
  }
  RyQMapPrototypeMgr *prototypes = prototypesOf(mapData());
  RyQCoordDataSubject *prototype =
    prototypes != nullptr ? prototypes->subjectPrototype(type) : nullptr;
  // The rows come from the list the object will have after OK, while the prototype of the same
  // type is passed along for its definitions.
  myParamTable->addArgs(&myShownParams, QString(QLatin1String("")),
                        prototype != nullptr ? prototype->params() : nullptr);
  restoreTypedParams();
  const auto widths = myColumnWidthsByType.constFind(type);
  // Widths the user saw for this type win over the automatic ones; the count is limited to the
  // columns present.
  if (widths != myColumnWidthsByType.constEnd())
  {
    for (int column = 0; column < widths->size() && column < myParamTable->columnCount();
         ++column)
      myParamTable->setColumnWidth(column, widths->at(column));
  }
  else
  {
    myParamTable->adjustColumns();
  }
  myParamTable->setPriority(2, QString(), true);

  // The minimum width is the sum of the visible columns and the row header, with 10 pixels to
  // spare.
  int width = myParamTable->verticalHeader()->isVisible() ? myParamTable->verticalHeader()->width()
                                                          : 0;
  for (int column = 0; column < RyQArgTable::COLUMN_COUNT; ++column)
  {
    if (!myParamTable->isColumnHidden(column))
      width += myParamTable->columnWidth(column);
  }
  myParamTable->setMinimumWidth(width + 10);
  int height = myParamTable->horizontalHeader()->sizeHint().height();
  int counted = 0;
  // Counts up to MIN_HEIGHT_ROWS visible rows and passes over hidden ones. With a header of 24 and
  // rows of 20 pixels, 8 visible rows give 24 + 5 * 20 + 10 = 134; the rest is reached by
  // scrolling.
  for (int row = 0; row < myParamTable->rowCount() && counted < MIN_HEIGHT_ROWS; ++row)
  {
    if (!myParamTable->isRowHidden(row))
    {
      height += myParamTable->rowHeight(row);
      ++counted;
    }
  }
  myParamTable->setMinimumHeight(height + 10);
  myParamTable->endUpdate();
  setParamTableShown(true);
}

void KwEEditBoxMapItem::setParamTableShown(bool isShown)
{
  for (QWidget *widget : {static_cast<QWidget *>(myParamTable),
                          static_cast<QWidget *>(myParamLabel),
                          static_cast<QWidget *>(myArgInfoBox)})
  {
    // Table, label and description box do not exist in a box for which addParamTable() was not
    // called.
    if (widget != nullptr)
      widget->setVisible(isShown);
  }
  adjustSize();
  updateGeometry();
  QWidget *parent = parentWidget();
  if (parent != nullptr)
  {
    // The surrounding widget is fitted to the new height as well. Its minimum is set first, as a
    // larger old minimum would stop resize() from making it smaller.
    parent->setMinimumHeight(minimumSizeHint().height());
    parent->resize(width(), minimumSizeHint().height());
  }
}

bool KwEEditBoxMapItem::committedParams(std::list<RyConfigArg> *params)
{
  if (params == nullptr || !mySubjectPtr)
    return false;
  params->clear();
  const QString type = committedType();
  RyQMapPrototypeMgr *prototypes = prototypesOf(mapData());
  // Set only if the chosen type is not yet the object's own. Once a live change has applied the
  // type, or if the type has no prototype, the object's own list is used.
  RyQCoordDataSubject *prototype =
    prototypes != nullptr && type != mySubjectPtr->getType() ? prototypes->subjectPrototype(type)
                                                             : nullptr;
  if (prototype != nullptr)
  {
    // The parameters the type change would give the object, worked out without touching it; a null
    // result leaves the list empty.
    const std::unique_ptr<std::list<RyConfigArg>> chosen =
      KwECmdMapItemSetType::paramsForType(prototype, mySubjectPtr.data());
    if (chosen)
      *params = *chosen;
  }
  else
  {
    mySubjectPtr->lock();
    if (mySubjectPtr->params() != nullptr)
      *params = *mySubjectPtr->params();
    mySubjectPtr->unlock();
  }
  // False also means that there is nothing to show or check: updateParamTable() then hides the
  // table.
  return !params->empty();
}

void KwEEditBoxMapItem::rememberTypedParams()
{
  if (myParamTable == nullptr || !myParamTable->isModified())
    return;
  for (int row = 0; row < myParamTable->rowCount(); ++row)
  {
    // Filed by lower-case name and kind, so a value can follow the user from type to type. A
    // number typed for "Speed" comes back for a number called "speed", but not for a text of that
    // name. A newer value replaces an older one.
    if (myParamTable->isRowModified(row))
      myTypedParams.insert(qMakePair(myParamTable->paramName(row).toLower(),
                                     myParamTable->argType(row)),
                           myParamTable->valueText(row));
  }
}

void KwEEditBoxMapItem::restoreTypedParams()
{
  if (myParamTable == nullptr || myTypedParams.isEmpty())
    return;
  for (int row = 0; row < myParamTable->rowCount(); ++row)
  {
    // Values without a matching row stay remembered and come back if the user returns to a type
    // that has the parameter, until setSubject() forgets them.
    const auto typed = myTypedParams.constFind(
      qMakePair(myParamTable->paramName(row).toLower(), myParamTable->argType(row)));
    if (typed != myTypedParams.constEnd())
      myParamTable->setEditedValue(row, *typed);
  }
}

void KwEEditBoxMapItem::saveColumnWidths()
{
  if (!mySubjectPtr)
    return;
  if (!RYQ_ASSERT(myParamTable != NULL))
    return;
  QList<int> widths;
  for (int column = 0; column < myParamTable->columnCount(); ++column)
    widths.append(myParamTable->columnWidth(column));
  // Filed under the object's present type, which need not be the one chosen in the combo box.
  myColumnWidthsByType.insert(mySubjectPtr->getType(), widths);
}

void KwEEditBoxMapItem::handleArgSelected(const QString &name, const QString &description,
                                          const QString &type, const QString &,
                                          const QString &)
{
  // Both texts are filled in together, so a percent sign with a digit in the description is not
  // taken for a place to fill. "Top speed" of kind "int" gives "Top speed (int)".
  if (myArgDescription != nullptr)
    myArgDescription->setText(QStringLiteral("%1 (%2)").arg(description, type));
  if (myArgNameLabel != nullptr)
    myArgNameLabel->setText(name);
}

void KwEEditBoxMapItem::handleArgSelectionCleared()
{
  if (myArgDescription != nullptr)
    myArgDescription->setText(QString());
  if (myArgNameLabel != nullptr)
    myArgNameLabel->setText(QString());
}

void KwEEditBoxMapItem::handleParamsReset()
{
  // While changes are being committed or applied again, taking a type back and setting it again
  // resets the object's parameters on the way. Refilling the table then would lose typed values
  // that pushChangeCommands() has yet to read.
  if (!myIsCommitting)
    updateParamTable();
}
