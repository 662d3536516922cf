#ifndef RYQMAPCOORDITEMUPDATER_H
#define RYQMAPCOORDITEMUPDATER_H

#include <QPointF>
#include <QPointer>

class RyQMapCoordItem;
class RyQMapItemEditorUserPrefs;

/// Turns a mouse gesture on a map view into changes of one item's data
/// subject: startEdit gives the gesture's first map point, moveTo every
/// later one, endEdit its end.  Points are map millimetres; the subjects
/// store them truncated toward zero.  The updater repaints nothing itself:
/// each change reaches the item through its subject.
///
/// The item and the editing styles are held by guarded pointers; an
/// updater deletes neither.
class RyQMapCoordItemUpdater
{
public:
  RyQMapCoordItemUpdater();
  virtual ~RyQMapCoordItemUpdater();

  RyQMapCoordItemUpdater(const RyQMapCoordItemUpdater &) = delete;
  RyQMapCoordItemUpdater &operator=(const RyQMapCoordItemUpdater &) = delete;

  /// The first point of a gesture; zoom is the view's pixels per
  /// millimetre.
  virtual void startEdit(const QPointF &point, double zoom) = 0;
  /// The current point of the gesture.
  virtual void moveTo(const QPointF &point, double zoom) = 0;
  /// The end of the gesture.
  virtual void endEdit();

  virtual void setMapItem(RyQMapCoordItem *item);
  virtual RyQMapCoordItem *mapItem();
  /// The item's real item (the one holding the subject); null without an
  /// item.
  virtual RyQMapCoordItem *realMapItem();

  /// The styles the placing handler gives the item while it is edited.
  virtual void setEditorPrefs(RyQMapItemEditorUserPrefs *prefs);
  virtual RyQMapItemEditorUserPrefs *editorPrefs();

  /// In screen pixels: a move that stays this close to the gesture's
  /// reference point counts as no move.
  virtual int snapDistance();
  /// A negative distance is reported and stored as 0.
  virtual void setSnapDistance(int d);

protected:
  QPointer<RyQMapCoordItem> myItem;
  QPointer<RyQMapItemEditorUserPrefs> myEditorPrefs;
  int mySnapDistance;
};

#endif // RYQMAPCOORDITEMUPDATER_H
