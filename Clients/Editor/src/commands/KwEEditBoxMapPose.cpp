/*
 * Edits a pose object's position and heading, where the heading fields depend on the heading mode
 * of the type. Data flows from the pose to the fields in handleDataChanged, and back as commands
 * in pushChangeCommands once validate has accepted the coordinates. Two inputs act by themselves:
 * turning the heading pushes a command onto the private stack, and choosing a type sets the
 * heading fields up from that type's prototype. The last shown position and heading are
 * remembered, so that a refresh rewrites the position fields only where the pose has moved.
 */
#include "KwEEditBoxMapPose.h"

#include <QSignalBlocker>

#include "KwECmdMapPoseSetHasHeading.h"
#include "KwECmdMapPoseSetHeading.h"
#include "KwECmdMapPoseSetType.h"
#include "KwECmdMapPoseSetX.h"
#include "KwECmdMapPoseSetY.h"
#include "KwECoordEdit.h"
#include "KwEUndoStack.h"
#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQDegreesSpinBox.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"

KwEEditBoxMapPose::KwEEditBoxMapPose(RyQCoordDataSubject *subject, RyQMapView *mapView,
                                     QWidget *parent, bool withTypeField)
  : KwEEditBoxMapItem(subject, mapView, parent, withTypeField),
    myXEdit(nullptr),
    myYEdit(nullptr),
    myHeadingSpinBox(nullptr),
    myHasHeadingCheckBox(nullptr),
    myHeadingMode(RyQPoseData::HEADING_REQUIRED),
    myLastHeading(0),
    myLastX(0),
    myLastY(0)
{
  addSpacerRow();
  addPointRow(tr("Position:"), &myXEdit, &myYEdit);
  addHeadingRow(tr("Heading:"), &myHasHeadingCheckBox, &myHeadingSpinBox, true);
  addSpacerRow();
  addParamTable();
  addSpacerRow();
  // The connection has to follow addHeadingRow, which creates the spin box.
  connect(myHeadingSpinBox, &RyQDegreesSpinBox::degreesChanged, this,
          &KwEEditBoxMapPose::handleDegreesChanged);
  // This fills the fields, so it must come after all rows exist. During construction the call
  // reaches this class's own override, not one of a derived class.
  setSubject(subject);
}

KwEEditBoxMapPose::~KwEEditBoxMapPose() = default;

void KwEEditBoxMapPose::setSubject(RyQCoordDataSubject *subject)
{
  KwEEditBoxMapItem::setSubject(subject);
}

RyQPoseData *KwEEditBoxMapPose::poseData() { return qobject_cast<RyQPoseData *>(subject()); }

void KwEEditBoxMapPose::showHeading(double heading)
{
  if (myHeadingSpinBox == nullptr)
    return;
  // Without the blocker, setDegrees could emit degreesChanged, and handleDegreesChanged would
  // treat a heading that is merely being displayed as the user's edit.
  const QSignalBlocker blocker(myHeadingSpinBox);
  myHeadingSpinBox->setDegrees(heading);
}

void KwEEditBoxMapPose::handleDataChanged()
{
  KwEEditBoxMapItem::handleDataChanged();
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT(pose != NULL))
    return;
  const int x = pose->x();
  const int y = pose->y();
  // While myHasSubject is false the object is new to the box and its values are shown whatever the
  // remembered ones are, so a new pose at x = 0 still gets its field filled. After that, X and Y
  // are rewritten separately: a change of the pose's Y leaves text in the X field alone.
  if (!myHasSubject || x != myLastX)
  {
    myLastX = x;
    setCoordField(myXEdit, x);
  }
  if (!myHasSubject || y != myLastY)
  {
    myLastY = y;
    setCoordField(myYEdit, y);
  }
  updateHeadingFields(pose, pose->headingMode());
  const double heading = pose->heading();
  if (!myHasSubject || heading != myLastHeading)
  {
    myLastHeading = heading;
    if (myHeadingMode != RyQPoseData::HEADING_NONE)
      showHeading(heading);
  }
}

void KwEEditBoxMapPose::updateHeadingFields(RyQPoseData *pose, int headingMode)
{
  if (!RYQ_ASSERT(pose != NULL))
    return;
  myHeadingMode = headingMode;
  if (myHasHeadingCheckBox != nullptr)
  {
    // The box is ticked here by the program, so its signals are held back to keep this from
    // looking like a click.
    const QSignalBlocker blocker(myHasHeadingCheckBox);
    // Only an optional heading leaves the user a choice. A required one shows the box ticked and
    // locked, and a type with no heading shows it unticked and locked.
    myHasHeadingCheckBox->setEnabled(headingMode == RyQPoseData::HEADING_OPTIONAL);
    bool isChecked = false;
    if (headingMode == RyQPoseData::HEADING_REQUIRED)
      isChecked = true;
    else if (headingMode == RyQPoseData::HEADING_OPTIONAL)
      isChecked = pose->hasHeading();
    myHasHeadingCheckBox->setChecked(isChecked);
  }
  if (myHeadingSpinBox != nullptr)
  {
    const bool isEnabled = headingMode != RyQPoseData::HEADING_NONE;
    myHeadingSpinBox->setEnabled(isEnabled);
    // For a type with no heading the disabled spin box shows 0 as a filler. pushChangeCommands
    // skips a disabled spin box, so this 0 does not reach the pose.
    showHeading(isEnabled ? pose->heading() : 0.0);
  }
}

