/*
 * Keeps width, height and map resolution in step with one another and with one KwEImageUserPrefs.
 * Whichever of the three the user edits, its handler works out the other two from the map's extent
 * and passes the resolution on to the preferences; quality and the scale check box are connected
 * straight to the preferences' setters. Changes made elsewhere come back through prefsChanged. The
 * handlers share myIsUpdating, held by an UpdateGuard while fields are written, so that a
 * programmatic change does not start another round of calculation. setImagePrefs makes and breaks
 * the connections.
 */
#include "KwEImagePrefsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "KwEImageUserPrefs.h"
#include "RyQDoubleSpinBox.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapTile.h"
#include "RyQMapView.h"

namespace {
// 100 pixels an inch.
constexpr double PIXELS_PER_MM = 3.937007874015748;

/// Sets the guard while it lives, so that the field handlers do not start
/// one another.
class UpdateGuard
{
public:
  explicit UpdateGuard(bool *flag) : myFlag(flag) { *myFlag = true; }
  // Clears the flag instead of restoring its former value, so two guards must not overlap: the end
  // of the inner one would unlock the handlers while the outer one still counts on them being
  // quiet.
  ~UpdateGuard() { *myFlag = false; }
  UpdateGuard(const UpdateGuard &) = delete;
  UpdateGuard &operator=(const UpdateGuard &) = delete;

private:
  bool *myFlag;
};
} // namespace

KwEImagePrefsBox::KwEImagePrefsBox(KwEImageUserPrefs *prefs, QObject *map, QWidget *parent,
                                   const char *name)
  : RyQUserPrefsBox(prefs, parent, name),
    myMap(qobject_cast<RyQMap *>(map)),
    myUnit(INCHES),
    myIsUpdating(false),
    myRealResolution(0.0),
    myIsLandscape(false)
{
  auto *grid = new QGridLayout();
  myLayout->addLayout(grid);
  myUnitChooser = new QComboBox(this);
  myUnitChooser->addItem(tr("Inches"));
  myUnitChooser->addItem(tr("Centimeters"));
  grid->addWidget(myUnitChooser, 0, 1);
  myWidthField = new RyQDoubleSpinBox(1, 1.0, 999.0, 1.0, this, "widthField");
  grid->addWidget(new QLabel(tr("Width:"), this), 1, 0);
  grid->addWidget(myWidthField, 1, 1);
  myHeightField = new RyQDoubleSpinBox(1, 1.0, 999.0, 1.0, this, "heightField");
  grid->addWidget(new QLabel(tr("Height:"), this), 2, 0);
  grid->addWidget(myHeightField, 2, 1);
  myResolutionField = new QSpinBox(this);
  myResolutionField->setRange(1, 9999);
  myResolutionField->setSingleStep(10);
  myResolutionField->setSuffix(tr(" mm/pixel"));
  grid->addWidget(new QLabel(tr("Map Resolution:"), this), 3, 0);
  grid->addWidget(myResolutionField, 3, 1);
  myQualityField = new QSpinBox(this);
  myQualityField->setRange(10, 100);
  myQualityField->setSingleStep(10);
  myQualityField->setSuffix(tr(" %"));
  grid->addWidget(new QLabel(tr("Image Quality:"), this), 4, 0);
  grid->addWidget(myQualityField, 4, 1);
  myScaleInNameCheckBox =
      new QCheckBox(tr("Automatically append scale information to file name"), this);
  grid->addWidget(myScaleInNameCheckBox, 5, 0, 1, 2);
  // With no current set, setImagePrefs skips its disconnect step; nothing has been connected yet.
  myUserPrefs = nullptr;
  setImagePrefs(prefs);
}

KwEImagePrefsBox::~KwEImagePrefsBox() = default;

QString KwEImagePrefsBox::getTitle() { return tr("Image"); }

RyQUserPrefs *KwEImagePrefsBox::getPersistentPrefs() { return nullptr; }

// A set of another type casts to null, which disables the page instead of leaving it bound to the
// previous set.
void KwEImagePrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  setImagePrefs(dynamic_cast<KwEImageUserPrefs *>(userPrefs));
}

