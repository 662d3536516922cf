#ifndef RYQCAMERACOLLECTIONDATA_H
#define RYQCAMERACOLLECTIONDATA_H

#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RyQDataSubject.h"

class RyConfigArg;
class RyQCameraCollectionProducer;
class RyQCameraData;
class RyQCameraProducer;
class RyQVideoData;
class RyQVideoProducer;

/// A robot's directory of cameras: for each camera its name, type and
/// display texts, and the camera's data subject once it has been made.
/// The collection owns the camera data subjects.
///
/// Per camera it also keeps the server's request name and interval for
/// each generic camera command, and the camera's parameters.  When the
/// collection's producer is a RyQCameraCollectionProducer, a camera's data
/// and video subjects are made on first request with the producers it
/// makes; the collection owns subjects and producers.
///
/// Every change of the cameras or their commands announces camerasChanged()
/// and dataChanged() on the GUI thread; between beginUpdate() and
/// endUpdate() the announcements wait, so that a whole list ends in one of
/// each.  The collection counts as initialised only once the data of each
/// of its cameras is: a request to mark it initialised makes the cameras'
/// data subjects and waits for those that have not had their data yet.
class RyQCameraCollectionData : public RyQDataSubject
{
  Q_OBJECT

public:
  explicit RyQCameraCollectionData(int robotId, RyQDataProducer *producer = nullptr);
  ~RyQCameraCollectionData() override;

  int robotId() override;
  virtual bool isEmpty();
  /// The camera names, ordered byte-wise.
  virtual QStringList getCameraNames();
  /// The camera's data subject, or null for an unknown camera or one that
  /// has none.
  virtual RyQCameraData *getCameraData(const QString &camera);
  virtual QString getCameraType(const QString &camera);
  /// Null for an unknown camera.
  virtual QString getDisplayName(const QString &camera);
  virtual QString getDisplayType(const QString &camera);
  virtual bool hasCamera(const QString &camera);
  /// Adds a camera; empty display texts default to the name and the type.
  /// An empty name or a name already present is refused.
  virtual bool addCamera(const QString &camera, const QString &type,
                         const QString &displayName, const QString &displayType);
  virtual bool removeCamera(const QString &camera);
  /// Forgets every camera, without notice.
  void clearCameras();

  /// Notes that camerasChanged() is due and, unless an update holds it
  /// back, posts it and dataChanged().
  virtual void postCamerasChanged();
  /// Holds camerasChanged() and dataChanged() back until endUpdate().
  virtual void beginUpdate();
  /// Lets the announcements go again: a camerasChanged() held back follows,
  /// then one dataChanged().
  virtual void endUpdate();

  /// Marking the collection initialised waits for its cameras' data:
  /// the cameras' data subjects are made, and the collection becomes
  /// initialised once each of them is (at once when none is waiting).
  /// Marking it uninitialised takes effect at once.
  void setInitialized(bool isInitialized) override;
  /// Nothing is posted between beginUpdate() and endUpdate().
  void postDataChanged() override;
  /// Forgets the collection's producer and stops every camera's producers.
  void clearProducer() override;

  /// The camera's position producer, made on the first call through the
  /// collection's producer; null for an unknown camera, one without
  /// position commands, or a collection without producer.
  virtual RyQCameraProducer *getCameraDataProducer(const QString &camera);
  /// The same as getCameraDataProducer.
  RyQCameraProducer *getCameraProducer(const QString &camera)
  {
    return getCameraDataProducer(camera);
  }
  /// The camera's picture producer, made on the first call likewise.
  virtual RyQVideoProducer *getVideoProducer(const QString &camera);

  /// Records the server's request name and interval of a generic command
  /// for a known camera; false for an unknown camera or a command already
  /// recorded.
  virtual bool addCameraCommand(const QString &camera, const QString &command,
                                const QString &requestName, int requestInterval);
  /// The request name recorded for the camera and command; empty when none.
  virtual QString getCommandName(const QString &camera, const QString &command);
  /// The recorded interval; -1 when none.
  virtual int getCommandInterval(const QString &camera, const QString &command);
  /// The generic commands recorded for the camera, ordered byte-wise;
  /// empty for an unknown camera.
  virtual QStringList getCommandNames(const QString &camera);
  /// Whether a request is recorded for the camera and generic command.
  virtual bool hasCommand(const QString &camera, const QString &command);
  /// Forgets the camera's request for the generic command; false when none
  /// was recorded.
  virtual bool removeCameraCommand(const QString &camera, const QString &command);
  /// The client data-type key of a camera's data: "<camera>_CameraData" for
  /// the position commands, "<camera>_VideoData" or "<camera>_SlowVideoData"
  /// for the picture commands, a null text otherwise.
  virtual QString getDataTypeName(const QString &camera, const QString &command, bool isSlow);

