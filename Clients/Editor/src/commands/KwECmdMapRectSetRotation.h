#ifndef KWECMDMAPRECTSETROTATION_H
#define KWECMDMAPRECTSETROTATION_H

#include "KwECmdMapRect.h"

/// Turns a rectangle about its centre to a rotation in degrees.
class KwECmdMapRectSetRotation : public KwECmdMapRect
{
  Q_OBJECT
public:
  KwECmdMapRectSetRotation(RyQMap *map, RyQRectData *rect, double rotation);
  ~KwECmdMapRectSetRotation() override;

  bool takeNewValues(KwECmdMapRect *other) override;

  double newRotation() const { return myNewRotation; }

protected:
  void applyChange() override;

private:
  double myNewRotation;
};

#endif
