#ifndef RYQCLIENTCAMERACOLLECTIONPRODUCER_H
#define RYQCLIENTCAMERACOLLECTIONPRODUCER_H

#include <QObject>
#include <QString>

#include "RyFunctor.h"
#include "RyQCameraCollectionProducer.h"

class QEvent;
class RyClientBase;
class RyNetPacket;

/// Fills a robot's camera collection from its server's camera list
/// ("getCameraList": each camera's name, type and display texts, the
/// server requests that serve it, and its adjustable parameters), takes
/// the list again whole whenever the server announces "cameraListUpdated",
/// keeps the parameter values in step with the server in both directions
/// ("cameraParamUpdated", "setCameraParams"), and makes each camera's
/// position and picture producers on demand.
///
/// A list whose counts the packet cannot hold is refused whole, and a
/// camera record cut short ends the list there.  A parameter the
/// collection does not know in an update cannot be skipped (its value's
/// width is unknown), so the rest of that update is left unread rather
/// than misread.
///
/// A collection that the toolkit builds itself for a server without a
/// camera list is only stored (setCameraCollectionData): nothing is
/// registered or asked for.
class RyQClientCameraCollectionProducer : public QObject, public RyQCameraCollectionProducer
{
  Q_OBJECT

public:
  explicit RyQClientCameraCollectionProducer(RyClientBase *client);
  /// Deletes the handlers; unregisters nothing (stopProduction does).
  ~RyQClientCameraCollectionProducer() override;

  /// Stores the collection; starts nothing.
  void setCameraCollectionData(RyQCameraCollectionData *collection) override;
  /// Stores the collection, registers the handlers, asks for the list and
  /// follows the user's parameter changes.
  void initCameraCollectionData(RyQCameraCollectionData *collection) override;
  /// Not supported: reported, nothing done.
  void start() override;
  void stopProduction() override;
  RyQCameraProducer *createCameraProducer(const QString &cameraName) override;
  RyQVideoProducer *createVideoProducer(const QString &cameraName) override;

  virtual void handleCollectionDataPacket(RyNetPacket *packet);
  virtual void handleCameraListUpdatedPacket(RyNetPacket *packet);
  virtual void handleParamUpdatedPacket(RyNetPacket *packet);
  virtual void handleParamSavedPacket(RyNetPacket *packet);
  virtual void handleParamsUpdatedPacket(RyNetPacket *packet, bool isSaved);

public slots:
  /// The user changed a parameter: its value goes to the server.
  virtual void handleParamChanged(const QString &cameraName, const QString &paramName);

protected:
  using Handler = RyFunctor1C<RyQClientCameraCollectionProducer, RyNetPacket *>;

  void customEvent(QEvent *event) override;
  const char *logPrefix();
  /// One camera record; false when the list must end here.
  bool readCamera(RyNetPacket *packet, RyQCameraCollectionData *collection);

  RyClientBase *myClient;
  char myBuffer[512];
  Handler *myCameraListCB;
  Handler *myCameraListUpdatedCB;
  Handler *myParamUpdatedCB;
  Handler *myParamSavedCB;
};

#endif // RYQCLIENTCAMERACOLLECTIONPRODUCER_H
