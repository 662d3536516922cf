/*
 * Edits a rectangular area through its angle and two diagonally opposite corners, which depend on
 * each other because turning the area moves its corners. The box therefore tracks which fields the
 * user typed into: handleDataChanged refreshes the untyped ones from the area and leaves typed
 * coordinates alone, while pushChangeCommands applies only a typed angle and then the corners.
 * Every live edit goes through the base's handleInterimChanges, with myIsAppliedWhole set so that
 * the fields are applied together from the area's original state.
 */
#include "KwEEditBoxMapRect.h"

#include <QSignalBlocker>

#include "KwECmdMapRectSetCorner.h"
#include "KwECmdMapRectSetRotation.h"
#include "KwECoordEdit.h"
#include "KwEUndoStack.h"
#include "RyQDegreesSpinBox.h"
#include "RyQGlobal.h"
#include "RyQRectData.h"

KwEEditBoxMapRect::KwEEditBoxMapRect(RyQCoordDataSubject *subject, RyQMapView *mapView,
                                     QWidget *parent, bool withTypeField)
  : KwEEditBoxMapItem(subject, mapView, parent, withTypeField),
    myAngleSpinBox(nullptr),
    myCornerXEdit(nullptr),
    myCornerYEdit(nullptr),
    myOppositeXEdit(nullptr),
    myOppositeYEdit(nullptr),
    myLastRotation(0)
{
  addSpacerRow();
  addDegreesRow(tr("Angle:"), &myAngleSpinBox);
  addSpacerRow();
  addPointRow(tr("Corner:"), &myCornerXEdit, &myCornerYEdit);
  addPointRow(tr("Opposite:"), &myOppositeXEdit, &myOppositeYEdit);
  addSpacerRow();
  addParamTable();
  addSpacerRow();
  connect(myAngleSpinBox, &RyQDegreesSpinBox::degreesChanged, this,
          &KwEEditBoxMapRect::handleDegreesChanged);
  // Replaying all fields for each edit is what lets pushChangeCommands apply the angle before the
  // corners, even when a corner was typed first.
  myIsAppliedWhole = true;
}

KwEEditBoxMapRect::~KwEEditBoxMapRect() = default;

RyQRectData *KwEEditBoxMapRect::rectData() { return qobject_cast<RyQRectData *>(subject()); }

void KwEEditBoxMapRect::showRotation(double rotation)
{
  if (myAngleSpinBox == nullptr)
    return;
  // Showing a rotation must not count as typing one: a degreesChanged signal from here would set
  // myIsAngleTyped and start a live edit.
  const QSignalBlocker blocker(myAngleSpinBox);
  myAngleSpinBox->setDegrees(rotation);
}

// Shows an area's coordinate unless the user has typed into the field. A new subject overrides
// that, since text typed for the previous area means nothing for this one.
void KwEEditBoxMapRect::showCoord(KwECoordEdit *field, int value, bool isNewSubject)
{
  if (field != nullptr && (isNewSubject || !field->isTyped()))
    setCoordField(field, value);
}

void KwEEditBoxMapRect::handleDataChanged()
{
  KwEEditBoxMapItem::handleDataChanged();
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT(rect != NULL))
    return;
  const bool isNewSubject = !myHasSubject;
  // A typed angle belongs to the area it was typed for, so the mark is dropped when another one is
  // shown.
  if (isNewSubject)
    myIsAngleTyped = false;
  const double rotation = rect->getRotation();
  if (isNewSubject || rotation != myLastRotation)
  {
    myLastRotation = rotation;
    showRotation(rotation);
  }
  const QPoint corner = rect->getCorner(0);
  if (isNewSubject || corner != myLastCorner)
  {
    myLastCorner = corner;
    showCoord(myCornerXEdit, corner.x(), isNewSubject);
    showCoord(myCornerYEdit, corner.y(), isNewSubject);
  }
  // Corner 2 lies diagonally across from corner 0. After a turn both have usually moved, so
  // untyped fields follow the area while a typed one keeps its text.
  const QPoint opposite = rect->getCorner(2);
  if (isNewSubject || opposite != myLastOpposite)
  {
    myLastOpposite = opposite;
    showCoord(myOppositeXEdit, opposite.x(), isNewSubject);
    showCoord(myOppositeYEdit, opposite.y(), isNewSubject);
  }
}

