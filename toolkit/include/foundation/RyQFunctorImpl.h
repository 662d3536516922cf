#ifndef RYQFUNCTORIMPL_H
#define RYQFUNCTORIMPL_H

#include <QObject>
#include <QString>
#include <map>
#include <string>

#include "RyFunctor.h"

class RyQWraptor;

/// Attaches robot-library functors to the Qt signals of one object, the
/// bridged object.
///
/// Each attachment makes a wraptor (a small receiver object whose invoke
/// slot calls the functor), connects the signal to it and keeps it under
/// the signal text, so that it can be detached and deleted later.  Signal
/// texts are Qt signal signatures with the signal marker in front, as
/// SIGNAL() makes them, and are compared as text.  The functor may take the
/// bridged object as its first argument and the signal's argument as its
/// second.
///
/// A functor handed to a connect operation belongs to the bridge: it is
/// deleted with its wraptor, and at once when the connection fails; a
/// disconnect operation can hand it back to the caller.  A functor attached
/// several times is deleted only with the last wraptor that holds it.  The bridged object must still
/// exist when the bridge is destroyed: a widget deriving from the bridge
/// names its Qt base first.
class RyQFunctorImpl
{
public:
  /// Argument kinds of connectFunctor, bit flags.
  enum ArgKind {
    ARG_INT = 1,
    ARG_BOOL = 2,
    ARG_STRING = 4
  };

  explicit RyQFunctorImpl(QObject *obj);
  /// Detaches and deletes every wraptor together with its functor.
  virtual ~RyQFunctorImpl();

  RyQFunctorImpl(const RyQFunctorImpl &) = delete;
  RyQFunctorImpl &operator=(const RyQFunctorImpl &) = delete;

  /// A functor called without arguments (or with the bridged object, when
  /// it takes one), on the slot "invoke()".
  virtual bool connectPlainFunctor(const char *signalName, RyFunctor *functor);
  /// A functor called with the bridged object.
  virtual bool connectSenderFunctor(const char *signalName, RyFunctor1<QObject *> *functor);

  /// Detaches functor (or, when null, the first attachment) from one
  /// signal; deletes the detached functor only when isDeleteFunctor is set.
  virtual bool disconnectFunctor(const char *signalName, RyFunctor *functor, bool isDeleteFunctor);
  /// Detaches everything from one signal, or from all signals when
  /// signalName is null; deletes the functors unless isKeepFunctors is set.
  virtual bool disconnectSignal(const char *signalName, bool isKeepFunctors);
  /// Detaches one functor from every signal; deletes it unless isKeepFunctor
  /// is set.  A null functor detaches and deletes everything.
  virtual bool disconnectFunctorFromAll(RyFunctor *functor, bool isKeepFunctor);
  /// Whether a wraptor of the signal holds the functor.
  virtual bool isFunctorConnected(const char *signalName, RyFunctor *functor);

  /// The general entry point: picks the connection by the argument kinds
  /// (ArgKind flags) the signal carries and the functor's type.
  virtual bool connectFunctor(const char *signalName, RyFunctor *functor, int argKinds);
  virtual bool connectBoolFunctor(const char *signalName, RyFunctor2<QObject *, bool> *functor);
  virtual bool connectIntFunctor(const char *signalName, RyFunctor2<QObject *, int> *functor);
  virtual bool connectStringFunctor(const char *signalName, RyFunctor2<QObject *, QString> *functor);

  /// The common last step: connects the signal to the wraptor's slot and
  /// keeps the wraptor; on failure deletes the wraptor with the functor.
  virtual bool connectWraptor(const char *signalName, RyFunctor *functor,
                              RyQWraptor *wraptor, const char *slotName);

protected:
  QObject *getObject() const { return myObject; }
  /// Reports a null signal text; with a signal text or functor missing,
  /// deletes the functor (unless a wraptor holds it) and returns false.
  bool checkConnectArgs(const char *signalName, RyFunctor *functor);

private:
  using WraptorMap = std::multimap<std::string, RyQWraptor *>;

  /// Disconnects, forgets and deletes one entry; hands the functor back
  /// first when isKeepFunctor is set.  Returns whether a Qt connection was
  /// removed explicitly (only tried when isTryDisconnect is set).
  bool removeEntry(WraptorMap::iterator it, const char *signalName,
                   bool isTryDisconnect, bool isKeepFunctor);
  /// Whether a kept wraptor holds the functor.
  bool isHeld(const RyFunctor *functor) const;
  /// Deletes a wraptor that is no longer kept, with its functor unless the
  /// functor is to be kept or another wraptor still holds it.
  void deleteWraptor(RyQWraptor *wraptor, bool isKeepFunctor);
  /// Deletes a functor that failed to attach, unless a wraptor holds it.
  void discardFunctor(RyFunctor *functor);

  QObject *myObject;
  WraptorMap myWraptors;
};

#endif // RYQFUNCTORIMPL_H
