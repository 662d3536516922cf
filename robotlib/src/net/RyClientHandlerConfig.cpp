/*
 * Fetches a robot's configuration from a server into myConfig, sends configurations back and asks
 * for default values. requestConfigFromServer empties myConfig, arms myConfigWait and sends the
 * request; replies go through handleGetConfigData until the configuration is complete, or
 * refuseLocked throws it away for size or silence. That call has to come before saving or asking
 * for defaults if their answers are to arrive, since it registers those handlers too. Defaults
 * take their own path from startDefaultsRequest to handleGetConfigDefaults, joined by two request
 * flags. myDataMutex guards the configuration and the request state, and callbacks run after it is
 * released.
 */
#include "RyClientHandlerConfig.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "RyClientArg.h"
#include "RyClientBase.h"
#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"
#include "RyUtil.h"

namespace
{
// The highest parameter priority this client understands.
constexpr int LAST_PRIORITY = 4;
constexpr size_t SECTION_TEXT_LENGTH = 32000;
constexpr size_t VALUE_TEXT_LENGTH = 1024;
}

// Registers just the cycle callback. The reply handlers wait for requestConfigFromServer, which
// picks some of them by what the server offers.
RyClientHandlerConfig::RyClientHandlerConfig(RyClientBase *client, bool ignoreBounds,
                                             const char *robotName)
  : myClient(client), myRobotName(robotName != nullptr ? robotName : ""),
    myConfig(nullptr, false, ignoreBounds, false, true),
    myGotConfigCBs("RyClientConfigHandler::myGotConfigCBs"),
    mySaveSucceededCBs("RyClientConfigHandler::mySaveSucceededCBs"),
    mySaveFailedCBs("RyClientConfigHandler::mySaveFailedCBs"),
    myGotDefaultsCBs("RyClientConfigHandler::myGotDefaultsCBs"),
    myGetConfigFailedCBs("RyClientConfigHandler::myGetConfigFailedCBs"),
    myHandleGetConfigBySectionsCB(this, &RyClientHandlerConfig::handleGetConfigBySections),
    myHandleGetConfigCB(this, &RyClientHandlerConfig::handleGetConfig),
    myHandleSetConfigCB(this, &RyClientHandlerConfig::handleSetConfig),
    myHandleGetConfigDefaultsCB(this, &RyClientHandlerConfig::handleGetConfigDefaults),
    myHandleGetConfigSectionFlagsCB(this, &RyClientHandlerConfig::handleGetConfigSectionFlags),
    myCycleCB(this, &RyClientHandlerConfig::checkTimeout)
{
  myDataMutex.setLogName("RyClientConfigHandler::myDataMutex");
  if (!myRobotName.empty())
    myLogPrefix = RyLog::escaped(myRobotName) + ": ";
  myConfig.setConfigName("Server", myRobotName.c_str());
  if (myClient != nullptr)
    myClient->addCycleCallback(&myCycleCB);
}

RyClientHandlerConfig::~RyClientHandlerConfig()
{
  if (myClient == nullptr)
    return;
  myClient->removeCycleCallback(&myCycleCB);
  myClient->remHandler("getConfigBySections", &myHandleGetConfigBySectionsCB);
  myClient->remHandler("getConfig", &myHandleGetConfigCB);
  myClient->remHandler("setConfig", &myHandleSetConfigCB);
  myClient->remHandler("getConfigDefaults", &myHandleGetConfigDefaultsCB);
  myClient->remHandler("getConfigSectionFlags", &myHandleGetConfigSectionFlagsCB);
}

// Removing first keeps a single registration when the configuration is requested again; otherwise
// one reply could be handled twice. myClient must not be null.
void RyClientHandlerConfig::renewHandler(const char *name, RyFunctor1<RyNetPacket *> *functor)
{
  myClient->remHandler(name, functor);
  myClient->addHandler(name, functor);
}

