#ifndef KWECMDMAPITEM_H
#define KWECMDMAPITEM_H

#include <QList>
#include <QPointer>

#include "KwECommand.h"
#include "RyQCoordDataSubject.h"
#include "RyQMap.h"

class RyQMapData;

/// Base of the commands that change one map object as a whole.  The
/// object is held through a guarded pointer, so a command whose object was
/// deleted meanwhile reports it and changes nothing.
class KwECmdMapItem : public KwECommand
{
  Q_OBJECT
public:
  KwECmdMapItem(RyQMap *map, RyQCoordDataSubject *subject);
  ~KwECmdMapItem() override;

  RyQMap *map() const { return myMap; }
  RyQCoordDataSubject *subject() const { return mySubjectPtr; }

protected:
  /// The map's data, or none when the map or its data are gone.
  RyQMapData *mapData() const;
  /// Whether map, data and object all still exist.
  bool hasMapDataAndSubject() const;

  QPointer<RyQMap> myMap;
  QPointer<RyQCoordDataSubject> mySubjectPtr;
};

/// Guarded list of the objects that a command on several objects keeps.
using KwESubjectList = QList<QPointer<RyQCoordDataSubject>>;

#endif
