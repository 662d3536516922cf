#ifndef KWECMDMAPITEMSETPARAMS_H
#define KWECMDMAPITEMSETPARAMS_H

#include <list>
#include <memory>

#include "KwECmdMapItem.h"
#include "RyConfigArg.h"

/// Sets the values of an object's parameters.  The given list must name
/// the object's parameters in their order; otherwise the command changes
/// no parameter.
class KwECmdMapItemSetParams : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemSetParams(RyQMap *map, RyQCoordDataSubject *subject,
                         const std::list<RyConfigArg> *newParams);
  ~KwECmdMapItemSetParams() override;
  void doRedo() override;
  void undo() override;

  bool hasParams() const { return myNewParams != nullptr; }

private:
  void replace(const std::list<RyConfigArg> *params);

  std::unique_ptr<std::list<RyConfigArg>> myNewParams;
  std::unique_ptr<std::list<RyConfigArg>> myOldParams;
};

#endif
