#include "KwEFirstMapPaintReport.h"

#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <time.h>

#include "RyQMapTile.h"
#include "RyQMapView.h"

KwEFirstMapPaintReport::KwEFirstMapPaintReport(QObject *parent) : QObject(parent) {}

double KwEFirstMapPaintReport::monotonicMsecs()
{
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

QByteArray KwEFirstMapPaintReport::reportLine(double msecs)
{
  return QByteArray("first map paint at ") + QByteArray::number(msecs, 'f', 3) + " ms\n";
}

bool KwEFirstMapPaintReport::eventFilter(QObject *watched, QEvent *event)
{
  // The filter sees the paint event before the view handles it: the report
  // is made once the event loop is back, after the paint.
  if (!myIsReported && !myIsPending && event->type() == QEvent::Paint &&
      qobject_cast<RyQMapView *>(watched) != nullptr && RyQMapTile::tileCount() > 0)
  {
    myIsPending = true;
    QTimer::singleShot(0, this, &KwEFirstMapPaintReport::report);
  }
  return QObject::eventFilter(watched, event);
}

void KwEFirstMapPaintReport::report()
{
  myIsReported = true;
  const QByteArray line = reportLine(monotonicMsecs());
  std::fputs(line.constData(), stdout);
  std::fflush(stdout);
}
