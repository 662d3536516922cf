#ifndef RYQSTATUSTOOLKIT_H
#define RYQSTATUSTOOLKIT_H

// A fake robot toolkit that also hands out a robot's pose, status,
// docking and mapping subjects and its task list, made by the test, with a recording
// commander offering the commands the test names.

#include <memory>

#include "RyQDockingStatusData.h"
#include "RyQFakeDataProducer.h"
#include "RyQMappingStatusData.h"
#include "RyQRecordingCommander.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQTaskListData.h"
#include "RyQTestEnv.h"

class RyQStatusToolkit : public RyQFakeToolkit
{
public:
  explicit RyQStatusToolkit(int robotId, const QString &name = QString(),
                            std::initializer_list<int> offered = {})
    : RyQFakeToolkit(robotId, name), myRecorder(new RyQRecordingCommander(robotId, offered))
  {
    myCommander = myRecorder.get();
    setConnected(true);
  }
  ~RyQStatusToolkit() override
  {
    if (RyQEnv::getIt() != nullptr && RyQEnv::getIt()->getToolkit(robotId()) == this)
      RyQEnv::getIt()->removeToolkit(robotId());
  }
  RyQRobotData *getRobotData() override { return myRobotData.get(); }
  RyQRobotStatusData *getRobotStatusData() override { return myStatus.get(); }
  RyQDockingStatusData *getDockingStatusData() override { return myDocking.get(); }
  RyQMappingStatusData *getMappingStatusData() override { return myMapping.get(); }
  RyQTaskListData *getTaskListData() override { return myTaskList.get(); }

  // Each subject has a producer (so that it follows its listeners, as a
  // networked robot's does) and is ready at once.
  RyQRobotStatusData *makeStatus()
  {
    myStatus.reset(new RyQRobotStatusData(robotId(), &myProducer));
    myStatus->setInitialized(true);
    return myStatus.get();
  }
  RyQDockingStatusData *makeDocking()
  {
    myDocking.reset(new RyQDockingStatusData(robotId(), &myProducer));
    return myDocking.get();
  }
  RyQMappingStatusData *makeMapping()
  {
    myMapping.reset(new RyQMappingStatusData(robotId(), &myProducer));
    myMapping->setInitialized(true);
    return myMapping.get();
  }
  RyQRobotData *makeRobotData()
  {
    myRobotData.reset(new RyQRobotData(robotId()));
    return myRobotData.get();
  }
  RyQTaskListData *makeTaskList()
  {
    myTaskList.reset(new RyQTaskListData(robotId()));
    myTaskList->setProducer(&myProducer);
    myTaskList->setInitialized(true);
    return myTaskList.get();
  }
  RyQRecordingCommander *recorder() { return myRecorder.get(); }

  RyQFakeDataProducer myProducer;
  std::unique_ptr<RyQRecordingCommander> myRecorder;
  std::unique_ptr<RyQRobotData> myRobotData;
  std::unique_ptr<RyQRobotStatusData> myStatus;
  std::unique_ptr<RyQDockingStatusData> myDocking;
  std::unique_ptr<RyQMappingStatusData> myMapping;
  std::unique_ptr<RyQTaskListData> myTaskList;
};

#endif // RYQSTATUSTOOLKIT_H
