#ifndef KWEFILESERVERPROGRAM_H
#define KWEFILESERVERPROGRAM_H

// Our own file server program (ryfileserver) for end-to-end tests: it
// serves a folder on an ephemeral port of 127.0.0.1, with a user file and
// whatever further options a test gives it; its log goes to a file (a pipe
// nobody reads would stop it once full).

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

class KwEFileServerProgram
{
public:
  explicit KwEFileServerProgram(const QString &dir) : myDir(dir) {}
  ~KwEFileServerProgram() { stop(); }
  KwEFileServerProgram(const KwEFileServerProgram &) = delete;
  KwEFileServerProgram &operator=(const KwEFileServerProgram &) = delete;

  /// Starts the program and waits until it says on which port it serves;
  /// false when it did not start (or was not built).
  bool start(const QString &base, const QString &users, const QStringList &options = {})
  {
#ifdef RY_FILESERVER_PROGRAM
    myProcess.setStandardOutputFile(logPath());
    myProcess.setStandardErrorFile(logPath(), QIODevice::Append);
    myProcess.start(QStringLiteral(RY_FILESERVER_PROGRAM),
                    QStringList{"-base", base, "-port", "0", "-ip", "127.0.0.1", "-users", users} +
                        options);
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
    (void)options;
#endif
    return false;
  }

  void stop()
  {
    if (myProcess.state() == QProcess::NotRunning)
      return;
    myProcess.terminate();
    if (!myProcess.waitForFinished(10000))
      myProcess.kill();
    myProcess.waitForFinished(5000);
  }

  QString name() const { return QStringLiteral("127.0.0.1:%1").arg(myPort); }
  QString logPath() const { return QDir(myDir).filePath("ryfileserver.log"); }
  QByteArray log() const
  {
    QFile file(logPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

private:
  QString myDir;
  QProcess myProcess;
  int myPort = 0;
};

#endif // KWEFILESERVERPROGRAM_H
