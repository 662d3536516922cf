/*
 * Holds the modifier states for zoom and robot control, Shift and Ctrl at first, and maps a state
 * to a label or a key code. A persistent set reads both states at construction and saves them when
 * the application quits. The setters store silently; copyFrom() is what emits prefsChanged().
 */
#include "RyQKeyboardUserPrefs.h"

#include <QCoreApplication>

RyQKeyboardUserPrefs::RyQKeyboardUserPrefs(bool isPersistent, QObject *parent,
                                           const char *name)
  : RyQUserPrefs(parent, name), myZoomState(SHIFT_STATE), myRobotControlState(CONTROL_STATE)
{
  if (isPersistent)
  {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &RyQUserPrefs::saveState);
  }
}

RyQKeyboardUserPrefs::~RyQKeyboardUserPrefs() = default;

// A state is a sum of modifier constants, so CONTROL_STATE + SHIFT_STATE gives "Ctrl-Shift". A
// state outside the list gives a null QString.
QString RyQKeyboardUserPrefs::getModifierText(int state)
{
  switch (state)
  {
  case SHIFT_STATE:
    return tr("Shift");
  case CONTROL_STATE:
    return tr("Ctrl");
  case CONTROL_STATE + SHIFT_STATE:
    return tr("Ctrl-Shift");
  case ALT_STATE:
    return tr("Alt");
  case SHIFT_STATE + ALT_STATE:
    return tr("Shift-Alt");
  case CONTROL_STATE + ALT_STATE:
    return tr("Ctrl-Alt");
  case CONTROL_STATE + SHIFT_STATE + ALT_STATE:
    return tr("Ctrl-Shift-Alt");
  default:
    return QString();
  }
}

// Handles single modifiers only; a state that matches none of them gives -1, which callers have to
// check for.
int RyQKeyboardUserPrefs::getModifierKey(int state)
{
  switch (state)
  {
  case SHIFT_STATE:
    return 4128;
  case CONTROL_STATE:
    return 4129;
  case ALT_STATE:
    return 4131;
  case META_STATE:
    return 4130;
  default:
    return -1;
  }
}

// prefsChanged() goes out on every successful copy, even of equal values, and only after both
// states are set, so listeners see a matching pair.
bool RyQKeyboardUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = dynamic_cast<RyQKeyboardUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myZoomState = prefs->myZoomState;
  myRobotControlState = prefs->myRobotControlState;
  emit prefsChanged();
  return true;
}

RyQUserPrefs *RyQKeyboardUserPrefs::clone()
{
  auto *copy = new RyQKeyboardUserPrefs(false);
  copy->copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQKeyboardUserPrefs::createDefault() { return new RyQKeyboardUserPrefs(false); }

QString RyQKeyboardUserPrefs::getGroup() { return QStringLiteral("/KeyboardPrefs"); }

void RyQKeyboardUserPrefs::setZoomState(int state) { myZoomState = state; }

void RyQKeyboardUserPrefs::setRobotControlState(int state) { myRobotControlState = state; }

void RyQKeyboardUserPrefs::doSaveState(QSettings *settings)
{
  if (!writeEntry(settings, QStringLiteral("/zoomState"), myZoomState))
    qDebug("RyQKeyboardUserPrefs::saveState() error saving zoomState");
  if (!writeEntry(settings, QStringLiteral("/robotControlState"), myRobotControlState))
    qDebug("RyQKeyboardUserPrefs::saveState() error saving robotControlState");
}

// The current states are passed as fallbacks, so missing entries leave them alone.
void RyQKeyboardUserPrefs::doReadState(QSettings *settings)
{
  setZoomState(readNumEntry(settings, QStringLiteral("/zoomState"), myZoomState));
  setRobotControlState(
      readNumEntry(settings, QStringLiteral("/robotControlState"), myRobotControlState));
}
