/*
 * Connects signals of a widget to functors that take the sender, with or without further
 * arguments. connectPlainFunctor finds the functor's real type with dynamic_cast and hands it to
 * the matching connect method, which wraps it in a RyQSystemEventWraptor and names the invoke slot
 * whose parameters fit.
 */
#include "RyQSystemEventFunctorImpl.h"

#include "RyQGlobal.h"
#include "RyQSystemEventWraptor.h"

RyQSystemEventFunctorImpl::RyQSystemEventFunctorImpl(QWidget *widget)
  : RyQFunctorImpl(widget)
{
}

RyQSystemEventFunctorImpl::~RyQSystemEventFunctorImpl() = default;

bool RyQSystemEventFunctorImpl::connectPlainFunctor(const char *signalName, RyFunctor *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  if (auto *f = dynamic_cast<RyFunctor4<QObject *, QPoint, int, int> *>(functor))
    return connectPointFunctor(signalName, f);
  if (auto *f = dynamic_cast<RyFunctor4<QObject *, QString, int, int> *>(functor))
    return connectTextFunctor(signalName, f);
  if (auto *f = dynamic_cast<RyFunctor1<QObject *> *>(functor))
    return connectSenderFunctor(signalName, f);
  // A functor taking sender and bool matches none of the casts above, so it goes to the base class
  // as well.
  return RyQFunctorImpl::connectPlainFunctor(signalName, functor);
}

bool RyQSystemEventFunctorImpl::connectSenderFunctor(const char *signalName,
                                                     RyFunctor1<QObject *> *functor)
{
  // Checked before the new below, so a refused call creates no wraptor.
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQSystemEventWraptor(getObject(), functor),
                        SLOT(invoke()));
}

bool RyQSystemEventFunctorImpl::connectSystemBoolFunctor(const char *signalName,
                                                         RyFunctor2<QObject *, bool> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQSystemEventWraptor(getObject(), functor),
                        SLOT(invoke(bool)));
}

bool RyQSystemEventFunctorImpl::connectPointFunctor(
  const char *signalName, RyFunctor4<QObject *, QPoint, int, int> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  return connectWraptor(signalName, functor, new RyQSystemEventWraptor(getObject(), functor),
                        SLOT(invoke(QPoint, int, int)));
}

bool RyQSystemEventFunctorImpl::connectTextFunctor(
  const char *signalName, RyFunctor4<QObject *, QString, int, int> *functor)
{
  if (!checkConnectArgs(signalName, functor))
    return false;
  // The slot text must match a slot of the wraptor, parameter types included: SLOT() makes a
  // string that Qt looks up at run time, so a mismatch still compiles.
  return connectWraptor(signalName, functor, new RyQSystemEventWraptor(getObject(), functor),
                        SLOT(invoke(const QString &, int, int)));
}
