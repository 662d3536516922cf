#ifndef RYQMAPLEGENDDIALOG_H
#define RYQMAPLEGENDDIALOG_H

#include <QDialog>

class RyQHasMapView;
class RyQMapLegendBox;

/// A window around the map legend: what each kind of item on the map of
/// the active window looks like.
class RyQMapLegendDialog : public QDialog
{
  Q_OBJECT

public:
  RyQMapLegendDialog(const QString &caption, RyQHasMapView *mapViewHolder, QWidget *parent,
                     bool isModal);
  ~RyQMapLegendDialog() override;

  RyQMapLegendBox *legendBox() const { return myLegendBox; }

public slots:
  /// Follows the map view of the window when it holds one, else none.
  virtual void handleWindowActivated(QWidget *window);

private:
  RyQMapLegendBox *myLegendBox;
};

#endif // RYQMAPLEGENDDIALOG_H
