/*
 * Each setter first hands integer coordinates to the base class and then assigns the precise
 * fields, which keeps both pairs of end points in step. The integer setters widen their arguments,
 * while the precise ones truncate for the base and store the full values here. clipToRect reads
 * only the precise pair.
 */
#include "KwELineData.h"

#include "RyQGeometry.h"
#include "RyQGlobal.h"
#include "RyQRect.h"

KwELineData::KwELineData(int robotId, bool nameRequired) : RyQLineData(robotId, nameRequired) {}

// A null source gives a line from (0, 0) to (0, 0) with robot 0. The precise points come from the
// source's integer points, even when the source is itself a KwELineData.
KwELineData::KwELineData(RyQLineData *source)
  : RyQLineData(source != nullptr ? source->getStartPoint() : QPoint(),
                source != nullptr ? source->getEndPoint() : QPoint(),
                source != nullptr ? source->robotId() : 0,
                source != nullptr && source->isNameRequired())
{
  myPreciseStart = QPointF(getStartPoint());
  myPreciseEnd = QPointF(getEndPoint());
  if (source != nullptr)
    setType(source->getType());
}

KwELineData::~KwELineData() = default;

RyQCoordDataSubject *KwELineData::clone()
{
  auto *copy = new KwELineData(0, false);
  copyDataTo(copy);
  // These calls come after copyDataTo because they set the integer and precise points together, so
  // the copy ends up with the fractions.
  copy->setPreciseStartPoint(myPreciseStart);
  copy->setPreciseEndPoint(myPreciseEnd);
  return copy;
}

void KwELineData::setStartPoint(const QPoint &point)
{
  RyQLineData::setStartPoint(point);
  myPreciseStart = QPointF(point);
}

void KwELineData::setEndPoint(const QPoint &point)
{
  RyQLineData::setEndPoint(point);
  myPreciseEnd = QPointF(point);
}

void KwELineData::setPoints(const QPoint &start, const QPoint &end)
{
  RyQLineData::setPoints(start, end);
  myPreciseStart = QPointF(start);
  myPreciseEnd = QPointF(end);
}

void KwELineData::setPointsNoNotify(const QPoint &start, const QPoint &end)
{
  RyQLineData::setPointsNoNotify(start, end);
  myPreciseStart = QPointF(start);
  myPreciseEnd = QPointF(end);
}

QPointF KwELineData::preciseStartPoint() { return myPreciseStart; }
QPointF KwELineData::preciseEndPoint() { return myPreciseEnd; }

void KwELineData::setPreciseStartPoint(const QPointF &point)
{
  // For (10.7, -3.2) the base gets (10, -3), while the precise point keeps both fractions.
  RyQLineData::setStartPoint(truncatePoint(point));
  myPreciseStart = point;
}

void KwELineData::setPreciseEndPoint(const QPointF &point)
{
  RyQLineData::setEndPoint(truncatePoint(point));
  myPreciseEnd = point;
}

void KwELineData::setPrecisePoints(const QPointF &start, const QPointF &end)
{
  RyQLineData::setPoints(truncatePoint(start), truncatePoint(end));
  myPreciseStart = start;
  myPreciseEnd = end;
}

void KwELineData::setPrecisePointsNoNotify(const QPointF &start, const QPointF &end)
{
  RyQLineData::setPointsNoNotify(truncatePoint(start), truncatePoint(end));
  myPreciseStart = start;
  myPreciseEnd = end;
}

int KwELineData::clipToRect(KwELineData *lineData, const RyQRect &rect)
{
  if (!RYQ_ASSERT(lineData != NULL))
    return 0;
  double p0[2] = {lineData->myPreciseStart.x(), lineData->myPreciseStart.y()};
  double p1[2] = {lineData->myPreciseEnd.x(), lineData->myPreciseEnd.y()};
  const int result = RyQ::clipLine(p0, p1, rect);
  // Results 0 and 2 leave the line untouched, as only the local arrays were handed to clipLine. No
  // notice goes out for a cut, so a caller whose observers need one must see to it.
  if (result == 1)
    lineData->setPrecisePointsNoNotify(QPointF(p0[0], p0[1]), QPointF(p1[0], p1[1]));
  return result;
}
