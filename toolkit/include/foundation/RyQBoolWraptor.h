#ifndef RYQBOOLWRAPTOR_H
#define RYQBOOLWRAPTOR_H

#include "RyQWraptor.h"

/// The wraptor of a Qt signal that carries a bool.  invoke(bool) calls an
/// RyFunctor2<QObject*, bool> (or a kind derived from it) with the source and
/// the value; any other functor is called without arguments and the value
/// is dropped.
class RyQBoolWraptor : public RyQWraptor
{
  Q_OBJECT

public:
  RyQBoolWraptor(QObject *source, RyFunctor *functor);
  ~RyQBoolWraptor() override;

  using RyQWraptor::invoke;

public slots:
  virtual void invoke(bool value);
};

#endif // RYQBOOLWRAPTOR_H
