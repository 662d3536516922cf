/*
 * Fills the status row for a selected rectangle. handleDataChanged works out the sides from a
 * normalized copy of the local rectangle and takes rotation and corners from the subject itself.
 */
#include "KwEStatusMapRect.h"

#include <algorithm>

#include "RyQRect.h"
#include "RyQRectData.h"

KwEStatusMapRect::KwEStatusMapRect(QWidget *parent) : KwEStatusMapItem(parent)
{
  setTitle(tr("RECT:"));
  myWidthIndex = addLengthLabel(tr("Area ="), 2);
  myHeightIndex = addLengthLabel(tr("x"), 5);
  myAngleIndex = addAngleLabel(tr("Angle ="));
  myCorner1Index = addPointLabel(tr("Corners ="));
  myCorner2Index = addPointLabel(tr("& "));
}

KwEStatusMapRect::~KwEStatusMapRect() = default;

bool KwEStatusMapRect::isSupported(RyQCoordDataSubject *subject)
{
  return dynamic_cast<RyQRectData *>(subject) != nullptr;
}

void KwEStatusMapRect::handleDataChanged()
{
  auto *rect = dynamic_cast<RyQRectData *>(mySubject.data());
  if (rect == nullptr)
    return;
  RyQRect local = rect->getLocalRect();
  // With left at 1000 and right at 0, the width below would come out as -999.
  local.normalize();
  // Both ends count: a rectangle from 0 to 1000 is 1001 wide.
  const int width = static_cast<int>(local.right() - local.left() + 1);
  const int height = static_cast<int>(local.bottom() - local.top() + 1);
  // The shorter side goes first whichever way the rectangle lies, so myWidthIndex need not hold
  // the width: 1001 wide and 501 high is given as 501, then 1001.
  setLengthLabel(myWidthIndex, std::min(width, height));
  setLengthLabel(myHeightIndex, std::max(width, height));
  setAngleLabel(myAngleIndex, rect->getRotation());
  setPointLabel(myCorner1Index, rect->getCorner(0));
  setPointLabel(myCorner2Index, rect->getCorner(2));
  adjustSize();
}
