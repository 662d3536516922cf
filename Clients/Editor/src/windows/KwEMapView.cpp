/*
 * Extends the map view with an edit dialog made on demand, a goal signal and a list of decorators
 * that the map holds as items. The list keeps guarded pointers, so a decorator deleted elsewhere
 * turns null instead of dangling.
 */
#include "KwEMapView.h"

#include "KwEEditDialogMapItem.h"
#include "KwEMapCoordItemDecorator.h"
#include "RyQGlobal.h"
#include "RyQMap.h"

KwEMapView::KwEMapView(RyQMap *map, QWidget *parent, const char *name, Qt::WindowFlags flags)
  : RyQMapView(map, parent, name, flags)
{
}

KwEMapView::KwEMapView(RyQMap *map, RyQMapViewUserPrefs *prefs, QWidget *parent,
                       const char *name, Qt::WindowFlags flags)
  : RyQMapView(map, prefs, parent, name, flags)
{
}

KwEMapView::~KwEMapView()
{
  myDecorators.clear();
}

KwEEditDialogMapItem *KwEMapView::editDialog()
{
  if (!myEditDialog)
    myEditDialog = new KwEEditDialogMapItem(tr("Edit Item"), this, "Edit Item Dialog", true);
  return myEditDialog;
}

void KwEMapView::emitGoalPicked(const QString &goalName)
{
  emit goalPicked(goalName);
}

void KwEMapView::addDecorator(KwEMapCoordItemDecorator *decorator)
{
  if (!RYQ_ASSERT(decorator != NULL) || !RYQ_ASSERT(map() != NULL))
    return;
  // A decorator the map refuses stays out of the list and keeps its own settings.
  if (!map()->addItem(decorator, RyQ::UI_LAYER))
    return;
  myDecorators.append(decorator);
  decorator->setSelectable(false);
  decorator->setVisible(false);
  decorator->update();
}

QList<KwEMapCoordItemDecorator *> KwEMapView::decorators()
{
  QList<KwEMapCoordItemDecorator *> result;
  // Entries of deleted decorators are skipped but stay in the list, so the result can be shorter
  // than myDecorators.
  for (const QPointer<KwEMapCoordItemDecorator> &decorator : std::as_const(myDecorators))
    if (decorator)
      result.append(decorator);
  return result;
}

void KwEMapView::mouseMoveEvent(QMouseEvent *event)
{
  RyQMapView::mouseMoveEvent(event);
}
