#ifndef RYQMAPVIEWHANDLER_H
#define RYQMAPVIEWHANDLER_H

#include <QObject>

/// The base of the small objects that turn a map view's input signals into
/// changes of the view.  An interaction mode is a set of handlers connected
/// to a view; the view does not own them.
class RyQMapViewHandler : public QObject
{
  Q_OBJECT

public:
  explicit RyQMapViewHandler(QObject *parent = nullptr, const char *name = nullptr);
  ~RyQMapViewHandler() override;
};

#endif // RYQMAPVIEWHANDLER_H
