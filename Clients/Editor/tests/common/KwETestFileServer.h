#ifndef KWETESTFILESERVER_H
#define KWETESTFILESERVER_H

// Our own robot server on 127.0.0.1 (an ephemeral port) with its file
// services over a temporary base folder and a user file, and, on request,
// a stand-in for the robot's map-change service that counts the change
// sets it is sent and accepts or refuses them.  The server's loop runs in a
// thread of its own.

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>

#include "RyFunctor.h"
#include "RyMapChanger.h"
#include "RyMapSimple.h"
#include "RyServerHandlerMap.h"
#include "RyTime.h"
#include "RyNetPacket.h"
#include "RyQClientFileTransferMgr.h"
#include "RyQEnv.h"
#include "RyQRobotToolkit.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyServerHandlerConfig.h"
#include "RyServerHandlerFiles.h"
#include "RyUtil.h"
#include <cstring>

/// Shuts down every robot toolkit of the environment and lets them go.
inline void kweShutdownRobots()
{
  RyQEnv *env = RyQEnv::getIt();
  for (int robotId : env->getRobotIds(false))
    if (RyQRobotToolkit *toolkit = env->getToolkit(robotId))
      if (!toolkit->isShutdownStarted())
        toolkit->shutdown();
  for (int i = 0; i < 5; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  env->deleteToolkits();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The next test's server may get the same port, and so the same robot
  // name: it starts without this one's transfers.
  RyQClientFileTransferMgr::forgetPastRequests();
}

class KwETestFileServer
{
public:
  /// Users: "ann" (password "secret") may download and upload; "bob"
  /// (password "pw") may do neither; "cal" (password "pw") may download
  /// only.
  static constexpr const char *USERS = "UserInfoVersion1\n"
                                       "user ann secret FileDownloading FileUploading\n"
                                       "user bob pw\n"
                                       "user cal pw FileDownloading\n";

  KwETestFileServer()
    : myChangesCB(this, &KwETestFileServer::handleChanges),
      myRobotTasksCB(this, &KwETestFileServer::sendRobotTasks),
      mySchedTasksCB(this, &KwETestFileServer::sendSchedTasks),
      myScheduleCB(this, &KwETestFileServer::sendSchedule),
      mySchedulerStateCB(this, &KwETestFileServer::sendSchedulerState),
      myNothingCB(this, &KwETestFileServer::sendNothing),
      mySchedulerClockCB(this, &KwETestFileServer::tellSchedulerTime)
  {
  }
  ~KwETestFileServer() { stop(); }

  /// Map changes are taken (and accepted or refused) only when asked for
  /// before start().
  void offerMapChanges(bool isAccepting)
  {
    myIsOfferingChanges = true;
    myIsAccepting = isAccepting;
  }

  /// A configuration whose section "Files" names the map (string
  /// parameter "Map"), which "ann" may read and change; asked for before
  /// start().
  void offerConfig(const QByteArray &mapName)
  {
    myIsOfferingConfig = true;
    std::strncpy(myMapName, mapName.constData(), sizeof(myMapName) - 1);
  }
  /// The robot's task list ("getRobotTaskList") and schedule task list
  /// ("getSchedTaskList"): tasks of these names, without parameters.
  /// Asked for before start().
  void offerTaskLists(const QStringList &robotTasks, const QStringList &schedTasks)
  {
    myRobotTasks = robotTasks;
    mySchedTasks = schedTasks;
    myIsOfferingTasks = true;
  }

  /// The robot's map (maps/small.map, as written before start()) and the
  /// schedule it runs: one route patrol per name, an hour each from 9:00
  /// today; the scheduler's clock is told every 100 ms.  Asked for before
  /// start().
  void offerSchedule(const QStringList &routes)
  {
    myScheduleRoutes = routes;
    myIsOfferingSchedule = true;
  }

  /// The configuration's map name as the server holds it now.
  QByteArray configMapName()
  {
    if (!myConfigHandler)
      return QByteArray();
    myConfigHandler->lock();
    const QByteArray name(myMapName);
    myConfigHandler->unlock();
    return name;
  }

  /// Starts on the port (an ephemeral one for 0).
  bool start(int port = 0)
  {
    if (!myBase.isValid() || !myDir.isValid())
      return false;
    const QString users = myDir.filePath("users.txt");
    QFile file(users);
    QByteArray userText = USERS;
    if (myIsOfferingConfig)
      userText.replace("FileUploading\n", "FileUploading ConfigViewing ConfigEditing\n");
    if (!file.open(QIODevice::WriteOnly) || file.write(userText) < 0)
      return false;
    file.close();
    if (!myServer.loadUserInfo(QFile::encodeName(users).constData()))
      return false;
    myFiles = std::make_unique<RyServerHandlerFiles>(
        &myServer, QFile::encodeName(myBase.path()).constData());
    if (myIsOfferingConfig) {
      myConfig.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on",
                                    sizeof(myMapName)),
                        "Files", 0);
      myConfigHandler = std::make_unique<RyServerHandlerConfig>(
          &myServer, &myConfig, QFile::encodeName(myDir.filePath("robot.cfg")).constData());
    }
    if (myIsOfferingChanges)
      myServer.addData(RyMapChanger::PROCESS_CHANGES_PACKET_NAME, "Takes the changes of a map",
                       &myChangesCB, "changes", "uByte2: 10 applied, 0 refused",
                       "FileUploading", "RETURN_SINGLE");
    if (myIsOfferingTasks) {
      myServer.addData("getRobotTaskList", "the robot's tasks", &myRobotTasksCB, "none",
                       "tasks", nullptr, "RETURN_LIST");
      myServer.addData("getSchedTaskList", "the robot's schedule tasks", &mySchedTasksCB,
                       "none", "tasks", nullptr, "RETURN_LIST");
    }
    if (myIsOfferingSchedule) {
      if (!myMap.readFile(QFile::encodeName(path("maps/small.map")).constData()))
        return false;
      myMapHandler = std::make_unique<RyServerHandlerMap>(&myServer, &myMap, "small.map");
      myServer.addData("getSchedule", "the running schedule", &myScheduleCB, "none", "items",
                       nullptr, "RETURN_LIST");
      for (const char *name : {"scheduleUpdated", "schedStatusChange", "schedulerTime"})
        myServer.addData(name, "told by the server", &myNothingCB, "none", "news");
      myServer.addData("schedulerStateChange", "paused or running", &mySchedulerStateCB, "none",
                       "state");
      myServer.addCycleCallback(&mySchedulerClockCB);
    }
    if (!myServer.open(static_cast<unsigned int>(port), "127.0.0.1"))
      return false;
    myServer.runAsync();
    myIsRunning = true;
    return true;
  }

  void stop()
  {
    if (!myIsRunning)
      return;
    myIsRunning = false;
    if (myIsOfferingSchedule)
      myServer.remCycleCallback(&mySchedulerClockCB);
    myServer.close();
  }

  int port() const { return myServer.getTcpPort(); }
  /// The server itself, for its settings.
  RyServerBase &server() { return myServer; }
  /// The server's name for the editor: "127.0.0.1:<port>".
  QString name() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
  QString base() const { return myBase.path(); }
  QString path(const QString &relative) const { return QDir(myBase.path()).filePath(relative); }
  bool write(const QString &relative, const QByteArray &data) const
  {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
  }
  QByteArray read(const QString &relative) const
  {
    QFile in(path(relative));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
  }
  /// Change sets that reached their end.
  int changeSets() const { return myChangeSets; }
  /// While held, the reply to a change set waits (the server stands still,
  /// as a slow robot does) until the hold is let go, 20 s at most.
  void holdChangeReplies(bool isHeld) { myIsHolding = isHeld; }
  /// Whether a reply is being held now.
  bool isReplyHeld() const { return myIsReplyHeld; }
  /// The bytes of every change packet the server was sent.
  QByteArray changeBytes()
  {
    std::lock_guard<std::mutex> guard(myChangeMutex);
    return myChangeBytes;
  }