// Can be called again to start over: sections, counters and an earlier refusal are reset before
// the new request goes out. Until the answer is complete, myConfig holds just what has arrived so
// far.
void RyClientHandlerConfig::requestConfigFromServer()
{
  if (myClient == nullptr)
    return;
  bool bySections = myClient->hasData("getConfigBySections");
  myDataMutex.lock();
  RyLog::log(RyLog::Verbose, "%sRequesting config from server, and clearing sections...",
             myLogPrefix.c_str());
  myConfig.clearSections();
  myHaveGottenConfig = false;
  myRecords = 0;
  myBytes = 0;
  myIsConfigRefused = false;
  const bool flags = myClient->hasData("getConfigSectionFlags");
  myIsFlagsRequested = flags;
  myConfigWait.arm();
  myDataMutex.unlock();

  if (bySections)
    renewHandler("getConfigBySections", &myHandleGetConfigBySectionsCB);
  else
    renewHandler("getConfig", &myHandleGetConfigCB);
  renewHandler("setConfig", &myHandleSetConfigCB);
  if (myClient->hasData("getConfigDefaults"))
    renewHandler("getConfigDefaults", &myHandleGetConfigDefaultsCB);
  if (flags)
  {
    renewHandler("getConfigSectionFlags", &myHandleGetConfigSectionFlagsCB);
    myClient->requestOnce("getConfigSectionFlags");
  }

  if (bySections)
  {
    RyLog::log(RyLog::Verbose, "%sRequesting that config has last priority value %i",
               myLogPrefix.c_str(), LAST_PRIORITY);
    RyNetPacket packet;
    packet.writeInt8(LAST_PRIORITY);
    myClient->requestOnce("getConfigBySections", &packet);
  }
  else
    myClient->requestOnce("getConfig");
}

void RyClientHandlerConfig::handleGetConfigBySections(RyNetPacket *packet)
{
  handleGetConfigData(packet, true);
}

void RyClientHandlerConfig::handleGetConfig(RyNetPacket *packet)
{
  handleGetConfigData(packet, false);
}

// Reads a run of records: 'S' with a section name and comment, or 'P' with a parameter for the
// section named last. In the sectioned form a packet without records ends the download;
// getConfig's single packet is complete by itself. Two packets with records and then an empty one
// thus give one completion, at the third.
void RyClientHandlerConfig::handleGetConfigData(RyNetPacket *packet, bool isMultiplePackets)
{
  if (packet == nullptr)
    return;
  RyClientArg clientArg(isMultiplePackets, LAST_PRIORITY);
  clientArg.setLogLimiter(&myPeerLog);
  std::vector<char> name(SECTION_TEXT_LENGTH), comment(SECTION_TEXT_LENGTH);
  // Starts empty for each packet, so a parameter ahead of the packet's first 'S' record goes to
  // the section with the empty name.
  std::string section;
  bool anyEntry = false;
  bool tooLarge = false;

  myDataMutex.lock();
  if (myIsConfigRefused)
  {
    // The rest of a download refused already.
    myDataMutex.unlock();
    return;
  }
  // A packet of its own keeps the download alive, however long it takes.
  myConfigWait.touch();
  // The whole packet counts before any of it is parsed, so one that passes the limit adds nothing
  // to myConfig.
  myBytes += static_cast<size_t>(packet->getDataLength());
  tooLarge = myBytes > myMaxBytes;
  while (!tooLarge && packet->isValid() && packet->getDataReadLength() < packet->getDataLength())
  {
    anyEntry = true;
    // Exactly myMaxRecords entries are accepted: with a limit of 3 the fourth ends the download.
    // myRecords runs on across packets and is shared with the section flags.
    if (++myRecords > myMaxRecords)
    {
      tooLarge = true;
      break;
    }
    char kind = static_cast<char>(packet->readInt8());
    if (kind == 'S')
    {
      packet->bufToStr(name.data(), static_cast<int>(name.size()));
      packet->bufToStr(comment.data(), static_cast<int>(comment.size()));
      // One a record: the name is escaped only for a line that is written.
      if (RyLog::isLogged(RyLog::Verbose))
        RyLog::log(RyLog::Verbose, "%sReceiving config section %s...", myLogPrefix.c_str(),
                   RyLog::escaped(name.data()).c_str());
      section = name.data();
      myConfig.setSectionComment(section.c_str(), comment.data());
    }
    else if (kind == 'P')
    {
      RyConfigArg arg;
      if (clientArg.createArg(packet, arg))
        myConfig.addParam(arg, section.c_str(), arg.getPriority(), arg.getDisplayHint());
      else
      {
        std::string more;
        if (allowPeerLine("unknown param type", &more))
          RyLog::log(RyLog::Terse, "%sRyClientHandlerConfig unknown param type%s",
                     myLogPrefix.c_str(), more.c_str());
      }
    }
    else
    {
      std::string more;
      if (allowPeerLine("unknown type", &more))
        RyLog::log(RyLog::Terse, "%sRyClientHandlerConfig unknown type%s", myLogPrefix.c_str(),
                   more.c_str());
    }
  }
  std::string failure;
  if (tooLarge)
    failure = refuseLocked(tooLargeText());
  else if (!isMultiplePackets || !anyEntry)
  {
    std::string more;
    if (allowPeerLine("got config", &more))
      RyLog::log(RyLog::Normal, "%sGot config from server.%s", myLogPrefix.c_str(), more.c_str());
    myHaveGottenConfig = true;
    myConfigWait.disarm();
  }
  bool complete = !tooLarge && myHaveGottenConfig;
  myDataMutex.unlock();

  if (tooLarge)
    myGetConfigFailedCBs.invoke(failure.c_str());
  else if (complete)
    myGotConfigCBs.invoke();
}

