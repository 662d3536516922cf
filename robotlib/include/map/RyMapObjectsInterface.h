#ifndef RYMAPOBJECTSINTERFACE_H
#define RYMAPOBJECTSINTERFACE_H

#include <list>

#include "RyFunctor.h"

class RyMapChangeDetails;
class RyMapObject;

/// The map objects of a map.
class RyMapObjectsInterface
{
public:
  virtual ~RyMapObjectsInterface();

  /// The first object in sorted order whose name and type match; a null name
  /// or type matches every object.  With isIncludeWithHeading the type is
  /// compared with the objects' base types.
  virtual RyMapObject *findFirstMapObject(const char *name, const char *type,
                                          bool isIncludeWithHeading = false) = 0;
  virtual RyMapObject *findMapObject(const char *name, const char *type = nullptr,
                                     bool isIncludeWithHeading = false) = 0;
  virtual std::list<RyMapObject *> findMapObjectsOfType(const char *type,
                                                        bool isIncludeWithHeading = false) = 0;
  virtual std::list<RyMapObject *> *getMapObjects() = 0;
  /// Replaces the objects with copies of the given ones (the caller keeps
  /// its list and objects).
  virtual void setMapObjects(const std::list<RyMapObject *> *mapObjects,
                             bool isSortedObjects = false,
                             RyMapChangeDetails *changeDetails = nullptr) = 0;
  virtual void writeObjectListToFunctor(RyFunctor1<const char *> *functor,
                                        const char *endOfLineChars) = 0;
};

#endif
