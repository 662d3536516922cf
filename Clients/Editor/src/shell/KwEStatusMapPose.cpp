/*
 * Fills the status row for a selected pose. The constructor lays out position and heading and
 * keeps their indexes; handleDataChanged writes both, and does nothing while no pose is followed,
 * as on a change of preferences.
 */
#include "KwEStatusMapPose.h"

#include "RyQPoseData.h"

KwEStatusMapPose::KwEStatusMapPose(QWidget *parent) : KwEStatusMapItem(parent)
{
  setTitle(tr("POSE:"));
  myPositionIndex = addPointLabel(tr("Position ="));
  myHeadingIndex = addAngleLabel(tr("Heading ="));
}

KwEStatusMapPose::~KwEStatusMapPose() = default;

bool KwEStatusMapPose::isSupported(RyQCoordDataSubject *subject)
{
  return dynamic_cast<RyQPoseData *>(subject) != nullptr;
}

void KwEStatusMapPose::handleDataChanged()
{
  auto *pose = dynamic_cast<RyQPoseData *>(mySubject.data());
  if (pose == nullptr)
    return;
  setPointLabel(myPositionIndex, QPoint(pose->x(), pose->y()));
  setAngleLabel(myHeadingIndex, pose->heading());
  adjustSize();
}
