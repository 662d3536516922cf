#ifndef RYQMAPPINGSTATUSDATA_H
#define RYQMAPPINGSTATUSDATA_H

#include <QString>

#include "RyQDataSubject.h"

/// Whether the robot is making a map, the name of that map, and the
/// results of the last start and end requests (3: no result yet; a start
/// result of 1 means a mapping already runs, 2 that the robot could not
/// start; an end result of 1 that no mapping ran).
class RyQMappingStatusData : public RyQDataSubject
{
  Q_OBJECT

public:
  static constexpr int NO_RESULT = 3;

  RyQMappingStatusData(int robotId, RyQDataProducer *producer);
  ~RyQMappingStatusData() override;

  int robotId() override;

  virtual bool isMapping();
  virtual QString getMappingName();
  virtual int getStartResult();
  virtual int getEndResult();
  /// Each notifies on a change.
  virtual void setMapping(bool isMapping);
  virtual void setMappingName(const QString &name);
  virtual void setStartResult(int result);
  virtual void setEndResult(int result);
  /// Stores all four and always notifies.
  virtual void setMappingStatus(bool isMapping, const QString &name, int startResult,
                                int endResult);

  RyQDataProducer *getMappingProducer() const { return myMappingProducer; }

protected:
  template <typename T>
  void setIfChanged(T &field, const T &value, const char *lockerName)
  {
    lock(lockerName);
    const bool changed = !(field == value);
    field = value;
    unlock(lockerName);
    if (changed)
      postDataChanged();
  }

  int myRobotId;
  RyQDataProducer *myMappingProducer;
  bool myIsMapping;
  QString myMappingName;
  int myStartResult;
  int myEndResult;
};

#endif // RYQMAPPINGSTATUSDATA_H
