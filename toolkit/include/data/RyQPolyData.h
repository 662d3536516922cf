#ifndef RYQPOLYDATA_H
#define RYQPOLYDATA_H

#include <QPolygon>
#include <vector>

#include "RyQCoordDataSubject.h"

/// A map object that is an open list of points; it starts with none.  A
/// robot's drawings derive from it.
class RyQPolyData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  explicit RyQPolyData(int robotId = 0, QObject *parent = nullptr, const char *name = nullptr,
                       RyQDataProducer *producer = nullptr,
                       bool pauseProducerWithoutListeners = false);

  /// Replace all points, then post a notice.
  virtual void setPoints(const QPolygon &points);
  virtual void setPoints(const std::vector<QPoint> &points);

  RyQCoordDataSubject *clone() override;
};

#endif // RYQPOLYDATA_H
