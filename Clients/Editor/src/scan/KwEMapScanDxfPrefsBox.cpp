/*
 * Edits the DXF divisor of a scan settings set, writing each change into the set at once. The
 * divisor to go back to is taken when a set is attached and renewed on every save; resetPrefs()
 * uses it only while the page edits the live set itself.
 */
#include "KwEMapScanDxfPrefsBox.h"

#include <QGridLayout>
#include <QLabel>

#include "KwEMapScannerUserPrefs.h"
#include "RyQDoubleSpinBox.h"

KwEMapScanDxfPrefsBox::KwEMapScanDxfPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent,
                                             const char *name)
  : KwEMapScanPrefsBox(prefs, parent, name)
{
  QGridLayout *grid = createGrid();
  myDivisorSB = new RyQDoubleSpinBox(1, 0.1, 100.0, 1.0, this, "divisorSB");
  grid->addWidget(new QLabel(tr("Divisor:"), this), 0, 0);
  grid->addWidget(myDivisorSB, 0, 1);
  connect(myDivisorSB, &RyQDoubleSpinBox::doubleValueChanged, this,
          &KwEMapScanDxfPrefsBox::handleDivisorValueChanged);
  addControl(myDivisorSB);
  // Comes last because it fills the spin box through this class's overrides.
  attachInitialPrefs(prefs);
}

KwEMapScanDxfPrefsBox::~KwEMapScanDxfPrefsBox() = default;

QString KwEMapScanDxfPrefsBox::getTitle() { return tr("&DXF"); }

void KwEMapScanDxfPrefsBox::setScannerUserPrefs(KwEMapScannerUserPrefs *prefs)
{
  // A null set leaves the remembered divisor as it was.
  if (prefs != nullptr)
    mySavedDivisor = prefs->getDxfDivisor();
  KwEMapScanPrefsBox::setScannerUserPrefs(prefs);
}

void KwEMapScanDxfPrefsBox::handleDivisorValueChanged(double value, bool)
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  if (prefs == nullptr)
    return;
  // A prefsChanged sent by the setter leads back to fillControls(); the flag keeps that from
  // rewriting the field while the user types in it.
  myIsWriting = true;
  prefs->setDxfDivisor(value);
  myIsWriting = false;
}

void KwEMapScanDxfPrefsBox::fillControls(KwEMapScannerUserPrefs *prefs)
{
  if (!myIsWriting)
    myDivisorSB->setDoubleValue(prefs->getDxfDivisor());
}

void KwEMapScanDxfPrefsBox::savePrefs()
{
  // Turns half-typed text into a value first; the explicit call below then stores it without
  // relying on a change signal.
  myDivisorSB->interpretText();
  handleDivisorValueChanged(myDivisorSB->getDoubleValue(), false);
  KwEMapScanPrefsBox::savePrefs();
  if (KwEMapScannerUserPrefs *prefs = getScannerUserPrefs())
    mySavedDivisor = prefs->getDxfDivisor();
}

void KwEMapScanDxfPrefsBox::resetPrefs()
{
  // On the live set itself, copying the live set back would keep the
  // change: the divisor goes back to what it was instead.
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  if (prefs != nullptr && prefs == livePrefs())
  {
    // With 1.0 on attaching and 5.0 entered since, this writes 1.0 back.
    prefs->setDxfDivisor(mySavedDivisor);
    return;
  }
  KwEMapScanPrefsBox::resetPrefs();
}

bool KwEMapScanDxfPrefsBox::isModified()
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  KwEMapScannerUserPrefs *live = livePrefs();
  // When the page edits the live set, both sides are the same object and nothing counts as
  // modified.
  return prefs != nullptr && live != nullptr && prefs->getDxfDivisor() != live->getDxfDivisor();
}
