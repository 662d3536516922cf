#ifndef RYQREDAVUZOV_H
#define RYQREDAVUZOV_H

#include "RyQArgInfo.h"
#include "RyQArgInfoHasParamsHelper.h"

class RyQCoordDataSubject;

/// "Params" of the "RedavUzov:" section: the parameter values of one map
/// object, by position in the order its type declares them.
class RyQRedavUzov : public RyQArgInfo
{
public:
  RyQRedavUzov(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRedavUzov() override;

  /// 1 when the named object's values were read, 2 otherwise.
  int process(RyArgumentBuilder *args) override;
  /// False; never reached.
  bool processParams() override;
  using RyQArgInfo::addArgBuilder;
  /// 0 without object or map data, 1 for a line appended, 2 when the
  /// values cannot be written.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQCoordDataSubject *coordData);

private:
  RyQArgInfoHasParamsHelper myParamsHelper;
};

#endif // RYQREDAVUZOV_H