KwEImageUserPrefs *KwEImagePrefsBox::imagePrefs()
{
  return dynamic_cast<KwEImageUserPrefs *>(myUserPrefs);
}

void KwEImagePrefsBox::setImagePrefs(KwEImageUserPrefs *prefs)
{
  if (KwEImageUserPrefs *old = imagePrefs())
  {
    // Two receivers have to be cut off: this page, which includes the width and height lambdas
    // because they have it as their context object, and the old set, to which the quality field
    // and the check box are connected directly. A connection left behind would let the fields go
    // on changing the old set.
    for (QObject *widget : std::initializer_list<QObject *>{
             myUnitChooser, myWidthField, myHeightField, myResolutionField, myQualityField,
             myScaleInNameCheckBox})
    {
      disconnect(widget, nullptr, this, nullptr);
      disconnect(widget, nullptr, old, nullptr);
    }
    disconnect(old, nullptr, this, nullptr);
  }
  myUserPrefs = prefs;
  if (prefs == nullptr)
  {
    setEnabled(false);
    return;
  }
  // Read here only; handlePrefsChanged does not look at it again, so the orientation has to be set
  // before the preferences are handed to the page.
  myIsLandscape = prefs->isLandscape();
  connect(myUnitChooser, QOverload<int>::of(&QComboBox::activated), this,
          &KwEImagePrefsBox::handleUnitsActivated);
  connect(myWidthField, &RyQDoubleSpinBox::doubleValueChanged, this,
          [this](double value, bool) { handleWidthChanged(value); });
  connect(myHeightField, &RyQDoubleSpinBox::doubleValueChanged, this,
          [this](double value, bool) { handleHeightChanged(value); });
  connect(myResolutionField, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &KwEImagePrefsBox::handleResolutionChanged);
  connect(myQualityField, QOverload<int>::of(&QSpinBox::valueChanged), prefs,
          &KwEImageUserPrefs::setJpegQuality);
  connect(myScaleInNameCheckBox, &QCheckBox::toggled, prefs,
          &KwEImageUserPrefs::setIncludeScaleInName);
  connect(prefs, &RyQUserPrefs::prefsChanged, this, &KwEImagePrefsBox::handlePrefsChanged);
  // The fields show the preferences even when the resolution field already
  // holds their resolution.
  {
    // The guard silences the signal of setValue, which is sent only if the value differs. The
    // direct call below then fills width and height exactly once in either case, and it must come
    // after the guard has ended, since the handler returns at once while the flag is set.
    UpdateGuard guard(&myIsUpdating);
    myResolutionField->setValue(prefs->getJpegResolution());
  }
  handleResolutionChanged(prefs->getJpegResolution());
  handlePrefsChanged();
  setEnabled(true);
}

int KwEImagePrefsBox::toMillimeters(double length)
{
  double mm = length;
  if (myUnit == INCHES)
    mm = length * 25.4;
  else if (myUnit == CENTIMETERS)
    mm = length * 10.0;
  const int result = static_cast<int>(mm);
  qDebug("KwEImagePrefsBox::toMillimeters(%f) = %i", length, result);
  return result;
}

double KwEImagePrefsBox::toUnits(int mm)
{
  double result = mm;
  if (myUnit == INCHES)
    result = mm / 25.4;
  else if (myUnit == CENTIMETERS)
    result = mm / 10.0;
  qDebug("KwEImagePrefsBox::toUnits(%i) = %f", mm, result);
  return result;
}

// For landscape, a rectangle from (0, 0) to (9999, 4999) becomes (0, 0) to (4999, 9999). The min
// and max also put the edges in ascending order, which the portrait case leaves as they are.
RyQRect KwEImagePrefsBox::orientRect(const RyQRect &rect)
{
  if (!myIsLandscape)
    return rect;
  return RyQRect(std::min(rect.top(), rect.bottom()), std::min(rect.left(), rect.right()),
                 std::max(rect.top(), rect.bottom()), std::max(rect.left(), rect.right()));
}

