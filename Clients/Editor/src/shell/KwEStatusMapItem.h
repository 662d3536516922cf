#ifndef KWESTATUSMAPITEM_H
#define KWESTATUSMAPITEM_H

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "RyQCoordDataSubject.h"
#include "RyQMapView.h"

class QHBoxLayout;
class QLabel;
class KwEStableLabel;

/// A status-bar item that describes the map of the active edit window: a
/// title followed by pairs of a name and a value.  It follows the map view
/// of the active edit window and the map's selection; subclasses show the
/// cursor position or the geometry of one selected line, pose or
/// rectangle.  Values use the current coordinate display mode and are
/// written anew when the main window's preferences change.
///
/// Simple labels are indexed from 0, point labels (an x and a y value)
/// from 100.
class KwEStatusMapItem : public QWidget
{
  Q_OBJECT

public:
  explicit KwEStatusMapItem(QWidget *parent = nullptr);
  ~KwEStatusMapItem() override;

  /// Whether this item shows that kind of subject.
  virtual bool isSupported(RyQCoordDataSubject *subject) = 0;
  virtual void updateTitle(RyQCoordDataSubject *subject);
  virtual void setMapView(RyQMapView *view);
  virtual void clearValues();

  RyQMapView *mapView() const { return myMapView.data(); }
  RyQCoordDataSubject *subject() const { return mySubject.data(); }
  QString titleText() const;
  /// The value texts of a label (one for a simple label, two for a point
  /// label), for whoever reads the status bar.
  QStringList valueTexts(int index) const;

  /// The distance between two points, rounded to whole millimetres.
  static double lineLength(const QPoint &start, const QPoint &end);
  /// The direction from start to end in degrees, in (-90, 270].
  static double lineAngle(const QPoint &start, const QPoint &end);

public slots:
  virtual void handleEditWindowActivated(QWidget *window);
  virtual void handleMapSelectionChanged();
  virtual void handleDataChanged() = 0;

protected:
  struct KwEStatusSimpleLabel
  {
    QString myText;
    QLabel *myNameLabel = nullptr;
    KwEStableLabel *myValueLabel = nullptr;
  };
  struct KwEStatusPointLabel
  {
    QString myText;
    QLabel *myNameLabel = nullptr;
    KwEStableLabel *myXLabel = nullptr;
    KwEStableLabel *myYLabel = nullptr;
  };

  void setTitle(const QString &text);
  int addSimpleLabel(const QString &text, const QString &sizingText, int spacing);
  int addCoordLabel(const QString &text);
  int addLengthLabel(const QString &text, int spacing);
  int addAngleLabel(const QString &text);
  int addPointLabel(const QString &text);
  void setCoordLabel(int index, double value);
  void setLengthLabel(int index, double value);
  void setAngleLabel(int index, double degrees);
  void setPointLabel(int index, const QPoint &point);
  void setLabelVisible(int index, bool isVisible);
  /// The single selected subject of the followed map, or null.
  RyQCoordDataSubject *findSelectedSubject();
  KwEStatusSimpleLabel *simpleLabel(int index);
  static QString angleText(double degrees);

  QPointer<RyQMapView> myMapView;
  QPointer<RyQCoordDataSubject> mySubject;
  QHBoxLayout *myLayout;
  QLabel *myTitleLabel;
  QString myDefaultTitle;
  QList<std::shared_ptr<KwEStatusSimpleLabel>> mySimpleLabels;
  QList<std::shared_ptr<KwEStatusPointLabel>> myPointLabels;
};

#endif // KWESTATUSMAPITEM_H
