/*
 * Registers named text sources and passes each new one to a list of callbacks, refusing a name
 * that was added before. The typed variants first wrap a value functor and its format into a
 * functor that writes text to a buffer, then take the same path through addString. One mutex
 * guards changes to the names, the callbacks and the wrappers. A callback is told only of strings
 * added after it, so it has to be registered before the strings it must see.
 */
#include "RyStringInfoGroup.h"

#include "RyLog.h"
#include "RyStringInfoHolderFunctions.h"

RyStringInfoGroup::RyStringInfoGroup()
{
  myDataMutex.setLogName("RyStringInfoGroup::myDataMutex");
}

RyStringInfoGroup::~RyStringInfoGroup()
{
  // Only the wrappers built by the typed add methods are owned here. Functors and callbacks passed
  // in by the caller are not deleted, and no wrapper may be invoked once the group is gone.
  for (std::list<TextFunctor *>::iterator it = myOwnFunctors.begin(); it != myOwnFunctors.end();
       ++it)
    delete *it;
}

bool RyStringInfoGroup::addString(const char *name, uint16_t maxLength, TextFunctor *functor)
{
  // Replaced before the lookup and the log see it, so two null names count as duplicates.
  const char *text = name == nullptr ? "" : name;
  myDataMutex.lock();
  if (myAddedStrings.find(text) != myAddedStrings.end())
  {
    RyLog::log(RyLog::Normal, "RyStringInfoGroups: Cannot add info '%s', duplicate", text);
    myDataMutex.unlock();
    return false;
  }
  RyLog::log(RyLog::Verbose, "RyStringInfoGroups: Adding info '%s'", text);
  myAddedStrings.insert(text);
  // The mutex stays held while the callbacks run, which keeps the list from changing under the
  // iterator.
  for (std::list<AddStringFunctor *>::iterator it = myAddStringCBList.begin();
       it != myAddStringCBList.end(); ++it)
    (*it)->invoke(text, maxLength, functor);
  RyLog::log(RyLog::Verbose, "RyStringInfoGroups: Added info '%s'", text);
  myDataMutex.unlock();
  return true;
}

template <class V>
static RyStringInfoGroup::TextFunctor *
makeWrapper(void (*wrapper)(char *, uint16_t, RyRetFunctor<V> *, const char *),
            RyRetFunctor<V> *functor, const char *format)
{
  // The null buffer and zero length fill the places of the first two arguments; the wrapper
  // functions return at once on either, so these values write nothing.
  return new RyGlobalFunctor4<char *, uint16_t, RyRetFunctor<V> *, const char *>(
      wrapper, nullptr, 0, functor, format);
}

bool RyStringInfoGroup::addStringInt(const char *name, uint16_t maxLength,
                                     RyRetFunctor<int> *functor, const char *format)
{
  TextFunctor *wrapper = makeWrapper(&RyStringInfoHolderFunctions::intWrapper, functor, format);
  myDataMutex.lock();
  // The lock is released before addString, which takes it again itself. A wrapper whose name is
  // refused as a duplicate stays on this list and is freed by the destructor.
  myOwnFunctors.push_back(wrapper);
  myDataMutex.unlock();
  return addString(name, maxLength, wrapper);
}

bool RyStringInfoGroup::addStringDouble(const char *name, uint16_t maxLength,
                                        RyRetFunctor<double> *functor, const char *format)
{
  TextFunctor *wrapper =
      makeWrapper(&RyStringInfoHolderFunctions::doubleWrapper, functor, format);
  myDataMutex.lock();
  myOwnFunctors.push_back(wrapper);
  myDataMutex.unlock();
  return addString(name, maxLength, wrapper);
}

bool RyStringInfoGroup::addStringBool(const char *name, uint16_t maxLength,
                                      RyRetFunctor<bool> *functor, const char *format)
{
  TextFunctor *wrapper =
      makeWrapper(&RyStringInfoHolderFunctions::boolWrapper, functor, format);
  myDataMutex.lock();
  myOwnFunctors.push_back(wrapper);
  myDataMutex.unlock();
  return addString(name, maxLength, wrapper);
}

bool RyStringInfoGroup::addStringString(const char *name, uint16_t maxLength,
                                        RyRetFunctor<const char *> *functor,
                                        const char *format)
{
  TextFunctor *wrapper =
      makeWrapper(&RyStringInfoHolderFunctions::stringWrapper, functor, format);
  myDataMutex.lock();
  myOwnFunctors.push_back(wrapper);
  myDataMutex.unlock();
  return addString(name, maxLength, wrapper);
}

void RyStringInfoGroup::addAddStringCallback(AddStringFunctor *functor, int position)
{
  myDataMutex.lock();
  // 1 puts the callback ahead of the others, 2 after them; with another value it is logged and not
  // added.
  if (position == 1)
    myAddStringCBList.push_front(functor);
  else if (position == 2)
    myAddStringCBList.push_back(functor);
  else
    RyLog::log(RyLog::Terse, "RyStringInfoGroup::addAddStringCallback: Invalid position.");
  myDataMutex.unlock();
}