RyQRect KwEImagePrefsBox::pictureExtent(RyQMap *map, RyQMapView *view)
{
  if (map == nullptr)
    return RyQRect();
  RyQRect rect = map->boundingRect(RyQ::NULL_LAYER_ID);
  // Until there is a rectangle with an area, the first tile's bounds replace it instead of being
  // united with it. Otherwise the position of an empty rectangle could stretch the extent to a
  // place where nothing is drawn.
  bool hasRect = rect.right() > rect.left() && rect.bottom() > rect.top();
  for (int layer : map->layerIds()) {
    const RyQMap::ItemList *tiles = map->layerItems(layer);
    if (!RyQMap::isScanPointLayer(layer) || tiles == nullptr ||
        (view != nullptr && !view->isLayerVisible(layer)))
      continue;
    for (RyQMapItem *item : *tiles) {
      auto *tile = dynamic_cast<RyQMapTile *>(item);
      if (tile == nullptr || tile->pointCount() == 0)
        continue;
      const RyQRect bounds = tile->computeBoundingRect();
      rect = hasRect ? rect.unite(bounds) : bounds;
      hasRect = true;
    }
  }
  return rect;
}

// Callers divide by these sizes, so they may use them only after a true result, which guarantees
// that both are positive. Without a map the outputs are left untouched.
bool KwEImagePrefsBox::mapSize(double *width, double *height)
{
  if (myMap.isNull())
    return false;
  // Measured as the picture will be: the view that shows the map decides
  // which scan points count.
  const QList<RyQMapView *> views = myMap->views();
  const RyQRect rect =
      orientRect(pictureExtent(myMap.data(), views.isEmpty() ? nullptr : views.first()));
  *width = rect.right() - rect.left() + 1;
  *height = rect.bottom() - rect.top() + 1;
  return *width > 0 && *height > 0;
}

// For a map of 10000 by 5000 mm the ratio is 0.5, so a width of 101 mm gives 50.5, cut to 50.
int KwEImagePrefsBox::calculateHeightFromWidth(int width)
{
  double mapWidth = 0;
  double mapHeight = 0;
  const bool hasMap = mapSize(&mapWidth, &mapHeight);
  const double ratio = hasMap ? mapHeight / mapWidth : 0.0;
  const int height = hasMap ? static_cast<int>(width * ratio) : 1;
  qDebug("KwEImagePrefsBox::calculateHeightFromWidth() w = %i h = %i ratio = %f", width, height,
         ratio);
  return height;
}

int KwEImagePrefsBox::calculateWidthFromHeight(int height)
{
  double mapWidth = 0;
  double mapHeight = 0;
  const bool hasMap = mapSize(&mapWidth, &mapHeight);
  const double ratio = hasMap ? mapWidth / mapHeight : 0.0;
  const int width = hasMap ? static_cast<int>(height * ratio) : 1;
  qDebug("KwEImagePrefsBox::calculateWidthFromHeight() w = %i h = %i ratio = %f", width, height,
         ratio);
  return width;
}

// Example: 100 mm of paper are about 393.7 pixels, so a map 10000 mm wide needs 25.4 mm per pixel.
// 25 is returned for the whole-number field, while myRealResolution keeps 25.4 for
// calculateWidthFromResolution.
int KwEImagePrefsBox::calculateResolutionFromWidth(int width)
{
  double mapWidth = 0;
  double mapHeight = 0;
  const double pixelWidth = width * PIXELS_PER_MM;
  int resolution = width;
  if (mapSize(&mapWidth, &mapHeight) && pixelWidth > 0)
  {
    myRealResolution = mapWidth / pixelWidth;
    resolution = static_cast<int>(myRealResolution);
  }
  qDebug("KwEImagePrefsBox::calculateResolutionFromWidth() w = %i res = %i pixelWidth = %f",
         width, resolution, pixelWidth);
  return resolution;
}

int KwEImagePrefsBox::calculateWidthFromResolution(int resolution)
{
  double realRes = resolution;
  // The exact value stands in when it lies less than 1 from the one asked for. With 25.4 kept and
  // 25 given, a 10000 mm map comes back to about 100 mm; dividing by 25 would give 400 pixels and
  // 101 mm, not the width the user entered.
  if (myRealResolution > 0 && static_cast<int>(myRealResolution - resolution) == 0)
    realRes = myRealResolution;
  if (!RYQ_ASSERT(realRes > 0))
    return 0;
  double mapWidth = 0;
  double mapHeight = 0;
  const double pixelWidth = mapSize(&mapWidth, &mapHeight) ? mapWidth / realRes : 1.0;
  const int width = static_cast<int>(pixelWidth / PIXELS_PER_MM);
  qDebug("KwEImagePrefsBox::calculateWidthFromResolution() w = %i res = %i pixelWidth = %f",
         width, resolution, pixelWidth);
  return width;
}

