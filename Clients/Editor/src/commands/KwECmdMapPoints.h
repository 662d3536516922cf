#ifndef KWECMDMAPPOINTS_H
#define KWECMDMAPPOINTS_H

#include <QPointer>

#include "KwECommand.h"

class RyQMap;

/// Base of the commands that change the scan points of a map (a change of
/// the map's content).
class KwECmdMapPoints : public KwECommand
{
  Q_OBJECT
public:
  explicit KwECmdMapPoints(RyQMap *map);
  ~KwECmdMapPoints() override;

  RyQMap *map() const { return myMap; }

protected:
  QPointer<RyQMap> myMap;
};

#endif
