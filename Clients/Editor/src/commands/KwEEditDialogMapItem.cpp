/*
 * Edits one map object in a stack of property boxes built up front, and adds new objects through
 * the same dialog. editItem() picks a box with findBoxId(), hands it the subject, raises it, sizes
 * and places the window, then runs it through exec() or just shows it. accept() has the box commit
 * and reject() has it take its changes back; both then take the subject off the box. addItem()
 * wraps editItem() in an undo macro, so that the edits and the addition become one step or are
 * abandoned together.
 */
#include "KwEEditDialogMapItem.h"

#include <QLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "KwECmdMapItemAdd.h"
#include "KwEEditBoxMapItem.h"
#include "KwEEditBoxMapLine.h"
#include "KwEEditBoxMapPose.h"
#include "KwEEditBoxMapRect.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQLineEdit.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapView.h"
#include "RyQPoseData.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRect.h"
#include "RyQRectData.h"

KwEEditDialogMapItem::ExecHook KwEEditDialogMapItem::ourExecHook;

KwEEditDialogMapItem::KwEEditDialogMapItem(const QString &caption, RyQMapView *mapView,
                                           const char *name, bool isModal,
                                           Qt::WindowFlags flags)
  : QDialog(mapView, flags),
    myMapViewPtr(mapView),
    myWidgetStack(nullptr),
    myEditBoxes{},
    myOkButton(nullptr),
    myCancelButton(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setWindowTitle(caption);
  setModal(isModal);
  setSizeGripEnabled(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myWidgetStack = new QStackedWidget(this);
  layout->addWidget(myWidgetStack);

  // An id is both the index in myEditBoxes and the page index in the stack; inserting in ascending
  // order keeps the two equal. The boxes start without a subject and are reused for each edit.
  for (int id = 0; id < BOX_COUNT; ++id)
  {
    const bool withType = id == POSE_TYPE_BOX || id == LINE_TYPE_BOX || id == RECT_TYPE_BOX;
    KwEEditBoxMapItem *box = nullptr;
    if (id == POSE_BOX || id == POSE_TYPE_BOX)
      box = new KwEEditBoxMapPose(nullptr, mapView, myWidgetStack, withType);
    else if (id == LINE_BOX || id == LINE_TYPE_BOX)
      box = new KwEEditBoxMapLine(nullptr, mapView, myWidgetStack, withType);
    else if (id == RECT_BOX || id == RECT_TYPE_BOX)
      box = new KwEEditBoxMapRect(nullptr, mapView, myWidgetStack, withType);
    else
      box = new KwEEditBoxMapItem(nullptr, mapView, myWidgetStack, false);
    // Pages wait at Maximum; editItem() gives the box it raises MinimumExpanding and puts the one
    // it replaces back to this.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    myWidgetStack->insertWidget(id, box);
    myEditBoxes[id] = box;
  }

  auto *buttons = new RyQPushButtonBar(this);
  myOkButton = new RyQPushButton(tr("&OK"), buttons);
  myOkButton->setDefault(true);
  myOkButton->setAutoDefault(true);
  connect(myOkButton, &QPushButton::clicked, this, &KwEEditDialogMapItem::handleOk);
  myCancelButton = new RyQPushButton(tr("&Cancel"), buttons);
  myCancelButton->setAutoDefault(false);
  connect(myCancelButton, &QPushButton::clicked, this, &KwEEditDialogMapItem::reject);
  layout->addWidget(buttons);
}

KwEEditDialogMapItem::~KwEEditDialogMapItem() = default;

KwEEditBoxMapItem *KwEEditDialogMapItem::editBox(int boxId) const
{
  return boxId >= 0 && boxId < BOX_COUNT ? myEditBoxes[boxId] : nullptr;
}

KwEEditBoxMapItem *KwEEditDialogMapItem::currentBox() const
{
  return qobject_cast<KwEEditBoxMapItem *>(myWidgetStack->currentWidget());
}

QLineEdit *KwEEditDialogMapItem::nameEdit() const
{
  KwEEditBoxMapItem *box = currentBox();
  return box != nullptr ? box->nameEdit() : nullptr;
}

RyQCoordDataSubject *KwEEditDialogMapItem::subject() const
{
  KwEEditBoxMapItem *box = currentBox();
  return box != nullptr ? box->subject() : nullptr;
}

void KwEEditDialogMapItem::setExecHook(const ExecHook &hook) { ourExecHook = hook; }

int KwEEditDialogMapItem::exec()
{
  if (!ourExecHook)
    return QDialog::exec();
  // As a modal run does: the dialog is shown while it is answered.
  show();
  const int answer = ourExecHook(this);
  // A hook may return without closing the dialog. It is then rejected whatever the hook answered,
  // so that the box takes its changes back, lets go of the subject, and result() agrees with the
  // returned value.
  if (isVisible())
  {
    reject();
    return QDialog::Rejected;
  }
  return answer;
}

QSize KwEEditDialogMapItem::dialogSizeHint() { return QDialog::sizeHint(); }

QSize KwEEditDialogMapItem::dialogMinimumSizeHint() { return QDialog::minimumSizeHint(); }

int KwEEditDialogMapItem::findBoxId(RyQCoordDataSubject *subject)
{
  RyQMap *map = myMapViewPtr ? myMapViewPtr->map() : nullptr;
  RyQMapData *mapData = map != nullptr ? map->mapData() : nullptr;
  if (!RYQ_ASSERT(mapData != NULL))
    return GENERIC_BOX;
  if (subject == nullptr)
    return GENERIC_BOX;
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  const QString type = subject->getType();
  // The box with a type field is chosen when the type has siblings to switch to and is not the map
  // data's own item.
  const bool withType = prototypes != nullptr && prototypes->hasSiblings(type) &&
                        !prototypes->isMapDataItem(type);
  if (qobject_cast<RyQPoseData *>(subject) != nullptr)
    return withType ? POSE_TYPE_BOX : POSE_BOX;
  if (qobject_cast<RyQLineData *>(subject) != nullptr)
    return withType ? LINE_TYPE_BOX : LINE_BOX;
  if (qobject_cast<RyQRectData *>(subject) != nullptr)
    return withType ? RECT_TYPE_BOX : RECT_BOX;
  return GENERIC_BOX;
}

void KwEEditDialogMapItem::editItem(RyQCoordDataSubject *subject, const QPointF &mapPoint,
                                    bool enableBoxes)
{
  const int boxId = findBoxId(subject);
  if (!RYQ_ASSERT((boxId >= 0) && (myEditBoxes[boxId] != NULL)))
    return;
  KwEEditBoxMapItem *box = myEditBoxes[boxId];
  // The null in between gives the box a fresh start even if it still holds this same subject, as
  // it can when a modeless dialog is asked again while open.
  box->setSubject(nullptr);
  box->setSubject(subject);

  RyQMapData *mapData = myMapViewPtr ? myMapViewPtr->mapData() : nullptr;
  RyQMapPrototypeMgr *prototypes = mapData != nullptr ? mapData->getPrototypeMgr() : nullptr;
  if (subject != nullptr)
  {
    const QString type = subject->getType();
    QString name;
    // A box with a type field is titled after the parent type, the others after the type itself.
    // An empty display name falls back to the type's own, then to the raw type string.
    if (prototypes != nullptr && (boxId == POSE_TYPE_BOX || boxId == LINE_TYPE_BOX ||
                                  boxId == RECT_TYPE_BOX))
      name = prototypes->parentDisplay(prototypes->parentType(type));
    if (name.isEmpty() && prototypes != nullptr)
      name = prototypes->toDisplay(type);
    if (name.isEmpty())
      name = type;
    setWindowTitle(tr("Edit %1").arg(name));
  }

  KwEEditBoxMapItem *previous = currentBox();
  if (previous != nullptr && previous != box)
  {
    previous->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    if (previous->layout() != nullptr)
      previous->layout()->invalidate();
    // Without this the validity of a hidden box would go on switching the OK button.
    disconnect(previous, &KwEEditBoxMapItem::validChanged, myOkButton, &RyQPushButton::setEnabled);
  }
  box->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
  if (box->layout() != nullptr)
    box->layout()->invalidate();
  myWidgetStack->setCurrentWidget(box);
  // The layout has to take in the new page before minimumSizeHint() is read below, or the height
  // would be that of the previous box.
  layout()->invalidate();
  layout()->activate();

  const int height = minimumSizeHint().height();
  setMinimumHeight(height);
  resize(width(), height);

  if (myMapViewPtr)
  {
    const QPointF screen = myMapViewPtr->mapToScreen(mapPoint);
    // The window goes 10 pixels right of the point, its bottom edge 10 above it, then is pushed
    // back into the view. With the point at (300, 200), a frame of 200 by 150 and a view from 0 to
    // 400 across, x starts at 310 and becomes 200, as 510 is past the right edge; y is 40.
    int x = static_cast<int>(screen.x()) + 10;
    int y = static_cast<int>(screen.y()) - frameGeometry().height() - 10;
    const RyQRect &view = myMapViewPtr->screenRect();
    const int frameWidth = frameGeometry().width();
    const int frameHeight = frameGeometry().height();
    if (view.left() > x)
      x = static_cast<int>(view.left());
    else if (view.right() < x + frameWidth)
      x = static_cast<int>(view.right()) - frameWidth;
    if (view.top() > y)
      y = static_cast<int>(view.top());
    else if (view.bottom() < y + frameHeight)
      y = static_cast<int>(view.bottom()) - frameHeight;
    move(myMapViewPtr->mapToGlobal(QPoint(x, y)));
  }

  // The signal reports later changes, so the present validity is set by hand. The connection is
  // unique because a box used twice in a row is still connected from the last time.
  myOkButton->setEnabled(box->isValid());
  connect(box, &KwEEditBoxMapItem::validChanged, myOkButton, &RyQPushButton::setEnabled,
          Qt::UniqueConnection);

  // A box without a subject is disabled even when enableBoxes is true; this covers the hidden
  // boxes and the shown one if the subject is null.
  for (KwEEditBoxMapItem *each : myEditBoxes)
    each->setEnabled(enableBoxes && each->subject() != nullptr);

  if (isModal())
    exec();
  else
    show();
  box->clearFocus();
}

bool KwEEditDialogMapItem::addItem(RyQCoordDataSubject *subject, const QPointF &mapPoint,
                                   KwEUndoStack *stack)
{
  RyQMap *map = myMapViewPtr ? myMapViewPtr->map() : nullptr;
  // The subject is taken over even when the call fails, so one without a parent is deleted here.
  if (!RYQ_ASSERT((subject != NULL) && (map != NULL) && (stack != NULL)))
  {
    if (subject != nullptr && subject->parent() == nullptr)
      delete subject;
    return false;
  }
  // While a save holds the history (the robot pane's Make Goal still
  // works then) the addition is refused as every edit is, with its word,
  // and the object goes with the refused command: no dialog for nothing,
  // and the caller is told nothing was added.
  if (stack->isLocked())
  {
    stack->push(new KwECmdMapItemAdd(map, subject));
    return false;
  }
  // The dialog's changes to the object and its addition are one step.
  stack->push(new KwECommand(QtCommand::MacroBegin, KwECmdMapItemAdd::describe(subject, map),
                             false));
  editItem(subject, mapPoint, true);
  // This needs a modal dialog: result() is read as soon as editItem() returns.
  if (result() != QDialog::Accepted)
  {
    // The macro is undone before the subject is deleted, since what was pushed while the dialog
    // was open may still refer to the object.
    stack->abandonMacro();
    if (subject->parent() == nullptr)
      delete subject;
    return false;
  }
  auto *add = new KwECmdMapItemAdd(map, subject);
  // The description is made anew because the dialog may have renamed the object since the macro
  // began. It is copied before push(), which takes the command over and may delete it.
  const QString description = add->description();
  stack->setMacroDescription(description);
  stack->push(add);
  stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
  return true;
}

void KwEEditDialogMapItem::handleOk() { accept(); }

void KwEEditDialogMapItem::accept()
{
  KwEEditBoxMapItem *box = currentBox();
  // A failed commit leaves the dialog open with the subject still in the box, so the user can
  // correct the input.
  if (box != nullptr && !box->commitChanges())
    return;
  QDialog::accept();
  if (box != nullptr)
    box->setSubject(nullptr);
}

void KwEEditDialogMapItem::reject()
{
  QDialog::reject();
  KwEEditBoxMapItem *box = currentBox();
  if (box != nullptr)
  {
    // The changes are taken back while the box still has its subject. Escape and the close button
    // come through here too, as QDialog sends both to reject().
    box->cancelChanges();
    box->setSubject(nullptr);
  }
}

void KwEEditDialogMapItem::showEvent(QShowEvent *event)
{
  QDialog::showEvent(event);
  KwEEditBoxMapItem *box = currentBox();
  if (box != nullptr)
    box->setInitialFocus();
}
