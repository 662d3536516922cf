/*
 * Keeps the editor's own preferences beside those of the base class and moves them to and from
 * QSettings. Values start as the constructor's defaults and change through the read hooks,
 * copyFrom() or the two setters. Maximising and snapping travel through the look-and-feel pair of
 * hooks; the map-data options travel through the state pair, in the "/Advanced" group, after the
 * base class's part. Each save hook and its read hook must agree on keys, group and list
 * separator.
 */
#include "KwEMainWindowUserPrefs.h"

#include <QSettings>

namespace
{
// Used both to write and to read the two lists; with another character, lists saved earlier would
// split differently.
const QChar LIST_SEPARATOR('|');
}

// The base class is always told not to read: while it is being constructed, virtual calls do not
// reach this class's overrides and the fields below hold no values yet.
KwEMainWindowUserPrefs::KwEMainWindowUserPrefs(bool isReadNow, QObject *parent,
                                               const char *name)
  : RyQMainWindowUserPrefs(false, parent, name),
    myIsEditMaximized(true),
    myIsSnap(false),
    myIsAddDataItems(false),
    myIsMoveDataItems(true),
    myIsEasyEditDataItems(true),
    myIsAddTearOffMapDataItem(true),
    myIsIncludeShowMatches(false),
    myShowMatchesRegExpList(),
    myShowMatchesTypeList(),
    myIsShowDataMatches(false),
    myIsShowUserMatches(false)
{
  // Reading comes last, since the read hooks hand the current values, here the defaults, to the
  // entry readers.
  if (isReadNow)
    readState();
}

KwEMainWindowUserPrefs::~KwEMainWindowUserPrefs() = default;

bool KwEMainWindowUserPrefs::isEditMaximized() { return myIsEditMaximized; }
bool KwEMainWindowUserPrefs::isSnap() { return myIsSnap; }
bool KwEMainWindowUserPrefs::isAddDataItems() { return myIsAddDataItems; }
bool KwEMainWindowUserPrefs::isMoveDataItems() { return myIsMoveDataItems; }
bool KwEMainWindowUserPrefs::isEasyEditDataItems() { return myIsEasyEditDataItems; }
bool KwEMainWindowUserPrefs::isAddTearOffMapDataItem() { return myIsAddTearOffMapDataItem; }
bool KwEMainWindowUserPrefs::isIncludeShowMatches() { return myIsIncludeShowMatches; }
QStringList KwEMainWindowUserPrefs::getShowMatchesRegExpList() { return myShowMatchesRegExpList; }
QStringList KwEMainWindowUserPrefs::getShowMatchesTypeList() { return myShowMatchesTypeList; }
bool KwEMainWindowUserPrefs::isShowDataMatches() { return myIsShowDataMatches; }
bool KwEMainWindowUserPrefs::isShowUserMatches() { return myIsShowUserMatches; }

// An unchanged value returns early, so prefsChanged() is emitted only for a real change and a
// listener that sets the same value again causes no loop.
void KwEMainWindowUserPrefs::setEditMaximized(bool isMaximized)
{
  if (isMaximized == myIsEditMaximized)
    return;
  myIsEditMaximized = isMaximized;
  // Emitted after the field is set, so that a directly connected listener reads the new value.
  emit prefsChanged();
}

void KwEMainWindowUserPrefs::setSnap(bool isSnap)
{
  if (isSnap == myIsSnap)
    return;
  myIsSnap = isSnap;
  emit prefsChanged();
}

// False, with nothing copied, when other is null or of another class. A new field must be added
// here too, or clone() would leave it at its default.
bool KwEMainWindowUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<KwEMainWindowUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  RyQMainWindowUserPrefs::copyFrom(other);
  myIsEditMaximized = prefs->myIsEditMaximized;
  myIsSnap = prefs->myIsSnap;
  myIsAddDataItems = prefs->myIsAddDataItems;
  myIsMoveDataItems = prefs->myIsMoveDataItems;
  myIsEasyEditDataItems = prefs->myIsEasyEditDataItems;
  myIsAddTearOffMapDataItem = prefs->myIsAddTearOffMapDataItem;
  myIsIncludeShowMatches = prefs->myIsIncludeShowMatches;
  myShowMatchesRegExpList = prefs->myShowMatchesRegExpList;
  myShowMatchesTypeList = prefs->myShowMatchesTypeList;
  myIsShowDataMatches = prefs->myIsShowDataMatches;
  myIsShowUserMatches = prefs->myIsShowUserMatches;
  return true;
}

