#ifndef RYQINTWRAPTOR_H
#define RYQINTWRAPTOR_H

#include "RyQWraptor.h"

/// The wraptor of a Qt signal that carries an int.  invoke(int) calls an
/// RyFunctor2<QObject*, int> (or a kind derived from it) with the source and
/// the value; any other functor is called without arguments and the value
/// is dropped.
class RyQIntWraptor : public RyQWraptor
{
  Q_OBJECT

public:
  RyQIntWraptor(QObject *source, RyFunctor *functor);
  ~RyQIntWraptor() override;

  using RyQWraptor::invoke;

public slots:
  virtual void invoke(int value);
};

#endif // RYQINTWRAPTOR_H