  /// Adds a parameter to a known camera; false otherwise, and for a
  /// parameter without a name or one the camera has already.
  virtual bool addCameraParam(const QString &camera, const RyConfigArg &param);
  /// Forgets a parameter of the camera, without notice; false when the
  /// camera or parameter is unknown.
  virtual bool removeParam(const QString &camera, const QString &paramName);
  /// The camera's parameter names in key order (byte-wise).
  virtual QStringList getParamNames(const QString &camera);
  /// A copy of the stored parameter; false when camera or parameter is
  /// unknown.
  virtual bool getParam(const QString &camera, const QString &paramName, RyConfigArg *param);
  /// A new value of a stored parameter from the user: stored, and when it
  /// differs paramChanged follows on the GUI thread (the producer sends it
  /// to the server).  False for an unknown camera or parameter, or a value
  /// of another type.
  virtual bool changeParam(const QString &camera, const RyConfigArg &param);
  /// A parameter as the server now has it: when its value differs, the
  /// stored parameter becomes the argument whole (type and bounds too, so
  /// a new range is taken in) and paramUpdated follows.  False for an
  /// unknown camera or parameter.
  virtual bool updateParam(const QString &camera, const RyConfigArg &param);
  /// Announces paramSaved on the GUI thread: the server stored the value.
  virtual void postParamSaved(const QString &camera, const QString &paramName);

  /// Signal ids of the collection's own events.
  enum ParamSignalId
  {
    CAMERAS_CHANGED_SIGNAL_ID = 79355,
    PARAM_CHANGED_SIGNAL_ID = 79356,
    PARAM_SAVED_SIGNAL_ID = 79357,
    PARAM_UPDATED_SIGNAL_ID = 79358,
    /// Runs the check whether the cameras' data are all initialised.
    INIT_CHECK_SIGNAL_ID = 79359
  };

public slots:
  /// One camera's data became initialised.
  virtual void handleCameraDataInitialized();

signals:
  /// A camera or a camera's command was added or removed.
  void camerasChanged();
  void paramChanged(const QString &cameraName, const QString &paramName);
  void paramUpdated(const QString &cameraName, const QString &paramName);
  void paramSaved(const QString &cameraName, const QString &paramName);

public:

  /// The camera's picture subject, made on the first call with a producer
  /// from the collection's producer (then paused until a reader resumes
  /// it); null for an unknown camera or one without pictures.
  virtual RyQVideoData *getVideoData(const QString &camera);

protected:
  void customEvent(QEvent *event) override;
  /// Posts the parameter signal of the id with both names, then
  /// dataChanged().
  virtual void postParamSignal(const QString &camera, const QString &paramName,
                               unsigned int signalId);

private:
  struct CameraInfo;
  /// Stores a new value, checked against the stored parameter's type and
  /// bounds, or (isWhole) the parameter whole; posts the signal when the
  /// value differs.
  bool setParam(const QString &camera, const RyConfigArg &param, unsigned int signalId,
                bool isWhole);
  /// The record of the camera, or null; lock held.
  CameraInfo *findCamera(const QString &camera);

  /// Every camera record, taken out of the table to be deleted unlocked.
  std::vector<std::unique_ptr<CameraInfo>> takeCameras();
  /// Lets go of records taken out of the table: a camera whose data the
  /// initialisation waited for is waited for no longer.
  void releaseCameras(std::vector<std::unique_ptr<CameraInfo>> cameras);
  /// Makes the cameras' data and waits for those not yet initialised; the
  /// collection becomes initialised when none is left to wait for.
  void checkInit();
  /// The collection's producer as the maker of the cameras' producers.
  RyQCameraCollectionProducer *cameraMaker();

  int myRobotId;
  RyQDataProducer *myCollectionProducer;
  /// False between beginUpdate() and endUpdate().
  std::atomic<bool> myIsNotifying{true};
  bool myIsCamerasChangedPending = false;
  /// Cameras whose data the initialisation still waits for.
  int myPendingCameraCount = 0;
  /// The collection was asked to become initialised.
  bool myIsInitWanted = false;
  std::map<std::string, std::unique_ptr<CameraInfo>> myCameras;
};

#endif // RYQCAMERACOLLECTIONDATA_H
