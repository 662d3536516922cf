#ifndef RYQFILESERVERFIXTURE_H
#define RYQFILESERVERFIXTURE_H

// Our own robot server with its file services on 127.0.0.1 (an ephemeral
// port), over a temporary base folder, and a client connection to it whose
// network loop runs in its own thread; with a fresh environment and a
// robot toolkit registered for the connection's robot.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>

#include "RyClientBase.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "RyQTestEnv.h"

/// Processes events until the condition holds; false after the time-out.
inline bool ryqWaitUntil(const std::function<bool()> &done, int msecs = 10000)
{
  QElapsedTimer timer;
  timer.start();
  while (!done())
  {
    if (timer.elapsed() > msecs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

/// Writes a file (and its folders) below the directory.
inline void ryqWriteFile(const QString &dir, const QString &relative, const QByteArray &data)
{
  const QString path = QDir(dir).filePath(relative);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(data), data.size());
}

inline QByteArray ryqReadFile(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray("<missing>");
  return file.readAll();
}

class RyQFileServerFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(base.isValid());
    ASSERT_TRUE(local.isValid());
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
  }
  /// Starts the server over the base folder as it is now, and connects;
  /// with a user file (its text) the connection logs in as that user.
  void startServer(const QByteArray &users = QByteArray(), const char *user = nullptr,
                   const char *password = nullptr)
  {
    if (!users.isEmpty())
    {
      const QString path = QDir(config.path()).filePath("users.txt");
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(users) == users.size());
      file.close();
      ASSERT_TRUE(server.loadUserInfo(QFile::encodeName(path).constData()));
    }
    files.reset(new RyServerHandlerFiles(&server, base.path().toLocal8Bit().constData()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false, user, password));
    client.runAsync();
  }
  void TearDown() override
  {
    client.stopRunning();
    client.disconnect();
    // The server's thread ends before its file handler goes (members are
    // destroyed handler first): a packet still in flight would reach it.
    if (files)
    {
      server.stopRunning();
      server.join();
    }
    ryqDeliverPostedEvents();
    releaseToolkit();
  }
  void releaseToolkit()
  {
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
  }
  QString baseFile(const QString &relative) const { return QDir(base.path()).filePath(relative); }
  QString localFile(const QString &relative) const
  {
    return QDir(local.path()).filePath(relative);
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<RyQFakeToolkit> toolkit;
  QTemporaryDir base;
  QTemporaryDir local;
  QTemporaryDir config;
  RyServerBase server{false, "Files"};
  std::unique_ptr<RyServerHandlerFiles> files;
  RyClientBase client;
};

#endif // RYQFILESERVERFIXTURE_H
