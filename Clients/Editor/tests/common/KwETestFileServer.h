#ifndef KWETESTFILESERVER_H
#define KWETESTFILESERVER_H

// Our own robot server on 127.0.0.1 (an ephemeral port) with its file
// services over a temporary base folder and a user file, and, on request,
// a stand-in for the robot's map-change service that counts the change
// sets it is sent and accepts or refuses them.  The server's loop runs in a
// thread of its own.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>

#include "RyFunctor.h"
#include "RyMapChanger.h"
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

  KwETestFileServer() : myChangesCB(this, &KwETestFileServer::handleChanges) {}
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

  bool start()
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
    if (!myServer.open(0, "127.0.0.1"))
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
  std::atomic<bool> myIsHolding{false};
  std::atomic<bool> myIsReplyHeld{false};
  bool myIsAccepting = true;
  bool myIsRunning = false;
};

#endif // KWETESTFILESERVER_H
