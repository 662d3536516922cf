/*
 * Presents the cameras of several robots as one collection. Names are merged into myCameraNames
 * whenever a robot is added, while the other lookups go through the live members in the order they
 * were added and return the first suitable answer. hasCommand() asks the members until the object
 * is initialized and notes each yes in myCommandRecord; afterwards only that record counts.
 * setInitialized() fills the record just before the switch.
 */
#include "RyQRobotUnionStartupCameraCollectionData.h"

#include <algorithm>

#include "RyQCameraData.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQRobotUnionStartupCameraCollectionData::RyQRobotUnionStartupCameraCollectionData(int robotId)
  : RyQCameraCollectionData(robotId, nullptr)
{
}

RyQRobotUnionStartupCameraCollectionData::~RyQRobotUnionStartupCameraCollectionData()
{
  myMembers.clear();
  myCameraNames.clear();
  myCommandRecord.clear();
}

// Keeps the null entries of destroyed members, unlike liveMembers().
QList<RyQCameraCollectionData *> RyQRobotUnionStartupCameraCollectionData::members() const
{
  QList<RyQCameraCollectionData *> result;
  for (const QPointer<RyQCameraCollectionData> &member : myMembers)
    result.append(member.data());
  return result;
}

// The lookups use this list so that they need no null checks of their own.
QList<RyQCameraCollectionData *> RyQRobotUnionStartupCameraCollectionData::liveMembers() const
{
  QList<RyQCameraCollectionData *> result;
  for (const QPointer<RyQCameraCollectionData> &member : myMembers)
  {
    RyQCameraCollectionData *data = member.data();
    if (RYQ_ASSERT(data != NULL))
      result.append(data);
  }
  return result;
}

bool RyQRobotUnionStartupCameraCollectionData::isEmpty()
{
  lock("RyQRobotUnionStartupCameraCollectionData::isEmpty()");
  const bool result = myCameraNames.isEmpty();
  unlock("RyQRobotUnionStartupCameraCollectionData::isEmpty()");
  return result;
}

QStringList RyQRobotUnionStartupCameraCollectionData::getCameraNames()
{
  return lockedValue(myCameraNames, "RyQRobotUnionStartupCameraCollectionData::getCameraNames()");
}

// Three passes are needed because a single one would stop at the first robot that has the camera.
// If the first robot knows only the zoom and the second knows ranges, zoom and modes, the first
// pass skips the former and returns the latter's camera. The result is the member's own object,
// not a copy, and is null if no member has the camera.
RyQCameraData *RyQRobotUnionStartupCameraCollectionData::getCameraData(const QString &cameraName)
{
  const QList<RyQCameraCollectionData *> members = liveMembers();
  // The camera that knows all of its ranges, zoom and modes, else one
  // that knows some, else any.
  for (RyQCameraCollectionData *data : members)
  {
    RyQCameraData *camera = data->getCameraData(cameraName);
    if (camera != nullptr && camera->hasCameraInfo() && camera->isZoomAvailable() &&
        camera->hasModeList())
      return camera;
  }
  for (RyQCameraCollectionData *data : members)
  {
    RyQCameraData *camera = data->getCameraData(cameraName);
    if (camera != nullptr &&
        (camera->hasCameraInfo() || camera->isZoomAvailable() || camera->hasModeList()))
      return camera;
  }
  for (RyQCameraCollectionData *data : members)
    if (RyQCameraData *camera = data->getCameraData(cameraName))
      return camera;
  return nullptr;
}

RyQVideoData *RyQRobotUnionStartupCameraCollectionData::getVideoData(const QString &cameraName)
{
  for (RyQCameraCollectionData *data : liveMembers())
    if (RyQVideoData *video = data->getVideoData(cameraName))
      return video;
  return nullptr;
}

QString RyQRobotUnionStartupCameraCollectionData::getDisplayName(const QString &cameraName)
{
  // Only a null name is refused; an empty one that is not null goes on to the members.
  if (!RYQ_ASSERT(!cameraName.isNull()))
    return QString("");
  for (RyQCameraCollectionData *data : liveMembers())
  {
    const QString name = data->getDisplayName(cameraName);
    if (!RyQ::isStringEmpty(name))
      return name;
  }
  return QString("");
}

