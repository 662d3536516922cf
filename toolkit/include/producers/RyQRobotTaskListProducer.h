#ifndef RYQROBOTTASKLISTPRODUCER_H
#define RYQROBOTTASKLISTPRODUCER_H

#include "RyQDataProducer.h"

class RyQTaskListData;

/// The producer of the tasks a robot offers (its task list, or the tasks
/// its schedules may use).  The robot toolkit makes the subject with the
/// producer and then attaches it, once, on the GUI thread.
class RyQRobotTaskListProducer : public RyQDataProducer
{
public:
  /// Attaches the subject and asks for the list; a null subject or a
  /// second attachment is refused (reported).
  virtual void setTaskListData(RyQTaskListData *taskListData) = 0;

protected:
  /// The attached subject; not owned, null until attached.
  RyQTaskListData *myTaskListData = nullptr;
};

#endif // RYQROBOTTASKLISTPRODUCER_H
