/*
 * Abstract access to a map's optional geographic origin, which is set in one call, read back in
 * parts and written out as text through a functor.
 */
#ifndef RYMAPSUPPLEMENTINTERFACE_H
#define RYMAPSUPPLEMENTINTERFACE_H

#include "RyFunctor.h"
#include "RyPose.h"

class RyMapChangeDetails;

/// Supplement data of a map: its geographic origin.
class RyMapSupplementInterface
{
public:
  virtual ~RyMapSupplementInterface();

  // Ask this first, since the two getters cannot signal a missing origin in their results.
  virtual bool hasOriginLatLongAlt() = 0;
  /// Latitude as x, longitude as y.
  virtual RyPose getOriginLatLong() = 0;
  virtual double getOriginAltitude() = 0;
  virtual void setOriginLatLongAlt(bool hasOriginLatLong, const RyPose &originLatLong,
                                   double altitude,
                                   RyMapChangeDetails *changeDetails = nullptr) = 0;
  virtual void writeSupplementToFunctor(RyFunctor1<const char *> *functor,
                                        const char *endOfLineChars) = 0;
};

#endif
