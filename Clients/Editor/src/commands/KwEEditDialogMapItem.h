#ifndef KWEEDITDIALOGMAPITEM_H
#define KWEEDITDIALOGMAPITEM_H

#include <QDialog>
#include <QPointF>
#include <QPointer>
#include <functional>

class QLineEdit;
class QStackedWidget;
class KwEEditBoxMapItem;
class KwEUndoStack;
class RyQCoordDataSubject;
class RyQMapView;
class RyQPushButton;

/// The dialog in which the user edits one map object's properties: it
/// opens next to the object, shows the property box that fits the object,
/// commits the edit as one undo step on OK and takes back everything
/// applied live on Cancel, Escape or the window's close button.  A map
/// view makes one and keeps it.
///
/// exec() asks the exec hook, when one is set, instead of running a modal
/// loop (tests answer the dialog through it).
class KwEEditDialogMapItem : public QDialog
{
  Q_OBJECT

public:
  /// Answers the shown dialog in place of the user; returns its result.
  using ExecHook = std::function<int(KwEEditDialogMapItem *dialog)>;

  /// The box ids.
  enum BoxId
  {
    GENERIC_BOX = 0,
    POSE_BOX = 1,
    POSE_TYPE_BOX = 2,
    LINE_BOX = 3,
    LINE_TYPE_BOX = 4,
    RECT_BOX = 5,
    RECT_TYPE_BOX = 6,
    BOX_COUNT = 7
  };

  KwEEditDialogMapItem(const QString &caption, RyQMapView *mapView, const char *name = nullptr,
                       bool isModal = true, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEEditDialogMapItem() override;

  /// Shows the dialog for the object near the map point (map
  /// coordinates); with enableBoxes false nothing can be edited.  A modal
  /// dialog returns when it is closed; result() then tells how.
  virtual void editItem(RyQCoordDataSubject *subject, const QPointF &mapPoint,
                        bool enableBoxes);
  /// Adds a new object (taken over) to the view's map through the dialog,
  /// which asks for its name and properties first.  OK adds it, with what
  /// the dialog set, as one undo step named after the object as the user
  /// named it; Cancel deletes it (unless it has a parent) and leaves the
  /// undo history as it was.
  /// Whether the object was added.
  bool addItem(RyQCoordDataSubject *subject, const QPointF &mapPoint, KwEUndoStack *stack);
  virtual QSize dialogSizeHint();
  virtual QSize dialogMinimumSizeHint();
  /// The id of the box that fits the object; the generic box when none.
  virtual int findBoxId(RyQCoordDataSubject *subject);

  KwEEditBoxMapItem *editBox(int boxId) const;
  /// The box shown now.
  KwEEditBoxMapItem *currentBox() const;
  /// The name field and the object of the box shown now (null without).
  QLineEdit *nameEdit() const;
  RyQCoordDataSubject *subject() const;
  RyQPushButton *okButton() const { return myOkButton; }

  /// Sets the hook that answers every modal run from now on; an empty hook
  /// gives the dialog back to the user.
  static void setExecHook(const ExecHook &hook);
  int exec() override;
  RyQPushButton *cancelButton() const { return myCancelButton; }

public slots:
  virtual void handleOk();
  void accept() override;
  void reject() override;

protected:
  void showEvent(QShowEvent *event) override;

  QPointer<RyQMapView> myMapViewPtr;
  QStackedWidget *myWidgetStack;
  KwEEditBoxMapItem *myEditBoxes[BOX_COUNT];
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;

private:
  static ExecHook ourExecHook;
};

#endif // KWEEDITDIALOGMAPITEM_H
