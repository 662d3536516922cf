#ifndef KWEMAPVIEW_H
#define KWEMAPVIEW_H

#include <QList>
#include <QPointer>

#include "RyQMapView.h"

class KwEEditDialogMapItem;
class KwEMapCoordItemDecorator;

/// The map view of an edit map window: a map view that holds the item
/// decorators drawn over the selected object, and announces a goal picked
/// with the mouse.
class KwEMapView : public RyQMapView
{
  Q_OBJECT

public:
  KwEMapView(RyQMap *map, QWidget *parent = nullptr, const char *name = nullptr,
             Qt::WindowFlags flags = Qt::WindowFlags());
  KwEMapView(RyQMap *map, RyQMapViewUserPrefs *prefs, QWidget *parent = nullptr,
             const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  /// The decorators are items of the map and go with it.
  ~KwEMapView() override;

  /// The dialog in which map objects' properties are edited: made on the
  /// first call (modal, "Edit Item") and kept.
  virtual KwEEditDialogMapItem *editDialog();
  /// Emits goalPicked(name).
  virtual void emitGoalPicked(const QString &goalName);
  /// Puts the decorator on the view's map on the top layer, unselectable
  /// and hidden, and keeps it in the list.  Refused without a decorator or
  /// without a map.
  virtual void addDecorator(KwEMapCoordItemDecorator *decorator);
  /// The decorators still alive, in the order added.
  virtual QList<KwEMapCoordItemDecorator *> decorators();

signals:
  void goalPicked(const QString &goalName);

protected:
  void mouseMoveEvent(QMouseEvent *event) override;

  QPointer<KwEEditDialogMapItem> myEditDialog;
  QList<QPointer<KwEMapCoordItemDecorator>> myDecorators;
};

#endif
