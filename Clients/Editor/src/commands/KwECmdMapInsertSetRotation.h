#ifndef KWECMDMAPINSERTSETROTATION_H
#define KWECMDMAPINSERTSETROTATION_H

#include "KwECmdMapInsert.h"

/// Turns a placed map to an absolute rotation; the commands of one drag of
/// the rotation handle merge into one step.
class KwECmdMapInsertSetRotation : public KwECmdMapInsert
{
  Q_OBJECT
public:
  KwECmdMapInsertSetRotation(KwEMapInsertData *data, double rotation);
  ~KwECmdMapInsertSetRotation() override;

  void doRedo() override;
  void undo() override;
  bool mergeSameInsert(KwECmdMapInsert *following) override;

  double newRotation() const { return myNewRotation; }
  double oldRotation() const { return myOldRotation; }

private:
  double myNewRotation;
  double myOldRotation = 0;
};

#endif
