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
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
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

#endif // KWEROBOTWITHMAP_H
