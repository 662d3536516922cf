#ifndef RYQSTRINGWRAPTOR_H
#define RYQSTRINGWRAPTOR_H

#include <QString>

#include "RyQWraptor.h"

/// The wraptor of a Qt signal that carries a text.  invoke(const QString &)
/// calls an RyFunctor2<QObject*, QString> (or a kind derived from it) with
/// the source and a copy of the text; any other functor is called without arguments and the value
/// is dropped.
class RyQStringWraptor : public RyQWraptor
{
  Q_OBJECT

public:
  RyQStringWraptor(QObject *source, RyFunctor *functor);
  ~RyQStringWraptor() override;

  using RyQWraptor::invoke;

public slots:
  virtual void invoke(const QString &value);
};

#endif // RYQSTRINGWRAPTOR_H
