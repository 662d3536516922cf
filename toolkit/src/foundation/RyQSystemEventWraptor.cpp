#include "RyQSystemEventWraptor.h"

#include "RyFunctor.h"

RyQSystemEventWraptor::RyQSystemEventWraptor(QObject *source, RyFunctor *functor)
  : RyQWraptor(source, functor)
{
}

RyQSystemEventWraptor::~RyQSystemEventWraptor() = default;

void RyQSystemEventWraptor::invoke(bool flag)
{
  RyFunctor *functor = getFunctor();
  if (functor == nullptr)
    return;
  if (auto *f = dynamic_cast<RyFunctor2<QObject *, bool> *>(functor))
    f->invoke(getSource(), flag);
  else
    functor->invoke();
}

void RyQSystemEventWraptor::invoke(QPoint point, int a, int b)
{
  RyFunctor *functor = getFunctor();
  if (functor == nullptr)
    return;
  if (auto *f = dynamic_cast<RyFunctor4<QObject *, QPoint, int, int> *>(functor))
    f->invoke(getSource(), point, a, b);
  else
    functor->invoke();
}

void RyQSystemEventWraptor::invoke(const QString &text, int a, int b)
{
  RyFunctor *functor = getFunctor();
  if (functor == nullptr)
    return;
  if (auto *f = dynamic_cast<RyFunctor4<QObject *, QString, int, int> *>(functor))
    f->invoke(getSource(), QString(text), a, b);
  else
    functor->invoke();
}
