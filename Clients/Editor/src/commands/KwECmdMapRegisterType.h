#ifndef KWECMDMAPREGISTERTYPE_H
#define KWECMDMAPREGISTERTYPE_H

#include <QString>
#include <memory>

#include "KwECmdMap.h"

class RyQCoordDataSubject;
class RyQMapCoordItem;

/// Registers a map object type in the map's type registry, and takes it
/// out again on undo.  The command keeps its own copies of the two
/// prototypes and hands the registry fresh copies of them at every redo.
class KwECmdMapRegisterType : public KwECmdMap
{
  Q_OBJECT
public:
  /// The command takes the two prototypes given (copies made for it).
  KwECmdMapRegisterType(RyQMap *map, const QString &type, RyQMapCoordItem *itemPrototype,
                        RyQCoordDataSubject *subjectPrototype, const QString &display,
                        const QString &parentType, const QString &description, int visibility,
                        bool isMapDataItem);
  ~KwECmdMapRegisterType() override;

  void doRedo() override;
  void undo() override;
  bool isRegistered() const { return myIsRegistered; }

private:
  QString myType;
  std::unique_ptr<RyQMapCoordItem> myItem;
  std::unique_ptr<RyQCoordDataSubject> mySubject;
  QString myDisplay;
  QString myParentType;
  QString myTypeDescription;
  int myVisibility;
  bool myIsMapDataItem;
  bool myIsRegistered = false;
};

#endif
