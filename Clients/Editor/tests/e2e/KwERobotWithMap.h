#ifndef KWEROBOTWITHMAP_H
#define KWEROBOTWITHMAP_H

// A robot for the end-to-end tests of the robot pane: our own robot server
// on 127.0.0.1 playing a robot that drives along a route, with the file
// services over a folder of its own that holds its map and a configuration
// whose section "Files" names that map.  "ann" (password "secret") may do
// everything.  A test offers more of the robot (robot().offerVoice(...),
// ...) before start().

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KwEEndToEnd.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyQTestRobotServer.h"
#include "RyServerHandlerConfig.h"
#include "RyServerHandlerFiles.h"

class KwERobotWithMap
{
public:
  explicit KwERobotWithMap(std::vector<RyQTestRobotServer::Waypoint> route)
    : myRobot(std::move(route))
  {
  }
  ~KwERobotWithMap() { myRobot.stop(); }
  KwERobotWithMap(const KwERobotWithMap &) = delete;
  KwERobotWithMap &operator=(const KwERobotWithMap &) = delete;

  /// Lays out the robot's map and users, offers the robot's commands
  /// (RyQTestRobotServer::offerCommands) and starts the server.
  bool start(const QByteArray &mapName, const QByteArray &mapText)
  {
    if (!myBase.isValid() || !myDir.isValid())
      return false;
    QFile map(QDir(myBase.path()).filePath(QString::fromUtf8(mapName)));
    QFile users(myDir.filePath("users.txt"));
    if (!map.open(QIODevice::WriteOnly) || map.write(mapText) != mapText.size() ||
        !users.open(QIODevice::WriteOnly) ||
        users.write("UserInfoVersion1\nuser ann secret all\n") < 0)
      return false;
    map.close();
    users.close();
    std::strncpy(myMapName, mapName.constData(), sizeof(myMapName) - 1);
    RyServerBase &server = myRobot.base();
    if (!server.loadUserInfo(QFile::encodeName(users.fileName()).constData()))
      return false;
    myFiles = std::make_unique<RyServerHandlerFiles>(
        &server, QFile::encodeName(myBase.path()).constData());
    myConfig.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on",
                                  sizeof(myMapName)),
                      "Files", 0);
    myConfigHandler = std::make_unique<RyServerHandlerConfig>(
        &server, &myConfig, QFile::encodeName(myDir.filePath("robot.cfg")).constData());
    myRobot.offerCommands();
    return myRobot.start();
  }
  RyQTestRobotServer &robot() { return myRobot; }
  QString name() const { return QStringLiteral("127.0.0.1:%1").arg(myRobot.port()); }
  /// The commands the robot received, one after the other.
  std::string received()
  {
    std::string text;
    for (const std::string &command : myRobot.commands())
      text += command + " ";
    return text;
  }

private:
  // Declared first: its server stops before the services go.
  RyQTestRobotServer myRobot;
  QTemporaryDir myBase;
  QTemporaryDir myDir;
  RyConfig myConfig;
  char myMapName[256] = {0};
  std::unique_ptr<RyServerHandlerFiles> myFiles;
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;
};

/// The editor's settings for working beside such a robot: robot files
/// copied into the test's folder, map windows maximised in a main window
/// with room for the robot pane beside the whole map.
inline void kweSetRobotPaneRoom(KwEEditorProcess &editor, const QString &testDir)
{
  editor.setSetting("FileTransfers/tempPath", testDir + "/copies");
  editor.setSetting("MainWindow/LookAndFeel/isEditMaximized", true);
  editor.setSetting("MainWindow/Dimensions/x", 0);
  editor.setSetting("MainWindow/Dimensions/y", 0);
  editor.setSetting("MainWindow/Dimensions/width", 1270);
  editor.setSetting("MainWindow/Dimensions/height", 1000);
}

/// An end-to-end test that works beside such a robot in the robot pane.
class KwERobotPaneFixture : public KwEEndToEndTest
{
protected:
  static constexpr int POLL_MSECS = 20;

  static std::string text(const QString &s) { return s.toStdString(); }

  /// Starts the editor with room for the pane beside the map, logs in to
  /// the robot, opens its map and turns on Routes > Mini-Scoutview; true
  /// once the pane shows.
  bool openRobotPane(KwERobotWithMap &robot)
  {
    kweSetRobotPaneRoom(editor(), dir());
    if (!startEditor() || !activateEditor() || !openOnRobot(robot.name(), "small.map"))
      return false;
    // The robot's configuration may still be on its way: the editor then
    // says it names no map, and the person closes the message and tries
    // again.
    for (int i = 0; i < 5; ++i)
    {
      if (!activateEditor() || !keys({"alt+r", "m"}))
        return false;
      if (waitForState([](const KwEEditorState &s) { return s.hasRobotPane; }, nullptr, 4000))
        return true;
      if (!state().modal.isEmpty())
      {
        if (!keys({"Return"}) ||
            !waitForState([](const KwEEditorState &s) { return s.modal.isEmpty(); }))
          return false;
      }
    }
    ADD_FAILURE() << "the robot pane did not open; " << text(state().modal);
    return false;
  }

  /// The pane's button of that text (the tool bars' come first in the
  /// state, the pane's last); null when none is shown.
  static const KwEEditorState::Button *paneButton(const KwEEditorState &s, const QString &label)
  {
    for (auto it = s.buttons.crbegin(); it != s.buttons.crend(); ++it)
      if (it->text == label)
        return &*it;
    return nullptr;
  }

  /// Waits until the pane shows the button of that text in the state
  /// wanted (enabled or not); the last state goes to out.
  bool waitForButton(const QString &label, bool isEnabled, KwEEditorState *out = nullptr)
  {
    KwEEditorState now;
    const bool isThere = waitForState(
        [&](const KwEEditorState &s) {
          const KwEEditorState::Button *b = paneButton(s, label);
          return b != nullptr && b->isEnabled == isEnabled;
        },
        &now);
    if (!isThere)
      ADD_FAILURE() << "the pane shows no " << (isEnabled ? "enabled" : "disabled")
                    << " button " << text(label);
    if (out != nullptr)
      *out = now;
    return isThere;
  }

  /// Clicks the pane's button of that text once it can be pressed.
  bool clickButton(const QString &label)
  {
    KwEEditorState now;
    return waitForButton(label, true, &now) &&
           input().click(paneButton(now, label)->rect.center());
  }

  /// Waits until the condition on the robot's side holds.
  bool waitForRobot(const std::function<bool()> &condition)
  {
    QElapsedTimer timer;
    timer.start();
    while (!condition())
    {
      if (timer.elapsed() > WAIT_MSECS || !editor().isRunning())
        return false;
      QThread::msleep(POLL_MSECS);
    }
    return true;
  }
};

#endif // KWEROBOTWITHMAP_H
