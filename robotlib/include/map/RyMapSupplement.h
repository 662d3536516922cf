#ifndef RYMAPSUPPLEMENT_H
#define RYMAPSUPPLEMENT_H

#include <string>

#include "RyFunctor.h"
#include "RyMapSupplementInterface.h"
#include "RyTime.h"

class RyArgumentBuilder;
class RyFileParser;

/// The geographic origin of a map ("OriginLatLongAlt:").
class RyMapSupplement : public RyMapSupplementInterface
{
public:
  /// End of line of the supplement lines that go into change details.
  static const char *EOL_CHARS;

  RyMapSupplement();
  RyMapSupplement(const RyMapSupplement &other);
  RyMapSupplement &operator=(const RyMapSupplement &other);
  ~RyMapSupplement() override;

  bool hasOriginLatLongAlt() override;
  RyPose getOriginLatLong() override;
  double getOriginAltitude() override;
  void setOriginLatLongAlt(bool hasOriginLatLong, const RyPose &originLatLong, double altitude,
                           RyMapChangeDetails *changeDetails = nullptr) override;
  void writeSupplementToFunctor(RyFunctor1<const char *> *functor,
                                const char *endOfLineChars) override;

  virtual void clear();
  virtual bool addToFileParser(RyFileParser *fileParser);
  virtual bool remFromFileParser(RyFileParser *fileParser);
  virtual RyTime getTimeChanged();

  bool handleOriginLatLongAlt(RyArgumentBuilder *arg);

protected:
  /// The origin's latitude, longitude and altitude as the line writes them.
  std::string originText() const;
  void writeStateToLineSet(RyMapChangeDetails *changeDetails,
                           int changeType);

  RyTime myTimeChanged;
  bool myHasOriginLatLongAlt;
  RyPose myOriginLatLong;
  double myOriginAltitude;
  RyRetFunctor1C<bool, RyMapSupplement, RyArgumentBuilder *> myOriginLatLongAltCB;
};

#endif