// Call it with the guard held, as both callers do; otherwise the two fields' change signals could
// start the width and height handlers.
void KwEImagePrefsBox::showLengths(int widthMm, int heightMm)
{
  myWidthField->setDoubleValue(toUnits(widthMm));
  myHeightField->setDoubleValue(toUnits(heightMm));
}

void KwEImagePrefsBox::handlePrefsChanged()
{
  KwEImageUserPrefs *prefs = imagePrefs();
  if (myIsUpdating || prefs == nullptr)
    return;
  // Width and height are recalculated only if the resolution really changed, so a change of
  // quality leaves the lengths as the user typed them.
  if (myResolutionField->value() != prefs->getJpegResolution())
  {
    {
      // This guard needs its own block: it has to be gone before handleResolutionChanged runs, and
      // the one below may start only after that.
      UpdateGuard guard(&myIsUpdating);
      myResolutionField->setValue(prefs->getJpegResolution());
    }
    handleResolutionChanged(prefs->getJpegResolution());
  }
  UpdateGuard guard(&myIsUpdating);
  myQualityField->setValue(prefs->getJpegQuality());
  myScaleInNameCheckBox->setChecked(prefs->isIncludeScaleInName());
}

void KwEImagePrefsBox::handleUnitsActivated(int unit)
{
  if (myIsUpdating)
    return;
  // Both lengths are read before myUnit changes, because toMillimeters interprets them in the
  // current unit. 2.0 inches become 50 mm and then 5.0 cm; after the switch the same 2.0 would be
  // taken for 20 mm.
  const int widthMm = toMillimeters(myWidthField->getDoubleValue());
  const int heightMm = toMillimeters(myHeightField->getDoubleValue());
  if (unit == INCHES || unit == CENTIMETERS)
    myUnit = unit;
  UpdateGuard guard(&myIsUpdating);
  showLengths(widthMm, heightMm);
}

// The width field itself is not written back, so the text being typed stays as it is.
void KwEImagePrefsBox::handleWidthChanged(double width)
{
  if (myIsUpdating)
    return;
  const int widthMm = toMillimeters(width);
  const int resolution = calculateResolutionFromWidth(widthMm);
  UpdateGuard guard(&myIsUpdating);
  myHeightField->setDoubleValue(toUnits(calculateHeightFromWidth(widthMm)));
  myResolutionField->setValue(resolution);
  // Still under the guard: the setter emits prefsChanged, and handlePrefsChanged would otherwise
  // answer by recalculating the width just entered.
  if (KwEImageUserPrefs *prefs = imagePrefs())
    prefs->setJpegResolution(resolution);
}

// Goes by way of the width, so that resolution is derived in one place. On a map of 10000 by 5000
// mm a height of 50 mm gives a width of 100 mm and from it a resolution of 25.
void KwEImagePrefsBox::handleHeightChanged(double height)
{
  if (myIsUpdating)
    return;
  const int widthMm = calculateWidthFromHeight(toMillimeters(height));
  const int resolution = calculateResolutionFromWidth(widthMm);
  UpdateGuard guard(&myIsUpdating);
  myWidthField->setDoubleValue(toUnits(widthMm));
  myResolutionField->setValue(resolution);
  if (KwEImageUserPrefs *prefs = imagePrefs())
    prefs->setJpegResolution(resolution);
}

void KwEImagePrefsBox::handleResolutionChanged(int resolution)
{
  if (myIsUpdating)
    return;
  const int widthMm = calculateWidthFromResolution(resolution);
  UpdateGuard guard(&myIsUpdating);
  showLengths(widthMm, calculateHeightFromWidth(widthMm));
  if (KwEImageUserPrefs *prefs = imagePrefs())
    prefs->setJpegResolution(resolution);
}
