/*
 * Edits a line object's start and end points through four coordinate fields placed below the
 * fields common to all boxes. handleDataChanged copies the line's points into the fields, validate
 * checks that the four texts are coordinates, and pushChangeCommands turns each field that differs
 * from the line into a command on the stack it is given. These three run the base's part first, so
 * name, description and type are dealt with before the points.
 */
#include "KwEEditBoxMapLine.h"

#include "KwECmdMapLineSetEndX.h"
#include "KwECmdMapLineSetEndY.h"
#include "KwECmdMapLineSetStartX.h"
#include "KwECmdMapLineSetStartY.h"
#include "KwECoordEdit.h"
#include "KwEUndoStack.h"
#include "RyQGlobal.h"
#include "RyQLineData.h"

KwEEditBoxMapLine::KwEEditBoxMapLine(RyQCoordDataSubject *subject, RyQMapView *mapView,
                                     QWidget *parent, bool withTypeField)
  : KwEEditBoxMapItem(subject, mapView, parent, withTypeField),
    myStartXEdit(nullptr),
    myStartYEdit(nullptr),
    myEndXEdit(nullptr),
    myEndYEdit(nullptr)
{
  // addPointRow gets the addresses of the field pointers and fills them in, so they are null until
  // these calls have run.
  addSpacerRow();
  addPointRow(tr("Start Point:"), &myStartXEdit, &myStartYEdit);
  addPointRow(tr("End Point:"), &myEndXEdit, &myEndYEdit);
  addSpacerRow();
  addParamTable();
  addSpacerRow();
}

KwEEditBoxMapLine::~KwEEditBoxMapLine() = default;

RyQLineData *KwEEditBoxMapLine::lineData() { return qobject_cast<RyQLineData *>(subject()); }

void KwEEditBoxMapLine::handleDataChanged()
{
  KwEEditBoxMapItem::handleDataChanged();
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL))
    return;
  // All four fields are written on each data change, with no comparison against what was shown
  // before.
  const QPoint start = line->getStartPoint();
  const QPoint end = line->getEndPoint();
  setCoordField(myStartXEdit, start.x());
  setCoordField(myStartYEdit, start.y());
  setCoordField(myEndXEdit, end.x());
  setCoordField(myEndYEdit, end.y());
}

bool KwEEditBoxMapLine::validate(QString *message)
{
  if (!KwEEditBoxMapItem::validate(message))
    return false;
  // The messages stand in the same order as the fields, since each field's failure is reported
  // with the message at its position.
  return validateCoordFields(
    {myStartXEdit, myStartYEdit, myEndXEdit, myEndYEdit},
    tr("All of the Start and End Point fields must be entered."),
    {tr("The Start Point X text (%1) could not be converted to a valid coordinate."),
     tr("The Start Point Y text (%1) could not be converted to a valid coordinate."),
     tr("The End Point X text (%1) could not be converted to a valid coordinate."),
     tr("The End Point Y text (%1) could not be converted to a valid coordinate.")},
    message);
}

void KwEEditBoxMapLine::pushChangeCommands(KwEUndoStack *stack)
{
  KwEEditBoxMapItem::pushChangeCommands(stack);
  RyQLineData *line = lineData();
  if (!RYQ_ASSERT(line != NULL) || stack == nullptr)
    return;
  // All four fields are read before the first push. A push changes the line, and a refill by
  // handleDataChanged in between would otherwise replace values still waiting to be applied.
  bool ok = true;
  const int startX = coordField(myStartXEdit, &ok);
  const int startY = coordField(myStartYEdit, &ok);
  const int endX = coordField(myEndXEdit, &ok);
  const int endY = coordField(myEndYEdit, &ok);
  // Each command runs when it is pushed: the line is read again each time.
  if (startX != line->getStartPoint().x())
    stack->push(new KwECmdMapLineSetStartX(map(), line, startX));
  if (startY != line->getStartPoint().y())
    stack->push(new KwECmdMapLineSetStartY(map(), line, startY));
  if (endX != line->getEndPoint().x())
    stack->push(new KwECmdMapLineSetEndX(map(), line, endX));
  // For a line from (0, 0) to (100, 50) with 80 in the End Y field, the first three comparisons
  // find no difference and this is the only command pushed.
  if (endY != line->getEndPoint().y())
    stack->push(new KwECmdMapLineSetEndY(map(), line, endY));
}

void KwEEditBoxMapLine::clearFields()
{
  clearLineEdits({myStartXEdit, myStartYEdit, myEndXEdit, myEndYEdit});
}
