#ifndef FAKECONTROLLER_H
#define FAKECONTROLLER_H

// A controller that answers at once, inside the robot's own write: for
// tests that drive the robot step by step in the test's thread. It echoes
// the synchronisation, reports its identity, opens and closes, sends its
// configuration when asked, and records every command the robot sent.
// Motor and other packets are fed by the test.

#include <cstdint>
#include <string>
#include <vector>

#include "FakeConnection.h"
#include "SimulatedController.h"

class FakeController
{
public:
  typedef SimulatedController::Command Command;
  typedef std::vector<uint8_t> Bytes;

  /// The fields of one motor packet, in wire order.
  struct Motor
  {
    int x = 0, y = 0, th = 0;
    int leftVel = 0, rightVel = 0;
    int battery = 125;
    int stall = 0, control = 0, flags = 0, compass = 0;
    std::vector<std::pair<int, int>> sonar; ///< number, range in sonar units
    bool optional = true;                   ///< the blocks after the sonar
    int status = 0, status2 = 0, digIn = 0xff, status4 = 0;
    int realBattery = 127, charge = 2, rotVel10 = 0, faults = 0, latVel = 0, temperature = 30;
    int id = 0x32;
  };

  explicit FakeController(const SimulatedController::Config &config = {}) : myConfig(config)
  {
    myConnection.setResponder([this](const Bytes &packet) { return respond(packet); });
  }

  FakeConnection *connection() { return &myConnection; }
  SimulatedController::Config &config() { return myConfig; }
  /// Without answers the controller is silent altogether.
  void setAnswerSync(bool answer) { myAnswerSync = answer; }
  void setSyncReplyOverride(int id) { mySyncReplyOverride = id; }
  void setAnswerConfig(bool answer) { myAnswerConfig = answer; }
  /// The next synchronisation is answered with this packet id instead.
  void replyOnceWith(int id) { myReplyOnce = id; }
  /// Sends a motor packet each time the robot syncs (a controller left open).
  void setStillOpen(bool open) { myOpen = open; }
  bool isOpen() const { return myOpen; }

  static Bytes motorData(const Motor &m)
  {
    Bytes d;
    SimulatedController::put16(&d, m.x);
    SimulatedController::put16(&d, m.y);
    SimulatedController::put16(&d, m.th);
    SimulatedController::put16(&d, m.leftVel);
    SimulatedController::put16(&d, m.rightVel);
    d.push_back(static_cast<uint8_t>(m.battery));
    SimulatedController::put16(&d, m.stall);
    SimulatedController::put16(&d, m.control);
    SimulatedController::put16(&d, m.flags);
    d.push_back(static_cast<uint8_t>(m.compass));
    d.push_back(static_cast<uint8_t>(m.sonar.size()));
    for (const auto &s : m.sonar)
    {
      d.push_back(static_cast<uint8_t>(s.first));
      SimulatedController::put16(&d, s.second);
    }
    if (m.optional)
    {
      SimulatedController::put16(&d, m.status);
      d.push_back(static_cast<uint8_t>(m.status2));
      d.push_back(static_cast<uint8_t>(m.digIn));
      d.push_back(static_cast<uint8_t>(m.status4));
      SimulatedController::put16(&d, m.realBattery);
      d.push_back(static_cast<uint8_t>(m.charge));
      SimulatedController::put16(&d, m.rotVel10);
      SimulatedController::put16(&d, m.faults);
      SimulatedController::put16(&d, m.latVel);
      d.push_back(static_cast<uint8_t>(m.temperature));
    }
    return d;
  }
  void feedMotor(const Motor &m) { myConnection.feed(SimulatedController::frame(m.id, motorData(m))); }
  void feedPacket(int id, const Bytes &data)
  {
    myConnection.feed(SimulatedController::frame(id, data));
  }

  std::vector<Command> commands() const { return myCommands; }
  std::vector<Command> commandsWithId(int id) const
  {
    std::vector<Command> out;
    for (const Command &c : myCommands)
      if (c.id == id)
        out.push_back(c);
    return out;
  }
  /// The motion commands (ids and values) since the last clear, pulses
  /// included, as "id:value" texts.
  std::vector<std::string> sent() const
  {
    std::vector<std::string> out;
    for (const Command &c : myCommands)
      out.push_back(std::to_string(c.id) + (c.argType ? ":" + std::to_string(c.value) : ""));
    return out;
  }
  void clearCommands() { myCommands.clear(); }

private:
  Bytes respond(const Bytes &packet)
  {
    // Raw bytes outside packets (the serial wake-up) are not commands.
    if (packet.size() < 6 || packet[0] != 0xFA)
      return {};
    Command c = SimulatedController::decode(packet);
    myCommands.push_back(c);
    // A controller that does not answer does nothing else either.
    if (!myAnswerSync)
      return {};
    if (c.argType == 0 && c.id <= 2 && !myOpen)
    {
      if (myReplyOnce >= 0)
      {
        int id = myReplyOnce;
        myReplyOnce = -1;
        return SimulatedController::frame(id, {});
      }
      Bytes data;
      if (c.id == 2)
      {
        SimulatedController::putString(&data, myConfig.name);
        SimulatedController::putString(&data, myConfig.type);
        SimulatedController::putString(&data, myConfig.subtype);
      }
      return SimulatedController::frame(mySyncReplyOverride >= 0 ? mySyncReplyOverride : c.id,
                                        data);
    }
    if (c.argType == 0 && c.id <= 2 && myOpen)
      return SimulatedController::frame(0x32, motorData(Motor()));
    if (c.id == 1 && c.value == 1)
      myOpen = true;
    if (c.id == 2 && c.value == 1)
      myOpen = false;
    if (c.id == 18 && c.value == 1 && myAnswerConfig)
      return SimulatedController::frame(0x20, SimulatedController::configData(myConfig));
    return {};
  }

  FakeConnection myConnection;
  SimulatedController::Config myConfig;
  std::vector<Command> myCommands;
  bool myAnswerSync = true;
  int mySyncReplyOverride = -1;
  int myReplyOnce = -1;
  bool myAnswerConfig = true;
  bool myOpen = false;
};

#endif