void RyClientHandlerConfig::saveConfigToServer()
{
  saveConfigToServerSections(&myConfig, nullptr);
}

// Writes the word Section and the section's name, then name and value text for each sendable
// parameter, all into one packet. A null set sends every section; otherwise a section goes out if
// its name is in the set. Success is not known here: the server's answer comes to handleSetConfig.
void RyClientHandlerConfig::saveConfigToServerSections(const RyConfig *config,
                                                       const std::set<std::string> *sections)
{
  if (myClient == nullptr || config == nullptr)
    return;
  RyLog::log(RyLog::Normal, "%sSaving config to server", myLogPrefix.c_str());
  RyClientArg clientArg(false, LAST_PRIORITY);
  RyNetPacket sending(32005);
  // The configuration's sections are read, never changed.
  RyConfig *source = const_cast<RyConfig *>(config);
  myDataMutex.lock();
  for (RyConfigSection *section : *source->getSections())
  {
    if (section == nullptr)
      continue;
    if (sections != nullptr && sections->count(section->getName()) == 0)
    {
      RyLog::log(RyLog::Verbose, "Not sending section %s",
                 RyLog::escaped(section->getName()).c_str());
      continue;
    }
    sending.writeString("Section");
    sending.writeString(section->getName());
    for (const RyConfigArg &param : *section->getParams())
    {
      if (!clientArg.isSendableParamType(param))
        continue;
      sending.writeString(param.getName());
      clientArg.argTextToBuf(param, &sending);
    }
  }
  myDataMutex.unlock();
  // Writing past the packet's room makes it invalid, so one test after the loop covers all the
  // writes. Part of a configuration is not sent.
  if (!sending.isValid())
  {
    RyLog::log(RyLog::Terse, "%sThe configuration does not fit in one packet; not sent",
               myLogPrefix.c_str());
    mySaveFailedCBs.invoke("The configuration is too large to send");
    return;
  }
  myClient->requestOnce("setConfig", &sending);
}

// The reply is one string: empty means saved, and other text is the server's error, handed on to
// the failure callbacks.
void RyClientHandlerConfig::handleSetConfig(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char error[VALUE_TEXT_LENGTH];
  packet->bufToStr(error, sizeof(error));
  // Answers come as the server sends them, also ones nobody asked for.
  std::string more;
  if (error[0] != '\0')
  {
    if (allowPeerLine("save failed", &more))
      RyLog::log(RyLog::Normal, "%sSaving config to server had error: %s%s",
                 myLogPrefix.c_str(), RyLog::escaped(error).c_str(), more.c_str());
    mySaveFailedCBs.invoke(static_cast<const char *>(error));
  }
  else
  {
    if (allowPeerLine("saved", &more))
      RyLog::log(RyLog::Normal, "%sSaved config to server successfully%s", myLogPrefix.c_str(),
                 more.c_str());
    mySaveSucceededCBs.invoke();
  }
}

