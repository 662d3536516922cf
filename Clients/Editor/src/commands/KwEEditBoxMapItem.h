#ifndef KWEEDITBOXMAPITEM_H
#define KWEEDITBOXMAPITEM_H

#include <QList>
#include <list>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QFrame;
class RyConfigArg;
class QGridLayout;
class QLineEdit;
class KwECommand;
class KwECoordEdit;
class KwEUndoStack;
class RyQArgTable;
class RyQCheckBox;
class RyQComboBox;
class RyQCoordDataSubject;
class RyQDegreesSpinBox;
class RyQLabel;
class RyQLineEdit;
class RyQMap;
class RyQMapData;
class RyQMapView;
class RyQNameValidator;
class RyQScrollLabel;

/// The widget that shows and edits one map object's name, description and
/// type (among the sibling types of its parent type) and, in the shape
/// boxes derived from it, its coordinates, heading or angle and typed
/// parameters.
///
/// Edits apply live: each completed edit (a field losing the focus, a
/// choice in the type combo or a check box) reaches the object at once as
/// commands on a private undo stack, so the map shows it.  OK
/// (commitChanges) undoes the private stack and pushes the whole edit
/// again, as one "Edit %1" step, on the edit window's undo stack; Cancel
/// (cancelChanges) only undoes the private stack.
///
/// Names and descriptions are checked where the map file needs it, not
/// only by the fields' validators: a text that the file's lines cannot
/// keep is refused with a message.
class KwEEditBoxMapItem : public QWidget
{
  Q_OBJECT

public:
  /// The base box ignores the initial subject (the dialog passes none).
  KwEEditBoxMapItem(RyQCoordDataSubject *subject, RyQMapView *mapView,
                    QWidget *parent = nullptr, bool withTypeField = false);
  ~KwEEditBoxMapItem() override;

  /// Shows the object (none: the box is cleared and disabled).
  virtual void setSubject(RyQCoordDataSubject *subject);
  virtual RyQCoordDataSubject *subject();
  /// The dialog's OK: false keeps the dialog open.
  virtual bool commitChanges();
  /// The dialog's Cancel: takes back every live edit.
  virtual void cancelChanges();
  virtual bool isValid();
  virtual void setInitialFocus();

  RyQLineEdit *nameEdit() const { return myNameEdit; }
  RyQLineEdit *descriptionEdit() const { return myDescriptionEdit; }
  RyQComboBox *typeCombo() const { return myTypeCombo; }
  RyQArgTable *paramTable() const { return myParamTable; }
  KwEUndoStack *interimUndoStack() const { return myInterimUndoStack; }
  /// The types the combo offers, in its item order.
  QStringList displayedSiblings() const { return myDisplayedSiblings; }

public slots:
  virtual void handleDataChanged();
  virtual void handleTypeActivated(int index);
  virtual void handleNameTextChanged(const QString &text);
  virtual void handlePositionTextChanged(const QString &text);
  virtual void handleHeadingTextChanged(const QString &text);
  virtual void handleInterimChanges();
  virtual void handleEdited();
  virtual void handleArgSelected(const QString &name, const QString &description,
                                 const QString &type, const QString &priority,
                                 const QString &section);
  virtual void handleArgSelectionCleared();
  virtual void handleParamsReset();

signals:
  void validChanged(bool isValid);

protected:
  virtual void setValid(bool isValid);
  /// Whether the fields may be applied; when not and message is given, it
  /// receives the text to show.
  virtual bool validate(QString *message);
  /// Pushes a command for every field that differs from the object.
  virtual void pushChangeCommands(KwEUndoStack *stack);
  virtual void clearFields();
  virtual QGridLayout *gridLayout();
  virtual RyQMapView *mapView();
  virtual RyQMap *map();
  virtual RyQMapData *mapData();
  virtual void addPointRow(const QString &label, KwECoordEdit **xEdit, KwECoordEdit **yEdit);
  virtual void addHeadingRow(const QString &label, RyQCheckBox **checkBox,
                             RyQDegreesSpinBox **spinBox, bool withCheckBox);
  virtual void addComboRow(const QString &label, RyQComboBox **comboBox, bool isEditable);
  virtual void addDegreesRow(const QString &label, RyQDegreesSpinBox **spinBox);
  virtual void addParamTable();
  virtual void addStretchRow();
  virtual void addSpacerRow();
  virtual bool isFieldEmpty(QLineEdit *lineEdit);
  virtual void setCoordField(KwECoordEdit *lineEdit, int value);
  virtual int coordField(KwECoordEdit *lineEdit, bool *ok);
  virtual void setNumberField(QLineEdit *lineEdit, double value);
  virtual double numberField(QLineEdit *lineEdit);
  /// The index of the type in the combo's list; -1 when it is not there.
  virtual int findType(const QString &type);
  virtual void updateTypeCombo(RyQCoordDataSubject *subject);
  virtual KwECommand *createSetTypeCommand(RyQMap *map, RyQCoordDataSubject *subject,
                                           const QString &type);

