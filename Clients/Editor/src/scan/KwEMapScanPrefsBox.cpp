/*
 * Carries out the attaching, refreshing and detaching common to the scan settings pages. A derived
 * constructor builds its controls, registers them with addControl() and ends with
 * attachInitialPrefs(). From then on, prefsChanged from the attached set runs
 * handlePrefsChanged(), which calls fillControls().
 */
#include "KwEMapScanPrefsBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "KwEMapScanner.h"
#include "KwEMapScannerUserPrefs.h"

KwEMapScanPrefsBox::KwEMapScanPrefsBox(KwEMapScannerUserPrefs *prefs, QWidget *parent,
                                       const char *name)
  : RyQUserPrefsBox(prefs, parent, name)
{
}

KwEMapScanPrefsBox::~KwEMapScanPrefsBox() = default;

KwEMapScannerUserPrefs *KwEMapScanPrefsBox::livePrefs()
{
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  return scanner != nullptr ? scanner->userPrefs() : nullptr;
}

RyQUserPrefs *KwEMapScanPrefsBox::getPersistentPrefs() { return livePrefs(); }

void KwEMapScanPrefsBox::attachInitialPrefs(KwEMapScannerUserPrefs *prefs)
{
  if (prefs == nullptr && livePrefs() != nullptr)
  {
    prefs = new KwEMapScannerUserPrefs(false, this);
    prefs->copyFrom(livePrefs());
  }
  // Drops whatever the base constructor stored, so that setScannerUserPrefs() does not take it for
  // an old set to detach.
  myUserPrefs = nullptr;
  setScannerUserPrefs(prefs);
}

QGridLayout *KwEMapScanPrefsBox::createGrid()
{
  auto *frame = new QFrame(this);
  frame->setFrameShape(QFrame::NoFrame);
  auto *grid = new QGridLayout(frame);
  grid->setSpacing(10);
  grid->setColumnStretch(2, 1);
  myLayout->addWidget(frame);
  myLayout->addStretch(1);
  return grid;
}

KwEMapScannerUserPrefs *KwEMapScanPrefsBox::getScannerUserPrefs()
{
  return qobject_cast<KwEMapScannerUserPrefs *>(getUserPrefs());
}

void KwEMapScanPrefsBox::setUserPrefs(RyQUserPrefs *prefs)
{
  // A set of another type becomes null here and so disables the page.
  setScannerUserPrefs(qobject_cast<KwEMapScannerUserPrefs *>(prefs));
}

void KwEMapScanPrefsBox::setScannerUserPrefs(KwEMapScannerUserPrefs *prefs)
{
  // Without this the controls would go on writing into the old set, and attaching the same set
  // twice would double each connection.
  if (KwEMapScannerUserPrefs *old = getScannerUserPrefs())
  {
    for (const QPointer<QWidget> &control : myControls)
      if (control)
        disconnect(control, nullptr, old, nullptr);
    disconnect(old, nullptr, this, nullptr);
  }
  myUserPrefs = prefs;
  if (prefs != nullptr)
  {
    connectControls(prefs);
    connect(prefs, &RyQUserPrefs::prefsChanged, this, &KwEMapScanPrefsBox::handlePrefsChanged);
    handlePrefsChanged();
  }
  setEnabled(prefs != nullptr);
}

void KwEMapScanPrefsBox::connectControls(KwEMapScannerUserPrefs *) {}

void KwEMapScanPrefsBox::handlePrefsChanged()
{
  KwEMapScannerUserPrefs *prefs = getScannerUserPrefs();
  if (prefs == nullptr)
    return;
  // The blockers live until the function returns, so signals stay blocked throughout
  // fillControls() and then go back to their earlier state.
  std::vector<std::unique_ptr<QSignalBlocker>> blockers;
  for (const QPointer<QWidget> &control : myControls)
    if (control)
      blockers.push_back(std::make_unique<QSignalBlocker>(control.data()));
  fillControls(prefs);
}

bool KwEMapScanPrefsBox::isModified() { return false; }
