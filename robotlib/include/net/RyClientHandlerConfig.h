#ifndef RYCLIENTHANDLERCONFIG_H
#define RYCLIENTHANDLERCONFIG_H

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "RyClientIdleTimeout.h"
#include "RyConfig.h"
#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"
#include "RyOrderedCallbacks.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;

/// The client side of a robot server's configuration: fetches the server's
/// whole configuration into a local RyConfig, sends an edited configuration
/// back, asks the server to reload its file, and fetches the server's
/// defaults, either to reset the held configuration or to keep them apart.
///
/// Packet handlers run in the thread of the connection's cycle; requests and
/// accessors may come from any thread. Results come back only through the
/// callbacks (called with the callback mutex held and the data mutex
/// released) and the flags. A defaults request the server never answers
/// stops counting as pending after the defaults time-out.
///
/// The server decides how long its configuration is: one download may
/// bring at most the limits' number of records (sections and parameters)
/// and bytes (the section flags count with it, and a section may have at
/// most MAX_SECTION_FLAGS flags); past them the configuration is dropped as
/// soon as the record that passes them arrives, the rest of that reply
/// ignored, and the get-config-failed callbacks are told why. Only the one
/// flags reply asked for is taken. A download that gets no packet of the
/// configuration for the time-out (30 s), whatever else the server sends
/// (flags replies too), fails the same way; one whose packets keep coming
/// goes on however long it takes.
class RyClientHandlerConfig
{
public:
  RyClientHandlerConfig(RyClientBase *client, bool ignoreBounds = false,
                        const char *robotName = nullptr);
  virtual ~RyClientHandlerConfig();
  RyClientHandlerConfig(const RyClientHandlerConfig &) = delete;
  RyClientHandlerConfig &operator=(const RyClientHandlerConfig &) = delete;

  void requestConfigFromServer();
  void saveConfigToServer();
  /// Sends config; with a set, only the sections it names.
  void saveConfigToServerSections(const RyConfig *config,
                                  const std::set<std::string> *sections =
                                    nullptr);
  void reloadConfigOnServer();

  /// The held configuration, unlocked: bracket its use with lock/unlock.
  RyConfig *getConfig() { return &myConfig; }
  RyConfig getConfigCopy();
  /// The default configuration or null, unlocked.
  RyConfig *getDefaultConfig() { return myDefaultConfig.get(); }
  int lock() { return myDataMutex.lock(); }
  int tryLock() { return myDataMutex.tryLock(); }
  int unlock() { return myDataMutex.unlock(); }
  void setQuiet(bool isQuiet);
  bool hasWholeConfig();

  void addGotConfigCB(RyFunctor *functor, int position = 2);
  void removeConfigArrivedCallback(RyFunctor *functor);
  void addSaveConfigSucceededCB(RyFunctor *functor, int position = 2);
  void removeSaveSucceededCallback(RyFunctor *functor);
  void addSaveConfigFailedCB(RyFunctor1<const char *> *functor, int position = 2);
  void removeSaveFailedCallback(RyFunctor1<const char *> *functor);
  void addGotConfigDefaultsCB(RyFunctor *functor, int position = 2);
  void removeDefaultsArrivedCallback(RyFunctor *functor);
  /// Called with the reason when a configuration download is refused.
  void addGetConfigFailedCB(RyFunctor1<const char *> *functor, int position = 2);
  void removeGetConfigFailedCallback(RyFunctor1<const char *> *functor);

  /// Bounds one configuration download (0 leaves a bound as it is).
  void setLimits(size_t maxRecords, size_t maxBytes);
  /// Milliseconds a configuration download may go without a packet of the
  /// configuration ("getConfigBySections" or "getConfig") before it fails
  /// (30 s; 0 or less: no limit).
  void setConfigTimeout(int msecs);
  /// The clock the time-out and the log limiter are measured on, in
  /// milliseconds from any origin; tests give their own. An empty function
  /// restores the monotonic clock.
  void setClock(std::function<long long()> msClock);
  /// Fails a configuration download that has waited too long for its next
  /// packet; run by the connection's cycle.
  void checkTimeout();
  /// Far more than a robot's configuration holds.
  static constexpr size_t DEFAULT_MAX_RECORDS = 100000;
  static constexpr size_t DEFAULT_MAX_BYTES = 32u * 1024u * 1024u;
  /// Far more flags than a section has; a section given more refuses the
  /// configuration.
  static constexpr size_t MAX_SECTION_FLAGS = 64;

