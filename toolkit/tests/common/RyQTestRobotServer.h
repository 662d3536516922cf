#ifndef RYQTESTROBOTSERVER_H
#define RYQTESTROBOTSERVER_H

// Our own robot server on 127.0.0.1 playing a robot that drives along a
// list of waypoints: every "update" it answers moves the robot one step.
// It offers the robot's figures, its path, its localization state, a goal
// name, one drawing of its own, two routes, a task list and a camera; a
// test may offer more before it starts: the robot's commands, custom
// commands and map making, what the robot pane's actions ask for (its
// wait, pause and docking), voice and a message of the day.

#include <atomic>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"

class RyQTestRobotServer
{
public:
  struct Waypoint
  {
    int x;
    int y;
  };

  explicit RyQTestRobotServer(std::vector<Waypoint> route)
    : myRoute(std::move(route)),
      myUpdateCB(this, &RyQTestRobotServer::update),
      myPathCB(this, &RyQTestRobotServer::path),
      myLocStateCB(this, &RyQTestRobotServer::locState),
      myGoalNameCB(this, &RyQTestRobotServer::goalName),
      myDrawingListCB(this, &RyQTestRobotServer::drawingList),
      myLaserCB(this, &RyQTestRobotServer::laser),
      myRoutesCB(this, &RyQTestRobotServer::routes),
      myTasksCB(this, &RyQTestRobotServer::tasks),
      myCamerasCB(this, &RyQTestRobotServer::cameras)
  {
    myServer.addData("update", "the robot's figures", &myUpdateCB, "none", "figures", "Robot");
    myServer.addData("getPath", "the planned path", &myPathCB, "none", "points", "Robot");
    myServer.addData("getLocState", "localization", &myLocStateCB, "none", "state", "Robot");
    myServer.addData("goalName", "the goal", &myGoalNameCB, "none", "name", "Robot");
    myServer.addData("getDrawingList", "drawings", &myDrawingListCB, "none", "list", "Robot");
    myServer.addData("laserCurrent", "laser readings", &myLaserCB, "none", "points", "Robot");
    myServer.addData("getRoutes", "the routes", &myRoutesCB, "none", "routes", "Robot");
    myServer.addData("getRobotTaskList", "the tasks", &myTasksCB, "none", "tasks", "Robot");
    myServer.addData("getCameraList", "the cameras", &myCamerasCB, "none", "cameras", "Robot");
  }
  ~RyQTestRobotServer() { stop(); }
  RyQTestRobotServer(const RyQTestRobotServer &) = delete;
  RyQTestRobotServer &operator=(const RyQTestRobotServer &) = delete;

