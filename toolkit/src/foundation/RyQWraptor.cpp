#include "RyQWraptor.h"

#include "RyFunctor.h"

RyQWraptor::RyQWraptor(QObject *source, RyFunctor *functor)
  : QObject(nullptr), mySource(source), myFunctor(functor)
{
}

RyQWraptor::~RyQWraptor()
{
  delete myFunctor;
  myFunctor = nullptr;
}

void RyQWraptor::invoke()
{
  if (myFunctor == nullptr)
    return;
  // Tested at every call, so one wraptor serves functors that want the
  // source and functors that want nothing.
  if (auto *withSource = dynamic_cast<RyFunctor1<QObject *> *>(myFunctor))
    withSource->invoke(mySource);
  else
    myFunctor->invoke();
}