// The copy skips the saved settings and takes this object's values instead, unsaved changes
// included. It has no parent, so the caller owns it.
RyQUserPrefs *KwEMainWindowUserPrefs::clone()
{
  auto *copy = new KwEMainWindowUserPrefs(false);
  copy->KwEMainWindowUserPrefs::copyFrom(this);
  return copy;
}

// Passing false leaves the constructor's defaults untouched by saved settings; the caller owns the
// parentless result.
RyQUserPrefs *KwEMainWindowUserPrefs::createDefault()
{
  return new KwEMainWindowUserPrefs(false);
}

void KwEMainWindowUserPrefs::doSaveLookAndFeel(QSettings *settings)
{
  writeEntry(settings, "/isEditMaximized", myIsEditMaximized);
  writeEntry(settings, "/isSnap", myIsSnap);
}

void KwEMainWindowUserPrefs::doReadLookAndFeel(QSettings *settings)
{
  // The saved choice comes back: a user who turned maximised edit windows
  // off keeps them off after a restart.
  myIsEditMaximized = readBoolEntry(settings, "/isEditMaximized", myIsEditMaximized);
  myIsSnap = readBoolEntry(settings, "/isSnap", myIsSnap);
}

void KwEMainWindowUserPrefs::doSaveState(QSettings *settings)
{
  // Runs before the group is opened, so that the base class's keys do not land under "/Advanced".
  RyQMainWindowUserPrefs::doSaveState(settings);

  settings->beginGroup("/Advanced");
  writeEntry(settings, "/isAddDataItems", myIsAddDataItems);
  writeEntry(settings, "/isMoveDataItems", myIsMoveDataItems);
  writeEntry(settings, "/isEasyEditDataItems", myIsEasyEditDataItems);
  // This key has no "is" prefix, unlike its neighbours. The reader uses the same spelling, and a
  // change on one side alone would lose the saved choice.
  writeEntry(settings, "/addTearOffMapDataItem", myIsAddTearOffMapDataItem);
  writeEntry(settings, "/isIncludeShowMatches", myIsIncludeShowMatches);
  writeEntry(settings, "/showMatchesRegExpList", myShowMatchesRegExpList, LIST_SEPARATOR);
  writeEntry(settings, "/showMatchesTypeList", myShowMatchesTypeList, LIST_SEPARATOR);
  writeEntry(settings, "/isShowDataMatches", myIsShowDataMatches);
  writeEntry(settings, "/isShowUserMatches", myIsShowUserMatches);
  // Closes the group opened above; left open, it would prefix the keys that are written next
  // through the same settings object.
  settings->endGroup();
}

void KwEMainWindowUserPrefs::doReadState(QSettings *settings)
{
  RyQMainWindowUserPrefs::doReadState(settings);

  settings->beginGroup("/Advanced");
  myIsAddDataItems = readBoolEntry(settings, "/isAddDataItems", myIsAddDataItems);
  myIsMoveDataItems = readBoolEntry(settings, "/isMoveDataItems", myIsMoveDataItems);
  myIsEasyEditDataItems = readBoolEntry(settings, "/isEasyEditDataItems", myIsEasyEditDataItems);
  myIsAddTearOffMapDataItem =
    readBoolEntry(settings, "/addTearOffMapDataItem", myIsAddTearOffMapDataItem);
  myIsIncludeShowMatches = readBoolEntry(settings, "/isIncludeShowMatches", myIsIncludeShowMatches);
  // Lists have no fallback argument, so ok decides: unless it is set, the list held so far stays.
  bool ok = false;
  QStringList list = readListEntry(settings, "/showMatchesRegExpList", LIST_SEPARATOR, &ok);
  if (ok)
    myShowMatchesRegExpList = list;
  list = readListEntry(settings, "/showMatchesTypeList", LIST_SEPARATOR, &ok);
  if (ok)
    myShowMatchesTypeList = list;
  myIsShowDataMatches = readBoolEntry(settings, "/isShowDataMatches", myIsShowDataMatches);
  myIsShowUserMatches = readBoolEntry(settings, "/isShowUserMatches", myIsShowUserMatches);
  settings->endGroup();
}