  /// Rebuilds the combo's list from the sibling types of the object's type.
  void updateTypeList();
  /// Fills the parameter table with the parameters the object has once OK
  /// takes the chosen type (committedParams), with that type's as the
  /// defaults; the values typed in this visit stay as typed.
  void updateParamTable();
  /// The parameters the object has once OK takes the chosen type, before
  /// the table's values are read into them: its own, or those of the
  /// chosen type with the object's values where it has a parameter of that
  /// name and type (as the type change gives them).  False when there are
  /// none.
  bool committedParams(std::list<RyConfigArg> *params);
  /// Notes the values typed into the parameter table, by parameter, so
  /// that a refill of the table (another type chosen, the object's
  /// parameters set anew) keeps them.
  void rememberTypedParams();
  /// Puts the values typed in this visit back into the rows of the same
  /// parameters.
  void restoreTypedParams();
  void setParamTableShown(bool isShown);
  void saveColumnWidths();
  /// Reads the parameter table back into the parameters, each from the
  /// row of its name and type (a parameter without one, or with isTypedOnly
  /// one whose row nobody typed into, keeps its value); false at the first
  /// value the table refuses (it says why).
  bool readParams(std::list<RyConfigArg> *params, bool isTypedOnly);
  /// Undoes every live edit and empties the private stack.
  void undoInterimChanges();
  /// The name and description fields hold what the object holds: their
  /// edits are no longer pending.
  void markTextFieldsApplied();
  /// A warning box with the application's name as caption.
  void showWarning(const QString &message);
  /// The type the object has once OK takes the dialog's choice.
  QString committedType();
  /// Tells the name and description fields how long each may be and how
  /// many words each may hold: the two share the object's line in the map
  /// file (RyQUmboMapProducer::maxObjectTextLength, maxObjectTextWords).
  void updateTextRoom();
  /// A label for a row, fixed at its natural size.
  RyQLabel *addRowLabel(const QString &text, int row);
  /// The shape boxes' check of their coordinate fields: every field must
  /// be filled (else emptyMessage) and hold a coordinate (else the field's
  /// message, %1 its text).  The first failure decides.
  bool validateCoordFields(const QList<KwECoordEdit *> &fields, const QString &emptyMessage,
                           const QStringList &invalidMessages, QString *message);
  /// Empties the fields and takes the keyboard focus from them.
  static void clearLineEdits(const QList<QLineEdit *> &fields);
  /// Whether two angles in degrees are the same to the tenth of a degree
  /// that the angle fields show, whatever turn they are written in.
  static bool isSameAngle(double a, double b);

  void hideEvent(QHideEvent *event) override;

  QPointer<RyQCoordDataSubject> mySubjectPtr;
  QPointer<RyQMapView> myMapViewPtr;
  KwEUndoStack *myInterimUndoStack;
  bool myHasSubject;
  bool myIsModified;
  bool myIsUpdating;
  bool myIsValid;
  bool myIsErrorShown;
  QGridLayout *myLayout;
  RyQLabel *myNameLabel;
  RyQLineEdit *myNameEdit;
  RyQLineEdit *myDescriptionEdit;
  RyQNameValidator *myNameValidator = nullptr;
  RyQNameValidator *myDescriptionValidator = nullptr;
  /// Return was pressed in a text field: the OK it presses next tells a
  /// refusal, the field's finished editing does not.
  bool myIsReturnPressed = false;
  RyQComboBox *myTypeCombo;
  RyQLabel *myParamLabel;
  QFrame *myArgInfoBox;
  RyQArgTable *myParamTable;
  RyQLabel *myArgNameLabel;
  RyQScrollLabel *myArgDescription;
  QMap<QString, QList<int>> myColumnWidthsByType;
  /// The parameters the table shows (it keeps no pointer to them).
  std::list<RyConfigArg> myShownParams;
  /// The value texts typed into the parameter table in this visit, by
  /// parameter (lower-case name, type): a type change or a refill of the
  /// table keeps them for every type that has the parameter.
  QMap<QPair<QString, int>, QString> myTypedParams;
  QString myParentType;
  QStringList mySiblings;
  QStringList myDisplayedSiblings;
  bool myIsTypeChanged;
  bool myIsTaskWarningAccepted;
  bool myIsParamWarningAccepted;
  bool myIsCommitting;
  /// A live rename cleared the object's task lists (OK then asks first).
  bool myHasClearedTasks;
  /// Each live edit takes back those applied before it and applies every
  /// field anew from the object as it was, as OK does: a box whose fields
  /// act on each other (an area's angle and its corners) shows live what
  /// OK gives, whatever the order of typing.
  bool myIsAppliedWhole = false;
};

#endif // KWEEDITBOXMAPITEM_H
