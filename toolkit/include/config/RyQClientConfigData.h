#ifndef RYQCLIENTCONFIGDATA_H
#define RYQCLIENTCONFIGDATA_H

#include <QMutex>
#include <QTimer>
#include <memory>
#include <vector>

#include "RyFunctor.h"
#include "RyQConfigData.h"

class RyArgumentParser;
class RyClientBase;
class RyClientHandlerConfig;
class RyConfigArg;
class RyConfigSection;
class RyNetPacket;
class RyQConfigFileReaderThread;
class RyQConfigFileWriterThread;

/// The configuration of one connected robot server, kept as three copies:
/// what the server has, what the user edits, and the server's defaults.
///
/// While nobody edits, the user copy follows every configuration the
/// server sends.  A save sends the user copy; a reset asks the server for
/// its defaults (of all or one section); the user copy is saved to and
/// loaded from local files on threads of their own.  A request for
/// defaults that the server refuses, or does not answer within the
/// defaults time-out, ends with resetToDefaultComplete(false, reason).
class RyQClientConfigData : public RyQConfigData
{
  Q_OBJECT

public:
  enum SignalId
  {
    SAVE_SUCCESS_SIGNAL_ID = 78456,
    SAVE_FAILURE_SIGNAL_ID = 78457,
    RESET_TO_DEFAULT_SIGNAL_ID = 78458,
    SAVE_TO_FILE_SIGNAL_ID = 78459,
    LOAD_FROM_FILE_SIGNAL_ID = 78460,
    CONFIG_CHANGED_SIGNAL_ID = 78461,
    /// A download notice handed over to the GUI thread.
    DOWNLOAD_INFO_SIGNAL_ID = 78462
  };

  RyQClientConfigData(int robotId, RyClientBase *client);
  ~RyQClientConfigData() override;

  void destroy() override;
  QRecursiveMutex *getMutex() override;
  void lock(const char *lockerName = nullptr) override;
  void unlock(const char *lockerName = nullptr) override;

  void startInit() override;
  RyConfig *config(int type) override;
  bool isActionAvailable(int action) override;
  bool isConfigModified(int type) override;
  void setConfigModified(int type, bool isModified, bool isLocked = false) override;
  bool isEmpty() override;
  bool isEditInProgress(bool isLocked = false) override;
  void setEditInProgress(bool isEditInProgress) override;
  bool isSaveInProgress(bool isLocked = false) override;
  void copyConfig(int sourceType, int destType, bool isSetModified,
                  bool isLocked = false) override;
  bool save() override;
  bool saveToFile(const QString &fileName) override;
  bool saveToFile(const QString &fileName, const QStringList *sections) override;
  bool loadFromFile(const QString &fileName) override;
  bool loadFromFile(const QString &fileName, const QStringList *sections) override;
  bool resetToDefault(const QString &sectionName) override;
  bool resetToCurrent() override;
  bool isSectionEditable(const QString &sectionName) override;
  bool hasEditableSection() override;

  /// The "Map" parameter of the "Files" section of that copy, or null.
  virtual RyConfigArg *findMapParam(int type, bool isLocked = false);
  static bool isEditableSection(RyConfigSection *section);
  /// Splits a server's refusal into the parameter it names and the whole
  /// text ("Error Processing" names nothing).
  static void splitSaveFailure(const QString &text, QString *paramName, QString *details);

  /// How long a request for defaults may stay unanswered (milliseconds).
  void setDefaultsTimeout(int ms);
  /// Bounds one configuration download (records, bytes; 0 keeps a bound):
  /// past them the download fails and the download status says why.
  void setDownloadLimits(size_t maxRecords, size_t maxBytes);
  /// How long a configuration download may wait for its next packet
  /// (milliseconds, 30 s): past it the download fails and the download
  /// status says why.
  void setDownloadTimeout(int ms);

protected:
  void handleConfigDataReceived();
  void handleConfigResetToDefault();
  void handleConfigSaveSucceeded();
  void handleConfigSaveFailed(const char *text);
  /// The configuration the robot sent was refused (network thread).
  void handleConfigDownloadFailed(const char *text);
  void handleConfigUpdatePacket(RyNetPacket *packet);
  void handleDefaultConfigUpdatePacket(RyNetPacket *packet);
  void handleDefaultsTimeout();

  /// Hands a download notice to the robot's download status and, for a
  /// central server, centralText to each of its robots.
  virtual void postDownloadInfo(const QString &text, const QString &centralText, int addType);
  /// Adds the notice to that robot's download status, when it has a
  /// toolkit.
  virtual void addRobotDownloadInfo(int robotId, const QString &text, int addType);
  virtual void checkInit(int type);
  /// Takes the callbacks off the service and the connection and forgets
  /// the connection.
  void removeCallbacks();
  void customEvent(QEvent *event) override;
  /// The copy that editors see: the user copy, else the server copy.
  RyConfig *editableConfigLocked();
  /// Ends a pending reset to defaults with a failure.
  void failResetToDefault(const QString &reason);
  bool startFileThread(bool isWrite, const QString &fileName, const QStringList *sections);

  QRecursiveMutex myMutex;
  RyClientBase *myClient;
  bool myIsActionAvailable[2];
  RyConfig *myConfigs[CONFIG_TYPE_COUNT];
  RyClientHandlerConfig *myClientHandler;
  bool myIsConfigReceived[CONFIG_TYPE_COUNT];
  bool myIsConfigModified[CONFIG_TYPE_COUNT];
  bool myIsEditInProgress;
  int mySaveCount;
  int myPendingUpdateNotices;
  int myPendingDefaultUpdateNotices;
  bool myIsResetToCurrentPending;
  bool myIsDefaultCopyRequested;
  bool myIsResetToDefaultPending;
  RyQConfigFileReaderThread *myReaderThread;
  RyQConfigFileWriterThread *myWriterThread;
  RyFunctorC<RyQClientConfigData> *myConfigReceivedCB;
  RyFunctorC<RyQClientConfigData> *myResetToDefaultCB;
  RyFunctorC<RyQClientConfigData> *mySaveSucceededCB;
  RyFunctor1C<RyQClientConfigData, const char *> *mySaveFailedCB;
  RyFunctor1C<RyQClientConfigData, const char *> *myGetConfigFailedCB = nullptr;
  RyFunctor1C<RyQClientConfigData, RyNetPacket *> *myConfigUpdatedCB;
  RyFunctor1C<RyQClientConfigData, RyNetPacket *> *myDefaultsUpdatedCB;
  std::vector<std::string> myArgStrings;
  std::vector<char *> myArgv;
  int myArgc;
  RyArgumentParser *myArgumentParser;
  bool myIsConfigRequestPending;
  bool myIsUpdatePending;
  QTimer *myDefaultsTimer;
};

#endif // RYQCLIENTCONFIGDATA_H
