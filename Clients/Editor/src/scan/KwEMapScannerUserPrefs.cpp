/*
 * Keeps the scan settings the user can edit, with a nested set of image settings, and carries them
 * between memory, working copies and the settings store. Setters go through change(), which
 * announces only real changes, while copyFrom() replaces everything and announces once. An object
 * made with isReadNow loads itself and saves at application quit; clones and defaults live only in
 * memory. A new setting needs its line in copyFrom(), doSaveState() and doReadState(), or it is
 * lost on one of these paths.
 */
#include "KwEMapScannerUserPrefs.h"

#include <QCoreApplication>
#include <QSettings>

#include "KwEImageUserPrefs.h"
#include "RyQGlobal.h"

// The nested image set is a child of this object, so it is deleted with it, and each clone builds
// its own.
KwEMapScannerUserPrefs::KwEMapScannerUserPrefs(bool isReadNow, QObject *parent,
                                               const char *name)
  : RyQUserPrefs(parent, name), myImageUserPrefs(new KwEImageUserPrefs(false, this))
{
  // Only the object that stands for the stored settings passes true. A working copy that also
  // saved at quit could overwrite the store with values the user never confirmed.
  if (isReadNow)
  {
    readState();
    // With no application object the settings are still read, but no save at quit is arranged
    // here.
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &KwEMapScannerUserPrefs::saveState);
  }
}

KwEMapScannerUserPrefs::~KwEMapScannerUserPrefs() = default;

bool KwEMapScannerUserPrefs::isAutoFit() { return myIsAutoFit; }
bool KwEMapScannerUserPrefs::isAutoTrack() { return myIsAutoTrack; }
double KwEMapScannerUserPrefs::getMinLoopProbability() { return myMinLoopProbability; }
double KwEMapScannerUserPrefs::getMaxRange() { return myMaxRange; }
double KwEMapScannerUserPrefs::getRangeError() { return myRangeError; }
double KwEMapScannerUserPrefs::getAngleError() { return myAngleError; }
double KwEMapScannerUserPrefs::getDriftError() { return myDriftError; }
double KwEMapScannerUserPrefs::getMaxScanMatchError() { return myMaxScanMatchError; }
double KwEMapScannerUserPrefs::getMaxScanDistance() { return myMaxScanDistance; }
int KwEMapScannerUserPrefs::getCleanGridSize() { return myCleanGridSize; }
int KwEMapScannerUserPrefs::getCleanMaxRange() { return myCleanMaxRange; }
bool KwEMapScannerUserPrefs::isAutoStart() { return myIsAutoStart; }
bool KwEMapScannerUserPrefs::isAutoClean() { return myIsAutoClean; }
bool KwEMapScannerUserPrefs::isAutoSave() { return myIsAutoSave; }
bool KwEMapScannerUserPrefs::isBatchMode() { return myIsBatchMode; }
bool KwEMapScannerUserPrefs::isAppendDateTimeInBatchMode() { return myIsAppendDateTime; }
bool KwEMapScannerUserPrefs::isShowRegisteringStatus() { return myIsShowRegisteringStatus; }
bool KwEMapScannerUserPrefs::isShowRegistrationComplete() { return myIsShowRegistrationComplete; }
bool KwEMapScannerUserPrefs::isShowFileRename() { return myIsShowFileRename; }
bool KwEMapScannerUserPrefs::isShowBusyStatus() { return myIsShowBusyStatus; }
bool KwEMapScannerUserPrefs::isShowRobotTrail() { return myIsShowRobotTrail; }
// Hands out the live nested set, not a copy; it must not be deleted by the caller or used after
// this object is gone. Changes made through this pointer bypass change(), so they do not by
// themselves emit this object's prefsChanged.
KwEImageUserPrefs *KwEMapScannerUserPrefs::getImageUserPrefs() { return myImageUserPrefs; }
double KwEMapScannerUserPrefs::getDxfDivisor() { return myDxfDivisor; }
int KwEMapScannerUserPrefs::getMapResolution() { return myMapResolution; }
KwEMapScanner::ScanMode KwEMapScannerUserPrefs::getScanMode() { return myScanMode; }
bool KwEMapScannerUserPrefs::isAddScanModeToStartButton() { return myIsAddScanModeToStartButton; }

