#ifndef KWEFIRSTMAPPAINTREPORT_H
#define KWEFIRSTMAPPAINTREPORT_H

#include <QObject>

class QEvent;

/// Start-up timing: an application-wide event filter that, once a map view
/// has painted the points of a map (its tiles exist), prints one line to
/// standard output, "first map paint at <ms> ms", the moment on the
/// system's monotonic clock (CLOCK_MONOTONIC) right after that paint.  A
/// benchmark compares it with the moment it started the program.  Only
/// installed when the program is asked for it; it never changes an event.
class KwEFirstMapPaintReport : public QObject
{
  Q_OBJECT

public:
  explicit KwEFirstMapPaintReport(QObject *parent = nullptr);

  /// The monotonic clock in milliseconds.
  static double monotonicMsecs();
  /// The line printed for a moment.
  static QByteArray reportLine(double msecs);

  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void report();

  bool myIsPending = false;
  bool myIsReported = false;
};

#endif // KWEFIRSTMAPPAINTREPORT_H