// Takes the first list that is not empty whole; lists of different members are not merged.
QStringList RyQRobotUnionStartupCameraCollectionData::getCommandNames(const QString &cameraName)
{
  for (RyQCameraCollectionData *data : liveMembers())
  {
    const QStringList names = data->getCommandNames(cameraName);
    if (!names.isEmpty())
      return names;
  }
  return QStringList();
}

QStringList RyQRobotUnionStartupCameraCollectionData::getParamNames(const QString &cameraName)
{
  for (RyQCameraCollectionData *data : liveMembers())
  {
    const QStringList names = data->getParamNames(cameraName);
    if (!names.isEmpty())
      return names;
  }
  return QStringList();
}

// Before initialization a yes from the first member that has the command is noted under the camera
// name; a no is not noted, so a later call asks again.
bool RyQRobotUnionStartupCameraCollectionData::hasCommand(const QString &cameraName,
                                                          const QString &command)
{
  if (!RYQ_ASSERT(!cameraName.isNull() && !command.isNull()))
    return false;
  if (isInitialized())
  {
    // Looked up with find(), since operator[] would add an empty entry for each unknown camera.
    auto it = myCommandRecord.find(cameraName);
    return it != myCommandRecord.end() && it->second.contains(command);
  }
  for (RyQCameraCollectionData *data : liveMembers())
  {
    if (data->hasCommand(cameraName, command))
    {
      QStringList &commands = myCommandRecord[cameraName];
      // Repeated questions before initialization must not list the command twice.
      if (!commands.contains(command))
        commands.append(command);
      return true;
    }
  }
  return false;
}

void RyQRobotUnionStartupCameraCollectionData::setInitialized(bool isInitialized)
{
  // The return value is not needed: the call is made for the entry it leaves in myCommandRecord.
  // It has to come before the base call, because an initialized object no longer asks its members.
  for (const QString &cameraName : getCameraNames())
    for (const QString &command : getCommandNames(cameraName))
      hasCommand(cameraName, command);
  RyQCameraCollectionData::setInitialized(isInitialized);
}

// Rebuilds the merged list from scratch. Suppose one robot lists front and rear but has data only
// for rear, and a second lists front and side with data for both. The first pass yields rear,
// front, side, and the second pass finds nothing to add.
void RyQRobotUnionStartupCameraCollectionData::gatherCameraNames()
{
  const QList<RyQCameraCollectionData *> members = liveMembers();
  QStringList names;
  // A single member's names are taken as they are, in its own order, whether or not camera data
  // exists yet.
  if (myMembers.size() == 1)
  {
    if (!members.isEmpty())
      names = members.first()->getCameraNames();
  }
  else
  {
    qsizetype mostCameras = 0;
    for (RyQCameraCollectionData *data : members)
      mostCameras = std::max(mostCameras, data->getCameraNames().size());
    if (mostCameras > 0)
    {
      // Names backed by camera data in some member come first.
      for (RyQCameraCollectionData *data : members)
        for (const QString &name : data->getCameraNames())
          if (data->getCameraData(name) != nullptr && !names.contains(name))
            names.append(name);
      // Then the names that no member has data for, so that they are still listed, but last.
      for (RyQCameraCollectionData *data : members)
        for (const QString &name : data->getCameraNames())
          if (!names.contains(name))
            names.append(name);
    }
  }
  // The members are questioned before this point, so the lock covers only the exchange of the
  // list.
  lock("RyQRobotUnionStartupCameraCollectionData::gatherCameraNames()");
  myCameraNames = names;
  unlock("RyQRobotUnionStartupCameraCollectionData::gatherCameraNames()");
}

void RyQRobotUnionStartupCameraCollectionData::addRobot(int aRobotId)
{
  if (!RYQ_ASSERT(aRobotId != robotId()))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(aRobotId);
  RyQCameraCollectionData *data = toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  // A robot without a toolkit or camera collection is left out silently, and the names stay as
  // they were.
  if (data == nullptr)
    return;
  myMembers.append(data);
  gatherCameraNames();
}

void RyQRobotUnionStartupCameraCollectionData::removeRobot(int aRobotId)
{
  for (int i = 0; i < myMembers.size(); ++i)
  {
    RyQCameraCollectionData *data = myMembers.at(i).data();
    if (!RYQ_ASSERT(data != NULL))
      continue;
    if (data->robotId() == aRobotId)
    {
      myMembers.removeAt(i);
      // Leaves at once, since the removal shifts the later indexes. A robot that was added twice
      // keeps its second entry.
      return;
    }
  }
}
