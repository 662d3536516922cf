#ifndef KWEFILESERVERPROGRAM_H
#define KWEFILESERVERPROGRAM_H

// Our own file server program (ryfileserver) as a robot for the end-to-end
// tests: a process of its own on an ephemeral port of 127.0.0.1, serving a
// folder to the users of a user file and taking the changes of one map of
// it.  Its log goes to a file (a pipe nobody reads would stop it once
// full).  A test can stop it in its tracks (SIGSTOP), as a robot that no
// longer answers, and let it go on (SIGCONT); it is let go before it is
// ended.  When the test has failed, the end of the server's log is shown.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <functional>
#include <iostream>
#include <signal.h>
#include <sys/types.h>

/// What the server's log says when it has applied a change set.
inline const char *kweAppliedChangesLine()
{
  return "RyMapChanger::handleChangePacket() change set applied";
}

inline QByteArray kweReadBytes(const QString &path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

/// Waits (polling, at most the time-out) until the condition holds.
inline bool kweWaitUntil(const std::function<bool()> &condition, int msecs = 20000)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition())
  {
    if (timer.elapsed() > msecs)
      return false;
    QThread::msleep(20);
  }
  return true;
}

class KwEFileServerProgram
{
public:
  /// The program's log and, for startWithMap, its folder go into dir.
  explicit KwEFileServerProgram(const QString &dir) : myDir(dir) {}
  ~KwEFileServerProgram()
  {
    stop();
    if (::testing::Test::HasFailure())
      std::cerr << "the file server's log ends with:\n" << log().right(6000).toStdString()
                << std::endl;
  }
  KwEFileServerProgram(const KwEFileServerProgram &) = delete;
  KwEFileServerProgram &operator=(const KwEFileServerProgram &) = delete;

  bool start(const QString &base, const QString &users, const QString &changeMap)
  {
#ifdef RY_FILESERVER_PROGRAM
    myProcess.setStandardOutputFile(logPath());
    myProcess.setStandardErrorFile(logPath(), QIODevice::Append);
    myProcess.start(QStringLiteral(RY_FILESERVER_PROGRAM),
                    {"-base", base, "-port", "0", "-ip", "127.0.0.1", "-users", users,
                     "-changeMap", changeMap});
    if (!myProcess.waitForStarted(10000))
      return false;
    const QRegularExpression portLine("serving .* on 127\\.0\\.0\\.1 port (\\d+)");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && myProcess.state() == QProcess::Running)
    {
      const QRegularExpressionMatch match = portLine.match(QString::fromUtf8(log()));
      if (match.hasMatch())
      {
        myPort = match.captured(1).toInt();
        return true;
      }
      QThread::msleep(20);
    }
#else
    (void)base;
    (void)users;
    (void)changeMap;
#endif
    return false;
  }

  /// Starts the program over the folder "robot" of the program's folder,
  /// which then holds one map, "<name>", of that text, for the user "ann"
  /// (password "secret"), who may download, upload and change maps; the
  /// server takes that map's changes.  The path of the robot's map goes to
  /// mapPath.
  bool startWithMap(const QString &name, const QByteArray &mapText, QString *mapPath)
  {
    const QString base = QDir(myDir).filePath("robot");
    const QString users = QDir(myDir).filePath("robot-users.txt");
    *mapPath = QDir(base).filePath(name);
    return QDir().mkpath(base) &&
           writeBytes(*mapPath, mapText) &&
           writeBytes(users, "UserInfoVersion1\n"
                             "user ann secret FileDownloading FileUploading Map\n") &&
           start(base, users, name);
  }

  /// The same with the users of a users file of that text in place of
  /// ann's.
  bool startWithUsers(const QByteArray &usersText, const QString &name, const QByteArray &mapText)
  {
    const QString base = QDir(myDir).filePath("robot");
    const QString users = QDir(myDir).filePath("robot-users.txt");
    return QDir().mkpath(base) && writeBytes(QDir(base).filePath(name), mapText) &&
           writeBytes(users, usersText) && start(base, users, name);
  }

  /// Waits until the server has applied that many change sets in all and
  /// its map file (the path) is byte for byte the editor's local copy.
  ::testing::AssertionResult waitForChanges(int count, const QString &mapPath,
                                            const QString &copy) const
  {
    if (!kweWaitUntil([&] { return appliedCount() == count; }))
      return ::testing::AssertionFailure()
             << appliedCount() << " change sets applied, not " << count << ": "
             << log().right(3000).toStdString();
    if (!kweWaitUntil([&] { return kweReadBytes(mapPath) == kweReadBytes(copy); }))
      return ::testing::AssertionFailure() << "the server's file differs from the editor's save";
    return ::testing::AssertionSuccess();
  }

  /// Stops the server where it is (it answers nothing) and lets it go on.
  bool pause() { return sendSignal(SIGSTOP, true); }
  bool resume() { return sendSignal(SIGCONT, false); }

  void stop()
  {
    if (myProcess.state() == QProcess::NotRunning)
      return;
    resume();
    myProcess.terminate();
    if (!myProcess.waitForFinished(10000))
      myProcess.kill();
    myProcess.waitForFinished(5000);
  }

  QString name() const { return QStringLiteral("127.0.0.1:%1").arg(myPort); }
  QString logPath() const { return QDir(myDir).filePath("ryfileserver.log"); }
  QByteArray log() const { return kweReadBytes(logPath()); }
  /// Times the log says a change set was applied to the map.
  int appliedCount() const { return log().count(kweAppliedChangesLine()); }

private:
  static bool writeBytes(const QString &path, const QByteArray &bytes)
  {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
  }

  bool sendSignal(int number, bool isPaused)
  {
    const pid_t pid = static_cast<pid_t>(myProcess.processId());
    if (pid <= 0 || myProcess.state() != QProcess::Running)
      return false;
    if (isPaused == myIsPaused)
      return true;
    if (::kill(pid, number) != 0)
      return false;
    myIsPaused = isPaused;
    return true;
  }

  QString myDir;
  QProcess myProcess;
  int myPort = 0;
  bool myIsPaused = false;
};

#endif // KWEFILESERVERPROGRAM_H
