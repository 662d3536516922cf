#ifndef KWECMDMAPDATALINES_H
#define KWECMDMAPDATALINES_H

#include <QPointer>

#include "KwECommand.h"

class RyQMap;

/// Base of the commands that change the scan data lines of a map (a
/// change of the map's content).
class KwECmdMapDataLines : public KwECommand
{
  Q_OBJECT
public:
  explicit KwECmdMapDataLines(RyQMap *map);
  ~KwECmdMapDataLines() override;

  RyQMap *map() const { return myMap; }

protected:
  QPointer<RyQMap> myMap;
};

#endif
