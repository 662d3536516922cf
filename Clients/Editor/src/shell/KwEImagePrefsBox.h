#ifndef KWEIMAGEPREFSBOX_H
#define KWEIMAGEPREFSBOX_H

#include <QPointer>

#include "RyQRect.h"
#include "RyQUserPrefsBox.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class KwEImageUserPrefs;
class RyQDoubleSpinBox;
class RyQMap;
class RyQMapView;

/// The page that edits the image export preferences in the terms a person
/// thinks in: the printed width and height of the picture, in inches or
/// centimetres and in the proportions of the map, and the map resolution
/// in millimetres per pixel, all three kept consistent.  The page edits the
/// preferences directly; it has no persistent set of its own.
class KwEImagePrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  enum Unit
  {
    INCHES = 0,
    CENTIMETERS = 1
  };

  KwEImagePrefsBox(KwEImageUserPrefs *prefs, QObject *map, QWidget *parent = nullptr,
                   const char *name = nullptr);
  ~KwEImagePrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setImagePrefs(KwEImageUserPrefs *prefs);
  virtual KwEImageUserPrefs *imagePrefs();

  /// Lengths in the current unit to and from whole millimetres.
  virtual int toMillimeters(double length);
  virtual double toUnits(int mm);
  /// Sizes in millimetres in the map's proportions; 1 without a map.
  virtual int calculateHeightFromWidth(int width);
  virtual int calculateWidthFromHeight(int height);
  /// The resolution (mm of map per pixel) at 100 pixels an inch; the exact
  /// value is kept, the returned one is truncated.
  virtual int calculateResolutionFromWidth(int width);
  /// The printed width for a resolution; 0 (reported) for one that is not
  /// positive.
  virtual int calculateWidthFromResolution(int resolution);
  /// The rectangle with x and y exchanged when the picture is landscape.
  virtual RyQRect orientRect(const RyQRect &rect);
  /// What a picture of the map takes in (millimetres): every shown item and
  /// every scan point of the point layers that the view shows (all of them
  /// without a view).  The scan points are drawn by tiles, which count in
  /// no item's bounds.
  static RyQRect pictureExtent(RyQMap *map, RyQMapView *view);

  QComboBox *unitChooser() const { return myUnitChooser; }
  RyQDoubleSpinBox *widthField() const { return myWidthField; }
  RyQDoubleSpinBox *heightField() const { return myHeightField; }
  QSpinBox *resolutionField() const { return myResolutionField; }
  QSpinBox *qualityField() const { return myQualityField; }
  QCheckBox *scaleInNameCheckBox() const { return myScaleInNameCheckBox; }

public slots:
  virtual void handlePrefsChanged();
  virtual void handleUnitsActivated(int unit);
  virtual void handleWidthChanged(double width);
  virtual void handleHeightChanged(double height);
  virtual void handleResolutionChanged(int resolution);

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  /// The map's extent in millimetres (oriented), as its picture takes it
  /// in; false without a map.
  bool mapSize(double *width, double *height);
  void showLengths(int widthMm, int heightMm);

  QPointer<RyQMap> myMap;
  int myUnit;
  bool myIsUpdating;
  double myRealResolution;
  bool myIsLandscape;
  QComboBox *myUnitChooser;
  RyQDoubleSpinBox *myWidthField;
  RyQDoubleSpinBox *myHeightField;
  QSpinBox *myResolutionField;
  QSpinBox *myQualityField;
  QCheckBox *myScaleInNameCheckBox;
};

#endif // KWEIMAGEPREFSBOX_H
