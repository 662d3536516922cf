#ifndef KWETESTCENTRALSERVER_H
#define KWETESTCENTRALSERVER_H

// A central server played by a test: our own server on 127.0.0.1 (an
// ephemeral port, TCP only, every login let in) that lists its robots
// ("clientList") and tells every client that listens of robots joining
// ("clientAdded") and leaving ("clientRemoved"), as often and as fast as
// the test says, whole or cut short.  Also ports where nothing listens, for robots that
// refuse the connection: each is held bound (not listening) while the
// holder lives, so no other server takes it meanwhile.

#include <mutex>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyQUnansweringPorts.h"

class KwETestCentralServer
{
public:
  struct Robot
  {
    std::string host;
    int port;
    std::string name;
  };

  KwETestCentralServer() : myListCB(this, &KwETestCentralServer::list)
  {
    myServer.addData("clientList", "the robots", &myListCB, "none", "robots", "Central");
    myServer.addData("clientAdded", "a robot came", nullptr, "none", "robot", "Central");
    myServer.addData("clientRemoved", "a robot went", nullptr, "none", "robot", "Central");
  }
  ~KwETestCentralServer() { stop(); }
  KwETestCentralServer(const KwETestCentralServer &) = delete;
  KwETestCentralServer &operator=(const KwETestCentralServer &) = delete;

  /// The robots listed to a client that logs in.
  void setRobots(std::vector<Robot> robots)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myRobots = std::move(robots);
  }
  bool start()
  {
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  /// Ends the server's thread: its clients lose their connection.
  void stop()
  {
    myServer.stopRunning();
    myServer.join();
  }
  int port() const { return myServer.getTcpPort(); }
  /// Whether a client listens for robots joining and leaving.
  bool isListened()
  {
    return myServer.getFrequency(myServer.findCommandFromName("clientAdded")) == -1 &&
           myServer.getFrequency(myServer.findCommandFromName("clientRemoved")) == -1;
  }
  /// The most clients the server had at once.
  int mostClients() const { return myServer.getMostClients(); }
  /// How many times a client asked for the list of robots.
  int listRequests()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myListRequests;
  }

  void announceJoining(const Robot &robot) { announce("clientAdded", robot); }
  void announceLeaving(const Robot &robot) { announce("clientRemoved", robot); }

  /// A robot's entry as the list and the announcements carry it: host,
  /// port (two bytes, low first), name, flags and address, each string
  /// ended by its NUL.
  static std::string entryBytes(const Robot &robot)
  {
    std::string bytes = robot.host;
    bytes += '\0';
    bytes += static_cast<char>(robot.port & 0xff);
    bytes += static_cast<char>((robot.port >> 8) & 0xff);
    bytes += robot.name;
    bytes += '\0';
    bytes += "flags";
    bytes += '\0';
    bytes += "10.0.0.1";
    bytes += '\0';
    return bytes;
  }
  /// Tells every client that listens a packet of the name holding just
  /// these bytes (an announcement cut short, say).
  void announceBytes(const char *name, const std::string &bytes)
  {
    RyNetPacket packet;
    packet.writeBytes(bytes.data(), static_cast<int>(bytes.size()));
    myServer.broadcastPacketTcp(&packet, name);
  }
  /// The robot's announcement of that name cut to every length short of
  /// the whole, from nothing at all: one packet per length.
  void announceCutShort(const char *name, const Robot &robot)
  {
    const std::string bytes = entryBytes(robot);
    for (size_t length = 0; length < bytes.size(); ++length)
      announceBytes(name, bytes.substr(0, length));
  }

private:
  static void writeRobot(RyNetPacket *packet, const Robot &robot)
  {
    const std::string bytes = entryBytes(robot);
    packet->writeBytes(bytes.data(), static_cast<int>(bytes.size()));
  }
  void announce(const char *name, const Robot &robot) { announceBytes(name, entryBytes(robot)); }
  void list(RyServerClient *client, RyNetPacket *)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    ++myListRequests;
    RyNetPacket reply;
    reply.writeUInt16(static_cast<uint16_t>(myRobots.size()));
    for (const Robot &robot : myRobots)
      writeRobot(&reply, robot);
    client->sendPacketTcp(&reply);
  }

  RyServerBase myServer{false, "Central"};
  RyFunctor2C<KwETestCentralServer, RyServerClient *, RyNetPacket *> myListCB;
  std::mutex myMutex;
  std::vector<Robot> myRobots;
  int myListRequests = 0;
};

/// Ports on 127.0.0.1 where nothing listens, held while this lives.
class KwEDeadPorts : public RyQUnansweringPorts
{
public:
  explicit KwEDeadPorts(int count) : RyQUnansweringPorts(REFUSED, count) {}
};

#endif // KWETESTCENTRALSERVER_H
