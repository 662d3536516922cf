#ifndef RYQSYSTEMEVENTWRAPTOR_H
#define RYQSYSTEMEVENTWRAPTOR_H

#include <QPoint>
#include <QString>

#include "RyQWraptor.h"

/// The wraptor of RyQSystemEventFunctorImpl: besides the plain invoke() it
/// receives a flag, or a point or a text with two integers (mouse, wheel
/// and key signals), and hands them to its functor after the bridged
/// object.  A functor of another kind is invoked without arguments.
class RyQSystemEventWraptor : public RyQWraptor
{
  Q_OBJECT

public:
  RyQSystemEventWraptor(QObject *source, RyFunctor *functor);
  ~RyQSystemEventWraptor() override;

  using RyQWraptor::invoke;

public slots:
  virtual void invoke(bool flag);
  virtual void invoke(QPoint point, int a, int b);
  virtual void invoke(const QString &text, int a, int b);
};

#endif // RYQSYSTEMEVENTWRAPTOR_H
