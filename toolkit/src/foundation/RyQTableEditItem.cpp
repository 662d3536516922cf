#include "RyQTableEditItem.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QValidator>

#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQTable.h"

RyQTableEditItem::RyQTableEditItem(QTableWidget *table, EditType editType)
  : QTableWidgetItem(), myIsModified(false), myEditType(editType), myTable(table)
{
  if (editType == Never)
    setFlags(flags() & ~Qt::ItemIsEditable);
}

RyQTableEditItem::RyQTableEditItem(QTableWidget *table, EditType editType,
                                   const QString &text)
  : RyQTableEditItem(table, editType)
{
  QTableWidgetItem::setText(text);
}

RyQTableEditItem::~RyQTableEditItem() = default;

QWidget *RyQTableEditItem::createEditor() { return nullptr; }

void RyQTableEditItem::setContentFromEditor(QWidget *widget)
{
  if (auto *lineEdit = qobject_cast<RyQLineEdit *>(widget))
    takeLineEditText(lineEdit);
  else if (auto *comboBox = qobject_cast<RyQComboBox *>(widget))
    takeEditorValue(comboBox->currentText());
}

QString RyQTableEditItem::editorText()
{
  if (RyQLineEdit *lineEdit = editorAs<RyQLineEdit>())
    return lineEdit->text();
  if (RyQComboBox *comboBox = editorAs<RyQComboBox>())
    return comboBox->currentText();
  return text();
}

QWidget *RyQTableEditItem::createLineEditor(QValidator *validator)
{
  auto *lineEdit = new RyQLineEdit(text(), editorParent());
  if (validator != nullptr)
  {
    validator->setParent(lineEdit);
    lineEdit->setValidator(validator);
  }
  myEditor = lineEdit;
  connectToTable(lineEdit, SIGNAL(textChanged(QString)));
  return lineEdit;
}

RyQComboBox *RyQTableEditItem::createComboEditor()
{
  auto *comboBox = new RyQComboBox(false, editorParent());
  myEditor = comboBox;
  connectToTable(comboBox, SIGNAL(activated(int)));
  return comboBox;
}

bool RyQTableEditItem::isModified()
{
  if (myIsModified)
    return true;
  if (myEditType == Always && tableWidget() != nullptr)
  {
    QWidget *widget = tableWidget()->cellWidget(row(), column());
    if (widget != nullptr)
      setContentFromEditor(widget);
  }
  if (!isSameText(text(), editorText()))
    setModified(true);
  return myIsModified;
}

void RyQTableEditItem::setModified(bool isModified)
{
  if (isModified)
  {
    RyQTable *table = getTable();
    if (table != nullptr && table->isReadOnly())
      return;
  }
  myIsModified = isModified;
}

RyQTable *RyQTableEditItem::getTable() { return qobject_cast<RyQTable *>(myTable.data()); }

bool RyQTableEditItem::isSameText(const QString &a, const QString &b)
{
  if (a.isEmpty() && b.isEmpty())
    return true;
  return a == b;
}

void RyQTableEditItem::setText(const QString &text) { QTableWidgetItem::setText(text); }

void RyQTableEditItem::editorReleased(QWidget *editor)
{
  if (editor != nullptr && editor == myEditor)
    myEditor = nullptr;
}

QSize RyQTableEditItem::cellSizeHint(const QSize &standardHint) { return standardHint; }

bool RyQTableEditItem::paintCell(QPainter *, const QStyleOptionViewItem &, bool)
{
  return false;
}

QWidget *RyQTableEditItem::editorParent() const
{
  return myTable ? myTable->viewport() : nullptr;
}

void RyQTableEditItem::connectToTable(QObject *editor, const char *signal)
{
  RyQTable *table = getTable();
  if (table != nullptr && editor != nullptr)
    QObject::connect(editor, signal, table, SLOT(doValueChanged()));
}

void RyQTableEditItem::takeEditorValue(const QString &value)
{
  if (!isSameText(text(), value))
    setModified(true);
  if (!myRefusal.isEmpty())
  {
    myRefusal.clear();
    setToolTip(QString());
  }
  setText(value);
}

bool RyQTableEditItem::takeLineEditText(QLineEdit *lineEdit)
{
  QString typed = lineEdit->text();
  const QValidator *validator = lineEdit->validator();
  int position = typed.size();
  if (validator != nullptr && !isSameText(text(), typed) &&
      validator->validate(typed, position) != QValidator::Acceptable)
  {
    refuseEditorValue(lineEdit->text(),
                      QCoreApplication::translate("RyQTableEditItem",
                                                  "\"%1\" is not a complete value."));
    return false;
  }
  takeEditorValue(lineEdit->text());
  return true;
}

void RyQTableEditItem::refuseEditorValue(const QString &typed, const QString &reason)
{
  const QString kept = text();
  myRefusal = reason.arg(typed) + QLatin1Char(' ') +
              (RyQ::isStringEmpty(kept)
                 ? QCoreApplication::translate("RyQTableEditItem", "The cell stays empty.")
                 : QCoreApplication::translate("RyQTableEditItem", "The cell keeps %1.")
                     .arg(kept));
  qDebug("RyQTableEditItem::refuseEditorValue() %s", qUtf8Printable(myRefusal));
  setToolTip(RyQ::toPlainToolTip(myRefusal));
  RyQTable *table = getTable();
  if (table != nullptr && tableWidget() == table)
    table->reportRefusedValue(row(), column(), myRefusal);
}
