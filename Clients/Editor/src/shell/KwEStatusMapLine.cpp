/*
 * Fills the status row for a selected line. The constructor fixes the order of the labels and
 * keeps their indexes; handleDataChanged reads both end points and derives length and angle from
 * them with the base class's static helpers.
 */
#include "KwEStatusMapLine.h"

#include "RyQLineData.h"

KwEStatusMapLine::KwEStatusMapLine(QWidget *parent) : KwEStatusMapItem(parent)
{
  setTitle(tr("LINE:"));
  myLengthIndex = addLengthLabel(tr("Length ="), 5);
  myAngleIndex = addAngleLabel(tr("Angle ="));
  myStartIndex = addPointLabel(tr("Start ="));
  myEndIndex = addPointLabel(tr("End ="));
}

KwEStatusMapLine::~KwEStatusMapLine() = default;

bool KwEStatusMapLine::isSupported(RyQCoordDataSubject *subject)
{
  return dynamic_cast<RyQLineData *>(subject) != nullptr;
}

void KwEStatusMapLine::handleDataChanged()
{
  auto *line = dynamic_cast<RyQLineData *>(mySubject.data());
  // Also reached with nothing selected, when the preferences change.
  if (line == nullptr)
    return;
  const QPoint start = line->getStartPoint();
  const QPoint end = line->getEndPoint();
  setLengthLabel(myLengthIndex, lineLength(start, end));
  setAngleLabel(myAngleIndex, lineAngle(start, end));
  setPointLabel(myStartIndex, start);
  setPointLabel(myEndIndex, end);
  adjustSize();
}
