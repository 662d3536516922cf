#include "KwEEditBoxMapRect.h"

#include <QCoreApplication>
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
}

KwEEditBoxMapRect::~KwEEditBoxMapRect() = default;

RyQRectData *KwEEditBoxMapRect::rectData() { return qobject_cast<RyQRectData *>(subject()); }

void KwEEditBoxMapRect::showRotation(double rotation)
{
  if (myAngleSpinBox == nullptr)
    return;
  const QSignalBlocker blocker(myAngleSpinBox);
  myAngleSpinBox->setDegrees(rotation);
}

void KwEEditBoxMapRect::handleDataChanged()
{
  KwEEditBoxMapItem::handleDataChanged();
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT(rect != NULL))
    return;
  const double rotation = rect->getRotation();
  if (!myHasSubject || rotation != myLastRotation)
  {
    myLastRotation = rotation;
    showRotation(rotation);
  }
  const QPoint corner = rect->getCorner(0);
  if (!myHasSubject || corner != myLastCorner)
  {
    myLastCorner = corner;
    setCoordField(myCornerXEdit, corner.x());
    setCoordField(myCornerYEdit, corner.y());
  }
  const QPoint opposite = rect->getCorner(2);
  if (!myHasSubject || opposite != myLastOpposite)
  {
    myLastOpposite = opposite;
    setCoordField(myOppositeXEdit, opposite.x());
    setCoordField(myOppositeYEdit, opposite.y());
  }
}

void KwEEditBoxMapRect::handleDegreesChanged() { handleInterimChanges(); }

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

void KwEEditBoxMapRect::pushChangeCommands(KwEUndoStack *stack)
{
  KwEEditBoxMapItem::pushChangeCommands(stack);
  RyQRectData *rect = rectData();
  if (!RYQ_ASSERT((rect != NULL) && (map() != NULL)) || stack == nullptr)
    return;
  if (myAngleSpinBox != nullptr)
  {
    const QSignalBlocker blocker(myAngleSpinBox);
    const double degrees = myAngleSpinBox->getDegrees();
    if (!isSameAngle(degrees, rect->getRotation()))
    {
      stack->push(new KwECmdMapRectSetRotation(map(), rect, degrees));
      // The corner fields show the turned corners before they are compared
      // (no input meanwhile: see handleInterimChanges).
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
  }
  if (myCornerXEdit == nullptr || myCornerYEdit == nullptr || myOppositeXEdit == nullptr ||
      myOppositeYEdit == nullptr)
    return;
  bool ok = true;
  const QPoint corner(coordField(myCornerXEdit, &ok), coordField(myCornerYEdit, &ok));
  const QPoint opposite(coordField(myOppositeXEdit, &ok), coordField(myOppositeYEdit, &ok));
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
  myLastRotation = 0;
  myLastCorner = QPoint();
  myLastOpposite = QPoint();
  showRotation(0);
  if (myAngleSpinBox != nullptr)
    myAngleSpinBox->clearFocus();
  for (KwECoordEdit *edit : {myCornerXEdit, myCornerYEdit, myOppositeXEdit, myOppositeYEdit})
  {
    if (edit != nullptr)
    {
      setCoordField(edit, 0);
      edit->clearFocus();
    }
  }
}