void KwEEditBoxMapRect::handleDegreesChanged()
{
  // The mark must be set before the live edit runs, because pushChangeCommands ignores the angle
  // without it.
  myIsAngleTyped = true;
  handleInterimChanges();
}

bool KwEEditBoxMapRect::validate(QString *message)
{
  if (!KwEEditBoxMapItem::validate(message))
    return false;
  return validateCoordFields(
    {myCornerXEdit, myCornerYEdit, myOppositeXEdit, myOppositeYEdit},
    tr("The X and Y values of both corners must be entered."),
    {tr("The corner X text (%1) could not be converted to a valid coordinate."),
     tr("The corner Y text (%1) could not be converted to a valid coordinate."),
     tr("The opposite X text (%1) could not be converted to a valid coordinate."),
     tr("The opposite Y text (%1) could not be converted to a valid coordinate.")},
    message);
}

// Builds a corner from typed coordinates, taking each untyped one from the area itself. With the
// area's corner at (10, 20) and only 15 typed for X, the result is (15, 20).
QPoint KwEEditBoxMapRect::typedPoint(KwECoordEdit *xField, KwECoordEdit *yField,
                                     const QPoint &own)
{
  bool ok = true;
  const int x = xField->isTyped() ? coordField(xField, &ok) : own.x();
  const int y = yField->isTyped() ? coordField(yField, &ok) : own.y();
  return QPoint(x, y);
}

void KwEEditBoxMapRect::pushChangeCommands(KwEUndoStack *stack)
{
  KwEEditBoxMapItem::pushChangeCommands(stack);
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (map() != NULL)) || stack == nullptr)
    return;
  // The fields are applied to the area as it was when the box opened (OK
  // and every live edit take back what was applied before), so the order
  // in which they were typed does not matter: the angle first, turning the
  // area about its centre, then the typed corners, which stay as typed.
  if (myAngleSpinBox != nullptr && myIsAngleTyped)
  {
    // An angle equal to the area's own, such as 360 against 0, pushes no rotation.
    const double degrees = myAngleSpinBox->getDegrees();
    if (!isSameAngle(degrees, rect->getRotation()))
      stack->push(new KwECmdMapRectSetRotation(map(), rect, degrees));
  }
  if (myCornerXEdit == nullptr || myCornerYEdit == nullptr || myOppositeXEdit == nullptr ||
      myOppositeYEdit == nullptr)
    return;
  // The corners are read after the rotation has run, so an untyped coordinate takes its value from
  // the turned area, not from where the corner was before.
  const QPoint corner = typedPoint(myCornerXEdit, myCornerYEdit, rect->getCorner(0));
  const QPoint opposite = typedPoint(myOppositeXEdit, myOppositeYEdit, rect->getCorner(2));
  // A difference in either corner sets both. The two points were worked out before the first
  // command, so the second puts the opposite corner at its intended place whatever the first did
  // to it.
  if (corner != rect->getCorner(0) || opposite != rect->getCorner(2))
  {
    // The corners typed are the area's, on whichever side of each other
    // they lie, and however the file ran them.
    stack->push(new KwECmdMapRectSetCorner(map(), rect, 0, corner,
                                           KwECmdMapRectSetCorner::ANYWHERE));
    stack->push(new KwECmdMapRectSetCorner(map(), rect, 2, opposite,
                                           KwECmdMapRectSetCorner::ANYWHERE));
  }
}

void KwEEditBoxMapRect::clearFields()
{
  // Resets what was remembered of the last area, including the typed mark, so that its angle
  // cannot be applied to the next one.
  myLastRotation = 0;
  myIsAngleTyped = false;
  myLastCorner = QPoint();
  myLastOpposite = QPoint();
  showRotation(0);
  if (myAngleSpinBox != nullptr)
    myAngleSpinBox->clearFocus();
  for (KwECoordEdit *edit : {myCornerXEdit, myCornerYEdit, myOppositeXEdit, myOppositeYEdit})
  {
    if (edit != nullptr)
    {
      // The coordinate fields show 0 here instead of being emptied.
      setCoordField(edit, 0);
      edit->clearFocus();
    }
  }
}
