/*
 * Ties one spin box to the map resolution of a scan settings set. A change in the field is written
 * to the set at once, and a change of the set refills the field through fillControls().
 */
#include "KwEMapScanMapPrefsBox.h"

#include <QGridLayout>
#include <QLabel>

#include "KwEMapScannerUserPrefs.h"
#include "RyQSpinBox.h"

KwEMapScanMapPrefsBox::KwEMapScanMapPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent,
                                             const char *name)
  : KwEMapScanPrefsBox(prefs, parent, name)
{
  QGridLayout *grid = createGrid();
  myResolutionSB = new RyQSpinBox(0, 100, 10, this, "resolutionSB");
  myResolutionSB->setSuffix(tr(" mm"));
  grid->addWidget(new QLabel(tr("Resolution:"), this), 0, 0);
  grid->addWidget(myResolutionSB, 0, 1);
  connect(myResolutionSB, qOverload<int>(&QSpinBox::valueChanged), this,
          &KwEMapScanMapPrefsBox::handleResolutionValueChanged);
  addControl(myResolutionSB);
  // Comes last, since it fills the spin box made above.
  attachInitialPrefs(prefs);
}

KwEMapScanMapPrefsBox::~KwEMapScanMapPrefsBox() = default;

QString KwEMapScanMapPrefsBox::getTitle() { return tr("&Map"); }

void KwEMapScanMapPrefsBox::handleResolutionValueChanged(int value)
{
  qDebug("KwEMapScanMapPrefsBox::handleResolutionValueChanged(%i)", value);
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    prefs->setMapResolution(value);
}

void KwEMapScanMapPrefsBox::fillControls(KwEMapScannerUserPrefs *prefs)
{
  // A stored value outside the field's range is shown clamped, yet stays unchanged in the set
  // because the field's signals are blocked.
  myResolutionSB->setValue(prefs->getMapResolution());
}

bool KwEMapScanMapPrefsBox::isModified()
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  KwEMapScannerUserPrefs *live = livePrefs();
  return prefs != nullptr && live != nullptr &&
         prefs->getMapResolution() != live->getMapResolution();
}
