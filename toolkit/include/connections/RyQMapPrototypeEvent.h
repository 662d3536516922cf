#ifndef RYQMAPPROTOTYPEEVENT_H
#define RYQMAPPROTOTYPEEVENT_H

#include <QColor>
#include <QEvent>
#include <QString>

/// One drawing announced by a robot server, on its way to the networked
/// toolkit, which registers it as a map item type of the robot on the GUI
/// thread.
class RyQMapPrototypeEvent : public QEvent
{
public:
  /// name: the drawing's name, also the data name of its points; type: its
  /// shape ("polyArrows", "polyDots", "polyLine", "polyPoints" or
  /// "polySegments"); layer 0 leaves the layer to the registration;
  /// visibility: a RyQMapPrototypeMgr visibility.  The secondary colour is
  /// carried as the server sent it.
  RyQMapPrototypeEvent(const QString &name, const QString &type, const QColor &primaryColor,
                       const QColor &secondaryColor, int size, int layer, int visibility);

  const QString &getName() const { return myName; }
  const QString &getType() const { return myType; }
  const QColor &getPrimaryColor() const { return myPrimaryColor; }
  const QColor &getSecondaryColor() const { return mySecondaryColor; }
  int getSize() const { return mySize; }
  int getLayer() const { return myLayer; }
  int getVisibility() const { return myVisibility; }

  /// The registered type of these events.
  static QEvent::Type eventType();

private:
  QString myName;
  QString myType;
  QColor myPrimaryColor;
  QColor mySecondaryColor;
  int mySize;
  int myLayer;
  int myVisibility;
};

#endif // RYQMAPPROTOTYPEEVENT_H
