/*
 * Holds the redraw and pacing values of the scan controller and moves them between memory and the
 * settings store. An object made with isReadNow reads the store at once and saves itself when the
 * application is about to quit; clones and defaults do neither. Saving and reading use the same
 * keys, so the two lists have to change together.
 */
#include "KwEMapScannerProcessUserPrefs.h"

#include <QCoreApplication>

#include "RyQGlobal.h"

KwEMapScannerProcessUserPrefs::KwEMapScannerProcessUserPrefs(bool isReadNow, QObject *parent,
                                                             const char *name)
  : RyQUserPrefs(parent, name)
{
  // Copies made by clone() and createDefault() pass false. They start from the member initializers
  // and are not tied to aboutToQuit, so they cannot overwrite the stored values at exit.
  if (isReadNow)
  {
    readState();
    // Without an application object there is nothing to connect to, and the values are read but
    // not saved at exit from here. Qt drops the connection if this object is deleted earlier.
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &KwEMapScannerProcessUserPrefs::saveState);
  }
}

KwEMapScannerProcessUserPrefs::~KwEMapScannerProcessUserPrefs() = default;

bool KwEMapScannerProcessUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // The cast gives null for a null pointer as well as for another kind of settings; then nothing
  // is changed or announced.
  auto *prefs = qobject_cast<KwEMapScannerProcessUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsRedrawOnTimer = prefs->myIsRedrawOnTimer;
  myIsRedrawAllOnTimer = prefs->myIsRedrawAllOnTimer;
  myRedrawInterval = prefs->myRedrawInterval;
  myRedrawAllThreshold = prefs->myRedrawAllThreshold;
  myRedrawPeriod = prefs->myRedrawPeriod;
  myRedrawAllPeriod = prefs->myRedrawAllPeriod;
  myMaxPendingCount = prefs->myMaxPendingCount;
  myMaxSkipCount = prefs->myMaxSkipCount;
  myIsFlushX = prefs->myIsFlushX;
  myIsSyncX = prefs->myIsSyncX;
  myIsWakeupGuiThread = prefs->myIsWakeupGuiThread;
  // Sent once, after the last field, so a slot sees a complete set. It is sent even when the
  // values were equal.
  emit prefsChanged();
  return true;
}

RyQUserPrefs *KwEMapScannerProcessUserPrefs::clone()
{
  // The copy has no parent, so the caller has to delete it or give it one.
  auto *copy = new KwEMapScannerProcessUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *KwEMapScannerProcessUserPrefs::createDefault()
{
  return new KwEMapScannerProcessUserPrefs(false);
}

QString KwEMapScannerProcessUserPrefs::getGroup() { return QStringLiteral("/2dScanProcess"); }

void KwEMapScannerProcessUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, "/isRedrawOnTimer", myIsRedrawOnTimer);
  writeEntry(settings, "/isRedrawAllOnTimer", myIsRedrawAllOnTimer);
  writeEntry(settings, "/redrawInterval", myRedrawInterval);
  writeEntry(settings, "/redrawAllThreshold", myRedrawAllThreshold);
  writeEntry(settings, "/redrawPeriod", myRedrawPeriod);
  writeEntry(settings, "/redrawAllPeriod", myRedrawAllPeriod);
  writeEntry(settings, "/maxPendingCount", myMaxPendingCount);
  writeEntry(settings, "/maxSkipCount", myMaxSkipCount);
  writeEntry(settings, "/isFlushX", myIsFlushX);
  writeEntry(settings, "/isSyncX", myIsSyncX);
  writeEntry(settings, "/isWakeupGuiThread", myIsWakeupGuiThread);
}

void KwEMapScannerProcessUserPrefs::doReadState(QSettings *settings)
{
  // Each read hands in the field's present value as the fallback, so a key that is not stored
  // keeps it: a new object stays at a redraw interval of 2.
  myIsRedrawOnTimer = readBoolEntry(settings, "/isRedrawOnTimer", myIsRedrawOnTimer);
  myIsRedrawAllOnTimer = readBoolEntry(settings, "/isRedrawAllOnTimer", myIsRedrawAllOnTimer);
  myRedrawInterval = readNumEntry(settings, "/redrawInterval", myRedrawInterval);
  myRedrawAllThreshold = readNumEntry(settings, "/redrawAllThreshold", myRedrawAllThreshold);
  myRedrawPeriod = readNumEntry(settings, "/redrawPeriod", myRedrawPeriod);
  myRedrawAllPeriod = readNumEntry(settings, "/redrawAllPeriod", myRedrawAllPeriod);
  myMaxPendingCount = readNumEntry(settings, "/maxPendingCount", myMaxPendingCount);
  myMaxSkipCount = readNumEntry(settings, "/maxSkipCount", myMaxSkipCount);
  myIsFlushX = readBoolEntry(settings, "/isFlushX", myIsFlushX);
  myIsSyncX = readBoolEntry(settings, "/isSyncX", myIsSyncX);
  myIsWakeupGuiThread = readBoolEntry(settings, "/isWakeupGuiThread", myIsWakeupGuiThread);
}
