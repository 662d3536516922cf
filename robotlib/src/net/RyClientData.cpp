#include "RyClientData.h"

#include <cstring>

RyClientData::RyClientData(const char *name, const char *description, unsigned int command,
                           RyFunctor1<RyNetPacket *> *functor)
  : myName(name != nullptr ? name : ""), myDescription(description != nullptr ? description : ""),
    myCommand(command), myDataFlagsBuilder(512, '|')
{
  myDataMutex.setLogName("RyClientData::myDataMutex");
  myMutex.setLogName("RyClientData::myMutex");
  myDataFlagsBuilder.setQuiet(true);
  if (functor != nullptr)
    addHandlerFunctor(functor);
}

RyClientData::~RyClientData() = default;

const char *RyClientData::getDataFlagsText()
{
  myDataMutex.lock();
  const char *text = myDataFlagsText.c_str();
  myDataMutex.unlock();
  return text;
}

void RyClientData::setArgumentAndReturn(const char *argumentDescription,
                                        const char *returnDescription)
{
  myArgumentDescription = argumentDescription != nullptr ? argumentDescription : "";
  myReturnDescription = returnDescription != nullptr ? returnDescription : "";
}

void RyClientData::setCommandGroup(const char *commandGroup)
{
  myCommandGroup = commandGroup != nullptr ? commandGroup : "";
}

void RyClientData::setDataFlags(const char *dataFlags)
{
  if (dataFlags == nullptr)
    return;
  myDataMutex.lock();
  myDataFlagsText = dataFlags;
  // Plain text: a '%' in the flags is kept as it is.
  myDataFlagsBuilder.addSplit(dataFlags);
  myDataMutex.unlock();
}

bool RyClientData::hasDataFlag(const char *dataFlag)
{
  if (dataFlag == nullptr)
    return false;
  bool found = false;
  myDataMutex.lock();
  for (size_t i = 0; i < myDataFlagsBuilder.getCount() && !found; ++i)
  {
    const char *arg = myDataFlagsBuilder.getArg(i);
    found = arg != nullptr && std::strcmp(arg, dataFlag) == 0;
  }
  myDataMutex.unlock();
  return found;
}

void RyClientData::addHandlerFunctor(RyFunctor1<RyNetPacket *> *functor)
{
  if (functor == nullptr)
    return;
  myMutex.lock();
  myHandlers.push_back(functor);
  myMutex.unlock();
}

void RyClientData::removeHandlerFunctor(RyFunctor1<RyNetPacket *> *functor)
{
  myMutex.lock();
  myHandlers.remove(functor);
  myMutex.unlock();
}

bool RyClientData::hasHandler(RyFunctor1<RyNetPacket *> *functor) const
{
  for (RyFunctor1<RyNetPacket *> *handler : myHandlers)
    if (handler == functor)
      return true;
  return false;
}
