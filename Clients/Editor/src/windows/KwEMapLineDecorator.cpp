#include "KwEMapLineDecorator.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapLine.h"

KwEMapLineDecorator::KwEMapLineDecorator(RyQMapCoordItem *item, RyQMapItemUserPrefs *prefs,
                                         RyQMap *map, int layer)
  : KwEMapCoordItemDecorator(2, item, prefs, map, layer)
{
  connectSubject();
}

KwEMapLineDecorator::~KwEMapLineDecorator() = default;

int KwEMapLineDecorator::handleCount()
{
  return 2;
}

bool KwEMapLineDecorator::acceptsItem(RyQMapCoordItem *item)
{
  return item != nullptr && qobject_cast<RyQMapLine *>(item->realItem()) != nullptr;
}

void KwEMapLineDecorator::updateFromSubject()
{
  RyQCoordDataSubject *subject = itemSubject();
  if (subject == nullptr)
    return;
  const QPolygon pts = subject->getPoints();
  RYQ_ASSERT(pts.count() == 2);
  myHandlePoints = pts;
}
