#ifndef RYQMAPCOORDITEM_H
#define RYQMAPCOORDITEM_H

#include <QPointer>
#include <QString>

#include "RyQMapItem.h"
#include "RyQMapItemUserPrefs.h"

class RyQCoordDataSubject;

/// The base of the items that show one map object or robot datum held in a
/// coordinate data subject.
///
/// The item follows its subject: it reads the subject once the subject is
/// initialized, again on every data change (or, when it tracks only while
/// visible, only while it is shown on a map that is viewed), and keeps its
/// last state when the subject goes away.  It draws in the style of a
/// shared item preference set and follows its changes.  The item type
/// registry makes one item per map object by cloning a prototype item for
/// the object's subject.
///
/// A subclass provides computeBoundingRect, draw, clone and
/// updateFromSubject, and its constructor ends with connectSubject() and its
/// own handlePrefsChanged().
class RyQMapCoordItem : public RyQMapItem
{
  Q_OBJECT

public:
  RyQMapCoordItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                  RyQMap *map = nullptr, int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapCoordItem() override;

  virtual RyQCoordDataSubject *subject() const;
  /// The item that really draws: this one, or the copy a proxy holds.
  virtual RyQMapCoordItem *realItem();
  /// Whether the subject has a name or a description.
  virtual bool hasToolTip();
  virtual bool isToolTipWanted();
  /// Name, description and up to 20 parameters of the subject.
  virtual QString toolTipText();
  virtual RyQMapItemUserPrefs *userPrefs() const;
  virtual void setItemPrefs(RyQMapItemUserPrefs *prefs);
  /// A new item of the same class for the subject (for a copy of this
  /// item's subject when null), with no map, on the same layer, hidden.
  virtual RyQMapCoordItem *clone(RyQCoordDataSubject *subject) = 0;
  /// Draws the item's symbol centred at (x, y) with the given size in the
  /// painter's units; pixels is that size on screen.  Empty here.
  virtual void drawSymbol(double x, double y, double size, int pixels, QPainter *painter,
                          int flag);
  virtual bool isTrackingOnlyWhileVisible() const;
  /// The rectangle that marks the item in a view.
  virtual RyQRect highlightRect(RyQMapView *view);
  /// Connects to the subject anew; reads it at once when it is initialized.
  virtual void connectSubject();
  /// Copies what the item draws from the subject.
  virtual void updateFromSubject() = 0;
  /// Gives a clone this item's layer and selectable flag, hidden.
  virtual void copyStateTo(RyQMapCoordItem *target);

  void setVisible(bool isVisible) override;

  static int coordObjectCount();
  static void printCoordObjectCount();

public slots:
  virtual void handleDataInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void handlePrefsChanged();

protected:
  RyQCoordDataSubject *mySubject;
  /// Guarded: the preferences belong to a registry (or a toolkit) that a
  /// cloned item may outlive; once they are gone the item keeps the values
  /// it took last and reads null here.
  QPointer<RyQMapItemUserPrefs> myUserPrefs;
  bool myIsTrackOnlyWhileVisible;
  QString myToolTipText;

private:
  static int ourCoordObjectCount;
};

#endif // RYQMAPCOORDITEM_H
