#ifndef RYQTESTENV_H
#define RYQTESTENV_H

// A fresh environment per test, in place of the process-wide one while it
// lives, with its settings in a temporary store and a short shutdown wait;
// and a robot toolkit whose answers a test sets.

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include "RyLog.h"
#include "RyQCameraCollectionData.h"
#include "RyQConfigData.h"
#include "RyQDirData.h"
#include "RyQFileTransferMgr.h"
#include "RyQEnv.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQUserPrefs.h"

class RyQTestEnv : public RyQEnv
{
public:
  RyQTestEnv() : myPrevious(ourIt.exchange(this)), myPrevHandler(currentMessageHandler())
  {
    mySettingsDir.reset(new QTemporaryDir(QDir::tempPath() + "/ryq-env-XXXXXX"));
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    {
      QSettings::setPath(format, QSettings::UserScope, mySettingsDir->filePath("user"));
      QSettings::setPath(format, QSettings::SystemScope, mySettingsDir->filePath("system"));
    }
    setOrganization("example.org");
    setAppName("EnvTest");
    myLogType = RyLog::ourType;
    myLogLevel = RyLog::ourLevel;
    myLogTime = RyLog::ourLoggingTime;
    // The shutdown's wait, in milliseconds, so that no test waits a second.
    myShutdownWaitMs = 30;
    myShutdownPollMs = 5;
    myShutdownSettleMs = 0;
  }
  ~RyQTestEnv() override
  {
    // Whatever the test set up, the next test finds the log, Qt's message
    // route and the storage of the preference groups as they were.
    qInstallMessageHandler(myPrevHandler);
    RyLog::close();
    RyLog::init(myLogType, myLogLevel, "", myLogTime);
    RyQUserPrefs::setLegacyOrganization(QString());
    ourIt.store(myPrevious);
  }

  /// The directory under which the settings of this test lie.
  QString settingsDir() const { return mySettingsDir->path(); }

  using RyQEnv::customEvent;
  void setShutdownWait(int waitMs) { myShutdownWaitMs = waitMs; }

private:
  static QtMessageHandler currentMessageHandler()
  {
    QtMessageHandler handler = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(handler);
    return handler;
  }

  RyQEnv *myPrevious;
  QtMessageHandler myPrevHandler;
  std::unique_ptr<QTemporaryDir> mySettingsDir;
  RyLog::LogType myLogType;
  RyLog::LogLevel myLogLevel;
  bool myLogTime;
};

/// A robot toolkit whose name, server kind, readiness and commander a test
/// sets.
class RyQFakeToolkit : public RyQRobotToolkit
{
public:
  explicit RyQFakeToolkit(int robotId, const QString &name = QString())
    : RyQRobotToolkit(robotId), myName(name)
  {
  }
  QString getRobotName() override { return myName; }
  bool isCentralServer() override { return myIsCentral; }
  bool isReadyToDelete() override { return myIsReady; }
  RyQRobotCommander *getRobotCommander() override { return myCommander.data(); }
  RyQCameraCollectionData *getCameraCollectionData() override { return myCameraCollection.data(); }
  RyQDirData *getDirData() override { return myDirData.data(); }
  RyQConfigData *getConfigData() override { return myConfigData.data(); }
  RyQFileTransferMgr *getFileTransferMgr() override { return myTransferMgr.data(); }
  void init() override { ++myInitCount; }
  void startNonBlockingShutdown() override
  {
    ++myStartShutdownCount;
    RyQRobotToolkit::startNonBlockingShutdown();
  }
  void finishNonBlockingShutdown() override
  {
    ++myFinishShutdownCount;
    if (myIsFinishing)
      RyQRobotToolkit::finishNonBlockingShutdown();
  }

  QString myName;
  /// Not owned: the test keeps its commander.
  QPointer<RyQRobotCommander> myCommander;
  /// Not owned either.
  QPointer<RyQCameraCollectionData> myCameraCollection;
  /// Not owned either.
  QPointer<RyQDirData> myDirData;
  /// Not owned either.
  QPointer<RyQConfigData> myConfigData;
  /// Not owned either.
  QPointer<RyQFileTransferMgr> myTransferMgr;
  bool myIsCentral = false;
  bool myIsReady = true;
  /// Whether finishing the shutdown completes it (emits shutdownComplete).
  bool myIsFinishing = true;
  int myInitCount = 0;
  int myStartShutdownCount = 0;
  int myFinishShutdownCount = 0;
};

/// Delivers the events posted so far, deferred deletions included.
inline void ryqDeliverPostedEvents()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

#endif // RYQTESTENV_H
