/*
 * Builds a settings page whose fields write each edit straight into a preferences object. The
 * constructor lays the fields out in a grid, connects each one to its handler and registers it
 * with the base class. Values flow from the preferences to the fields in fillControls, and back
 * through the handlers, which convert units where field and stored value differ. isModified
 * compares the edited preferences with the live ones, so it depends on the handlers having run.
 */
#include "KwEMapScanScanPrefsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <cmath>

#include "KwEMapScannerUserPrefs.h"
#include "RyQDoubleSpinBox.h"
#include "RyQSeparator.h"
#include "RyQSpinBox.h"

namespace
{
// Puts a label in column 0 and a whole-number field in column 1 of the given row. Both widgets get
// the parent, which deletes them through Qt's object tree.
QSpinBox *spinRow(QGridLayout *grid, int row, const QString &label, int minValue, int maxValue,
                  int step, const QString &suffix, const char *name, QWidget *parent)
{
  auto *field = new RyQSpinBox(minValue, maxValue, step, parent, name);
  field->setSuffix(suffix);
  // Without wrapping, a step up from the maximum stays there instead of jumping to the minimum,
  // such as from 100 % to 0 %.
  field->setWrapping(false);
  grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(field, row, 1);
  return field;
}

// Same layout as spinRow, for the two error amounts in degrees, which share the range 0 to
// MAX_ANGLE_ERROR.
RyQDoubleSpinBox *degreesRow(QGridLayout *grid, int row, const QString &label,
                             const QString &suffix, QWidget *parent)
{
  auto *field = new RyQDoubleSpinBox(1, 0.0, KwEMapScanScanPrefsBox::MAX_ANGLE_ERROR, 1.0, parent);
  field->setSuffix(suffix);
  // As amounts, 0 and 180 are the smallest and the largest error, not neighbours on a circle, so a
  // step must not lead from one to the other.
  field->setWrapping(false);
  grid->addWidget(new QLabel(label, parent), row, 0);
  grid->addWidget(field, row, 1);
  return field;
}

/// An error amount within the field's bounds, whatever reaches the field.
double errorAmount(double degrees)
{
  return qBound(0.0, degrees, KwEMapScanScanPrefsBox::MAX_ANGLE_ERROR);
}

/// A whole number of the field's unit for a stored value: rounded, and
/// within the field, so that showing it never changes what is stored.
int shown(double value) { return static_cast<int>(std::lround(value)); }
} // namespace

// The preferences are attached last, when every field that fillControls writes to exists.
KwEMapScanScanPrefsBox::KwEMapScanScanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent,
                                               const char *name)
  : KwEMapScanPrefsBox(prefs, parent, name)
{
  QGridLayout *grid = createGrid();
  myMinLoopSB = spinRow(grid, 0, tr("Min Loop Probability:"), 0, 100, 5, tr(" %"), "minLoopSB", this);
  myMaxRangeSB =
    spinRow(grid, 1, tr("Max Range:"), 0, 32000, 8000, tr(" mm"), "maxRangeSB", this);
  myRangeErrorSB = spinRow(grid, 2, tr("Distance Error:"), 0, 1000, 5, tr(" mm / meter"),
                           "rangeErrorSB", this);
  myAngleErrorSB = degreesRow(grid, 3, tr("Angle Error:"), tr(" deg / rotation"), this);
  myDriftErrorSB = degreesRow(grid, 4, tr("Drift Error:"), tr(" deg / meter"), this);
  myMatchErrorSB =
    spinRow(grid, 5, tr("Max Loc Match Error:"), 0, 10000, 5, tr(" mm"), "matchErrorSB", this);
  grid->addWidget(new QLabel(tr("Processing Mode:"), this), 6, 0);
  myScanModeBox = new QComboBox(this);
  // The order of the items is part of the data: an item's index is cast to and from
  // KwEMapScanner::ScanMode, so a new or moved item has to match the enum's values.
  myScanModeBox->addItem(tr("Normal"));
  myScanModeBox->addItem(tr("Raw (Uncorrected)"));
  grid->addWidget(myScanModeBox, 6, 1);
  grid->addWidget(new RyQSeparator(this), 7, 0, 1, 3);
  myAddScanModeBox = new QCheckBox(tr("Add Processing Mode menu to Start Scan tool"), this);
  grid->addWidget(myAddScanModeBox, 8, 0, 1, 3);

  // valueChanged and activated have several overloads in Qt 5, so qOverload names the int one.
  connect(myMinLoopSB, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwEMapScanScanPrefsBox::handleMinLoopValueChanged);
  connect(myMaxRangeSB, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwEMapScanScanPrefsBox::handleMaxRangeValueChanged);
  connect(myRangeErrorSB, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwEMapScanScanPrefsBox::handleRangeErrorValueChanged);
  connect(myAngleErrorSB, &RyQDoubleSpinBox::doubleValueChanged, this,
          &KwEMapScanScanPrefsBox::handleAngleErrorDegreesChanged);
  connect(myDriftErrorSB, &RyQDoubleSpinBox::doubleValueChanged, this,
          &KwEMapScanScanPrefsBox::handleDriftErrorDegreesChanged);
  connect(myMatchErrorSB, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwEMapScanScanPrefsBox::handleMaxScanMatchErrorValueChanged);
  // activated fires for a user's choice only, not for setCurrentIndex, so filling the page does
  // not call handleScanModeChanged.
  connect(myScanModeBox, qOverload<int>(&QComboBox::activated), this,
          &KwEMapScanScanPrefsBox::handleScanModeChanged);
  connect(myAddScanModeBox, &QCheckBox::toggled, this,
          &KwEMapScanScanPrefsBox::handleAddScanModeChanged);
  // The casts give the braced list a single element type; the fields are pointers to different
  // classes, from which the compiler could not deduce one.
  for (QWidget *control : {static_cast<QWidget *>(myMinLoopSB), static_cast<QWidget *>(myMaxRangeSB),
                           static_cast<QWidget *>(myRangeErrorSB),
                           static_cast<QWidget *>(myAngleErrorSB),
                           static_cast<QWidget *>(myDriftErrorSB),
                           static_cast<QWidget *>(myMatchErrorSB),
                           static_cast<QWidget *>(myScanModeBox),
                           static_cast<QWidget *>(myAddScanModeBox)})
    addControl(control);
  setWhatsThis(tr(
    "<p align=center><b>Advanced Scan Parameters</b></p><ul><li><b>Min Loop Probability</b>:  "
    "The probablity (between 0 and 1) to use to close a loop.</li><li><b>Max Range</b>:  The "
    "maximum range (in mm) that is used on the laser.</li><li><b>Distance Error</b>:  The "
    "average distance error (in mm) per meter of travel.</li><li><b>Angle Error</b>:  The "
    "average error (in degrees) per revolution of the robot.</li><li><b>Drift Error</b>:  The "
    "average drift error (in degrees) per meter of travel.</li></ul>"));
  attachInitialPrefs(prefs);
}

