#ifndef RYQCLIENTVIDEOPRODUCER_H
#define RYQCLIENTVIDEOPRODUCER_H

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQVideoProducer.h"

class RyClientBase;
class RyQCameraCollectionData;

/// Brings the pictures of one robot camera into its RyQVideoData.
///
/// Pictures are fetched one at a time: on every network cycle of the
/// connection the producer decides whether a picture is due (half the
/// request interval after the last one arrived, or at once after a camera
/// command, a parameter change or, with "getPictureOptim", a picture), and
/// asks for it over UDP where the connection allows.  At most two requests
/// are outstanding; when no answer came for five seconds it asks again.
/// Each answer (width and height as 16-bit integers, then the JPEG bytes)
/// is copied into the subject's frame buffer; the subject drops a picture
/// above its bound.
///
/// Packets and cycles run on the connection's network thread; the rest on
/// the GUI thread.  The producer's lock is never held while the connection
/// is called.
class RyQClientVideoProducer : public QObject, public RyQVideoProducer
{
  Q_OBJECT

public:
  /// Chooses the camera's picture request ("getPictureOptim", "getPicture"
  /// or "getVideo", the first the camera has) and the intervals; registers
  /// and requests nothing.
  RyQClientVideoProducer(const QString &cameraName, RyQCameraCollectionData *collection,
                         RyClientBase *client);
  /// Unregisters what is still registered, so that the connection keeps no
  /// handler of a deleted producer.
  ~RyQClientVideoProducer() override;

  void stopProduction() override;
  void setSlowVideo(bool isSlow) override;
  void setVideoData(RyQVideoData *videoData) override;
  /// Re-reads the intervals and asks the server to push again.
  void start() override;
  void pause() override;
  void resume() override;
  bool isPaused() override;
  void requestImmediately() override;

  /// The interval in use, in ms.
  int getRequestInterval();
  /// The request the producer uses; empty when the camera has none.
  std::string getPacketName();

  /// The network side, public for the connection's functors.
  void handleVideoPacket(RyNetPacket *packet);
  void requestVideoPacket();

  /// The clock of the request rule in ms; tests give their own.
  void setClock(std::function<long long()> clock);

public slots:
  /// A command for this camera was sent: ask for a picture at once.
  virtual void handleCameraCommandSent(int commandType, const QString &cameraName);

private:
  long long now() const;
  /// Re-reads both intervals from the preferences; lock held.
  void readIntervals();

  bool myIsInit = false;
  std::string myCameraName;
  int myRobotId = 0;
  RyQCameraCollectionData *myCameraCollection;
  RyClientBase *myClient;
  std::string myCommand;
  std::string myPacketName;
  QString myDataName;
  QString mySlowDataName;
  bool myIsSlow = false;
  int myFastInterval = 100;
  int mySlowInterval = 100;
  RyNetPacket myRequestPacket;
  long long myLastRequestTime = 0;
  long long myLastPictureTime = 0;
  int myRequestInterval = 100;
  bool myIsPaused = false;
  int myOutstandingCount = 0;
  bool myIsPictureReceived = false;
  std::unique_ptr<RyFunctor1C<RyQClientVideoProducer, RyNetPacket *>> myVideoPacketCB;
  std::unique_ptr<RyFunctorC<RyQClientVideoProducer>> myCycleCB;
  bool myIsHandlerAdded = false;
  bool myIsCycleCBAdded = false;
  bool myIsRequestNeeded = true;
  std::function<long long()> myClock;
};

#endif // RYQCLIENTVIDEOPRODUCER_H