// The reply is a count followed by pairs of section name and flags. It does not touch
// myConfigWait, so flags alone cannot keep a stalled configuration from timing out.
void RyClientHandlerConfig::handleGetConfigSectionFlags(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  char section[VALUE_TEXT_LENGTH], flags[VALUE_TEXT_LENGTH];
  myDataMutex.lock();
  // One reply per request: flags nobody asked for are not taken, and what
  // one reply brings counts with the configuration it belongs to.
  if (!myIsFlagsRequested || myIsConfigRefused)
  {
    myDataMutex.unlock();
    return;
  }
  // Cleared at the first reply, so a second one is dropped until the configuration is requested
  // again.
  myIsFlagsRequested = false;
  myBytes += static_cast<size_t>(packet->getDataLength());
  std::string failure;
  if (myBytes > myMaxBytes)
    failure = tooLargeText();
  int32_t count = packet->readInt32();
  // Each pair takes at least two bytes: a count beyond the packet stops
  // where its data ends.
  for (int32_t i = 0; failure.empty() && i < count && packet->isValid() &&
                      packet->getDataReadLength() < packet->getDataLength();
       ++i)
  {
    if (++myRecords > myMaxRecords)
    {
      failure = tooLargeText();
      break;
    }
    packet->bufToStr(section, sizeof(section));
    packet->bufToStr(flags, sizeof(flags));
    // A pair cut off by the end of the packet is left out instead of being applied half read.
    if (!packet->isValid())
      break;
    myConfig.addSectionFlags(section, flags);
    const RyConfigSection *flagged = myConfig.findSection(section);
    // Checked after each pair because flags add up when several pairs name the same section.
    // findSection may give null, and then there is nothing to count.
    if (flagged != nullptr && flagged->getFlagCount() > MAX_SECTION_FLAGS)
    {
      char text[256];
      snprintf(text, sizeof(text),
               "The configuration the robot sent gave a section more than %zu flags.",
               MAX_SECTION_FLAGS);
      failure = text;
    }
  }
  if (!failure.empty())
    failure = refuseLocked(failure);
  myDataMutex.unlock();
  if (!failure.empty())
    myGetConfigFailedCBs.invoke(failure.c_str());
}

std::string RyClientHandlerConfig::tooLargeText() const
{
  char text[256];
  snprintf(text, sizeof(text),
           "The configuration the robot sent passed %zu entries or %zu bytes.", myMaxRecords,
           myMaxBytes);
  return text;
}

// Returns true if the line may be written; more is text to append to it. handleGetConfigData gives
// the same limiter to its RyClientArg.
bool RyClientHandlerConfig::allowPeerLine(const char *kind, std::string *more)
{
  return RyLogLimiter::allowLine(&myPeerLog, kind, more);
}

// Gives up the current configuration: what has arrived is cleared, and myIsConfigRefused makes
// later configuration and flags packets be dropped until the next requestConfigFromServer. Call it
// with myDataMutex held. It returns the reason so that the caller can pass it to the failure
// callbacks after unlocking.
std::string RyClientHandlerConfig::refuseLocked(const std::string &reason)
{
  RyLog::log(RyLog::Normal, "%sRefused the configuration from the server: %s",
             myLogPrefix.c_str(), reason.c_str());
  myConfig.clearSections();
  myHaveGottenConfig = false;
  myIsConfigRefused = true;
  myIsFlagsRequested = false;
  myConfigWait.disarm();
  return reason;
}

// Runs in the client's cycle, so silence is noticed without a packet having to arrive.
void RyClientHandlerConfig::checkTimeout()
{
  myDataMutex.lock();
  if (!myConfigWait.hasRunOut())
  {
    myDataMutex.unlock();
    return;
  }
  const int timeout = myConfigWait.getTimeout();
  char text[256];
  if (timeout % 1000 == 0)
    snprintf(text, sizeof(text), "The robot sent no configuration for %d seconds.",
             timeout / 1000);
  else
    snprintf(text, sizeof(text), "The robot sent no configuration for %d ms.", timeout);
  const std::string failure = refuseLocked(text);
  myDataMutex.unlock();
  myGetConfigFailedCBs.invoke(failure.c_str());
}

