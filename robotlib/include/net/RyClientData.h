#ifndef RYCLIENTDATA_H
#define RYCLIENTDATA_H

#include <list>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyFunctor.h"
#include "RyMutex.h"

class RyNetPacket;

/// The client's record of one named data of a robot server: its name,
/// description and command number, the descriptions of its argument and
/// return, its command group and data flags, and the handlers that receive
/// the server's packets for it. The handlers are not owned.
class RyClientData
{
public:
  RyClientData(const char *name, const char *description, unsigned int command,
               RyFunctor1<RyNetPacket *> *functor = nullptr);
  virtual ~RyClientData();

  const char *getName() const { return myName.c_str(); }
  const char *getDescription() const { return myDescription.c_str(); }
  unsigned int getCommand() const { return myCommand; }
  const char *getArgumentDescription() const { return myArgumentDescription.c_str(); }
  const char *getReturnDescription() const { return myReturnDescription.c_str(); }
  const char *getCommandGroup() const { return myCommandGroup.c_str(); }
  /// The flags text as the server sent it last.
  const char *getDataFlagsText();

  void setArgumentAndReturn(const char *argumentDescription, const char *returnDescription);
  void setCommandGroup(const char *commandGroup);
  /// Adds the flags of a text split at '|' and white space; null is ignored.
  void setDataFlags(const char *dataFlags);
  /// Whether one of the flags equals the given one exactly.
  bool hasDataFlag(const char *dataFlag);

  void lockHandlers() { myMutex.lock(); }
  void unlockHandlers() { myMutex.unlock(); }
  /// Appends a handler (null is ignored).
  void addHandlerFunctor(RyFunctor1<RyNetPacket *> *functor);
  /// Removes every occurrence of the handler.
  void removeHandlerFunctor(RyFunctor1<RyNetPacket *> *functor);
  /// The handlers in the order added; read it with the handlers locked.
  const std::list<RyFunctor1<RyNetPacket *> *> *getHandlers() const { return &myHandlers; }
  /// Whether the handler is registered; call with the handlers locked.
  bool hasHandler(RyFunctor1<RyNetPacket *> *functor) const;

protected:
  std::string myName;
  std::string myDescription;
  unsigned int myCommand;
  std::string myArgumentDescription;
  std::string myReturnDescription;
  std::string myCommandGroup;

  RyMutex myDataMutex;
  std::string myDataFlagsText;
  RyArgumentBuilder myDataFlagsBuilder;

  RyMutex myMutex;
  std::list<RyFunctor1<RyNetPacket *> *> myHandlers;
};

#endif
