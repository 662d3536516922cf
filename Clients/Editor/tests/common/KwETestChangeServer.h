#ifndef KWETESTCHANGESERVER_H
#define KWETESTCHANGESERVER_H

// A robot server that takes map changes, for the tests of saving a robot's
// map back to it: the connection keeps what the client sends and the test
// answers; and the editor's toolkit of a robot connected through it.

#include <QString>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KwEClientRobotToolkit.h"
#include "RyClientBase.h"
#include "RyMapChanger.h"
#include "RyNetPacket.h"
#include "RyQRobotServerInfo.h"
#include "RyQUserInfo.h"

/// The connection to a robot server that offers (or not) to process map
/// changes: it keeps what the client sends, and the test answers.
class ChangeServer : public RyClientBase
{
public:
  static constexpr int PROCESS_CHANGES_COMMAND = 200;

  /// Connected, with the data list the server gives.
  explicit ChangeServer(bool isProcessingChanges)
  {
    setState(STATE_CONNECTED);
    std::vector<std::pair<int, std::string>> entries{{100, "getMapName"}};
    if (isProcessingChanges)
      entries.push_back({PROCESS_CHANGES_COMMAND, RyMapChanger::PROCESS_CHANGES_PACKET_NAME});
    RyNetPacket list;
    list.setCommand(129);
    list.writeUInt16(static_cast<uint16_t>(entries.size()));
    for (const auto &entry : entries)
    {
      list.writeUInt16(static_cast<uint16_t>(entry.first));
      list.writeString(entry.second.c_str());
      list.writeString("");
    }
    receive(list);
  }

  bool sendPacketTcp(RyNetPacket *packet) override
  {
    if (!setupPacket(packet))
      return false;
    std::lock_guard<std::mutex> guard(myMutex);
    if (packet->getCommand() == PROCESS_CHANGES_COMMAND)
      ++mySent;
    return true;
  }

  int sentCount()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return mySent;
  }

  /// Once the client has sent changes, the server's reply (10 applied,
  /// anything else refused), once.
  void answerWhenSent(unsigned short reply)
  {
    if (myIsAnswered || sentCount() == 0)
      return;
    myIsAnswered = true;
    RyNetPacket answer;
    answer.setCommand(PROCESS_CHANGES_COMMAND);
    answer.writeUInt16(reply);
    receive(answer);
  }

  void receive(RyNetPacket packet)
  {
    packet.finish();
    packet.resetRead();
    processPacket(&packet, true);
  }

private:
  std::mutex myMutex;
  int mySent = 0;
  bool myIsAnswered = false;
};

/// The editor's toolkit of a robot whose server is connected (the toolkit
/// owns the connection).
class ConnectedEditorToolkit : public KwEClientRobotToolkit
{
public:
  ConnectedEditorToolkit(int robotId, const char *robotName)
      : KwEClientRobotToolkit(robotId, RyQUserInfo(),
                              RyQRobotServerInfo("host", 7272, robotName))
  {
    myClientBase = new ChangeServer(true);
  }
};

#endif
