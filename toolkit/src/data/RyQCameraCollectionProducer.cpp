/*
 * Passes edits of a camera collection on to the object in myCameraCollectionData and hands its
 * answer back. Each method first asserts that this pointer is set and returns false if it is not,
 * so a false from one of the add methods can mean either a missing collection or an edit the
 * collection turned down. No state is changed here, and no lock is taken here.
 */
#include "RyQCameraCollectionProducer.h"

#include "RyQCameraCollectionData.h"
#include "RyQGlobal.h"

bool RyQCameraCollectionProducer::addCamera(const QString &cameraName,
                                            const QString &cameraType,
                                            const QString &displayName,
                                            const QString &displayType)
{
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
    return false;
  return myCameraCollectionData->addCamera(cameraName, cameraType, displayName, displayType);
}

bool RyQCameraCollectionProducer::addCameraCommand(const QString &cameraName,
                                                   const QString &command,
                                                   const QString &requestName,
                                                   int requestInterval)
{
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
    return false;
  return myCameraCollectionData->addCameraCommand(cameraName, command, requestName,
                                                  requestInterval);
}

bool RyQCameraCollectionProducer::addCameraParam(const QString &cameraName,
                                                 const RyConfigArg &param)
{
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
    return false;
  return myCameraCollectionData->addCameraParam(cameraName, param);
}

bool RyQCameraCollectionProducer::clearCameras()
{
  if (!RYQ_ASSERT(myCameraCollectionData != NULL))
    return false;
  // This call gives no result to pass on, so true only says that a collection was there to clear.
  myCameraCollectionData->clearCameras();
  return true;
}
