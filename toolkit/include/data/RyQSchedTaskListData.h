#ifndef RYQSCHEDTASKLISTDATA_H
#define RYQSCHEDTASKLISTDATA_H

#include "RyQTaskListData.h"

/// The item list of a schedule: it accepts only schedule items, keeps them
/// in insertion order and allows several items of one name (the same
/// route may be scheduled at several times).
class RyQSchedTaskListData : public RyQTaskListData
{
  Q_OBJECT

public:
  explicit RyQSchedTaskListData(const QString &name, QObject *parent = nullptr,
                                const char *objectName = nullptr);
  ~RyQSchedTaskListData() override;

  bool isFlag0Set() override;
  bool isNameIndexed() override;
  bool isOrdered() override;
  /// Refuse a task that is not a schedule item.
  bool append(RyQTaskData *task, bool emitSignals) override;
  bool insert(RyQTaskData *task, int index, bool emitSignals) override;
  /// A list of clones of the items, in order, marked initialized.
  RyQTaskListData *clone() override;
};

#endif // RYQSCHEDTASKLISTDATA_H
