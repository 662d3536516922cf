#ifndef KWECMDMAPITEMADD_H
#define KWECMDMAPITEMADD_H

#include "KwECmdMapItem.h"

/// Adds an object to the map.  While undone, the command owns the object
/// and deletes it when it goes.
class KwECmdMapItemAdd : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemAdd(RyQMap *map, RyQCoordDataSubject *subject);
  ~KwECmdMapItemAdd() override;
  /// The description of the addition of the object as it is named now.
  static QString describe(RyQCoordDataSubject *subject, RyQMap *map);
  void doRedo() override;
  void undo() override;

private:
  bool myIsOwning = true;
};

#endif
