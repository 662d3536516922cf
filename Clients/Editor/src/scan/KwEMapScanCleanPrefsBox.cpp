/*
 * Offers the grid size and maximum range for cleaning a scan, both in millimetres, as two spin
 * boxes on the shared prefs box. connectControls() carries edits to a prefs object, and
 * fillControls() brings its values back into the boxes.
 */
#include "KwEMapScanCleanPrefsBox.h"

#include <QGridLayout>
#include <QLabel>

#include "KwEMapScannerUserPrefs.h"
#include "RyQSpinBox.h"

KwEMapScanCleanPrefsBox::KwEMapScanCleanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent,
                                                 const char *name)
  : KwEMapScanPrefsBox(prefs, parent, name)
{
  QGridLayout *grid = createGrid();
  myGridSizeSB = new RyQSpinBox(10, 1000, 10, this, "gridSizeSB");
  myGridSizeSB->setSuffix(tr(" mm"));
  myMaxRangeSB = new RyQSpinBox(0, 32000, 8000, this, "cleanMaxRangeSB");
  myMaxRangeSB->setSuffix(tr(" mm"));
  grid->addWidget(new QLabel(tr("Grid Size:"), this), 0, 0);
  grid->addWidget(myGridSizeSB, 0, 1);
  grid->addWidget(new QLabel(tr("Max Range:"), this), 1, 0);
  grid->addWidget(myMaxRangeSB, 1, 1);
  addControl(myGridSizeSB);
  addControl(myMaxRangeSB);
  // Comes last because connectControls() and fillControls() use both spin boxes without a null
  // check.
  attachInitialPrefs(prefs);
}

KwEMapScanCleanPrefsBox::~KwEMapScanCleanPrefsBox() = default;

QString KwEMapScanCleanPrefsBox::getTitle() { return tr("&Clean"); }

void KwEMapScanCleanPrefsBox::connectControls(KwEMapScannerUserPrefs *prefs)
{
  // valueChanged has an int and a text overload in Qt 5, so the int one is named explicitly.
  connect(myGridSizeSB, qOverload<int>(&QSpinBox::valueChanged), prefs,
          &KwEMapScannerUserPrefs::setCleanGridSize);
  connect(myMaxRangeSB, qOverload<int>(&QSpinBox::valueChanged), prefs,
          &KwEMapScannerUserPrefs::setCleanMaxRange);
}

// setValue() emits valueChanged when the value differs, so prefs that are already connected
// receive the same value back.
void KwEMapScanCleanPrefsBox::fillControls(KwEMapScannerUserPrefs *prefs)
{
  myGridSizeSB->setValue(prefs->getCleanGridSize());
  myMaxRangeSB->setValue(prefs->getCleanMaxRange());
}

bool KwEMapScanCleanPrefsBox::isModified()
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  KwEMapScannerUserPrefs *live = livePrefs();
  return prefs != nullptr && live != nullptr &&
         prefs->getCleanGridSize() != live->getCleanGridSize();
}
