#ifndef KWECMDMAPITEMSETTYPE_H
#define KWECMDMAPITEMSETTYPE_H

#include <list>
#include <memory>

#include "KwECmdMapItem.h"
#include "RyConfigArg.h"

/// Changes an object's type.  The object's parameters follow the new
/// type's prototype; values survive where name (ignoring case) and kind
/// agree.  Pushed inside its caller's group, so it has no text of its own.
class KwECmdMapItemSetType : public KwECmdMapItem
{
  Q_OBJECT
public:
  KwECmdMapItemSetType(RyQMap *map, RyQCoordDataSubject *subject, const QString &newType);
  ~KwECmdMapItemSetType() override;
  void doRedo() override;
  void undo() override;

  bool isParamsChange() const { return myIsParamsChange; }

  /// The prototype's parameters in its order, each with the subject's
  /// value where a parameter of the same name (ignoring case) and kind
  /// exists; none when the prototype has no parameter list.
  static std::unique_ptr<std::list<RyConfigArg>> paramsForType(RyQCoordDataSubject *prototype,
                                                                RyQCoordDataSubject *subject);

private:
  void apply(const QString &type, const std::list<RyConfigArg> *params, bool markEdited);

  bool myHasData = false;
  QString myNewType;
  QString myOldType;
  std::unique_ptr<std::list<RyConfigArg>> myNewParams;
  std::unique_ptr<std::list<RyConfigArg>> myOldParams;
  bool myIsParamsChange = false;
};

#endif