  /// Starts on the port (an ephemeral one for 0).
  bool start(int port = 0)
  {
    if (!myServer.open(static_cast<unsigned int>(port), "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  /// Ends the server's thread (its handlers then run no more).
  void stop()
  {
    myServer.stopRunning();
    myServer.join();
  }
  int port() const { return myServer.getTcpPort(); }
  /// Names the robot's camera ("mast" unless set).  Before start().
  void setCameraName(const std::string &name) { myCameraName = name; }
  int updates() const { return myUpdates.load(); }
  /// The server itself, for a test that adds services of its own (files,
  /// a configuration, users) before start().
  RyServerBase &base() { return myServer; }

  /// Offers the robot's commands (stop, dock, going to goals and points,
  /// localising, driving by velocities, reloading the configuration ...)
  /// and keeps each
  /// one received as text, for example "driveJoystick(400, 0)" (the
  /// fields in packet order).  Before start().
  void offerCommands()
  {
    for (const char *name : {"stop", "home", "dock", "undock", "wander", "tourGoals",
                             "resetToHome", "reloadConfig", "waitCancel", "pauseCancel",
                             "shutdownRobot", "gotoGoal", "gotoPose", "localizeToPose",
                             "driveJoystick"})
      addRecorder(name, "a robot command", "Robot");
  }
  /// Offers two custom commands of the robot's own, "beep" without and
  /// "say" with a text argument, announced by "listCommands" and
  /// "listStringCommands", and map making: "mappingStatus" tells the name
  /// of the map being made (empty while none), "mappingStart" with a name
  /// starts one (answer 0, or 1 while one runs), "mappingEnd" ends it
  /// (answer 0, or 1 while none runs).  Received ones are kept as
  /// commands() are, for example "say(hello)".  Before start().
  void offerCustomCommandsAndMapping()
  {
    myServer.addData("listCommands", "custom commands", &myListCommandsCB, "none", "list",
                     "Robot");
    myServer.addData("listStringCommands", "custom text commands", &myListStringCommandsCB,
                     "none", "list", "Robot");
    myServer.addData("mappingStatus", "map making", &myMappingStatusCB, "none", "name", "Robot");
    myServer.addData("mappingStart", "start a map", &myMappingStartCB, "name", "result",
                     "Robot");
    myServer.addData("mappingEnd", "end the map", &myMappingEndCB, "none", "result", "Robot");
    for (const char *name : {"beep", "say"})
      addRecorder(name, "a custom command", "Robot", "text");
  }
  /// Offers what the robot pane's row of robot actions asks of a robot
  /// beyond offerCommands(): "follow" (kept as a command), its wait and
  /// pause ("waitState" and "pauseState": the clients hear of them from
  /// setWaitState and setPauseState), the name of the map it runs on
  /// ("getMapName") and, when isDockingReported, its docking ("dockInfo":
  /// docked after "dock", undocked after "undock").  Before start().
  void offerRobotActions(const std::string &mapName, bool isDockingReported)
  {
    myMapName = mapName;
    myDockState = isDockingReported ? 0 : -1;
    addRecorder("follow", "a robot command", "Robot");
    myServer.addData("waitState", "seconds the robot waits (-1: without end, 0: not)",
                     &myWaitStateCB, "none", "int32", "Robot");
    myServer.addData("pauseState", "seconds the robot pauses (-1: without end, 0: not)",
                     &myPauseStateCB, "none", "int32", "Robot");
    myServer.addData("getMapName", "the map the robot runs on", &myMapNameCB, "none", "name",
                     "Robot");
    if (isDockingReported)
      myServer.addData("dockInfo", "the robot's docking", &myDockInfoCB, "none",
                       "state, forced, seconds to shutdown", "Robot");
  }
  /// Tells the clients that asked for it how long the robot waits (or
  /// pauses): -1 without end, 0 not at all.
  void setWaitState(int seconds)
  {
    myWaitSeconds = seconds;
    sendState("waitState", seconds);
  }
  void setPauseState(int seconds)
  {
    myPauseSeconds = seconds;
    sendState("pauseState", seconds);
  }
  /// Whether a client asked for the request (once, now and then or to be
  /// told).
  bool isAskedFor(const char *name)
  {
    return myServer.getFrequency(myServer.findCommandFromName(name)) != -2;
  }
  /// How often a client asks for the request now, in ms: -1 when it waits
  /// to be told, -2 when no client asks.
  long askedEvery(const char *name)
  {
    return myServer.getFrequency(myServer.findCommandFromName(name));
  }

  /// Offers the requests of voice in its narrow-band form: the robot serves
  /// its sound ("serveAudioNB", answered with a packet without frames each
  /// time it is asked: soundServed counts them), plays the user's
  /// ("clientAudioNB": soundPlayed counts its packets; "endClientAudio" is
  /// kept as a command) and has a volume and a record level (hundredths:
  /// "AudioVol" and "AudioRecLev" tell them, "setAudioVol" and
  /// "setAudioRecLev" set them and are kept as commands, for example
  /// "setAudioVol(50)").  Before start().
  void offerVoice(int volume, int recordLevel)
  {
    myVolume = volume;
    myRecordLevel = recordLevel;
    myServer.addData("serveAudioNB", "the robot's sound", &myServeAudioCB, "none", "frames",
                     "Audio");
    myServer.addData("clientAudioNB", "sound for the robot to play", &myClientAudioCB, "frames",
                     "none", "Audio");
    addRecorder("endClientAudio", "the end of the sound for the robot", "Audio");
    addRecorder("setAudioVol", "sets the robot's volume", "Audio");
    addRecorder("setAudioRecLev", "sets the robot's record level", "Audio");
    myServer.addData("AudioVol", "the robot's volume", &myVolumeCB, "none", "int32", "Audio");
    myServer.addData("AudioRecLev", "the robot's record level", &myRecordLevelCB, "none", "int32",
                     "Audio");
  }
  /// Offers the robot's message of the day ("getMOTD", that text, changed
  /// a minute ago) and, when isSettable, its setting ("setMOTD", answered
  /// with 0).  Before start().
  void offerMessageOfTheDay(const std::string &text, bool isSettable)
  {
    myMotd = text;
    myServer.addData("getMOTD", "the message of the day", &myGetMotdCB, "none",
                     "string: text; uint32: changed; uint32: now", "RobotInfo");
    if (isSettable)
      myServer.addData("setMOTD", "sets the message of the day", &mySetMotdCB, "string: text",
                       "byte: 0 when saved", "RobotInfo");
  }
  /// The message of the day as last set.
  std::string messageOfTheDay()
  {
    std::lock_guard<std::mutex> guard(myCommandMutex);
    return myMotd;
  }
  int soundServed() const { return mySoundServed.load(); }
  int soundPlayed() const { return mySoundPlayed.load(); }
  int volume() const { return myVolume.load(); }
  int recordLevel() const { return myRecordLevel.load(); }

  /// The name of the map being made; empty while none.
  std::string mappingName()
  {
    std::lock_guard<std::mutex> guard(myCommandMutex);
    return myMappingName;
  }

  /// The commands received so far.
  std::vector<std::string> commands()
  {
    std::lock_guard<std::mutex> guard(myCommandMutex);
    return myCommands;
  }
  /// How many of them begin with the text.
  int countCommands(const std::string &prefix)
  {
    int count = 0;
    for (const std::string &command : commands())
      count += command.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
  }

  /// The robot's place after n steps along the route (the last waypoint
  /// once the route is done).
  Waypoint placeAt(int step) const
  {
    const int last = static_cast<int>(myRoute.size()) - 1;
    return myRoute[static_cast<size_t>(step < last ? step : last)];
  }

private:
  struct Recorder
  {
    RyQTestRobotServer *server;
    std::string name;
    std::unique_ptr<RyFunctor2C<Recorder, RyServerClient *, RyNetPacket *>> functor;

    void handle(RyServerClient *, RyNetPacket *packet)
    {
      std::string fields;
      const auto add = [&fields](const std::string &field) {
        fields += (fields.empty() ? "" : ", ") + field;
      };
      if (name == "gotoGoal" || name == "say")
      {
        char buf[256];
        packet->bufToStr(buf, sizeof(buf));
        add(buf);
      }
      else if (name == "driveJoystick")
      {
        add(std::to_string(packet->readInt16()));
        add(std::to_string(packet->readInt16()));
      }
      else if (name == "ratioDrive")
      {
        for (int i = 0; i < 4; ++i)
          add(std::to_string(static_cast<int>(std::lround(packet->readDoubleText()))));
      }
      else if (name == "gotoPose" || name == "localizeToPose")
      {
        while (packet->getDataReadLength() + 4 <= packet->getDataLength())
          add(std::to_string(packet->readInt32()));
      }
      else if (name == "setAudioVol" || name == "setAudioRecLev")
      {
        const int value = packet->readInt32();
        add(std::to_string(value));
        (name == "setAudioVol" ? server->myVolume : server->myRecordLevel) = value;
      }
      // A robot that reports its docking is docked at once.
      if ((name == "dock" || name == "undock") && server->myDockState.load() >= 0)
        server->myDockState = name == "dock" ? 2 : 0;
      std::lock_guard<std::mutex> guard(server->myCommandMutex);
      server->myCommands.push_back(name + "(" + fields + ")");
    }
  };

  /// Offers a request that is kept as a command when it arrives.
  void addRecorder(const char *name, const char *description, const char *group,
                   const char *arguments = "fields")
  {
    myRecorders.emplace_back(new Recorder{this, name, {}});
    Recorder *recorder = myRecorders.back().get();
    recorder->functor.reset(new RyFunctor2C<Recorder, RyServerClient *, RyNetPacket *>(
        recorder, &Recorder::handle));
    myServer.addData(name, description, recorder->functor.get(), arguments, "none", group);
  }
  void sendState(const char *name, int seconds)
  {
    RyNetPacket packet;
    packet.writeInt32(seconds);
    myServer.broadcastPacketTcp(&packet, name);
  }
  void waitState(RyServerClient *client, RyNetPacket *) { answer(client, myWaitSeconds.load()); }
  void pauseState(RyServerClient *client, RyNetPacket *) { answer(client, myPauseSeconds.load()); }
  void mapName(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString(myMapName.c_str());
    client->sendPacketTcp(&reply);
  }
  void dockInfo(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt8(static_cast<uint8_t>(myDockState.load()));
    reply.writeUInt8(0);
    reply.writeUInt16(0);
    client->sendPacketTcp(&reply);
  }
  void getMotd(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString(messageOfTheDay().c_str());
    const uint32_t now = static_cast<uint32_t>(time(nullptr));
    reply.writeUInt32(now - 60);
    reply.writeUInt32(now);
    client->sendPacketTcp(&reply);
  }
  void setMotd(RyServerClient *client, RyNetPacket *packet)
  {
    char buf[512];
    packet->bufToStr(buf, sizeof(buf));
    {
      std::lock_guard<std::mutex> guard(myCommandMutex);
      myMotd = buf;
    }
    RyNetPacket reply;
    reply.writeInt8(0);
    client->sendPacketTcp(&reply);
  }
  void serveAudio(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt8(0);
    reply.writeUInt8(static_cast<uint8_t>(mySoundServed++));
    client->sendPacketTcp(&reply);
  }
  void clientAudio(RyServerClient *, RyNetPacket *) { ++mySoundPlayed; }
  /// Answers with one number.
  void answer(RyServerClient *client, int value)
  {
    RyNetPacket reply;
    reply.writeInt32(value);
    client->sendPacketTcp(&reply);
  }
  void volumeLevel(RyServerClient *client, RyNetPacket *) { answer(client, myVolume.load()); }
  void recordLevelLevel(RyServerClient *client, RyNetPacket *)
  {
    answer(client, myRecordLevel.load());
  }

  void update(RyServerClient *client, RyNetPacket *)
  {
    const int step = myUpdates++;
    const Waypoint here = placeAt(step);
    const Waypoint next = placeAt(step + 1);
    const bool arrived = step + 1 >= static_cast<int>(myRoute.size());
    RyNetPacket reply;
    reply.writeString(arrived ? "Arrived at Kitchen" : "Going to Kitchen");
    reply.writeString("Goto goal");
    reply.writeInt16(static_cast<int16_t>(125 - step % 10));
    reply.writeInt32(here.x);
    reply.writeInt32(here.y);
    reply.writeInt16(static_cast<int16_t>(
        std::lround(std::atan2(next.y - here.y, next.x - here.x) * 180 / M_PI)));
    reply.writeInt16(static_cast<int16_t>(arrived ? 0 : 350));
    reply.writeInt16(0);
    reply.writeInt16(0);
    client->sendPacketTcp(&reply);
  }
  void path(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeInt16(static_cast<int16_t>(myRoute.size()));
    for (const Waypoint &w : myRoute)
    {
      reply.writeInt32(w.x);
      reply.writeInt32(w.y);
    }
    client->sendPacketTcp(&reply);
  }
  void locState(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt8(2);
    reply.writeUInt16(930);
    client->sendPacketTcp(&reply);
  }
  void goalName(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString("Kitchen");
    client->sendPacketTcp(&reply);
  }
  void drawingList(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket drawing;
    drawing.writeString("laserCurrent");
    drawing.writeString("polyPoints");
    drawing.writeInt32(0x00ff00);
    drawing.writeInt32(2);
    drawing.writeInt32(0);
    drawing.writeInt32(200);
    drawing.writeInt32(0x000000);
    drawing.writeString("DefaultOn");
    client->sendPacketTcp(&drawing);
    RyNetPacket end;
    client->sendPacketTcp(&end);
  }
  void laser(RyServerClient *client, RyNetPacket *)
  {
    const Waypoint here = placeAt(myUpdates.load());
    RyNetPacket reply;
    reply.writeInt32(2);
    for (int dx : {500, -500})
    {
      reply.writeInt32(here.x + dx);
      reply.writeInt32(here.y);
    }
    client->sendPacketTcp(&reply);
  }

  void routes(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket patrol;
    patrol.writeString("Patrol");
    for (const char *goal : {"Kitchen", "Lab"})
      patrol.writeString(goal);
    client->sendPacketTcp(&patrol);
    RyNetPacket home;
    home.writeString("Home");
    home.writeString("Dock");
    client->sendPacketTcp(&home);
    RyNetPacket end;
    client->sendPacketTcp(&end);
  }
  void tasks(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket say;
    say.writeString("say");
    say.writeString("speaks a text");
    say.writeString("Speech");
    say.writeInt16(1);
    say.writeString("text");
    say.writeString("what to say");
    say.writeInt8(0);
    say.writeInt8('S');
    say.writeString("hello");
    say.writeString("");
    client->sendPacketTcp(&say);
    RyNetPacket end;
    end.writeString("");
    client->sendPacketTcp(&end);
  }

  void cameras(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket list;
    list.writeInt16(1);
    list.writeString(myCameraName.c_str());
    list.writeString("ptz");
    list.writeString(myCameraName == "mast" ? "Mast camera" : myCameraName.c_str());
    list.writeString("");
    list.writeInt16(1);
    list.writeString("getCameraData");
    list.writeString((myCameraName + "Data").c_str());
    list.writeInt32(200);
    list.writeInt16(0);
    client->sendPacketTcp(&list);
  }

  void commandList(RyServerClient *client, const char *name, const char *description)
  {
    RyNetPacket reply;
    reply.writeUInt16(1);
    reply.writeString(name);
    reply.writeString(description);
    client->sendPacketTcp(&reply);
  }
  void listCommands(RyServerClient *client, RyNetPacket *)
  {
    commandList(client, "beep", "Makes the robot beep");
  }
  void listStringCommands(RyServerClient *client, RyNetPacket *)
  {
    commandList(client, "say", "Says the text aloud");
  }
  void mappingStatus(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString(mappingName().c_str());
    client->sendPacketTcp(&reply);
  }
  void mappingStart(RyServerClient *client, RyNetPacket *packet)
  {
    char name[512];
    packet->bufToStr(name, sizeof(name));
    RyNetPacket reply;
    {
      std::lock_guard<std::mutex> guard(myCommandMutex);
      myCommands.push_back(std::string("mappingStart(") + name + ")");
      reply.writeInt8(myMappingName.empty() ? 0 : 1);
      if (myMappingName.empty())
        myMappingName = name;
    }
    client->sendPacketTcp(&reply);
  }
  void mappingEnd(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    {
      std::lock_guard<std::mutex> guard(myCommandMutex);
      myCommands.push_back("mappingEnd()");
      reply.writeInt8(myMappingName.empty() ? 1 : 0);
      myMappingName.clear();
    }
    client->sendPacketTcp(&reply);
  }

  std::vector<Waypoint> myRoute;
  std::string myCameraName = "mast";
  std::atomic<int> myUpdates{0};
  RyServerBase myServer{false, "Robot"};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myUpdateCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myPathCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myLocStateCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myGoalNameCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myDrawingListCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myLaserCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myRoutesCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myTasksCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myCamerasCB;
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myListCommandsCB{
      this, &RyQTestRobotServer::listCommands};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myListStringCommandsCB{
      this, &RyQTestRobotServer::listStringCommands};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myMappingStatusCB{
      this, &RyQTestRobotServer::mappingStatus};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myMappingStartCB{
      this, &RyQTestRobotServer::mappingStart};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myMappingEndCB{
      this, &RyQTestRobotServer::mappingEnd};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myMapNameCB{
      this, &RyQTestRobotServer::mapName};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myWaitStateCB{
      this, &RyQTestRobotServer::waitState};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myPauseStateCB{
      this, &RyQTestRobotServer::pauseState};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myDockInfoCB{
      this, &RyQTestRobotServer::dockInfo};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myServeAudioCB{
      this, &RyQTestRobotServer::serveAudio};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myClientAudioCB{
      this, &RyQTestRobotServer::clientAudio};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myVolumeCB{
      this, &RyQTestRobotServer::volumeLevel};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myRecordLevelCB{
      this, &RyQTestRobotServer::recordLevelLevel};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> myGetMotdCB{
      this, &RyQTestRobotServer::getMotd};
  RyFunctor2C<RyQTestRobotServer, RyServerClient *, RyNetPacket *> mySetMotdCB{
      this, &RyQTestRobotServer::setMotd};
  std::string myMapName;
  std::string myMotd;
  /// 0 undocked, 2 docked; -1 while docking is not reported.
  std::atomic<int> myDockState{-1};
  std::atomic<int> myWaitSeconds{0};
  std::atomic<int> myPauseSeconds{0};
  std::atomic<int> mySoundServed{0};
  std::atomic<int> mySoundPlayed{0};
  std::atomic<int> myVolume{0};
  std::atomic<int> myRecordLevel{0};
  std::string myMappingName;
  std::vector<std::unique_ptr<Recorder>> myRecorders;
  std::mutex myCommandMutex;
  std::vector<std::string> myCommands;
};

#endif // RYQTESTROBOTSERVER_H