// Stores and announces a value only if it differs, so setting a resolution of 50 twice in a row
// emits at most one signal. The value is stored before the signal, so a slot that calls the getter
// reads the new one. Both arguments deduce T, so field and value must have exactly the same type.
// Doubles are compared exactly, without a tolerance.
template <typename T> void KwEMapScannerUserPrefs::change(T *field, T value)
{
  if (*field == value)
    return;
  *field = value;
  emit prefsChanged();
}

// The setters change memory only; the store is written by saveState(). Values are taken as given,
// so a caller that needs a range has to apply it first.
void KwEMapScannerUserPrefs::setAutoFit(bool value) { change(&myIsAutoFit, value); }
void KwEMapScannerUserPrefs::setAutoTrack(bool value) { change(&myIsAutoTrack, value); }
void KwEMapScannerUserPrefs::setMinLoopProbability(double value) { change(&myMinLoopProbability, value); }
void KwEMapScannerUserPrefs::setMaxRange(double value) { change(&myMaxRange, value); }
void KwEMapScannerUserPrefs::setRangeError(double value) { change(&myRangeError, value); }
void KwEMapScannerUserPrefs::setAngleError(double value) { change(&myAngleError, value); }
void KwEMapScannerUserPrefs::setDriftError(double value) { change(&myDriftError, value); }
void KwEMapScannerUserPrefs::setMaxScanMatchError(double value) { change(&myMaxScanMatchError, value); }
void KwEMapScannerUserPrefs::setMaxScanDistance(double value) { change(&myMaxScanDistance, value); }
// A size below 1 is accepted here; the controller treats a clean with such a size as undoing the
// cleaning.
void KwEMapScannerUserPrefs::setCleanGridSize(int value) { change(&myCleanGridSize, value); }
void KwEMapScannerUserPrefs::setCleanMaxRange(int value) { change(&myCleanMaxRange, value); }
void KwEMapScannerUserPrefs::setAutoStart(bool value) { change(&myIsAutoStart, value); }
void KwEMapScannerUserPrefs::setAutoClean(bool value) { change(&myIsAutoClean, value); }
void KwEMapScannerUserPrefs::setAutoSave(bool value) { change(&myIsAutoSave, value); }
void KwEMapScannerUserPrefs::setBatchMode(bool value) { change(&myIsBatchMode, value); }
void KwEMapScannerUserPrefs::setAppendDateTimeInBatchMode(bool value) { change(&myIsAppendDateTime, value); }
void KwEMapScannerUserPrefs::setShowRegisteringStatus(bool value) { change(&myIsShowRegisteringStatus, value); }
void KwEMapScannerUserPrefs::setShowRegistrationComplete(bool value) { change(&myIsShowRegistrationComplete, value); }
void KwEMapScannerUserPrefs::setShowFileRename(bool value) { change(&myIsShowFileRename, value); }
void KwEMapScannerUserPrefs::setShowBusyStatus(bool value) { change(&myIsShowBusyStatus, value); }
void KwEMapScannerUserPrefs::setShowRobotTrail(bool value) { change(&myIsShowRobotTrail, value); }
void KwEMapScannerUserPrefs::setDxfDivisor(double value) { change(&myDxfDivisor, value); }
void KwEMapScannerUserPrefs::setMapResolution(int value) { change(&myMapResolution, value); }
void KwEMapScannerUserPrefs::setScanMode(KwEMapScanner::ScanMode value) { change(&myScanMode, value); }
void KwEMapScannerUserPrefs::setAddScanModeToStartButton(bool value) { change(&myIsAddScanModeToStartButton, value); }