void RyClientHandlerConfig::setConfigTimeout(int msecs)
{
  myDataMutex.lock();
  myConfigWait.setTimeout(msecs);
  myDataMutex.unlock();
}

// Sets the clock for the log limiter and the configuration wait. The defaults timeout in
// pendingLocked is measured with myDefaultsRequested and does not follow it.
void RyClientHandlerConfig::setClock(std::function<long long()> msClock)
{
  myDataMutex.lock();
  myPeerLog.setClock(msClock);
  myConfigWait.setClock(std::move(msClock));
  myDataMutex.unlock();
}

// Sends the request alone: myConfig stays as it is, and no handler here waits for an answer.
void RyClientHandlerConfig::reloadConfigOnServer()
{
  if (myClient != nullptr)
    myClient->requestOnce("reloadConfig");
}

RyConfig RyClientHandlerConfig::getConfigCopy()
{
  myDataMutex.lock();
  RyConfig copy(myConfig);
  myDataMutex.unlock();
  return copy;
}

void RyClientHandlerConfig::setQuiet(bool isQuiet)
{
  myDataMutex.lock();
  myIsQuiet = isQuiet;
  myConfig.setQuiet(isQuiet);
  if (myDefaultConfig)
    myDefaultConfig->setQuiet(isQuiet);
  myDataMutex.unlock();
}

// False from the moment of a request until its last packet, and again after a refusal or timeout.
bool RyClientHandlerConfig::hasWholeConfig()
{
  myDataMutex.lock();
  bool ret = myHaveGottenConfig;
  myDataMutex.unlock();
  return ret;
}

// Called when a configuration is complete; addGetConfigFailedCB covers refusals and timeouts, so a
// caller that waits needs both.
void RyClientHandlerConfig::addGotConfigCB(RyFunctor *functor, int position)
{
  myGotConfigCBs.add(functor, position, "RyClientHandlerConfig::addGotConfigCB: Invalid position.");
}

void RyClientHandlerConfig::removeConfigArrivedCallback(RyFunctor *functor)
{
  myGotConfigCBs.remove(functor);
}

void RyClientHandlerConfig::addSaveConfigSucceededCB(RyFunctor *functor, int position)
{
  mySaveSucceededCBs.add(functor, position,
                         "RyClientHandlerConfig::addSaveConfigSucceededCB: Invalid position.");
}

void RyClientHandlerConfig::removeSaveSucceededCallback(RyFunctor *functor)
{
  mySaveSucceededCBs.remove(functor);
}

// The functor gets the server's error text, or a fixed text if the configuration did not fit in a
// packet. The server's text lives in a local buffer of handleSetConfig, so the pointer must not be
// kept past the call.
void RyClientHandlerConfig::addSaveConfigFailedCB(RyFunctor1<const char *> *functor, int position)
{
  mySaveFailedCBs.add(functor, position,
                      "RyClientHandlerConfig::addSaveConfigFailedCB: Invalid position.");
}

void RyClientHandlerConfig::removeSaveFailedCallback(RyFunctor1<const char *> *functor)
{
  mySaveFailedCBs.remove(functor);
}

void RyClientHandlerConfig::addGotConfigDefaultsCB(RyFunctor *functor, int position)
{
  myGotDefaultsCBs.add(functor, position,
                       "RyClientHandlerConfig::addGotConfigDefaultsCB: Invalid position.");
}

void RyClientHandlerConfig::removeDefaultsArrivedCallback(RyFunctor *functor)
{
  myGotDefaultsCBs.remove(functor);
}

void RyClientHandlerConfig::addGetConfigFailedCB(RyFunctor1<const char *> *functor, int position)
{
  myGetConfigFailedCBs.add(functor, position,
                           "RyClientHandlerConfig::addGetConfigFailedCB: Invalid position.");
}

void RyClientHandlerConfig::removeGetConfigFailedCallback(RyFunctor1<const char *> *functor)
{
  myGetConfigFailedCBs.remove(functor);
}

