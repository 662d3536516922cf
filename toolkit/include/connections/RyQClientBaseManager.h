#ifndef RYQCLIENTBASEMANAGER_H
#define RYQCLIENTBASEMANAGER_H

#include <atomic>

/// The process-wide task that runs the network loops of the robot-server
/// connections.
///
/// So far only its shutdown is here, which the environment calls at the
/// end of the program; the task itself, created by the first connection
/// that needs it, comes with the networked robot toolkit.
class RyQClientBaseManager
{
public:
  virtual ~RyQClientBaseManager();

  /// Asks the manager's thread to stop when the manager exists; nothing
  /// otherwise.
  static void shutdown();

protected:
  RyQClientBaseManager();
  /// Ends the network loop at its next pass.
  virtual void stopRunning() = 0;

  static std::atomic<RyQClientBaseManager *> ourIt;
};

#endif // RYQCLIENTBASEMANAGER_H
