#ifndef RYSERVERHANDLERCONFIG_H
#define RYSERVERHANDLERCONFIG_H

#include <string>

#include "RyFunctor.h"
#include "RyMutex.h"

class RyConfig;
class RyNetPacket;
class RyServerBase;
class RyServerClient;

/// Our robot server's answers to the configuration requests:
/// "getConfigBySections" (a packet per section, then an empty packet),
/// "getConfig" (one packet), "getConfigSectionFlags", "setConfig" (applies
/// the pairs, runs the configuration's process-file callbacks and writes the
/// file; the reply is empty or the error), "reloadConfig" (reads the file
/// again) and, with a default configuration, "getConfigDefaults".
///
/// Reading is in the command group "ConfigViewing", changing in
/// "ConfigEditing". The configurations are used only in the server's loop
/// thread while it runs, under this object's lock.
/// The server keeps the handlers it was given: close the server (or stop
/// its loop) before this object goes, and let this object go before the
/// server does.
class RyServerHandlerConfig
{
public:
  /// config and defaults are not owned; defaults may be null. fileName,
  /// when given, is where "setConfig" saves and "reloadConfig" reads.
  RyServerHandlerConfig(RyServerBase *server, RyConfig *config, const char *fileName = nullptr,
                        RyConfig *defaults = nullptr);
  virtual ~RyServerHandlerConfig();
  RyServerHandlerConfig(const RyServerHandlerConfig &) = delete;
  RyServerHandlerConfig &operator=(const RyServerHandlerConfig &) = delete;

  int lock() { return myDataMutex.lock(); }
  int unlock() { return myDataMutex.unlock(); }

  void netGetConfigBySections(RyServerClient *client, RyNetPacket *packet);
  void netGetConfig(RyServerClient *client, RyNetPacket *packet);
  void netGetConfigSectionFlags(RyServerClient *client, RyNetPacket *packet);
  void netSetConfig(RyServerClient *client, RyNetPacket *packet);
  void netReloadConfig(RyServerClient *client, RyNetPacket *packet);
  void netGetConfigDefaults(RyServerClient *client, RyNetPacket *packet);

protected:
  void sendConfig(RyServerClient *client, bool bySections, int lastPriority);

  RyServerBase *myServer;
  RyConfig *myConfig;
  RyConfig *myDefaults;
  std::string myFileName;
  RyMutex myDataMutex;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> myGetConfigBySectionsCB;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> myGetConfigCB;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> myGetConfigSectionFlagsCB;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> mySetConfigCB;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> myReloadConfigCB;
  RyFunctor2C<RyServerHandlerConfig, RyServerClient *, RyNetPacket *> myGetConfigDefaultsCB;
};

#endif
