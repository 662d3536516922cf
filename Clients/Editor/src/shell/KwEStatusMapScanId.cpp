/*
 * Shows the number of the latest scan while the scan window is the active edit window.
 * handleScanAdded stores the number in myScanId, where 0 stands for none; window activation and
 * the start of scanning only decide on visibility, and the end of scanning resets the number.
 */
#include "KwEStatusMapScanId.h"

#include <QStatusBar>

#include "KwEEditWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapScanner.h"
#include "RyQGlobal.h"

KwEStatusMapScanId::KwEStatusMapScanId(QStatusBar *parent) : QLabel(parent)
{
  setObjectName(QStringLiteral("KwEStatusMapScanId"));
  if (!RYQ_ASSERT((parent != NULL) && (KwEMapScanner::getIt() != NULL)))
    return;
  parent->addPermanentWidget(this, 0);
  KwEMapScanner *scanner = KwEMapScanner::getIt();
  connect(scanner, &KwEMapScanner::scanAdded, this, &KwEStatusMapScanId::handleScanAdded);
  connect(scanner, &KwEMapScanner::scanningChanged, this,
          &KwEStatusMapScanId::handleScanningChanged);
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    connect(mainWindow, &KwEMainWindow::editWindowActivated, this,
            &KwEStatusMapScanId::handleEditWindowActivated);
}

KwEStatusMapScanId::~KwEStatusMapScanId() = default;

bool KwEStatusMapScanId::isScanWindowActive()
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  QWidget *scanWindow = KwEMapScanner::getIt()->scanWindow();
  return mainWindow != nullptr && scanWindow != nullptr &&
         mainWindow->activeEditWindow() == scanWindow;
}

void KwEStatusMapScanId::handleEditWindowActivated(QWidget *window)
{
  QWidget *scanWindow = KwEMapScanner::getIt()->scanWindow();
  // The null test matters when there is neither an active window nor a scan window, as the two
  // would then compare equal.
  setVisible(window != nullptr && window == scanWindow && myScanId != 0);
}

void KwEStatusMapScanId::handleScanningChanged(bool isScanning)
{
  if (!isScanning)
  {
    myScanId = 0;
    clear();
    hide();
  }
  else if (myScanId != 0 && isScanWindowActive())
  {
    show();
  }
}

void KwEStatusMapScanId::handleScanAdded(unsigned long scanId)
{
  myScanId = scanId;
  if (scanId == 0)
  {
    clear();
    hide();
    return;
  }
  setText(tr("Scan #: %1").arg(scanId));
  // The minimum is only ever raised here, so the item does not shrink again for a shorter number.
  if (minimumWidth() < width())
    setMinimumWidth(width());
  if (!isVisible() && isScanWindowActive())
    show();
}
