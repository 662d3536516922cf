/*
 * Passes a string signal on to a functor: one taking sender and string gets both, any other is
 * invoked without arguments.
 */
#include "RyQStringWraptor.h"

#include "RyFunctor.h"

RyQStringWraptor::RyQStringWraptor(QObject *source, RyFunctor *functor)
  : RyQWraptor(source, functor)
{
}

RyQStringWraptor::~RyQStringWraptor() = default;

void RyQStringWraptor::invoke(const QString &value)
{
  if (myFunctor == nullptr)
    return;
  if (auto *withValue = dynamic_cast<RyFunctor2<QObject *, QString> *>(myFunctor))
    withValue->invoke(mySource, QString(value));
  else
    myFunctor->invoke();
}
