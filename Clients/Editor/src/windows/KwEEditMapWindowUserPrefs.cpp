/*
 * Holds which optional panes of a map window were open and their sizes, on top of the map view's
 * own preferences, and moves them to and from the settings. The setters change the values in
 * memory and notify the observers; doSaveState and doReadState deal with the stored form, the base
 * class's keys first. clone builds on copyFrom, so a new field has to be added there as well as to
 * the save and read pair.
 */
#include "KwEEditMapWindowUserPrefs.h"

#include <QtDebug>

#include "RyQGlobal.h"

KwEEditMapWindowUserPrefs::KwEEditMapWindowUserPrefs(const QString &group, bool isReadNow,
                                                     QObject *parent, const char *name)
  : RyQMapViewUserPrefs(group, isReadNow, parent, name),
    myIsRoutePaneVisible(false),
    myIsRobotPaneVisible(false),
    myIsSchedPaneVisible(false)
{
  // The base has read its own keys already; ours come now, over the
  // defaults just set.
  if (isReadNow)
    readState();
}

KwEEditMapWindowUserPrefs::~KwEEditMapWindowUserPrefs() = default;

bool KwEEditMapWindowUserPrefs::isRoutePaneVisible() { return myIsRoutePaneVisible; }
bool KwEEditMapWindowUserPrefs::isRobotPaneVisible() { return myIsRobotPaneVisible; }
bool KwEEditMapWindowUserPrefs::isSchedPaneVisible() { return myIsSchedPaneVisible; }
QList<int> KwEEditMapWindowUserPrefs::getPaneSizes() { return myPaneSizes; }

void KwEEditMapWindowUserPrefs::setRoutePaneVisible(bool isVisible)
{
  // Setting the value already held notifies nobody, so an observer that answers a change by
  // setting the same value again starts no loop.
  if (isVisible == myIsRoutePaneVisible)
    return;
  myIsRoutePaneVisible = isVisible;
  notifyObservers();
}

void KwEEditMapWindowUserPrefs::setRobotPaneVisible(bool isVisible)
{
  if (isVisible == myIsRobotPaneVisible)
    return;
  myIsRobotPaneVisible = isVisible;
  notifyObservers();
}

void KwEEditMapWindowUserPrefs::setSchedulePaneVisible(bool isVisible)
{
  if (isVisible == myIsSchedPaneVisible)
    return;
  myIsSchedPaneVisible = isVisible;
  notifyObservers();
}

void KwEEditMapWindowUserPrefs::setPaneSizes(QList<int> sizes)
{
  myPaneSizes = sizes;
  notifyObservers();
}

bool KwEEditMapWindowUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // The cast gives null for a null pointer as well as for another class, so both are refused
  // before a field is touched.
  auto *prefs = qobject_cast<KwEEditMapWindowUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsRoutePaneVisible = prefs->myIsRoutePaneVisible;
  myIsRobotPaneVisible = prefs->myIsRobotPaneVisible;
  myIsSchedPaneVisible = prefs->myIsSchedPaneVisible;
  myPaneSizes = prefs->myPaneSizes;
  // The base copy notifies the observers, with every value in place.
  return RyQMapViewUserPrefs::copyFrom(other);
}

RyQUserPrefs *KwEEditMapWindowUserPrefs::clone()
{
  // The copy keeps the group but reads nothing stored: its values come from this object, unsaved
  // changes included. It has no parent, so the caller owns it.
  auto *copy = new KwEEditMapWindowUserPrefs(getGroup(), false);
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *KwEEditMapWindowUserPrefs::createDefault()
{
  return new KwEEditMapWindowUserPrefs(getGroup(), false);
}

void KwEEditMapWindowUserPrefs::doSaveState(QSettings *settings)
{
  RyQMapViewUserPrefs::doSaveState(settings);
  writeEntry(settings, "/isRoutePaneVisible", myIsRoutePaneVisible);
  writeEntry(settings, "/isRobotPaneVisible", myIsRobotPaneVisible);
  writeEntry(settings, "/isSchedPaneVisible", myIsSchedPaneVisible);
  QStringList sizes;
  for (int size : myPaneSizes)
    sizes.append(QString::number(size));
  writeEntry(settings, "/paneSizes", sizes);
}

void KwEEditMapWindowUserPrefs::doReadState(QSettings *settings)
{
  RyQMapViewUserPrefs::doReadState(settings);
  // The present value is passed as the default, so a missing key leaves it as it was.
  myIsRoutePaneVisible = readBoolEntry(settings, "/isRoutePaneVisible", myIsRoutePaneVisible);
  myIsRobotPaneVisible = readBoolEntry(settings, "/isRobotPaneVisible", myIsRobotPaneVisible);
  myIsSchedPaneVisible = readBoolEntry(settings, "/isSchedPaneVisible", myIsSchedPaneVisible);
  bool isRead = false;
  const QStringList sizes = readListEntry(settings, "/paneSizes", &isRead);
  if (!isRead)
    return;
  // The stored list replaces the sizes, so that reading twice does not
  // pile them up.
  myPaneSizes.clear();
  for (const QString &entry : sizes) {
    bool isOk = false;
    const int size = entry.toInt(&isOk, 10);
    // A bad entry ends the list but keeps what came before it: "200", "x", "600" gives the single
    // size 200. Leaving out only the bad entry would move 600 to the second place.
    if (!isOk) {
      qDebug("KwEEditMapWindowUserPrefs::doReadState() error processing pane size: %s",
             qUtf8Printable(entry));
      break;
    }
    myPaneSizes.append(size);
  }
}