void KwEEditBoxMapPose::handleTypeActivated(int index)
{
  KwEEditBoxMapItem::handleTypeActivated(index);
  // If the combo no longer stands on the index after the base has handled the choice, the choice
  // did not hold and the heading fields stay as they are.
  if (myTypeCombo == nullptr || myTypeCombo->currentIndex() != index)
    return;
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT(pose != NULL))
    return;
  if (!RYQ_ASSERT((index >= 0) && (index < myDisplayedSiblings.count())))
    return;
  // The pose's own mode is the fallback when there is no prototype manager, or when the chosen
  // type's prototype is not a pose.
  int mode = pose->headingMode();
  RyQMapData *data = mapData();
  RyQMapPrototypeMgr *prototypes = data != nullptr ? data->getPrototypeMgr() : nullptr;
  if (prototypes != nullptr)
  {
    auto *prototype =
      qobject_cast<RyQPoseData *>(prototypes->subjectPrototype(myDisplayedSiblings.at(index)));
    if (prototype != nullptr)
      mode = prototype->headingMode();
  }
  updateHeadingFields(pose, mode);
}

void KwEEditBoxMapPose::handleDegreesChanged()
{
  RyQPoseData *pose = poseData();
  if (myIsUpdating || pose == nullptr || map() == nullptr || myHeadingSpinBox == nullptr)
    return;
  // Angles are compared as directions, so 370 degrees against a pose at 10 counts as no change and
  // pushes nothing.
  const double degrees = myHeadingSpinBox->getDegrees();
  if (!isSameAngle(degrees, pose->heading()))
    myInterimUndoStack->push(new KwECmdMapPoseSetHeading(map(), pose, degrees));
}

bool KwEEditBoxMapPose::validate(QString *message)
{
  if (!KwEEditBoxMapItem::validate(message))
    return false;
  return validateCoordFields(
    {myXEdit, myYEdit}, tr("All of the Position fields must be entered."),
    {tr("The Position X text (%1) could not be converted to a valid coordinate."),
     tr("The Position Y text (%1) could not be converted to a valid coordinate.")},
    message);
}

void KwEEditBoxMapPose::pushChangeCommands(KwEUndoStack *stack)
{
  // The base's commands run as they are pushed, so the comparisons below see the pose as those
  // commands left it.
  KwEEditBoxMapItem::pushChangeCommands(stack);
  RyQPoseData *pose = poseData();
  if (!RYQ_ASSERT(pose != NULL) || stack == nullptr)
    return;
  bool ok = true;
  const int x = coordField(myXEdit, &ok);
  const int y = coordField(myYEdit, &ok);
  if (x != pose->x())
    stack->push(new KwECmdMapPoseSetX(map(), pose, x));
  if (y != pose->y())
    stack->push(new KwECmdMapPoseSetY(map(), pose, y));
  if (myHasHeadingCheckBox != nullptr &&
      myHasHeadingCheckBox->isChecked() != pose->hasHeading())
    stack->push(new KwECmdMapPoseSetHasHeading(map(), pose, myHasHeadingCheckBox->isChecked()));
  // The heading is compared after the check box's command has run, so it is measured against what
  // the pose holds by then.
  if (myHeadingSpinBox != nullptr && myHeadingSpinBox->isEnabled() &&
      !isSameAngle(myHeadingSpinBox->getDegrees(), pose->heading()))
    stack->push(new KwECmdMapPoseSetHeading(map(), pose, myHeadingSpinBox->getDegrees()));
}

// Supplies the pose's own kind of type command to the base's type handling; null when the subject
// is not a pose or there is no map.
KwECommand *KwEEditBoxMapPose::createSetTypeCommand(RyQMap *map, RyQCoordDataSubject *subject,
                                                    const QString &type)
{
  auto *pose = qobject_cast<RyQPoseData *>(subject);
  if (!RYQ_ASSERT((pose != NULL) && (map != NULL)))
    return nullptr;
  return new KwECmdMapPoseSetType(map, pose, type);
}

void KwEEditBoxMapPose::clearFields()
{
  // The remembered values go back to zero along with the fields, so nothing of the previous pose
  // is left to compare with.
  myLastX = 0;
  myLastY = 0;
  myLastHeading = 0;
  clearLineEdits({myXEdit, myYEdit});
  showHeading(0);
  if (myHeadingSpinBox != nullptr)
    myHeadingSpinBox->clearFocus();
  if (myHasHeadingCheckBox != nullptr)
  {
    const QSignalBlocker blocker(myHasHeadingCheckBox);
    myHasHeadingCheckBox->setChecked(false);
    myHasHeadingCheckBox->setEnabled(false);
    myHasHeadingCheckBox->clearFocus();
  }
  if (myTypeCombo != nullptr)
  {
    myTypeCombo->setEnabled(false);
    myTypeCombo->clear();
    myTypeCombo->clearFocus();
  }
}
