#ifndef RYQMAPLEGENDDIALOG_H
#define RYQMAPLEGENDDIALOG_H

#include <QDialog>
#include <QPointer>

class RyQHasMapView;
class RyQMapLegendBox;
class RyQMapView;
class RyQPushButton;

/// A small window around the map legend, which lists the kinds of items a
/// map can show.  It follows whichever window is active: switching to
/// another map window attaches the legend to that window's map.  "&OK"
/// closes it; its owner keeps it and shows it again later.
class RyQMapLegendDialog : public QDialog
{
  Q_OBJECT

public:
  RyQMapLegendDialog(const QString &caption, RyQHasMapView *holder = nullptr,
                     QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQMapLegendDialog() override;

  /// Follows a map view directly (null: none).
  virtual void setMapView(QObject *view);
  RyQMapView *mapView() const { return myMapViewPtr.data(); }
  RyQMapLegendBox *legendBox() const { return myLegendBox; }
  RyQPushButton *okButton() const { return myOkButton; }

public slots:
  virtual void handleWindowActivated(QWidget *window);
  virtual void handleMapDataSet();
  virtual void handleMapDataInitialized();

protected:
  QPointer<RyQMapView> myMapViewPtr;
  RyQMapLegendBox *myLegendBox;
  RyQPushButton *myOkButton;
};

#endif // RYQMAPLEGENDDIALOG_H
