/*
 * Lets network clients read, change and reload a RyConfig. The constructor registers the commands
 * with the server, and each handler reads its request, works on the configuration and answers over
 * TCP, except reload, which sends no answer. Both commands for the whole configuration run through
 * sendConfig, which fills one packet or a series of them. The handlers walk and change the
 * configuration while holding myDataMutex, so no reply mixes values from before and after a set or
 * reload made here.
 */
#include "RyServerHandlerConfig.h"

#include <cstring>
#include <vector>

#include "RyClientArg.h"
#include "RyConfig.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyUtil.h"

namespace
{
constexpr size_t TEXT_LENGTH = 1024;
// Data a reply packet may hold.
constexpr int PACKET_ROOM = RyNetPacket::MAX_LENGTH - RyNetPacket::HEADER_LENGTH -
                            RyNetPacket::FOOTER_LENGTH;
}

// A null file name is kept as an empty one, which turns off both saving in netSetConfig and
// netReloadConfig.
RyServerHandlerConfig::RyServerHandlerConfig(RyServerBase *server, RyConfig *config,
                                             const char *fileName, RyConfig *defaults)
  : myServer(server), myConfig(config), myDefaults(defaults),
    myFileName(fileName != nullptr ? fileName : ""),
    myGetConfigBySectionsCB(this, &RyServerHandlerConfig::netGetConfigBySections),
    myGetConfigCB(this, &RyServerHandlerConfig::netGetConfig),
    myGetConfigSectionFlagsCB(this, &RyServerHandlerConfig::netGetConfigSectionFlags),
    mySetConfigCB(this, &RyServerHandlerConfig::netSetConfig),
    myReloadConfigCB(this, &RyServerHandlerConfig::netReloadConfig),
    myGetConfigDefaultsCB(this, &RyServerHandlerConfig::netGetConfigDefaults)
{
  myDataMutex.setLogName("RyServerHandlerConfig::myDataMutex");
  // Without a server or a configuration no command is registered, so the handlers use myConfig
  // without checking it.
  if (myServer == nullptr || myConfig == nullptr)
    return;
  // setConfig and reloadConfig, which change the configuration, are registered under the editing
  // name; the commands that only read go under the viewing name.
  const char *viewing = "ConfigViewing";
  const char *editing = "ConfigEditing";
  myServer->addData("getConfigBySections", "Gets the configuration, a packet per section",
                    &myGetConfigBySectionsCB, "byte: last priority known",
                    "packets of entries (byte 'S': string section, string comment; byte 'P': "
                    "parameter); an empty packet ends",
                    viewing, "RETURN_UNTIL_EMPTY");
  myServer->addData("getConfig", "Gets the configuration in one packet", &myGetConfigCB, "none",
                    "entries (byte 'S': string section, string comment; byte 'P': parameter)",
                    viewing, "RETURN_SINGLE");
  myServer->addData("getConfigSectionFlags", "Gets the flags of the configuration's sections",
                    &myGetConfigSectionFlagsCB, "none",
                    "byte4: count; repeating count times: string section, string flags", viewing,
                    "RETURN_SINGLE");
  myServer->addData("setConfig", "Sets the configuration", &mySetConfigCB,
                    "pairs of strings: keyword (\"Section\" or a parameter), value",
                    "string: empty on success, else the error", editing, "RETURN_SINGLE");
  myServer->addData("reloadConfig", "Reads the configuration file again", &myReloadConfigCB,
                    "none", "none", editing, "RETURN_NONE");
  if (myDefaults != nullptr)
    myServer->addData("getConfigDefaults", "Gets the default values of the configuration",
                      &myGetConfigDefaultsCB, "none, or string: one section",
                      "pairs of strings: keyword, value", viewing, "RETURN_SINGLE");
}

RyServerHandlerConfig::~RyServerHandlerConfig() = default;

void RyServerHandlerConfig::netGetConfigBySections(RyServerClient *client, RyNetPacket *packet)
{
  // A request without data counts as priority 4, the value netGetConfig passes too.
  int lastPriority = 4;
  if (packet != nullptr && packet->getDataLength() > 0)
    lastPriority = packet->readInt8();
  sendConfig(client, true, lastPriority);
}

