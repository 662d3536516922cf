#include "RyServerData.h"

#include <cstring>

namespace
{
const char *orEmpty(const char *text) { return text != nullptr ? text : ""; }
}

RyServerData::RyServerData(const char *name, const char *description, unsigned int command,
                           Handler *functor, const char *argumentDescription,
                           const char *returnDescription, const char *commandGroup,
                           const char *dataFlags, FrequencyFunctor *getFrequencyFunctor,
                           RequestChangedFunctor *requestChangedFunctor,
                           Handler *requestOnceFunctor)
  : myName(orEmpty(name)), myDescription(orEmpty(description)),
    myArgumentDescription(orEmpty(argumentDescription)),
    myReturnDescription(orEmpty(returnDescription)), myCommandGroup(orEmpty(commandGroup)),
    myCommand(command), myFunctor(functor), myFrequencyFunctor(getFrequencyFunctor),
    myRequestChangedFunctor(requestChangedFunctor), myRequestOnceFunctor(requestOnceFunctor),
    myDataFlagsBuilder(512, '|')
{
  myDataMutex.setLogName("RyServerData::myDataMutex");
  myDataFlagsBuilder.setQuiet(true);
  if (dataFlags != nullptr && dataFlags[0] != '\0')
    myDataFlagsBuilder.addSplit(dataFlags);
  mySlowPacket = hasDataFlag("SLOW_PACKET");
  myIdlePacket = hasDataFlag("IDLE_PACKET");
}

std::string RyServerData::getDataFlagsString()
{
  myDataMutex.lock();
  std::string text = myDataFlagsBuilder.getFullString();
  myDataMutex.unlock();
  return text;
}

bool RyServerData::hasDataFlag(const char *dataFlag)
{
  if (dataFlag == nullptr)
    return false;
  bool found = false;
  myDataMutex.lock();
  for (size_t i = 0; i < myDataFlagsBuilder.getCount() && !found; ++i)
  {
    const char *word = myDataFlagsBuilder.getArg(i);
    found = word != nullptr && std::strcmp(word, dataFlag) == 0;
  }
  myDataMutex.unlock();
  return found;
}

bool RyServerData::addDataFlags(const char *dataFlags)
{
  myDataMutex.lock();
  if (dataFlags != nullptr && dataFlags[0] != '\0')
    myDataFlagsBuilder.addSplit(dataFlags);
  myDataMutex.unlock();
  return true;
}

bool RyServerData::remDataFlag(const char *dataFlag)
{
  if (dataFlag == nullptr)
    return false;
  bool removed = false;
  myDataMutex.lock();
  for (size_t i = 0; i < myDataFlagsBuilder.getCount(); ++i)
  {
    const char *word = myDataFlagsBuilder.getArg(i);
    if (word != nullptr && std::strcmp(word, dataFlag) == 0)
    {
      myDataFlagsBuilder.removeArg(i, false);
      removed = true;
      break;
    }
  }
  myDataMutex.unlock();
  return removed;
}

void RyServerData::callRequestChangedFunctor()
{
  if (myFrequencyFunctor == nullptr || myRequestChangedFunctor == nullptr)
    return;
  long frequency = myFrequencyFunctor->invokeWithResult(myCommand, true);
  myRequestChangedFunctor->invoke(frequency, myCommand);
}
