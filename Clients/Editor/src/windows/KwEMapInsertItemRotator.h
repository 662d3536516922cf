#ifndef KWEMAPINSERTITEMROTATOR_H
#define KWEMAPINSERTITEMROTATOR_H

#include "KwEMapItemRotator.h"

/// Turns the map being inserted about its centre with the insert item's
/// rotation handle.
class KwEMapInsertItemRotator : public KwEMapItemRotator
{
public:
  KwEMapInsertItemRotator();
  ~KwEMapInsertItemRotator() override;

  /// A command that turns the placement to the angle; none without the
  /// insert item or its placement.
  KwECommand *createRotateCommand(double angle) override;
};

#endif
