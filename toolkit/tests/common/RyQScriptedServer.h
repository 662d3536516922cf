#ifndef RYQSCRIPTEDSERVER_H
#define RYQSCRIPTEDSERVER_H

// A robot server played by a test on a thread of its own, over a real TCP
// connection on 127.0.0.1 (an ephemeral port, TCP only): small steps
// (accept, send, expect a command) that a test strings into a script, and
// the usual logins.  Every step gives up after STEP_MS or when the test
// stops the server.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketSenderTcp.h"
#include "RySocket.h"
#include "RyTime.h"

class RyQScriptedServer
{
public:
  /// How long a step waits for the client at most.
  static const int STEP_MS = 3000;
  /// The command of the first entry of a data list.
  static const int FIRST_COMMAND = 256;

  RyQScriptedServer() : myTcpCB(this, &RyQScriptedServer::gotTcp)
  {
    myListening = myListener.open(0, RySocket::TCP, "127.0.0.1") && myListener.setNonBlocking();
    myReceiver.setSocket(&myConnection);
    myReceiver.setPacketCallback(&myTcpCB);
    myReceiver.setQuietFailures(true);
    mySender.setSocket(&myConnection);
  }
  ~RyQScriptedServer()
  {
    stop();
    join();
  }
  RyQScriptedServer(const RyQScriptedServer &) = delete;
  RyQScriptedServer &operator=(const RyQScriptedServer &) = delete;

  bool listening() const { return myListening; }
  int port() const { return myListener.getPort(); }

  /// Runs the script on the server's thread.
  void run(std::function<void(RyQScriptedServer &)> script)
  {
    myThread = std::thread([this, script] {
      script(*this);
      myDone = true;
    });
  }
  /// Ends every step at once.
  void stop() { myStopped = true; }
  void join()
  {
    if (myThread.joinable())
      myThread.join();
  }
  bool done() const { return myDone.load(); }

  // --- steps --------------------------------------------------------------
  bool accept()
  {
    RyTime start;
    while (start.msecSince() < STEP_MS && !myStopped)
    {
      if (myListener.accept(&myConnection) && myConnection.getFD() >= 0)
        return myConnection.setNonBlocking();
      wait(myListener.getFD(), 5);
    }
    return false;
  }

  /// Finishes the packet and writes all of it.
  bool send(RyNetPacket &packet)
  {
    packet.finish();
    mySender.queuePacket(&packet);
    RyTime start;
    while (mySender.getQueuedCount() > 0 && start.msecSince() < STEP_MS && !myStopped)
    {
      if (!mySender.sendData())
        return false;
    }
    return mySender.getQueuedCount() == 0;
  }
  bool sendCommand(int command)
  {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    return send(packet);
  }
  /// A packet of the command with one string.
  bool sendText(int command, const char *text)
  {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    packet.writeString(text);
    return send(packet);
  }

  /// Waits for a packet with the command; packets with other commands are
  /// kept for later steps.
  bool expect(int command, RyNetPacket *out = nullptr)
  {
    RyTime start;
    while (start.msecSince() < STEP_MS && !myStopped)
    {
      if (take(command, out))
        return true;
      if (myConnection.getFD() >= 0)
        myReceiver.receivePacket();
      if (take(command, out))
        return true;
      wait(myConnection.getFD(), 5);
    }
    return false;
  }

  /// Waits until the client closes the connection.
  bool expectClosed()
  {
    RyTime start;
    while (start.msecSince() < STEP_MS && !myStopped)
    {
      if (!myReceiver.receivePacket())
        return true;
      wait(myConnection.getFD(), 5);
    }
    return false;
  }

  void closeConnection() { myConnection.close(); }

  // --- logins -------------------------------------------------------------
  /// Accepts a connection, introduces the server (TCP only), takes the
  /// client's login reply and sends the acceptance and the data list with
  /// these names, numbered from FIRST_COMMAND.
  bool login(const std::vector<std::string> &names, RyNetPacket *reply = nullptr)
  {
    if (!accept() || !introduce(reply))
      return false;
    RyNetPacket list;
    list.setCommand(129);
    list.writeUInt16(static_cast<uint16_t>(names.size()));
    int command = FIRST_COMMAND;
    for (const std::string &name : names)
    {
      list.writeUInt16(static_cast<uint16_t>(command++));
      list.writeString(name.c_str());
      list.writeString("scripted data");
    }
    return sendCommand(5) && send(list);
  }
  /// Accepts a connection, takes the login reply and rejects it.
  bool reject(int reason, const char *text, RyNetPacket *reply = nullptr)
  {
    if (!accept() || !introduce(reply))
      return false;
    RyNetPacket rejection;
    rejection.setCommand(6);
    rejection.writeInt16(static_cast<int16_t>(reason));
    rejection.writeString(text);
    return send(rejection);
  }

private:
  bool introduce(RyNetPacket *reply)
  {
    RyNetPacket intro;
    intro.setCommand(2);
    intro.writeString("scripted 1.0");
    intro.writeUInt16(0); // no UDP
    intro.writeUInt32(0x1234);
    intro.writeUInt32(0x5678);
    intro.writeString("pwkey");
    return send(intro) && expect(2, reply);
  }

  void gotTcp(RyNetPacket *packet)
  {
    RyNetPacket copy;
    copy.copyFrom(packet);
    copy.resetRead();
    std::lock_guard<std::mutex> guard(myMutex);
    myGot.push_back(copy);
  }
  bool take(int command, RyNetPacket *out)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    for (auto it = myGot.begin(); it != myGot.end(); ++it)
    {
      if (it->getCommand() != command)
        continue;
      if (out != nullptr)
      {
        out->copyFrom(&*it);
        out->resetRead();
      }
      myGot.erase(it);
      return true;
    }
    return false;
  }
  static void wait(int fd, int ms)
  {
    if (fd < 0)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return;
    }
    pollfd entry = {};
    entry.fd = fd;
    entry.events = POLLIN;
    ::poll(&entry, 1, ms);
  }

  RySocket myListener;
  RySocket myConnection;
  bool myListening = false;
  RyFunctor1C<RyQScriptedServer, RyNetPacket *> myTcpCB;
  RyNetPacketReceiverTcp myReceiver;
  RyNetPacketSenderTcp mySender;
  std::mutex myMutex;
  std::deque<RyNetPacket> myGot;
  std::thread myThread;
  std::atomic<bool> myStopped{false};
  std::atomic<bool> myDone{false};
};

#endif // RYQSCRIPTEDSERVER_H
