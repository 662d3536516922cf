#ifndef KWECMDMAPSETDEFAULTROTATION_H
#define KWECMDMAPSETDEFAULTROTATION_H

#include "KwECmdMap.h"

/// Makes an angle the map's own rotation, the one every view starts from
/// and that is saved with the map.
class KwECmdMapSetDefaultRotation : public KwECmdMap
{
  Q_OBJECT
public:
  KwECmdMapSetDefaultRotation(RyQMap *map, double degrees);
  ~KwECmdMapSetDefaultRotation() override;
  void doRedo() override;
  void undo() override;

  double newRotation() const { return myNewRotation; }
  double oldRotation() const { return myOldRotation; }

private:
  double myNewRotation;
  double myOldRotation;
};

#endif