// Zero leaves a limit as it was, so one can be changed alone. The counters are not reset, and a
// download under way meets the new values with its next packet.
void RyClientHandlerConfig::setLimits(size_t maxRecords, size_t maxBytes)
{
  myDataMutex.lock();
  if (maxRecords > 0)
    myMaxRecords = maxRecords;
  if (maxBytes > 0)
    myMaxBytes = maxBytes;
  myDataMutex.unlock();
}

// Zero or less means a defaults request stays pending until it is answered.
void RyClientHandlerConfig::setDefaultsTimeout(int msecs)
{
  myDataMutex.lock();
  myDefaultsTimeout = msecs;
  myDataMutex.unlock();
}

// Tells whether a defaults request is open and, as a side effect, drops one that is too old. No
// timer does this, so age matters just when someone asks, and no callback reports it. Callers hold
// myDataMutex.
bool RyClientHandlerConfig::pendingLocked()
{
  if (!myIsResetToDefaultRequested && !myIsDefaultConfigRequested)
    return false;
  // With a timeout of 5000, a request 4999 ms old is still pending and one of 5000 ms is dropped.
  if (myDefaultsTimeout > 0 && myDefaultsRequested.msecSince() >= myDefaultsTimeout)
  {
    RyLog::log(RyLog::Normal, "%sThe server did not answer the defaults request within %d ms",
               myLogPrefix.c_str(), myDefaultsTimeout);
    // With both flags off, an answer that comes later finds no target in handleGetConfigDefaults
    // and is ignored.
    myIsResetToDefaultRequested = false;
    myIsDefaultConfigRequested = false;
    return false;
  }
  return true;
}

bool RyClientHandlerConfig::isDefaultsRequestPending()
{
  myDataMutex.lock();
  bool ret = pendingLocked();
  myDataMutex.unlock();
  return ret;
}

bool RyClientHandlerConfig::haveGottenDefaults()
{
  myDataMutex.lock();
  bool ret = myHaveGottenDefaults;
  myDataMutex.unlock();
  return ret;
}

bool RyClientHandlerConfig::serverOffersDefaults()
{
  return myClient != nullptr && myClient->hasData("getConfigDefaults");
}

// Shared by the three public requests. kind decides where the answer goes: DEFAULTS_RESET into
// myConfig, DEFAULTS_COPY into myDefaultConfig. One request may be open at a time, because the
// reply does not say which request it answers.
bool RyClientHandlerConfig::startDefaultsRequest(DefaultsKind kind, const char *pendingLine,
                                                 const char *unavailableLine,
                                                 const char *section)
{
  myDataMutex.lock();
  if (pendingLocked())
  {
    myDataMutex.unlock();
    // The section request's line has no prefix.
    RyLog::log(RyLog::Normal, "%s%s", section != nullptr ? "" : myLogPrefix.c_str(),
               pendingLine);
    return false;
  }
  myDataMutex.unlock();
  if (!serverOffersDefaults())
  {
    RyLog::log(RyLog::Normal, "%s%s", myLogPrefix.c_str(), unavailableLine);
    return false;
  }
  myDataMutex.lock();
  // The section is looked up in myConfig, so the configuration must have been received first.
  if (section != nullptr && myConfig.findSection(section) == nullptr)
  {
    myDataMutex.unlock();
    RyLog::log(RyLog::Normal, "%sRequestSectionDefaults: Section '%s' requested but doesn't exist",
               myLogPrefix.c_str(), RyLog::escaped(section).c_str());
    return false;
  }
  // At most one flag is set, and this happens before sending so that the reply finds its target.
  myIsResetToDefaultRequested = kind == DEFAULTS_RESET;
  myIsDefaultConfigRequested = kind == DEFAULTS_COPY;
  myHaveGottenDefaults = false;
  myDefaultsRequested.setToNow();
  myDataMutex.unlock();

  if (section != nullptr)
  {
    RyLog::log(RyLog::Normal, "%sRequesting config section %s reset to default",
               myLogPrefix.c_str(), RyLog::escaped(section).c_str());
    myClient->requestOnceWithText("getConfigDefaults", section);
    return true;
  }
  if (kind == DEFAULTS_RESET)
    RyLog::log(RyLog::Normal, "%sRequesting config reset to default", myLogPrefix.c_str());
  myClient->requestOnce("getConfigDefaults");
  return true;
}

