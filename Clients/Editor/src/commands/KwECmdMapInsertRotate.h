#ifndef KWECMDMAPINSERTROTATE_H
#define KWECMDMAPINSERTROTATE_H

#include "KwECmdMapInsert.h"

/// Turns a placed map by an angle; consecutive turns of the same placement
/// merge into one step.  Angles above 360 are reduced by whole turns (360
/// itself stays, negative angles stay as they are).
class KwECmdMapInsertRotate : public KwECmdMapInsert
{
  Q_OBJECT
public:
  KwECmdMapInsertRotate(KwEMapInsertData *data, double angle);
  ~KwECmdMapInsertRotate() override;

  void doRedo() override;
  void undo() override;
  bool mergeSameInsert(KwECmdMapInsert *following) override;

  double angle() const { return myAngle; }

private:
  static double reduce(double angle);

  double myAngle;
};

#endif