bool KwEMapScannerUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // A null pointer or another kind of settings ends here, with this set unchanged and no signal
  // sent.
  auto *prefs = qobject_cast<KwEMapScannerUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  // The fields are assigned directly and not through the setters. Each setter would emit on its
  // own, and slots would run while the set is half old and half new.
  myIsAutoFit = prefs->myIsAutoFit;
  myIsAutoTrack = prefs->myIsAutoTrack;
  myIsAutoStart = prefs->myIsAutoStart;
  myIsAutoClean = prefs->myIsAutoClean;
  myIsAutoSave = prefs->myIsAutoSave;
  myIsBatchMode = prefs->myIsBatchMode;
  myIsAppendDateTime = prefs->myIsAppendDateTime;
  myMinLoopProbability = prefs->myMinLoopProbability;
  myMaxRange = prefs->myMaxRange;
  myRangeError = prefs->myRangeError;
  myAngleError = prefs->myAngleError;
  myDriftError = prefs->myDriftError;
  myMaxScanMatchError = prefs->myMaxScanMatchError;
  myMaxScanDistance = prefs->myMaxScanDistance;
  myCleanGridSize = prefs->myCleanGridSize;
  myCleanMaxRange = prefs->myCleanMaxRange;
  myIsShowRegisteringStatus = prefs->myIsShowRegisteringStatus;
  myIsShowRegistrationComplete = prefs->myIsShowRegistrationComplete;
  myIsShowFileRename = prefs->myIsShowFileRename;
  myIsShowBusyStatus = prefs->myIsShowBusyStatus;
  myIsShowRobotTrail = prefs->myIsShowRobotTrail;
  myDxfDivisor = prefs->myDxfDivisor;
  myMapResolution = prefs->myMapResolution;
  myScanMode = prefs->myScanMode;
  myIsAddScanModeToStartButton = prefs->myIsAddScanModeToStartButton;
  // The JPEG set announces its own copy; the announcement that counts for
  // this set is the one below.
  {
    // The contents are copied and the pointer is left alone: each image set belongs to its own
    // parent, and a shared pointer would dangle once the other object is deleted. The inner braces
    // end the blocker, so the image set can emit again before prefsChanged goes out.
    const QSignalBlocker blocker(myImageUserPrefs);
    myImageUserPrefs->copyFrom(prefs->myImageUserPrefs);
  }
  emit prefsChanged();
  return true;
}