void RyServerHandlerConfig::netGetConfig(RyServerClient *client, RyNetPacket *)
{
  sendConfig(client, false, 4);
}

// Each parameter is first written to a packet of its own, so its size is known before it joins the
// reply and no parameter is split between two packets.
void RyServerHandlerConfig::sendConfig(RyServerClient *client, bool bySections, int lastPriority)
{
  if (client == nullptr)
    return;
  RyClientArg clientArg(bySections, lastPriority);
  RyNetPacket reply(32005), entry(32005);
  myDataMutex.lock();
  for (RyConfigSection *section : *myConfig->getSections())
  {
    if (section == nullptr)
      continue;
    // Run again whenever a section goes on in a new packet, so each packet names the section its
    // parameters belong to.
    auto writeSection = [&]() {
      reply.writeInt8('S');
      reply.writeString(section->getName());
      reply.writeString(section->getComment());
    };
    if (bySections)
    {
      reply.empty();
      writeSection();
    }
    else
      writeSection();
    for (const RyConfigArg &param : *section->getParams())
    {
      if (!clientArg.isSendableParamType(param))
        continue;
      entry.empty();
      entry.writeInt8('P');
      // A parameter that cannot be written, or is too long even for an empty packet, is left out
      // and the rest still go.
      if (!clientArg.createPacket(param, &entry) || !entry.isValid())
        continue;
      // Packets being written have no checksum yet: their data runs to
      // their length.
      int entryLength = entry.getLength() - entry.getHeaderLength();
      // An exact fit is allowed: with 100 bytes in the reply and an entry of 50, a room of 150
      // takes it, while a room of 149 does not.
      if (reply.getLength() - reply.getHeaderLength() + entryLength > PACKET_ROOM)
      {
        if (!bySections)
        {
          std::string more;
          if (client->allowPeerLine("configuration too long", &more))
            RyLog::log(RyLog::Terse,
                       "RyServerHandlerConfig: The configuration does not fit in one packet; "
                       "parameters left out (ask with getConfigBySections)%s",
                       more.c_str());
          // Leaves only this section's parameters; the loop goes on with the next section, whose
          // shorter entries may still fit.
          break;
        }
        client->sendPacketTcp(&reply);
        reply.empty();
        writeSection();
      }
      reply.writeBytes(entry.getBuf() + entry.getHeaderLength(), entryLength);
    }
    // Sends what the section has left, or just its name and comment when no parameter was
    // sendable.
    if (bySections)
      client->sendPacketTcp(&reply);
  }
  myDataMutex.unlock();
  // Emptied, the last packet sent is the end mark of the series; for a single packet the same send
  // carries the whole configuration.
  if (bySections)
    reply.empty();
  client->sendPacketTcp(&reply);
}

void RyServerHandlerConfig::netGetConfigSectionFlags(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket reply(32005);
  myDataMutex.lock();
  std::list<RyConfigSection *> *sections = myConfig->getSections();
  reply.writeInt32(static_cast<int32_t>(sections->size()));
  for (RyConfigSection *section : *sections)
  {
    // The count above includes null sections, so each is written as two empty strings to keep the
    // number of pairs equal to it.
    reply.writeString(section != nullptr ? section->getName() : "");
    reply.writeString(section != nullptr ? section->getFlags() : "");
  }
  myDataMutex.unlock();
  client->sendPacketTcp(&reply);
}