KwEMapScanScanPrefsBox::~KwEMapScanScanPrefsBox() = default;

// The ampersand makes S the mnemonic letter where a Qt control shows the title.
QString KwEMapScanScanPrefsBox::getTitle() { return tr("&Scan"); }

void KwEMapScanScanPrefsBox::fillControls(KwEMapScannerUserPrefs *prefs)
{
  // Stored as a fraction, shown in percent. Rounding matters: 0.29 * 100 comes out just below 29
  // in floating point, and cutting it off would show 28.
  myMinLoopSB->setValue(shown(prefs->getMinLoopProbability() * 100));
  myMaxRangeSB->setValue(shown(prefs->getMaxRange()));
  myRangeErrorSB->setValue(shown(prefs->getRangeError()));
  myAngleErrorSB->setDoubleValue(prefs->getAngleError());
  myDriftErrorSB->setDoubleValue(prefs->getDriftError());
  myMatchErrorSB->setValue(shown(prefs->getMaxScanMatchError()));
  // The enum value serves as the item index, which relies on the order in which the constructor
  // added the items.
  myScanModeBox->setCurrentIndex(static_cast<int>(prefs->getScanMode()));
  myAddScanModeBox->setChecked(prefs->isAddScanModeToStartButton());
}

// Compares exactly, without a tolerance. The maximum scan distance counts too, although this page
// has no field for it.
bool KwEMapScanScanPrefsBox::isModified()
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  KwEMapScannerUserPrefs *live = livePrefs();
  // With one side missing there is nothing to compare, and the page counts as unchanged.
  if (prefs == nullptr || live == nullptr)
    return false;
  return prefs->getMaxRange() != live->getMaxRange() ||
         prefs->getMinLoopProbability() != live->getMinLoopProbability() ||
         prefs->getRangeError() != live->getRangeError() ||
         prefs->getAngleError() != live->getAngleError() ||
         prefs->getDriftError() != live->getDriftError() ||
         prefs->getMaxScanMatchError() != live->getMaxScanMatchError() ||
         prefs->getMaxScanDistance() != live->getMaxScanDistance() ||
         prefs->getScanMode() != live->getScanMode() ||
         prefs->isAddScanModeToStartButton() != live->isAddScanModeToStartButton();
}

// Turns percent back into a fraction, so 85 is stored as 0.85. The divisor must stay a
// floating-point number: whole-number division would give 0 for everything below 100.
void KwEMapScanScanPrefsBox::handleMinLoopValueChanged(int value)
{
  // Without a preferences object the edit is dropped; the other handlers do the same.
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setMinLoopProbability(value / 100.0);
}

void KwEMapScanScanPrefsBox::handleMaxRangeValueChanged(int value)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setMaxRange(value);
}

void KwEMapScanScanPrefsBox::handleRangeErrorValueChanged(int value)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setRangeError(value);
}

// Limits the value again because this is a public slot that can be called without the field: 200
// is stored as 180 and -5 as 0. How the value was committed makes no difference here.
void KwEMapScanScanPrefsBox::handleAngleErrorDegreesChanged(double degrees, bool)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setAngleError(errorAmount(degrees));
}

void KwEMapScanScanPrefsBox::handleDriftErrorDegreesChanged(double degrees, bool)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setDriftError(errorAmount(degrees));
}

void KwEMapScanScanPrefsBox::handleMaxScanMatchErrorValueChanged(int value)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setMaxScanMatchError(value);
}

void KwEMapScanScanPrefsBox::handleMaxScanDistanceValueChanged(int value)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setMaxScanDistance(value);
}

// Accepts just the two indexes that stand for a mode. Qt uses -1 for "no item", and casting that
// would store a mode that does not exist.
void KwEMapScanScanPrefsBox::handleScanModeChanged(int index)
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  if (prefs != nullptr && (index == 0 || index == 1))
    prefs->setScanMode(static_cast<KwEMapScanner::ScanMode>(index));
}

void KwEMapScanScanPrefsBox::handleAddScanModeChanged(bool isOn)
{
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setAddScanModeToStartButton(isOn);
}
