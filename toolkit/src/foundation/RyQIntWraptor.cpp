/*
 * Passes an int on to the functor, together with the source object if the functor takes both, and
 * otherwise calls it without arguments.
 */
#include "RyQIntWraptor.h"

#include "RyFunctor.h"

RyQIntWraptor::RyQIntWraptor(QObject *source, RyFunctor *functor)
  : RyQWraptor(source, functor)
{
}

RyQIntWraptor::~RyQIntWraptor() = default;

void RyQIntWraptor::invoke(int value)
{
  if (myFunctor == nullptr)
    return;
  if (auto *withValue = dynamic_cast<RyFunctor2<QObject *, int> *>(myFunctor))
    withValue->invoke(mySource, value);
  else
    myFunctor->invoke();
}
