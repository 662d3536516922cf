#ifndef RYQTHREAD_H
#define RYQTHREAD_H

#include <QThread>
#include <atomic>

/// Base of the toolkit's worker threads.
///
/// It names the thread, logs its creation and destruction as Qt debug
/// messages, and carries a quit flag that is set when the application is
/// about to quit (or when the owner calls requestQuit) and that the
/// worker's run() polls between its steps.  The owner starts the thread.
///
/// A running QThread must not be deleted: the owner asks the worker to quit
/// and waits for it before deleting it, best in the subclass's destructor,
/// while the subclass's members still exist.  As a last resort this
/// destructor does the same for a thread that is still running.
class RyQThread : public QThread
{
  Q_OBJECT

public:
  /// name may be null; the object has no Qt parent.
  explicit RyQThread(const char *name = nullptr);
  ~RyQThread() override;

  /// The worker's body.  Public, so that a worker can also be run directly
  /// on the calling thread.
  void run() override = 0;

  /// Whether a quit was requested; while it is, every call logs
  /// "<name> thread quitting...".
  virtual bool isQuitRequested();
  /// Sets the quit flag (it is never cleared).  An override that drops work
  /// of its own calls this one.
  virtual void requestQuit();

public slots:
  /// Connected to the application's aboutToQuit(): requests a quit.
  void handleQuit();

private:
  /// The object's name as shown in log lines ("unnamed" without a name).
  QString displayName() const;

  std::atomic<bool> myIsQuitRequested;
};

#endif // RYQTHREAD_H
