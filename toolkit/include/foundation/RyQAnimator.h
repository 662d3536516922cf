#ifndef RYQANIMATOR_H
#define RYQANIMATOR_H

#include <QList>
#include <QObject>

class QTimer;
class RyQHasAnimation;

/// The process-wide clock of small animations in the user interface.
///
/// One timer on the GUI thread calls every registered animation once per
/// tick, in order of registration.  It runs only while at least one
/// animation is registered and the interval is positive; the interval is
/// the main-window preferences' animation interval and follows them.  The
/// animator does not own its animations, and does not notice their
/// destruction: an animation is removed before it is destroyed.
class RyQAnimator : public QObject
{
  Q_OBJECT

public:
  /// The singleton, made on the first call; never deleted.
  static RyQAnimator *getIt();

  /// Made with 100 ms, or the main-window preferences' interval when the
  /// environment has them (and following them from then on).
  RyQAnimator();
  ~RyQAnimator() override;

  /// A positive interval ticks; 0 or less stops the ticks.
  virtual void setTimeout(int msecs);
  virtual void addAnimation(RyQHasAnimation *animation);
  virtual void removeAnimation(RyQHasAnimation *animation);

  int getTimeout() const { return myTimeout; }
  /// The timer, null until first needed.
  QTimer *getTimer() const { return myTimer; }
  bool hasAnimation(RyQHasAnimation *animation) const;

public slots:
  /// One tick.
  virtual void handleTimeout();
  virtual void handleMainWindowPrefsChanged();

protected:
  void makeTimer();

  QTimer *myTimer;
  int myTimeout;
  QList<RyQHasAnimation *> myAnimations;
};

#endif // RYQANIMATOR_H