bool RyClientHandlerConfig::requestConfigDefaults()
{
  return startDefaultsRequest(
    DEFAULTS_RESET,
    "RequestConfigDefaults: Cannot request defaults as there are already some being requested",
    "RequestConfigDefaults: Defaults requested but not available", nullptr);
}

// Fills a separate configuration, so the values in myConfig stay as they are.
bool RyClientHandlerConfig::requestDefaultConfigFromServer()
{
  return startDefaultsRequest(DEFAULTS_COPY,
                              "requestDefaultConfigFromServer: Cannot request defaults as there "
                              "are already some being requested",
                              "requestDefaultConfigFromServer: Defaults requested but not "
                              "available",
                              nullptr);
}

// Null is turned away here because startDefaultsRequest takes it to mean the whole configuration.
bool RyClientHandlerConfig::requestSectionDefaults(const char *section)
{
  if (section == nullptr)
    return false;
  return startDefaultsRequest(
    DEFAULTS_RESET,
    "RequestSectionDefaults: Cannot request defaults as there are already some being requested",
    "RequestSectionDefaults: Defaults requested but not available", section);
}

// The reply is a run of keyword and value strings, parsed into the target the open request chose.
void RyClientHandlerConfig::handleGetConfigDefaults(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  myDataMutex.lock();
  bool copy = myIsDefaultConfigRequested;
  std::string more;
  if (allowPeerLine("defaults", &more))
    RyLog::log(RyLog::Normal, "%sreceived default config %s%s", myLogPrefix.c_str(),
               copy ? "(copy)" : "(reset)", more.c_str());
  RyConfig *target = nullptr;
  if (myIsResetToDefaultRequested)
    target = &myConfig;
  else if (myIsDefaultConfigRequested)
  {
    // The copy supplies the parameters that the keywords are parsed against. Clearing the set
    // marks then lets removeAllUnsetValues drop, at the end, those the server gave no default for.
    if (myDefaultConfig)
      *myDefaultConfig = myConfig;
    else
    {
      myDefaultConfig.reset(new RyConfig(myConfig));
      myDefaultConfig->setConfigName("Default", myRobotName.c_str());
      myDefaultConfig->setQuiet(myIsQuiet);
    }
    myDefaultConfig->clearValueSetFlags();
    target = myDefaultConfig.get();
  }
  // No request is open, or it has timed out: the values are not applied.
  if (target == nullptr)
  {
    myDataMutex.unlock();
    return;
  }

  RyLog::log(RyLog::Normal, "%sGot defaults", myLogPrefix.c_str());
  char keyword[VALUE_TEXT_LENGTH], value[VALUE_TEXT_LENGTH], error[1024];
  while (packet->isValid() && packet->getDataReadLength() < packet->getDataLength())
  {
    packet->bufToStr(keyword, sizeof(keyword));
    packet->bufToStr(value, sizeof(value));
    if (!packet->isValid())
      break;
    if (!target->parseKeywordValue(keyword, value, error, sizeof(error), myIsQuiet) &&
        allowPeerLine("bad default", &more))
      RyLog::log(RyLog::Terse,
                 "%shandleGetConfigDefaults: Hideous problem getting defaults, couldn't parse "
                 "'%s %s'%s",
                 myLogPrefix.c_str(), RyLog::escaped(keyword).c_str(),
                 RyLog::escaped(value).c_str(), more.c_str());
  }
  myIsResetToDefaultRequested = false;
  myIsDefaultConfigRequested = false;
  myHaveGottenDefaults = true;
  // copy was noted at the start, since the request flags have just been cleared.
  if (copy)
    myDefaultConfig->removeAllUnsetValues();
  myDataMutex.unlock();

  // Invoked unlocked, so that a callback may fetch the result with getConfigCopy or start another
  // request.
  myGotDefaultsCBs.invoke();
}
