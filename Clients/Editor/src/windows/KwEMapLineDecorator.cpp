/*
 * Puts the handles on the points of the line's subject and lends out one resizer, made on first
 * use and reused for later drags. createUpdater() looks up the handle under the pick rectangle,
 * then gives the resizer its item, end and grab offset.
 */
#include "KwEMapLineDecorator.h"

#include "KwEMapLineResizer.h"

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

RyQMapCoordItemUpdater *KwEMapLineDecorator::createUpdater(const RyQRect &pickRect)
{
  const int i = findHandle(pickRect);
  if (i < 0 || i >= myHandlePoints.size())
    return nullptr;
  if (!myResizer)
    myResizer = std::make_unique<KwEMapLineResizer>();
  const QPoint center(static_cast<int>((pickRect.left() + pickRect.right()) / 2),
                      static_cast<int>((pickRect.top() + pickRect.bottom()) / 2));
  myResizer->setMapItem(realMapItem());
  // Handle 0 is the line's start and handle 1 its end.
  myResizer->setMoveEnd(i > 0);
  // A handle at (100, 50) picked around (98, 51) gives the offset (2, -1).
  myResizer->setOffset(QPointF(myHandlePoints.at(i) - center));
  // The decorator keeps ownership, so the caller must not delete the result.
  return myResizer.get();
}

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