RyQUserPrefs *KwEMapScannerUserPrefs::clone()
{
  // Edits to the copy do not reach this object until they are brought back with copyFrom(). The
  // copy has no parent, so its owner is whoever called. The signal copyFrom() sends comes from the
  // new object, which has no listeners yet.
  auto *copy = new KwEMapScannerUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

// Skips the store, so the result carries the built-in values whatever the user has saved. The
// caller owns it.
RyQUserPrefs *KwEMapScannerUserPrefs::createDefault() { return new KwEMapScannerUserPrefs(false); }

// Differs from the group of the redraw settings, "/2dScanProcess", which keeps the two sets of
// keys apart.
QString KwEMapScannerUserPrefs::getGroup() { return QStringLiteral("/2dScans"); }

void KwEMapScannerUserPrefs::doSaveState(QSettings *settings)
{
  // The keys are the stored format: renaming one makes values saved under the old name
  // unreachable. Some differ from their fields, such as "/minLoopProb", "/isShowBusy" and
  // "/isAddScanModeStartMode", and doReadState() has to spell them the same way.
  writeEntry(settings, "/isAutoFit", myIsAutoFit);
  writeEntry(settings, "/isAutoTrack", myIsAutoTrack);
  writeEntry(settings, "/isAutoStart", myIsAutoStart);
  writeEntry(settings, "/isAutoClean", myIsAutoClean);
  writeEntry(settings, "/isAutoSave", myIsAutoSave);
  writeEntry(settings, "/isBatchMode", myIsBatchMode);
  writeEntry(settings, "/isAppendDateTime", myIsAppendDateTime);
  writeEntry(settings, "/minLoopProb", myMinLoopProbability);
  writeEntry(settings, "/maxRange", myMaxRange);
  writeEntry(settings, "/rangeError", myRangeError);
  writeEntry(settings, "/angleError", myAngleError);
  writeEntry(settings, "/driftError", myDriftError);
  writeEntry(settings, "/maxScanMatchError", myMaxScanMatchError);
  writeEntry(settings, "/maxScanDistance", myMaxScanDistance);
  writeEntry(settings, "/cleanGridSize", myCleanGridSize);
  writeEntry(settings, "/cleanMaxRange", myCleanMaxRange);
  writeEntry(settings, "/isShowRegisteringStatus", myIsShowRegisteringStatus);
  writeEntry(settings, "/isShowRegistrationComplete", myIsShowRegistrationComplete);
  writeEntry(settings, "/isShowFileRename", myIsShowFileRename);
  writeEntry(settings, "/isShowBusy", myIsShowBusyStatus);
  writeEntry(settings, "/isShowRobotTrail", myIsShowRobotTrail);
  // The image set writes into the same QSettings one level down, so its keys cannot clash with
  // those of this set. endGroup() has to come before the next entry, or "/dxfDivisor" and the rest
  // would land under "/Jpeg", where doReadState() does not look for them.
  settings->beginGroup(QStringLiteral("/Jpeg"));
  myImageUserPrefs->doSaveState(settings);
  settings->endGroup();
  writeEntry(settings, "/dxfDivisor", myDxfDivisor);
  writeEntry(settings, "/mapResolution", myMapResolution);
  // Stored as a number, 0 for normal and 1 for raw, so the enum values must not be renumbered.
  writeEntry(settings, "/scanMode", static_cast<int>(myScanMode));
  writeEntry(settings, "/isAddScanModeStartMode", myIsAddScanModeToStartButton);
}

void KwEMapScannerUserPrefs::doReadState(QSettings *settings)
{
  // The present value of each field serves as the fallback, so a key missing from the store leaves
  // its field as it was. Fields are set without the setters, so this function itself emits no
  // prefsChanged.
  myIsAutoFit = readBoolEntry(settings, "/isAutoFit", myIsAutoFit);
  myIsAutoTrack = readBoolEntry(settings, "/isAutoTrack", myIsAutoTrack);
  myIsAutoStart = readBoolEntry(settings, "/isAutoStart", myIsAutoStart);
  myIsAutoClean = readBoolEntry(settings, "/isAutoClean", myIsAutoClean);
  myIsAutoSave = readBoolEntry(settings, "/isAutoSave", myIsAutoSave);
  myIsBatchMode = readBoolEntry(settings, "/isBatchMode", myIsBatchMode);
  myIsAppendDateTime = readBoolEntry(settings, "/isAppendDateTime", myIsAppendDateTime);
  myMinLoopProbability = readDoubleEntry(settings, "/minLoopProb", myMinLoopProbability);
  myMaxRange = readDoubleEntry(settings, "/maxRange", myMaxRange);
  myRangeError = readDoubleEntry(settings, "/rangeError", myRangeError);
  myAngleError = readDoubleEntry(settings, "/angleError", myAngleError);
  myDriftError = readDoubleEntry(settings, "/driftError", myDriftError);
  myMaxScanMatchError = readDoubleEntry(settings, "/maxScanMatchError", myMaxScanMatchError);
  myMaxScanDistance = readDoubleEntry(settings, "/maxScanDistance", myMaxScanDistance);
  myCleanGridSize = readNumEntry(settings, "/cleanGridSize", myCleanGridSize);
  myCleanMaxRange = readNumEntry(settings, "/cleanMaxRange", myCleanMaxRange);
  myIsShowRegisteringStatus =
    readBoolEntry(settings, "/isShowRegisteringStatus", myIsShowRegisteringStatus);
  myIsShowRegistrationComplete =
    readBoolEntry(settings, "/isShowRegistrationComplete", myIsShowRegistrationComplete);
  myIsShowFileRename = readBoolEntry(settings, "/isShowFileRename", myIsShowFileRename);
  myIsShowBusyStatus = readBoolEntry(settings, "/isShowBusy", myIsShowBusyStatus);
  myIsShowRobotTrail = readBoolEntry(settings, "/isShowRobotTrail", myIsShowRobotTrail);
  // Has to mirror the group used for saving, and be closed before the remaining keys are read.
  settings->beginGroup(QStringLiteral("/Jpeg"));
  myImageUserPrefs->doReadState(settings);
  settings->endGroup();
  myDxfDivisor = readDoubleEntry(settings, "/dxfDivisor", myDxfDivisor);
  myMapResolution = readNumEntry(settings, "/mapResolution", myMapResolution);
  // Only a stored 1 selects raw mode; 0, 7 or -1 all give normal, so a stray number never ends up
  // as a mode without a name. A further mode would need its own case here, or it would come back
  // as normal after a restart.
  myScanMode = readNumEntry(settings, "/scanMode", static_cast<int>(myScanMode)) == 1
                 ? KwEMapScanner::SCAN_MODE_RAW
                 : KwEMapScanner::SCAN_MODE_NORMAL;
  myIsAddScanModeToStartButton =
    readBoolEntry(settings, "/isAddScanModeStartMode", myIsAddScanModeToStartButton);
}