private:
  static void sendTasks(RyServerClient *client, const QStringList &names)
  {
    if (client == nullptr)
      return;
    for (const QString &name : names) {
      RyNetPacket task;
      task.writeString(name.toUtf8().constData());
      task.writeString("a task of the robot");
      task.writeString("");
      task.writeInt16(0);
      client->sendPacketTcp(&task);
    }
    RyNetPacket end;
    end.writeString("");
    client->sendPacketTcp(&end);
  }
  void sendSchedule(RyServerClient *client, RyNetPacket *)
  {
    if (client == nullptr)
      return;
    const qint64 nine = QDateTime(QDate::currentDate(), QTime(9, 0)).toSecsSinceEpoch();
    for (int i = 0; i < myScheduleRoutes.size(); ++i) {
      RyNetPacket item;
      item.writeInt32(i + 1);
      item.writeInt32(static_cast<int>(nine + 3600 * i));
      item.writeInt16(60);
      item.writeUInt8(0);
      item.writeInt32(-1);
      item.writeInt32(-1);
      item.writeString("Route");
      item.writeString(myScheduleRoutes.at(i).toUtf8().constData());
      client->sendPacketTcp(&item);
    }
    RyNetPacket end;
    client->sendPacketTcp(&end);
  }
  void sendSchedulerState(RyServerClient *client, RyNetPacket *)
  {
    if (client == nullptr)
      return;
    RyNetPacket state;
    state.writeUInt8(0);
    state.writeUInt8(1);
    state.writeUInt8(0);
    client->sendPacketTcp(&state);
  }
  void sendNothing(RyServerClient *, RyNetPacket *) {}
  void tellSchedulerTime()
  {
    if (myClockTold.msecSince() < 100)
      return;
    myClockTold.setToNow();
    RyNetPacket now;
    now.writeInt32(static_cast<int>(QDateTime::currentSecsSinceEpoch()));
    myServer.broadcastPacketTcp(&now, "schedulerTime");
  }
  void sendRobotTasks(RyServerClient *client, RyNetPacket *) { sendTasks(client, myRobotTasks); }
  void sendSchedTasks(RyServerClient *client, RyNetPacket *) { sendTasks(client, mySchedTasks); }

  void handleChanges(RyServerClient *client, RyNetPacket *packet)
  {
    if (client == nullptr || packet == nullptr)
      return;
    {
      // What the server was sent, header and checksum left out.
      std::lock_guard<std::mutex> guard(myChangeMutex);
      myChangeBytes.append(packet->getBuf() + packet->getHeaderLength(),
                           packet->getDataLength());
    }
    const unsigned short type = packet->readUInt16();
    if (type != RyMapChanger::MESSAGE_FINISH)
      return;
    myIsReplyHeld = true;
    for (int i = 0; i < 2000 && myIsHolding; ++i)
      RyUtil::sleep(10);
    myIsReplyHeld = false;
    ++myChangeSets;
    RyNetPacket reply;
    reply.writeUInt16(myIsAccepting ? RyMapChanger::REPLY_SUCCESS : RyMapChanger::REPLY_FAILURE);
    client->sendPacketTcp(&reply);
  }

  QTemporaryDir myBase;
  QTemporaryDir myDir;
  RyServerBase myServer{false, "TestFiles"};
  std::unique_ptr<RyServerHandlerFiles> myFiles;
  RyConfig myConfig;
  char myMapName[256] = {0};
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;
  bool myIsOfferingConfig = false;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> myChangesCB;
  std::atomic<int> myChangeSets{0};
  std::mutex myChangeMutex;
  QByteArray myChangeBytes;
  bool myIsOfferingChanges = false;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> myRobotTasksCB;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> mySchedTasksCB;
  QStringList myRobotTasks;
  QStringList mySchedTasks;
  bool myIsOfferingTasks = false;
  RyMapSimple myMap;
  std::unique_ptr<RyServerHandlerMap> myMapHandler;
  QStringList myScheduleRoutes;
  bool myIsOfferingSchedule = false;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> myScheduleCB;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> mySchedulerStateCB;
  RyFunctor2C<KwETestFileServer, RyServerClient *, RyNetPacket *> myNothingCB;
  RyFunctorC<KwETestFileServer> mySchedulerClockCB;
  RyTime myClockTold;
  std::atomic<bool> myIsHolding{false};
  std::atomic<bool> myIsReplyHeld{false};
  bool myIsAccepting = true;
  bool myIsRunning = false;
};

#endif // KWETESTFILESERVER_H
