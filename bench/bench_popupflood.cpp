// A robot that pops up 10,000 questions at once (one OK button each) on
// the editor logged in to it, then takes them all back: our own robot
// server on 127.0.0.1, the editor's toolkit initializer, the robot's
// message manager.  Measured on the GUI thread: the longest time it does
// not come back to its event loop (a 10 ms timer's longest gap) while the
// burst arrives and while the closes do, how many message boxes exist at
// most, how long until every question has arrived and until none is left,
// and the growth of the resident size.
//
// Goal: the GUI thread comes back within 1 s throughout, at most three
// boxes exist at any time, no box and no question is left after the
// robot's closes, and the process grows by less than 64 MB.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "BenchSupport.h"
#include "KwEToolkitInitializer.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"
#include "RyQMessageMgr.h"
#include "RyQRobotToolkit.h"
#include "RyServerBase.h"
#include "RyServerClient.h"

namespace
{
constexpr int FLOOD = 10000;

/// The robot's pop-ups: "popupCreate" and "popupClose" go to the clients
/// that asked for them.
class PopupRobot
{
public:
  PopupRobot()
  {
    myServer.addData("popupCreate", "pops a message up", &myIgnoreCB, "none", "message",
                     "Robot");
    myServer.addData("popupClose", "closes a message", &myIgnoreCB, "none", "reason", "Robot");
    myServer.addData("popupClicked", "a button of a message", &myIgnoreCB, "id, button", "none",
                     "Robot");
  }
  ~PopupRobot()
  {
    myServer.stopRunning();
    myServer.join();
  }
  bool start()
  {
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  int port() const { return myServer.getTcpPort(); }
  bool isListened()
  {
    return myServer.getFrequency(myServer.findCommandFromName("popupClose")) == -1;
  }
  void popUp(uint32_t id)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString("");
    packet.writeString("Question");
    packet.writeString("Shall I go on?");
    packet.writeInt8(4);
    for (const char *button : {"", "", ""})
      packet.writeString(button);
    packet.writeInt8(0);
    packet.writeInt8(0);
    myServer.broadcastPacketTcp(&packet, "popupCreate");
  }
  void close(uint32_t id)
  {
    RyNetPacket packet;
    packet.writeUInt32(id);
    packet.writeString("Never mind.");
    myServer.broadcastPacketTcp(&packet, "popupClose");
  }

private:
  void ignore(RyServerClient *, RyNetPacket *) {}

  RyServerBase myServer{false, "Robot"};
  RyFunctor2C<PopupRobot, RyServerClient *, RyNetPacket *> myIgnoreCB{this, &PopupRobot::ignore};
};

long residentKb()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return 0;
}

int messageBoxes()
{
  int count = 0;
  for (QWidget *widget : QApplication::allWidgets())
    count += qobject_cast<RyQMessageBox *>(widget) != nullptr ? 1 : 0;
  return count;
}

/// Runs the event loop until the condition holds (at most the time-out);
/// the GUI thread's longest absence from its loop meanwhile, and the most
/// boxes seen.
struct Watch : RyBench::LoopWatch
{
  int mostBoxes = 0;
};

Watch watchUntil(const std::function<bool()> &condition, int timeoutMs)
{
  Watch watch;
  static_cast<RyBench::LoopWatch &>(watch) = RyBench::watchUntil(
    condition, timeoutMs, [&watch] { watch.mostBoxes = std::max(watch.mostBoxes, messageBoxes()); });
  watch.mostBoxes = std::max(watch.mostBoxes, messageBoxes());
  return watch;
}

} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  PopupRobot robot;
  if (!robot.start())
  {
    std::fprintf(stderr, "the robot server did not start\n");
    return 1;
  }
  KwEToolkitInitializer initializer;
  const int robotId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", robot.port(), "Kara"));
  RyQRobotToolkit *toolkit = robotId != 0 ? RyQEnv::getIt()->getToolkit(robotId) : nullptr;
  RyQMessageMgr *messages = toolkit != nullptr ? toolkit->getMessageMgr() : nullptr;
  if (messages == nullptr ||
      !watchUntil([&robot] { return robot.isListened(); }, 10000).isDone)
  {
    std::fprintf(stderr, "the editor did not log in to the robot\n");
    return 1;
  }

  const long restKb = residentKb();
  for (int id = 1; id <= FLOOD; ++id)
    robot.popUp(static_cast<uint32_t>(id));
  const Watch arrival =
      watchUntil([messages] { return messages->getMessageCount() == FLOOD; }, 120000);
  const long peakKb = residentKb();
  for (int id = 1; id <= FLOOD; ++id)
    robot.close(static_cast<uint32_t>(id));
  const Watch closing = watchUntil(
      [messages] { return messages->getMessageCount() == 0 && messageBoxes() == 0; }, 120000);

  std::printf("%d questions arrived in %.0f ms, the GUI thread away at most %.1f ms, at most "
              "%d boxes, +%.1f MB resident\n",
              FLOOD, arrival.elapsedMs, arrival.longestGapMs, arrival.mostBoxes,
              (peakKb - restKb) / 1024.0);
  std::printf("closed: none left after %.0f ms (%s), the GUI thread away at most %.1f ms, at "
              "most %d boxes\n",
              closing.elapsedMs, closing.isDone ? "done" : "NOT done", closing.longestGapMs,
              closing.mostBoxes);
  const bool isMet = arrival.isDone && closing.isDone && arrival.longestGapMs < 1000 &&
                     closing.longestGapMs < 1000 &&
                     std::max(arrival.mostBoxes, closing.mostBoxes) <=
                         RyQMessageMgr::MAX_OPEN_BOXES &&
                     peakKb - restKb < 64 * 1024;
  std::printf("goal (back within 1 s, at most 3 boxes, none left, < 64 MB): %s\n",
              isMet ? "met" : "MISSED");

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  RyQEnv::getIt()->removeToolkit(robotId);
  delete toolkit;
  return 0;
}
