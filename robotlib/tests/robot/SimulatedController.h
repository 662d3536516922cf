#ifndef SIMULATEDCONTROLLER_H
#define SIMULATEDCONTROLLER_H

// A robot controller of our own for tests: it speaks the controller's
// packet format on the master side of a pseudo-terminal or on a loopback
// TCP socket, answers the synchronisation, the open and close commands and
// the configuration request, streams motor packets while open (moving a
// simple robot by the motion commands it receives), and records every
// command. Tests script it: silence, malformed bytes, resets, sonar ranges.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimulatedController
{
public:
  /// One command as the controller received it.
  struct Command
  {
    int id = -1;
    int argType = 0; ///< 0 none, 0x3B non-negative, 0x1B negative, 0x2B text or data
    int value = 0;   ///< the integer argument, signed
    std::vector<uint8_t> data; ///< the bytes after 0x2B
  };

  /// Values of the configuration packet.
  struct Config
  {
    std::string type = "Kelvard";
    std::string subtype = "scout";
    std::string serial = "SIM-0001";
    int rotVelTop = 300, transVelTop = 1500, rotAccelTop = 300, transAccelTop = 2000;
    int pwmMax = 1000;
    std::string name = "sim";
    int sipCycle = 20, hostBaud = 0, aux1Baud = 0;
    int rotVelMax = 200, transVelMax = 800, rotAccel = 100, rotDecel = 100;
    int transAccel = 300, transDecel = 300;
    int resetBaud = 0;
    int kinematicsDelay = 0;
    int latVelTop = 0, latAccelTop = 0, latVelMax = 0, latAccel = 0, latDecel = 0;
    bool withHighTemp = true;
    int highTemp = 70;
  };

  SimulatedController() = default;
  ~SimulatedController() { shutdown(); }
  SimulatedController(const SimulatedController &) = delete;
  SimulatedController &operator=(const SimulatedController &) = delete;

  // --- Transport ---

  /// Opens a pseudo-terminal; the robot opens slaveName() as its serial port.
  bool openPty()
  {
    int fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0)
      return false;
    char *name = ptsname(fd);
    if (name == nullptr)
      return false;
    mySlaveName = name;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    myFd = fd;
    startThread();
    return true;
  }
  const std::string &slaveName() const { return mySlaveName; }

  /// Listens on 127.0.0.1 with an ephemeral port (returned) and serves the
  /// connection the robot makes there.
  int listenTcp()
  {
    myListenFd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(myListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(myListenFd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
        listen(myListenFd, 1) != 0)
      return -1;
    socklen_t length = sizeof(address);
    getsockname(myListenFd, reinterpret_cast<sockaddr *>(&address), &length);
    fcntl(myListenFd, F_SETFL, fcntl(myListenFd, F_GETFL) | O_NONBLOCK);
    startThread();
    return ntohs(address.sin_port);
  }

  void shutdown()
  {
    myRunning = false;
    if (myThread.joinable())
      myThread.join();
    if (myFd >= 0)
      close(myFd);
    if (myListenFd >= 0)
      close(myListenFd);
    myFd = myListenFd = -1;
  }

  // --- Script ---

  void setAnswerSync(bool answer) { myAnswerSync = answer; }
  /// Echo every synchronisation command with this id instead (-1: the right one).
  void setSyncReplyOverride(int id) { mySyncReplyOverride = id; }
  void setAnswerConfig(bool answer) { myAnswerConfig = answer; }
  void setMotorInterval(int ms) { myMotorInterval = ms; }
  /// Stop sending anything (a controller that died).
  void setSilent(bool silent) { mySilent = silent; }
  void setConfig(const Config &config)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myConfig = config;
  }
  /// Units the motor packets are reported in.
  void setFactors(double distConv, double angleConv, double rangeConv)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myDistConv = distConv;
    myAngleConv = angleConv;
    myRangeConv = rangeConv;
  }
  void setSonarRange(int number, int rangeMm)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    mySonar[number] = rangeMm;
  }
  void setPose(double x, double y, double th)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myX = x;
    myY = y;
    myTh = th;
  }
  void setBattery(int tenths) { myBattery = tenths; }
  /// Whether motor packets carry the optional blocks after the sonar.
  void setShortMotorPackets(bool shortPackets) { myShortMotorPackets = shortPackets; }
  /// Motor packets are being sent (after the open command).
  bool isOpen() const { return myOpen; }
  /// Stream motor packets even though no open command came (a controller
  /// left open by an earlier program).
  void setOpen(bool open) { myOpen = open; }

  /// Raw bytes to the robot, as they are.
  void sendRaw(const std::vector<uint8_t> &bytes)
  {
    std::lock_guard<std::mutex> guard(myWriteMutex);
    writeAll(bytes.data(), bytes.size());
  }
  /// A framed packet to the robot.
  void sendPacket(int id, const std::vector<uint8_t> &data)
  {
    sendRaw(frame(id, data));
  }

  /// A packet as the controller frames it: sync, count, id, data, checksum.
  static std::vector<uint8_t> frame(int id, const std::vector<uint8_t> &data)
  {
    std::vector<uint8_t> body;
    body.push_back(static_cast<uint8_t>(id));
    body.insert(body.end(), data.begin(), data.end());
    unsigned int sum = 0;
    size_t i = 0;
    for (; i + 1 < body.size(); i += 2)
      sum = (sum + ((body[i] << 8) | body[i + 1])) & 0xffff;
    if (i < body.size())
      sum ^= body[i];
    std::vector<uint8_t> packet = {0xFA, 0xFB, static_cast<uint8_t>(body.size() + 2)};
    packet.insert(packet.end(), body.begin(), body.end());
    packet.push_back(static_cast<uint8_t>(sum >> 8));
    packet.push_back(static_cast<uint8_t>(sum & 0xff));
    return packet;
  }

  /// The command of one framed command packet.
  static Command decode(const std::vector<uint8_t> &packet)
  {
    Command command;
    if (packet.size() < 6)
      return command;
    std::vector<uint8_t> body(packet.begin() + 3, packet.end() - 2);
    command.id = body[0];
    if (body.size() >= 4 && (body[1] == 0x3B || body[1] == 0x1B))
    {
      command.argType = body[1];
      int magnitude = body[2] | (body[3] << 8);
      command.value = body[1] == 0x1B ? -magnitude : magnitude;
    }
    else if (body.size() >= 2 && body[1] == 0x2B)
    {
      command.argType = 0x2B;
      command.data.assign(body.begin() + 2, body.end());
    }
    return command;
  }

  static void put16(std::vector<uint8_t> *data, int value)
  {
    data->push_back(static_cast<uint8_t>(value & 0xff));
    data->push_back(static_cast<uint8_t>((value >> 8) & 0xff));
  }
  static void putString(std::vector<uint8_t> *data, const std::string &text)
  {
    data->insert(data->end(), text.begin(), text.end());
    data->push_back(0);
  }

  /// The data of a configuration packet.
  static std::vector<uint8_t> configData(const Config &c)
  {
    std::vector<uint8_t> d;
    putString(&d, c.type);
    putString(&d, c.subtype);
    putString(&d, c.serial);
    d.push_back(0);
    put16(&d, c.rotVelTop);
    put16(&d, c.transVelTop);
    put16(&d, c.rotAccelTop);
    put16(&d, c.transAccelTop);
    put16(&d, c.pwmMax);
    putString(&d, c.name);
    d.push_back(static_cast<uint8_t>(c.sipCycle));
    d.push_back(static_cast<uint8_t>(c.hostBaud));
    d.push_back(static_cast<uint8_t>(c.aux1Baud));
    put16(&d, 1);  // gripper
    put16(&d, 1);  // front sonar
    d.push_back(0); // rear sonar
    put16(&d, 0);  // settings word
    put16(&d, 16); // rev count
    put16(&d, 2000); // watchdog
    d.push_back(1); // normal motor packets
    put16(&d, 110); // stall val
    put16(&d, 200); // stall count
    put16(&d, 300); // joy vel
    put16(&d, 50);  // joy rot vel
    put16(&d, c.rotVelMax);
    put16(&d, c.transVelMax);
    put16(&d, c.rotAccel);
    put16(&d, c.rotDecel);
    put16(&d, 40);
    put16(&d, 20);
    put16(&d, 0);
    put16(&d, c.transAccel);
    put16(&d, c.transDecel);
    put16(&d, 30);
    put16(&d, 25);
    put16(&d, 0);
    d.push_back(5); // front bumps
    d.push_back(5); // rear bumps
    d.push_back(1); // charger
    d.push_back(40); // sonar cycle
    d.push_back(static_cast<uint8_t>(c.resetBaud));
    d.push_back(1); // gyro type
    put16(&d, 0);   // drift factor
    d.push_back(0);
    d.push_back(0);
    put16(&d, 0);   // ticks per mm
    put16(&d, 110); // shutdown voltage
    putString(&d, "sim 1.0");
    put16(&d, 0);
    put16(&d, 0);
    d.push_back(static_cast<uint8_t>(c.kinematicsDelay));
    put16(&d, c.latVelTop);
    put16(&d, c.latAccelTop);
    put16(&d, c.latVelMax);
    put16(&d, c.latAccel);
    put16(&d, c.latDecel);
    put16(&d, 125); // charge threshold
    d.push_back(3); // PDB port
    put16(&d, 0);   // gyro rate limit
    if (c.withHighTemp)
      d.push_back(static_cast<uint8_t>(static_cast<int8_t>(c.highTemp)));
    return d;
  }

  // --- What the robot sent ---

  std::vector<Command> commands()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myCommands;
  }
  void clearCommands()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myCommands.clear();
  }
  /// Commands with the id, in order.
  std::vector<Command> commandsWithId(int id)
  {
    std::vector<Command> out;
    for (const Command &c : commands())
      if (c.id == id)
        out.push_back(c);
    return out;
  }
  /// Waits (polling the record, at most timeoutMs) for a command with the
  /// id, and with the value when one is given.
  bool waitForCommand(int id, int timeoutMs = 2000, bool checkValue = false, int value = 0)
  {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
      for (const Command &c : commands())
        if (c.id == id && (!checkValue || c.value == value))
          return true;
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  int syncRequests() const { return mySyncRequests; }
  double velocity() const { return myVel; }

private:
  void startThread()
  {
    myRunning = true;
    myThread = std::thread([this] { loop(); });
  }

  void writeAll(const uint8_t *bytes, size_t size)
  {
    size_t done = 0;
    int fd = myFd;
    while (fd >= 0 && done < size)
    {
      ssize_t n = ::write(fd, bytes + done, size - done);
      if (n > 0)
        done += static_cast<size_t>(n);
      else if (n < 0 && errno != EAGAIN && errno != EINTR)
        return;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void loop()
  {
    std::vector<uint8_t> in;
    auto lastMotor = std::chrono::steady_clock::now();
    while (myRunning)
    {
      if (myFd < 0 && myListenFd >= 0)
      {
        int fd = accept(myListenFd, nullptr, nullptr);
        if (fd >= 0)
        {
          fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
          myFd = fd;
        }
        else
        {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          continue;
        }
      }
      pollfd p{myFd, POLLIN, 0};
      int ready = poll(&p, 1, 2);
      if (ready > 0 && (p.revents & POLLIN))
      {
        uint8_t buf[512];
        ssize_t n = ::read(myFd, buf, sizeof(buf));
        if (n > 0)
          in.insert(in.end(), buf, buf + n);
        else if (n == 0 && myListenFd >= 0)
        {
          // The robot closed its TCP connection: wait for the next one.
          close(myFd);
          myFd = -1;
          myOpen = false;
          in.clear();
          continue;
        }
      }
      else if (ready > 0)
      {
        // A pseudo-terminal whose slave side is closed reports a hang-up
        // until the robot opens it again.
        myOpen = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      parse(&in);

      auto now = std::chrono::steady_clock::now();
      if (myOpen && !mySilent &&
          now - lastMotor >= std::chrono::milliseconds(myMotorInterval.load()))
      {
        double dt = std::chrono::duration<double>(now - lastMotor).count();
        lastMotor = now;
        sendMotorPacket(dt);
      }
      else if (!myOpen)
        lastMotor = now;
    }
  }

  // Frames the robot's command packets out of the bytes received.
  void parse(std::vector<uint8_t> *in)
  {
    for (;;)
    {
      size_t start = 0;
      while (start + 1 < in->size() && !((*in)[start] == 0xFA && (*in)[start + 1] == 0xFB))
        ++start;
      in->erase(in->begin(), in->begin() + static_cast<long>(start));
      if (in->size() < 3)
        return;
      size_t total = static_cast<size_t>((*in)[2]) + 3;
      if (in->size() < total)
        return;
      std::vector<uint8_t> packet(in->begin(), in->begin() + static_cast<long>(total));
      in->erase(in->begin(), in->begin() + static_cast<long>(total));
      if (packet.size() < 6)
        continue;
      if (frame(packet[3], std::vector<uint8_t>(packet.begin() + 4, packet.end() - 2)) != packet)
        continue; // bad checksum
      const Command command = decode(packet);
      {
        std::lock_guard<std::mutex> guard(myMutex);
        myCommands.push_back(command);
      }
      react(command);
    }
  }

  void react(const Command &c)
  {
    if (mySilent)
      return;
    // Commands 0 to 2 without argument synchronise a closed controller;
    // once open, 0 is only the keep-alive pulse.
    if (c.argType == 0 && c.id >= 0 && c.id <= 2 && !myOpen)
    {
      ++mySyncRequests;
      if (!myAnswerSync)
        return;
      int id = mySyncReplyOverride >= 0 ? mySyncReplyOverride.load() : c.id;
      std::vector<uint8_t> data;
      if (c.id == 2)
      {
        std::lock_guard<std::mutex> guard(myMutex);
        putString(&data, myConfig.name);
        putString(&data, myConfig.type);
        putString(&data, myConfig.subtype);
      }
      sendPacket(id, data);
      return;
    }
    switch (c.id)
    {
    case 1:
      if (c.value == 1)
        myOpen = true;
      break;
    case 2:
      if (c.value == 1)
      {
        myOpen = false;
        myVel = 0;
        myRotVel = 0;
      }
      break;
    case 11:
      myVel = c.value;
      break;
    case 21:
      myRotVel = c.value;
      myHeadingTarget = false;
      break;
    case 12:
      myHeadingTarget = true;
      myTargetTh = c.value;
      break;
    case 18:
      if (c.value == 1 && myAnswerConfig)
      {
        Config config;
        {
          std::lock_guard<std::mutex> guard(myMutex);
          config = myConfig;
        }
        sendPacket(0x20, configData(config));
      }
      break;
    default:
      break;
    }
  }

  void sendMotorPacket(double dt)
  {
    std::vector<uint8_t> d;
    {
      std::lock_guard<std::mutex> guard(myMutex);
      double rotVel = myRotVel;
      if (myHeadingTarget)
      {
        double diff = std::remainder(myTargetTh - myTh, 360.0);
        double step = 100 * dt;
        rotVel = std::fabs(diff) <= step ? diff / dt : (diff > 0 ? 100 : -100);
      }
      myTh = std::remainder(myTh + rotVel * dt, 360.0);
      myX += myVel * dt * std::cos(myTh * M_PI / 180);
      myY += myVel * dt * std::sin(myTh * M_PI / 180);
      auto counts = [](double mm, double conv) {
        return static_cast<int>(std::lround(mm / conv)) & 0x7fff;
      };
      put16(&d, counts(myX, myDistConv));
      put16(&d, counts(myY, myDistConv));
      put16(&d, static_cast<int>(std::lround(myTh * M_PI / 180 / myAngleConv)));
      put16(&d, static_cast<int>(std::lround(myVel.load())));
      put16(&d, static_cast<int>(std::lround(myVel.load())));
      d.push_back(static_cast<uint8_t>(myBattery.load()));
      put16(&d, 0); // stall and bumpers
      put16(&d, 0); // control
      put16(&d, 0); // flags
      d.push_back(45); // compass, 90 degrees
      d.push_back(static_cast<uint8_t>(mySonar.size()));
      for (const auto &sonar : mySonar)
      {
        d.push_back(static_cast<uint8_t>(sonar.first));
        put16(&d, static_cast<int>(std::lround(sonar.second / myRangeConv)));
      }
      if (!myShortMotorPackets)
      {
        put16(&d, 0);  // status
        d.push_back(0);
        d.push_back(0xff); // digital inputs
        d.push_back(0);
        put16(&d, myBattery + 2); // real battery
        d.push_back(2);           // charge state
        put16(&d, static_cast<int>(std::lround(rotVel * 10)));
        put16(&d, 0); // fault flags
        put16(&d, 0); // lateral velocity
        d.push_back(31); // temperature
      }
    }
    std::lock_guard<std::mutex> guard(myWriteMutex);
    auto packet = frame(0x32, d);
    writeAll(packet.data(), packet.size());
  }

  std::thread myThread;
  std::atomic<bool> myRunning{false};
  std::atomic<int> myFd{-1};
  int myListenFd = -1;
  std::string mySlaveName;
  std::mutex myMutex;
  std::mutex myWriteMutex;
  std::vector<Command> myCommands;
  Config myConfig;
  std::atomic<bool> myAnswerSync{true};
  std::atomic<int> mySyncReplyOverride{-1};
  std::atomic<bool> myAnswerConfig{true};
  std::atomic<int> myMotorInterval{20};
  std::atomic<bool> mySilent{false};
  std::atomic<bool> myOpen{false};
  std::atomic<bool> myShortMotorPackets{false};
  std::atomic<int> mySyncRequests{0};
  std::atomic<int> myBattery{125};
  std::atomic<double> myVel{0};
  double myRotVel = 0;
  bool myHeadingTarget = false;
  double myTargetTh = 0;
  double myX = 0, myY = 0, myTh = 0;
  double myDistConv = 1.0, myAngleConv = 0.001534, myRangeConv = 1.0;
  std::map<int, int> mySonar;
};

#endif
