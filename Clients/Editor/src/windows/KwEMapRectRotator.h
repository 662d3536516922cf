#ifndef KWEMAPRECTROTATOR_H
#define KWEMAPRECTROTATOR_H

#include "KwEMapItemRotator.h"

class RyQMapRect;
class RyQRectData;

/// Turns a map rectangle about its centre while its rotation handle is
/// dragged (see KwEMapItemRotator).
class KwEMapRectRotator : public KwEMapItemRotator
{
public:
  KwEMapRectRotator();
  ~KwEMapRectRotator() override;

  /// A command that turns the rectangle to the angle; none without it.
  KwECommand *createRotateCommand(double angle) override;

  virtual RyQMapRect *rectItem();
  virtual RyQRectData *rectData();
};

#endif
