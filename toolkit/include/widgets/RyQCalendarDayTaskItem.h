#ifndef RYQCALENDARDAYTASKITEM_H
#define RYQCALENDARDAYTASKITEM_H

#include "RyQCalendarDayItem.h"

class RyQSchedTaskData;

/// The block of a scheduled task, titled with the task's name and
/// parameter values and following their changes.
class RyQCalendarDayTaskItem : public RyQCalendarDayItem
{
  Q_OBJECT
public:
  explicit RyQCalendarDayTaskItem(QWidget *parent, const char *name = nullptr);
  ~RyQCalendarDayTaskItem() override;

  int itemKind() override;
  QString displayName() override;
  void setSchedInfo(RyQHasSchedTime *info) override;
  QColor applyStatusColor(int entry) override;

public slots:
  virtual void handleParamsChanged();

protected:
  RyQSchedTaskData *mySchedTaskData = nullptr;
};

#endif
