#ifndef RYQTABLEEDITITEM_H
#define RYQTABLEEDITITEM_H

#include <QPointer>
#include <QSize>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>

class QLineEdit;
class QPainter;
class QStyleOptionViewItem;
class QValidator;
class RyQComboBox;
class RyQTable;

/// A table cell that edits one typed value: it makes its own editor
/// widget, reads the value back from it and remembers whether the user
/// changed the value.  The table's edit delegate asks the item for its
/// editor, so every kind decides how it is edited.
///
/// The edit type says when an editor exists: never; when the user starts
/// typing in the cell; while the cell is the current cell (made when it
/// becomes current, read back and deleted when it stops being current);
/// or always (kept in the cell all the time).
///
/// The editor signals are connected to the table's doValueChanged() only
/// when the table is a RyQTable; in a plain QTableWidget a cell still
/// edits, but the change is only seen when editing ends.
class RyQTableEditItem : public QTableWidgetItem
{
public:
  enum EditType { Never = 0, OnTyping = 1, WhenCurrent = 2, Always = 3 };

  /// The table is the one the item will be placed in; it is kept so that
  /// the item can make its editors before it is placed.
  RyQTableEditItem(QTableWidget *table, EditType editType);
  RyQTableEditItem(QTableWidget *table, EditType editType, const QString &text);
  ~RyQTableEditItem() override;

  EditType editType() const { return myEditType; }
  /// The table given at construction (null once it is gone).
  QTableWidget *table() const { return myTable.data(); }

  /// Makes the kind's editor on the table's viewport and connects its
  /// change signal; the table deletes it when editing ends.
  virtual QWidget *createEditor();
  /// Reads the value back from one of the kind's editors: a line edit's
  /// text (only a complete one, as its validator says) or a combo box's
  /// current text; other widgets change nothing.
  virtual void setContentFromEditor(QWidget *widget);
  /// The text the open editor shows; the item's own text without one.
  virtual QString editorText();
  /// Whether the value was changed by editing; first takes over the value
  /// of an editor kept in the cell.
  virtual bool isModified();
  /// Setting true is ignored while the item's table is read-only.
  virtual void setModified(bool isModified);
  /// The item's table as a RyQTable; null for a table of another class.
  virtual RyQTable *getTable();
  /// Equal texts, or a null and an empty one.
  virtual bool isSameText(const QString &a, const QString &b);

  /// The cell's text.  Hides QTableWidgetItem::setText so that kinds can
  /// follow a new text (call it through this class).
  virtual void setText(const QString &text);

  /// The size the cell wants, given the size the table works out for a
  /// plain cell.
  virtual QSize cellSizeHint(const QSize &standardHint);
  /// Draws the cell in place of the table's own drawing; false leaves the
  /// cell to the table.  The painter is translated to the cell's top left.
  virtual bool paintCell(QPainter *painter, const QStyleOptionViewItem &option,
                         bool isSelected);

  /// Why the last value read back from an editor was refused; empty when
  /// it was taken.
  QString refusal() const { return myRefusal; }

  /// The table let go of the editor (it deletes it later): from now on the
  /// item reads its own text, not the editor's.
  virtual void editorReleased(QWidget *editor);

protected:
  /// The editor of the text, number and real-number kinds: a line edit
  /// holding the cell's text, with the validator (may be null, it becomes
  /// the line edit's child), reporting every keystroke to the table.
  QWidget *createLineEditor(QValidator *validator);
  /// The editor of the choice kinds: an empty read-only combo box that
  /// reports every choice to the table.
  RyQComboBox *createComboEditor();

  /// Takes a line editor's text as the new value, unless its validator
  /// does not accept the text as complete (an empty text, a lone sign, a
  /// number without its exponent): then the cell keeps its last value and
  /// says why.  Returns whether the text was taken.
  bool takeLineEditText(QLineEdit *lineEdit);
  /// Takes a value read back from an editor: marks the item modified when
  /// it differs from the cell's text, then stores it.
  void takeEditorValue(const QString &value);
  /// Keeps the cell's value and tells the user why the editor's text was
  /// not taken: in the cell's tool tip and, through the table, next to the
  /// cell.
  void refuseEditorValue(const QString &typed, const QString &reason);
  /// Connects a signal of the editor to the table's doValueChanged().
  void connectToTable(QObject *editor, const char *signal);
  /// The table's viewport, the parent of every editor; null without a
  /// table.
  QWidget *editorParent() const;

  /// The open editor as the kind's editor class, or null.
  template <class Editor> Editor *editorAs() const
  {
    return qobject_cast<Editor *>(myEditor.data());
  }

  bool myIsModified;
  EditType myEditType;
  QPointer<QWidget> myEditor;
  QPointer<QTableWidget> myTable;
  QString myRefusal;
};

#endif // RYQTABLEEDITITEM_H
