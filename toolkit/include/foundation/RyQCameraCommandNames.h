#ifndef RYQCAMERACOMMANDNAMES_H
#define RYQCAMERACOMMANDNAMES_H

/// The generic camera command names under which a robot server records
/// each camera's requests; the camera producers and the robot commander
/// look a camera's request names up by them.
class RyQCameraCommandNames
{
public:
  static constexpr const char *GET_CAMERA_DATA = "getCameraData";
  static constexpr const char *GET_CAMERA_INFO = "getCameraInfo";
  static constexpr const char *GET_PICTURE = "getPicture";
  static constexpr const char *GET_PICTURE_OPTIM = "getPictureOptim";
  static constexpr const char *GET_SNAPSHOT = "getSnapshot";
  static constexpr const char *GET_DISPLAY = "getDisplay";
  static constexpr const char *SET_CAMERA_ABS = "setCameraAbs";
  static constexpr const char *SET_CAMERA_REL = "setCameraRel";
  static constexpr const char *SET_CAMERA_PCT = "setCameraPct";
  static constexpr const char *GET_CAMERA_MODE_LIST = "getCameraModeList";
  static constexpr const char *CAMERA_MODE_UPDATED = "cameraModeUpdated";
  static constexpr const char *SET_CAMERA_MODE = "setCameraMode";
  static constexpr const char *RESET_CAMERA = "resetCamera";
  static constexpr const char *GET_CAMERA_DATA_INT = "getCameraDataInt";
  static constexpr const char *GET_CAMERA_INFO_INT = "getCameraInfoInt";
  static constexpr const char *SET_CAMERA_ABS_INT = "setCameraAbsInt";
  static constexpr const char *SET_CAMERA_REL_INT = "setCameraRelInt";
  static constexpr const char *SET_CAMERA_PCT_INT = "setCameraPctInt";
  static constexpr const char *GET_VIDEO = "getVideo";
  static constexpr const char *GET_SNAPSHOT_PLAIN = "getSnapshotPlain";

  /// Every name, in the table's order.
  static constexpr int COUNT = 20;
  static const char *const ALL[COUNT];
};

#endif // RYQCAMERACOMMANDNAMES_H
