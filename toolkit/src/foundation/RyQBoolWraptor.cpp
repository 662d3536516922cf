/*
 * Passes a bool to a functor that takes the source and a bool, and calls other functors without
 * arguments.
 */
#include "RyQBoolWraptor.h"

#include "RyFunctor.h"

RyQBoolWraptor::RyQBoolWraptor(QObject *source, RyFunctor *functor)
  : RyQWraptor(source, functor)
{
}

RyQBoolWraptor::~RyQBoolWraptor() = default;

void RyQBoolWraptor::invoke(bool value)
{
  if (myFunctor == nullptr)
    return;
  if (auto *withValue = dynamic_cast<RyFunctor2<QObject *, bool> *>(myFunctor))
    withValue->invoke(mySource, value);
  else
    myFunctor->invoke();
}