  bool isDefaultsRequestPending();
  bool haveGottenDefaults();
  bool serverOffersDefaults();
  bool requestConfigDefaults();
  bool requestDefaultConfigFromServer();
  bool requestSectionDefaults(const char *section);
  /// How long a defaults request may stay unanswered before another may
  /// be sent (10 s; 0 or less: no limit).
  void setDefaultsTimeout(int msecs);

  void handleGetConfigBySections(RyNetPacket *packet);
  void handleGetConfig(RyNetPacket *packet);
  void handleSetConfig(RyNetPacket *packet);
  void handleGetConfigDefaults(RyNetPacket *packet);
  void handleGetConfigSectionFlags(RyNetPacket *packet);

protected:
  enum DefaultsKind
  {
    DEFAULTS_RESET,
    DEFAULTS_COPY
  };
  void handleGetConfigData(RyNetPacket *packet, bool isMultiplePackets);
  // Under the data mutex: clears a request that has waited too long.
  bool pendingLocked();
  bool startDefaultsRequest(DefaultsKind kind, const char *pendingLine,
                            const char *unavailableLine, const char *section);
  void renewHandler(const char *name, RyFunctor1<RyNetPacket *> *functor);
  std::string tooLargeText() const;
  // Under the data mutex: drops the download under way, whose rest is then
  // ignored, and logs why; the reason.
  std::string refuseLocked(const std::string &reason);
  /// Whether a line of the kind, which the server can repeat, is to be
  /// logged now; then *more gets what to add for those left out.
  bool allowPeerLine(const char *kind, std::string *more);

  RyClientBase *myClient;
  std::string myRobotName;
  std::string myLogPrefix;
  RyConfig myConfig;
  std::unique_ptr<RyConfig> myDefaultConfig;
  bool myHaveGottenConfig = false;
  bool myIsResetToDefaultRequested = false;
  bool myIsDefaultConfigRequested = false;
  bool myHaveGottenDefaults = false;
  bool myIsQuiet = false;
  int myDefaultsTimeout = 10000;
  RyTime myDefaultsRequested;
  size_t myMaxRecords = DEFAULT_MAX_RECORDS;
  size_t myMaxBytes = DEFAULT_MAX_BYTES;
  /// Records and data bytes of the configuration download under way.
  size_t myRecords = 0;
  size_t myBytes = 0;
  /// The download passed the limits: its rest is ignored until the next
  /// request.
  bool myIsConfigRefused = false;
  /// The section flags were asked for and have not come yet.
  bool myIsFlagsRequested = false;
  /// Armed while a configuration download that was asked for has not
  /// ended; its own packets touch it.
  RyClientIdleTimeout myConfigWait{30000};
  /// The lines a server can make this client repeat (records of kinds it
  /// does not know, answers nobody asked for), once per interval and kind.
  RyLogLimiter myPeerLog;
  RyMutex myDataMutex;

  RyOrderedCallbacks<RyFunctor> myGotConfigCBs;
  RyOrderedCallbacks<RyFunctor> mySaveSucceededCBs;
  RyOrderedCallbacks<RyFunctor1<const char *>> mySaveFailedCBs;
  RyOrderedCallbacks<RyFunctor> myGotDefaultsCBs;
  RyOrderedCallbacks<RyFunctor1<const char *>> myGetConfigFailedCBs;

  RyFunctor1C<RyClientHandlerConfig, RyNetPacket *> myHandleGetConfigBySectionsCB;
  RyFunctor1C<RyClientHandlerConfig, RyNetPacket *> myHandleGetConfigCB;
  RyFunctor1C<RyClientHandlerConfig, RyNetPacket *> myHandleSetConfigCB;
  RyFunctor1C<RyClientHandlerConfig, RyNetPacket *> myHandleGetConfigDefaultsCB;
  RyFunctor1C<RyClientHandlerConfig, RyNetPacket *> myHandleGetConfigSectionFlagsCB;
  RyFunctorC<RyClientHandlerConfig> myCycleCB;
};

#endif
