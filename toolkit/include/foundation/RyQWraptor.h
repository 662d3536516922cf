#ifndef RYQWRAPTOR_H
#define RYQWRAPTOR_H

#include <QObject>

class RyFunctor;

/// The Qt object through which a Qt signal without arguments calls a robot
/// library functor.  The signal is connected to invoke(); the functor is
/// called with the source object when it takes one (an RyFunctor1 of
/// QObject*, or a kind derived from it), otherwise without arguments.
///
/// The wraptor owns its functor and deletes it with itself.
class RyQWraptor : public QObject
{
  Q_OBJECT

public:
  /// source is the object whose signal is connected (not owned); functor
  /// may be null, in which case invoking does nothing.
  RyQWraptor(QObject *source, RyFunctor *functor);
  ~RyQWraptor() override;

  QObject *getSource() const { return mySource; }
  RyFunctor *getFunctor() const { return myFunctor; }
  /// Lets go of the functor without deleting it and returns it, so that
  /// its owner can take it back before the wraptor is deleted.
  RyFunctor *releaseFunctor()
  {
    RyFunctor *functor = myFunctor;
    myFunctor = nullptr;
    return functor;
  }

public slots:
  virtual void invoke();

protected:
  QObject *mySource;
  RyFunctor *myFunctor;
};

#endif // RYQWRAPTOR_H
