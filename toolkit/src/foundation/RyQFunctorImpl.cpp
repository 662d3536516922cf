/*
 * Attaches functors to the signals of one QObject through wraptors, small receiver objects whose
 * invoke() slot Qt calls. Each connect method checks its arguments, builds the wraptor that fits
 * the functor's arguments and passes it to connectWraptor(), which connects it and files it in
 * myWraptors under the signal name. The disconnect methods find entries there and hand them to
 * removeEntry(). Functors belong to this class from the moment they are passed in, even if
 * connecting fails, and are deleted with their last wraptor unless the caller asks to keep them.
 */
#include "RyQFunctorImpl.h"

#include "RyQBoolWraptor.h"
#include "RyQGlobal.h"
#include "RyQIntWraptor.h"
#include "RyQStringWraptor.h"
#include "RyQWraptor.h"


RyQFunctorImpl::RyQFunctorImpl(QObject *obj)
  : myObject(obj), myWraptors()
{
  RYQ_ASSERT(obj);
}

RyQFunctorImpl::~RyQFunctorImpl()
{
  // A null signal name selects all entries, and false means their functors are deleted too.
  disconnectSignal(nullptr, false);
}

bool RyQFunctorImpl::connectPlainFunctor(const char *signalName, RyFunctor *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  // Qt lets a slot take fewer arguments than the signal sends, so invoke() without arguments fits
  // signals of any signature.
  return connectWraptor(signalName, functor, new RyQWraptor(myObject, functor), SLOT(invoke()));
}

bool RyQFunctorImpl::connectSenderFunctor(const char *signalName, RyFunctor1<QObject *> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQWraptor(myObject, functor), SLOT(invoke()));
}

bool RyQFunctorImpl::connectBoolFunctor(const char *signalName, RyFunctor2<QObject *, bool> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  // The signal's first argument must be a bool here. If it does not match, the connection fails
  // and connectWraptor() disposes of the functor.
  return connectWraptor(signalName, functor, new RyQBoolWraptor(myObject, functor),
                        SLOT(invoke(bool)));
}

bool RyQFunctorImpl::connectIntFunctor(const char *signalName, RyFunctor2<QObject *, int> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQIntWraptor(myObject, functor),
                        SLOT(invoke(int)));
}

bool RyQFunctorImpl::connectStringFunctor(const char *signalName,
                                          RyFunctor2<QObject *, QString> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQStringWraptor(myObject, functor),
                        SLOT(invoke(const QString &)));
}

bool RyQFunctorImpl::connectWraptor(const char *signalName, RyFunctor *functor,
                                    RyQWraptor *wraptor, const char *slotName)
{
  // Every null argument is reported, not only the first.
  bool isOk = RYQ_ASSERT(signalName);
  isOk = RYQ_ASSERT(functor) && isOk;
  isOk = RYQ_ASSERT(wraptor) && isOk;
  isOk = RYQ_ASSERT(slotName) && isOk;
  // The wraptor is filed only after Qt accepts the connection, so myWraptors never holds one that
  // failed to connect.
  if (isOk && myObject != nullptr &&
      QObject::connect(myObject, signalName, wraptor, slotName)) {
    myWraptors.insert(WraptorMap::value_type(signalName, wraptor));
    return true;
  }
  // The wraptor holds the functor: both go, so nothing is left half made
  // (unless another attachment still uses the functor).
  if (wraptor != nullptr)
    deleteWraptor(wraptor, false);
  else
    discardFunctor(functor);
  return false;
}

// Picks the connect method from the functor's real type. argKinds says which argument types to
// try, and a kind is used only if the cast succeeds too. With ARG_BOOL and ARG_INT both set, a
// functor taking an int fails the bool cast and is connected as an int functor. Without a match,
// it is tried as a sender functor and then connected as a plain one.
bool RyQFunctorImpl::connectFunctor(const char *signalName, RyFunctor *functor, int argKinds)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  if (argKinds & ARG_BOOL) {
    if (auto *f = dynamic_cast<RyFunctor2<QObject *, bool> *>(functor))
      return connectBoolFunctor(signalName, f);
  }
  if (argKinds & ARG_INT) {
    if (auto *f = dynamic_cast<RyFunctor2<QObject *, int> *>(functor))
      return connectIntFunctor(signalName, f);
  }
  if (argKinds & ARG_STRING) {
    if (auto *f = dynamic_cast<RyFunctor2<QObject *, QString> *>(functor))
      return connectStringFunctor(signalName, f);
  }
  if (auto *f = dynamic_cast<RyFunctor1<QObject *> *>(functor))
    return connectSenderFunctor(signalName, f);
  return RyQFunctorImpl::connectPlainFunctor(signalName, functor);
}

