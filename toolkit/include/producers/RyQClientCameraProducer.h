#ifndef RYQCLIENTCAMERAPRODUCER_H
#define RYQCLIENTCAMERAPRODUCER_H

#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "RyFunctor.h"
#include "RyQCameraProducer.h"

class RyClientBase;
class RyNetPacket;
class RyQCameraCollectionData;
class RyQCameraData;
class RyQRobotData;

/// Fills one camera's RyQCameraData from a robot server: it asks for the
/// camera's position (pan, tilt, zoom) at the user's request interval and
/// once for its limits, its modes and its current mode, decodes every
/// reply into the subject, and marks the subject initialized on the first
/// position packet after every one-shot reply has come in (at once when no
/// position is requested).  Position and limits come in hundredths
/// ("getCameraData", "getCameraInfo") or in whole units (the "...Int"
/// forms); hundredths win when the server offers both.
///
/// Handlers run on the connection's network thread under the producer's
/// recursive lock; the connection is never called with that lock held.
/// stopProduction() unregisters every handler before it lets go of the
/// subject, and the destructor does the same when that was not done, so
/// the connection never holds a functor of a deleted producer.
class RyQClientCameraProducer : public RyQCameraProducer
{
public:
  RyQClientCameraProducer(const QString &cameraName, RyQCameraCollectionData *collection,
                          RyClientBase *client);
  ~RyQClientCameraProducer() override;

  void setCameraData(RyQCameraData *cameraData) override;
  void start() override;
  void pause() override;
  void resume() override;
  bool isPaused() override;
  void stopProduction() override;

  /// The position request in use ("getCameraData" or "getCameraDataInt");
  /// empty when the camera has neither.
  std::string getDataCommand();
  int getRequestInterval();

  void handleDataPacket(RyNetPacket *packet);
  void handleInfoPacket(RyNetPacket *packet);
  void handleIntDataPacket(RyNetPacket *packet);
  void handleIntInfoPacket(RyNetPacket *packet);
  void handleModeListPacket(RyNetPacket *packet);
  void handleModeUpdatedPacket(RyNetPacket *packet);

private:
  using PacketFunctor = RyFunctor1C<RyQClientCameraProducer, RyNetPacket *>;
  enum OneShot
  {
    INFO = 0,
    MODE_LIST = 1,
    MODE = 2
  };

  /// The common opening of every handler: takes the lock and answers
  /// whether the packet may be worked on (lock still held then).
  bool beginPacket(RyNetPacket *packet, const char *handlerName, bool needsInit);
  void handlePosition(RyNetPacket *packet, double scale, const char *handlerName);
  void handleInfo(RyNetPacket *packet, double scale, const char *handlerName);
  void checkInit();
  /// The position interval from the preferences again; lock held.
  int rereadInterval();
  /// Registers the functor of a one-shot reply the server offers and asks
  /// for the reply once; false when the server has no such request.
  bool requestOneShot(OneShot which, const std::string &name, PacketFunctor *functor);
  /// Registers the functor, noting it for removal.
  void addHandler(const std::string &name, PacketFunctor *functor);
  std::unique_ptr<PacketFunctor> makeFunctor(void (RyQClientCameraProducer::*handler)(RyNetPacket *));

  RyQCameraData *myCameraData = nullptr;
  bool myIsInitialized = false;
  bool myIsPaused = false;
  std::string myCameraName;
  RyQCameraCollectionData *myCameraCollection;
  RyClientBase *myClient;
  std::string myDataCommand;
  std::string myDataPacketName;
  std::string myInfoPacketName;
  QString myDataTypeName;
  std::string myModeListPacketName;
  std::string myModeUpdatedPacketName;
  int myRequestInterval = -1;
  std::unique_ptr<PacketFunctor> myDataFunctor;
  std::unique_ptr<PacketFunctor> myInfoFunctor;
  std::unique_ptr<PacketFunctor> myModeListFunctor;
  std::unique_ptr<PacketFunctor> myModeUpdatedFunctor;
  bool myIsRequested[3] = {false, false, false};
  bool myIsReceived[3] = {false, false, false};
  /// Handlers registered with the connection, by their request names.
  bool myIsRegistered[4] = {false, false, false, false};
  QPointer<RyQRobotData> myRobotData;
  char myReadBuffer[512];
};

#endif // RYQCLIENTCAMERAPRODUCER_H
