#ifndef RYSERVERDATA_H
#define RYSERVERDATA_H

#include <atomic>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyFunctor.h"
#include "RyMutex.h"

class RyNetPacket;
class RyServerClient;

/// One named data or command that a server offers its clients: the texts
/// that describe it in the data list, its command number and group, its data
/// flags, the handler that produces its replies, and the callbacks that tell
/// its owner how often it is now wanted and that a client sent it once.
///
/// The server owns the records; they live until the server closes. The flags
/// are guarded by the record's own mutex; everything else is set at
/// construction and only read afterwards.
class RyServerData
{
public:
  /// Called with the client and its packet.
  typedef RyFunctor2<RyServerClient *, RyNetPacket *> Handler;
  /// Gives, for a command and the internal-call flag, the smallest interval
  /// any client asked for (-1 broadcasts only, -2 nobody).
  typedef RyRetFunctor2<long, unsigned int, bool> FrequencyFunctor;
  /// Called with the new frequency and the command.
  typedef RyFunctor2<long, unsigned int> RequestChangedFunctor;

  /// Null texts are stored as empty. The flags text is split at blanks and
  /// '|'; "SLOW_PACKET" and "IDLE_PACKET" among its words mark the data.
  RyServerData(const char *name, const char *description, unsigned int command,
               Handler *functor, const char *argumentDescription,
               const char *returnDescription, const char *commandGroup = nullptr,
               const char *dataFlags = nullptr, FrequencyFunctor *getFrequencyFunctor = nullptr,
               RequestChangedFunctor *requestChangedFunctor = nullptr,
               Handler *requestOnceFunctor = nullptr);
  ~RyServerData() = default;
  RyServerData(const RyServerData &) = delete;
  RyServerData &operator=(const RyServerData &) = delete;

  const char *getName() const { return myName.c_str(); }
  const char *getDescription() const { return myDescription.c_str(); }
  const char *getArgumentDescription() const { return myArgumentDescription.c_str(); }
  const char *getReturnDescription() const { return myReturnDescription.c_str(); }
  const char *getCommandGroup() const { return myCommandGroup.c_str(); }
  unsigned int getCommand() const { return myCommand; }
  Handler *getFunctor() const { return myFunctor; }
  Handler *getRequestOnceFunctor() const { return myRequestOnceFunctor; }
  RequestChangedFunctor *getRequestChangedFunctor() const { return myRequestChangedFunctor; }
  bool isSlowPacket() const { return mySlowPacket; }
  bool isIdlePacket() const { return myIdlePacket; }
  /// Whether the command is meant to run once per packet the client sends
  /// (a listing, a transfer, a deletion): a periodic request for it is
  /// refused. Kept on the server's side; the data list does not carry it.
  void setOneShot(bool oneShot) { myOneShot = oneShot; }
  bool isOneShot() const { return myOneShot.load(); }

  /// The flag words as one text (a copy, taken under the mutex).
  std::string getDataFlagsString();
  /// Whether one flag word equals the given one exactly.
  bool hasDataFlag(const char *dataFlag);
  /// Appends the words of the text; the slow and idle marks stay.
  bool addDataFlags(const char *dataFlags);
  /// Removes the first word equal to the given one; false when none is.
  bool remDataFlag(const char *dataFlag);
  /// Tells the owner the frequency now wanted, when it asked to be told.
  void callRequestChangedFunctor();

protected:
  std::string myName;
  std::string myDescription;
  std::string myArgumentDescription;
  std::string myReturnDescription;
  std::string myCommandGroup;
  unsigned int myCommand;
  Handler *myFunctor;
  FrequencyFunctor *myFrequencyFunctor;
  RequestChangedFunctor *myRequestChangedFunctor;
  Handler *myRequestOnceFunctor;
  RyMutex myDataMutex;
  RyArgumentBuilder myDataFlagsBuilder;
  bool mySlowPacket = false;
  bool myIdlePacket = false;
  std::atomic<bool> myOneShot{false};
};

#endif