// Returns true only if an explicit disconnection was tried and Qt reported success. The entry is
// removed and the wraptor deleted in either case, which ends any connection it still has.
bool RyQFunctorImpl::removeEntry(WraptorMap::iterator it, const char *signalName,
                                 bool isTryDisconnect, bool isKeepFunctor)
{
  RyQWraptor *wraptor = it->second;
  bool isDisconnected = false;
  if (isTryDisconnect && myObject != nullptr)
    isDisconnected = QObject::disconnect(myObject, signalName, wraptor, nullptr);
  // The entry must go before deleteWraptor() runs. Otherwise isHeld() would find the functor
  // through this same entry, and it would never be deleted.
  myWraptors.erase(it);
  deleteWraptor(wraptor, isKeepFunctor);
  return isDisconnected;
}

bool RyQFunctorImpl::isHeld(const RyFunctor *functor) const
{
  for (const auto &entry : myWraptors)
    if (entry.second->getFunctor() == functor)
      return true;
  return false;
}

void RyQFunctorImpl::deleteWraptor(RyQWraptor *wraptor, bool isKeepFunctor)
{
  // One functor may be attached several times; it is deleted only with the
  // last wraptor that holds it.
  RyFunctor *functor = wraptor->getFunctor();
  // Releasing first makes the wraptor let go of the functor, so deleting the wraptor leaves it
  // alive for the caller or for the other wraptors.
  if (isKeepFunctor || (functor != nullptr && isHeld(functor)))
    wraptor->releaseFunctor();
  delete wraptor;
}

// On failure the functor is already disposed of, so the connect methods just return false and the
// caller must not use the pointer again unless it was attached elsewhere.
bool RyQFunctorImpl::checkConnectArgs(const char *signalName, RyFunctor *functor)
{
  if (RYQ_ASSERT(signalName) && functor != nullptr)
    return true;
  discardFunctor(functor);
  return false;
}

void RyQFunctorImpl::discardFunctor(RyFunctor *functor)
{
  // A functor that is still attached through another wraptor must survive a failed attempt to
  // attach it again.
  if (functor != nullptr && !isHeld(functor))
    delete functor;
}

// With a functor given, only its first entry for the signal is removed, even if it was attached
// several times. A null functor removes all entries of the signal.
bool RyQFunctorImpl::disconnectFunctor(const char *signalName, RyFunctor *functor,
                                       bool isDeleteFunctor)
{
  if (!RYQ_ASSERT(signalName))
    return false;
  bool isDisconnected = false;
  auto range = myWraptors.equal_range(signalName);
  for (auto it = range.first; it != range.second;) {
    if (functor != nullptr && it->second->getFunctor() != functor) {
      ++it;
      continue;
    }
    // Erasing invalidates only the iterator of the erased entry, so the next one is fetched
    // beforehand.
    auto next = std::next(it);
    // Once one explicit disconnection worked, the later wraptors lose their
    // connections by being deleted.
    if (removeEntry(it, signalName, !isDisconnected, !isDeleteFunctor))
      isDisconnected = true;
    it = next;
    if (functor != nullptr)
      break;
  }
  return isDisconnected;
}

// Without a signal name the whole map is cleared. The result is true if at least one entry was
// disconnected.
bool RyQFunctorImpl::disconnectSignal(const char *signalName, bool isKeepFunctors)
{
  bool isDisconnected = false;
  WraptorMap::iterator first = myWraptors.begin();
  WraptorMap::iterator last = myWraptors.end();
  if (signalName != nullptr) {
    auto range = myWraptors.equal_range(signalName);
    first = range.first;
    last = range.second;
  }
  for (auto it = first; it != last;) {
    auto next = std::next(it);
    if (removeEntry(it, signalName, true, isKeepFunctors))
      isDisconnected = true;
    it = next;
  }
  return isDisconnected;
}

bool RyQFunctorImpl::disconnectFunctorFromAll(RyFunctor *functor, bool isKeepFunctor)
{
  if (functor == nullptr)
    return disconnectSignal(nullptr, false);
  bool isDisconnected = false;
  for (auto it = myWraptors.begin(); it != myWraptors.end();) {
    auto next = std::next(it);
    if (it->second->getFunctor() == functor) {
      // The name is copied because the key belongs to the entry that removeEntry() erases.
      const std::string signal = it->first;
      if (removeEntry(it, signal.c_str(), true, isKeepFunctor))
        isDisconnected = true;
    }
    it = next;
  }
  return isDisconnected;
}

// Looks only at the entries filed under this signal name, spelled exactly as it was when
// connecting.
bool RyQFunctorImpl::isFunctorConnected(const char *signalName, RyFunctor *functor)
{
  if (!RYQ_ASSERT(signalName) || !RYQ_ASSERT(functor))
    return false;
  auto range = myWraptors.equal_range(signalName);
  for (auto it = range.first; it != range.second; ++it)
    if (it->second->getFunctor() == functor)
      return true;
  return false;
}
