#ifndef RYQSYSTEMEVENTFUNCTORIMPL_H
#define RYQSYSTEMEVENTFUNCTORIMPL_H

#include <QPoint>
#include <QString>
#include <QWidget>

#include "RyQFunctorImpl.h"

/// The functor bridge for widgets whose mouse, wheel and key signals carry
/// a point or a text and two integers, so that handlers written as functors
/// can follow them.  A widget derives from it (naming its Qt base first)
/// and passes itself as the bridged object.
class RyQSystemEventFunctorImpl : public RyQFunctorImpl
{
public:
  explicit RyQSystemEventFunctorImpl(QWidget *widget);
  ~RyQSystemEventFunctorImpl() override;

  /// Also recognises functors that take a point or a text and two integers
  /// after the bridged object.
  bool connectPlainFunctor(const char *signalName, RyFunctor *functor) override;
  bool connectSenderFunctor(const char *signalName, RyFunctor1<QObject *> *functor) override;

  /// Whether the key event the widget is handling is an automatic repeat.
  virtual bool isKeyAutoRepeat() = 0;

  virtual bool connectSystemBoolFunctor(const char *signalName,
                                        RyFunctor2<QObject *, bool> *functor);
  virtual bool connectPointFunctor(const char *signalName,
                                   RyFunctor4<QObject *, QPoint, int, int> *functor);
  virtual bool connectTextFunctor(const char *signalName,
                                  RyFunctor4<QObject *, QString, int, int> *functor);
};

#endif // RYQSYSTEMEVENTFUNCTORIMPL_H
