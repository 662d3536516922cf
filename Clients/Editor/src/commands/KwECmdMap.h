#ifndef KWECMDMAP_H
#define KWECMDMAP_H

#include <QPointer>

#include "KwECommand.h"

class RyQMap;

/// Base of the commands that change a map as a whole rather than one of
/// its objects.
class KwECmdMap : public KwECommand
{
  Q_OBJECT
public:
  ~KwECmdMap() override;
  RyQMap *map() const { return myMap.data(); }

protected:
  explicit KwECmdMap(RyQMap *map);

  QPointer<RyQMap> myMap;
};

#endif
