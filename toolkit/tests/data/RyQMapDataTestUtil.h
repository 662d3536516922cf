#ifndef RYQMAPDATATESTUTIL_H
#define RYQMAPDATATESTUTIL_H

// Helpers of the map data tests: running the posted events (the map data
// announces everything through them) and deferred deletions.

#include <QCoreApplication>
#include <QEvent>
#include <QPolygon>
#include <QString>
#include <ostream>
#include <vector>

#include "RyQTestWarnings.h"

/// Texts in test failures, readable.
inline void PrintTo(const QString &text, std::ostream *os) { *os << text.toStdString(); }

namespace RyQMapDataTestUtil {

/// Delivers every posted event, the deferred deletions included.
inline void runEvents()
{
  for (int i = 0; i < 3; ++i)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

inline QPolygon polygon(const std::vector<QPoint> &points)
{
  QPolygon result;
  for (const QPoint &p : points)
    result.append(p);
  return result;
}

} // namespace RyQMapDataTestUtil

#endif // RYQMAPDATATESTUTIL_H
