/*
 * Holds the background and grid colour of a map and announces a change to either through a signal
 * of its own that carries the new colour. The settings hooks are empty, so the colours live in
 * memory only and start as white and gray.
 */
#include "RyQMapUserPrefs.h"

#include <QCoreApplication>

namespace {
const char *const DEFAULT_GROUP = "/MapPrefs";
} // namespace

RyQMapUserPrefs::RyQMapUserPrefs(const QString &group, bool isPersistent, QObject *parent,
                                 const char *name)
  : RyQUserPrefs(parent, name),
    myGroup(group.isEmpty() ? QString(DEFAULT_GROUP) : group),
    myBackgroundColor(Qt::white),
    myGridColor(Qt::gray)
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQMapUserPrefs::~RyQMapUserPrefs() = default;

QColor RyQMapUserPrefs::getBackgroundColor() { return myBackgroundColor; }

QColor RyQMapUserPrefs::getGridColor() { return myGridColor; }

// An equal colour returns early, so setting the same colour again from a slot of this signal ends
// there instead of looping.
void RyQMapUserPrefs::setBackgroundColor(const QColor &color)
{
  if (color == myBackgroundColor)
    return;
  myBackgroundColor = color;
  emit backgroundColorChanged(myBackgroundColor);
}

void RyQMapUserPrefs::setGridColor(const QColor &color)
{
  if (color == myGridColor)
    return;
  myGridColor = color;
  emit gridColorChanged(myGridColor);
}

// Replaces the group and both colours without emitting a signal, so listeners do not learn of the
// new colours from here. A null or foreign object returns false and changes nothing.
bool RyQMapUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<RyQMapUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myGroup = prefs->myGroup;
  myBackgroundColor = prefs->myBackgroundColor;
  myGridColor = prefs->myGridColor;
  return true;
}

RyQUserPrefs *RyQMapUserPrefs::clone()
{
  auto *copy = new RyQMapUserPrefs(myGroup, false);
  copy->RyQMapUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQMapUserPrefs::createDefault() { return new RyQMapUserPrefs(myGroup, false); }

QString RyQMapUserPrefs::getGroup() { return myGroup; }

void RyQMapUserPrefs::doSaveState(QSettings *) {}

void RyQMapUserPrefs::doReadState(QSettings *) {}