// Applies the pairs in the order sent. A failing pair does not stop the later ones, but the first
// error is the one reported, and it keeps the callbacks and the save from running. A request
// without pairs goes straight to those two steps.
void RyServerHandlerConfig::netSetConfig(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  char keyword[TEXT_LENGTH], value[TEXT_LENGTH], error[TEXT_LENGTH];
  std::string firstError;
  myDataMutex.lock();
  while (packet->isValid() && packet->getDataReadLength() < packet->getDataLength())
  {
    packet->bufToStr(keyword, sizeof(keyword));
    packet->bufToStr(value, sizeof(value));
    // Checked after both reads, so a keyword that arrives without its value is never applied.
    if (!packet->isValid())
    {
      firstError = "The request was cut short";
      break;
    }
    bool ok = myConfig->parseKeywordValue(keyword, value, error, sizeof(error), true);
    // An empty string in the reply means success, so a failure that gives no text of its own gets
    // one here.
    if (!ok && firstError.empty())
      firstError = error[0] != '\0' ? error : std::string("Could not set ") + keyword;
  }
  if (firstError.empty())
  {
    // Cleared so that a text found after the callbacks is theirs and not left from a pair.
    error[0] = '\0';
    if (!myConfig->runProcessFileCallbacks(true, error, sizeof(error)))
      firstError = error[0] != '\0' ? error : "The new configuration was not accepted";
  }
  // The file is written only once the callbacks have accepted the values. Without a file name the
  // save is skipped and the request still succeeds.
  if (firstError.empty() && !myFileName.empty() && !myConfig->writeFile(myFileName.c_str()))
    firstError = "Could not save the configuration file";
  myDataMutex.unlock();
  // A peer may send these as often as it likes.
  std::string more;
  if (!firstError.empty())
  {
    // The error text may contain the keyword the client sent, so it is escaped before it reaches
    // the log.
    if (client->allowPeerLine("set configuration failed", &more))
      RyLog::log(RyLog::Normal, "RyServerHandlerConfig: setConfig from %s failed: %s%s",
                 client->getIPString(), RyLog::escaped(firstError).c_str(), more.c_str());
  }
  else if (client->allowActivityLine("configuration set", &more))
    RyLog::log(RyLog::Normal, "RyServerHandlerConfig: Configuration set by %s%s",
               client->getIPString(), more.c_str());
  RyNetPacket reply(32005);
  reply.writeString(firstError.c_str());
  client->sendPacketTcp(&reply);
}

void RyServerHandlerConfig::netReloadConfig(RyServerClient *client, RyNetPacket *)
{
  if (myFileName.empty())
    return;
  myDataMutex.lock();
  const bool reloaded = myConfig->parseFile(myFileName.c_str(), true);
  myDataMutex.unlock();
  std::string more;
  // No reply tells the client of a failure, only the log does. Without a client there is no limit
  // on these lines to ask, so the line is always written.
  if (!reloaded && (client == nullptr || client->allowPeerLine("reload failed", &more)))
    RyLog::log(RyLog::Normal, "RyServerHandlerConfig: Could not reload '%s'%s",
               myFileName.c_str(), more.c_str());
}

void RyServerHandlerConfig::netGetConfigDefaults(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || myDefaults == nullptr)
    return;
  // Stays empty when the request names no section, which selects all of them.
  char only[TEXT_LENGTH] = "";
  if (packet != nullptr && packet->getDataLength() > 0)
    packet->bufToStr(only, sizeof(only));
  RyClientArg clientArg;
  RyNetPacket reply(32005);
  myDataMutex.lock();
  for (RyConfigSection *section : *myDefaults->getSections())
  {
    // Names match whatever their case; a name that matches no section gives an empty reply.
    if (section == nullptr || (only[0] != '\0' && RyUtil::compareNoCase(only, section->getName()) != 0))
      continue;
    // The section goes out as a pair like any parameter, so the client reads the whole reply two
    // strings at a time.
    reply.writeString("Section");
    reply.writeString(section->getName());
    for (const RyConfigArg &param : *section->getParams())
    {
      if (param.getType() == RyConfigArg::SEPARATOR || !clientArg.isSendableParamType(param))
        continue;
      reply.writeString(param.getName());
      clientArg.argTextToBuf(param, &reply);
    }
  }
  myDataMutex.unlock();
  // The writes above are not checked one by one; a reply that outgrew its packet is found here,
  // and then no part of it is sent.
  if (!reply.isValid())
  {
    std::string more;
    if (client->allowPeerLine("defaults too long", &more))
      RyLog::log(RyLog::Terse, "RyServerHandlerConfig: The defaults do not fit in one packet%s",
                 more.c_str());
    return;
  }
  client->sendPacketTcp(&reply);
}
