#ifndef RYQVIDEOPRODUCER_H
#define RYQVIDEOPRODUCER_H

#include "RyQDataProducer.h"

class RyQVideoData;

/// The producers that fill a camera's RyQVideoData with its pictures.
/// The camera collection makes one per camera and attaches the subject
/// with setVideoData; the subject then drives it through pause() and
/// resume() as its readers come and go.
class RyQVideoProducer : public RyQDataProducer
{
public:
  RyQVideoProducer() = default;
  ~RyQVideoProducer() override = default;

  /// Attaches the subject to fill and starts production.  Once.
  virtual void setVideoData(RyQVideoData *videoData) = 0;
  /// Asks for a new picture at the next opportunity, whatever the
  /// interval (after a camera command or a parameter change).
  virtual void requestImmediately() = 0;
  /// Switches between the fast and the slow picture interval.
  virtual void setSlowVideo(bool isSlow) = 0;

protected:
  /// The subject being filled; null until setVideoData.
  RyQVideoData *myVideoData = nullptr;
};

#endif // RYQVIDEOPRODUCER_H
