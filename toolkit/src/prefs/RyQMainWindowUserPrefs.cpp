/*
 * Holds the main window preferences: position, size, toolbar look, coordinate display, and a few
 * limits and timings. A persistent instance reads its stored values on construction, and
 * doSaveState() and doReadState() use the same keys in two groups, "/Dimensions" and
 * "/LookAndFeel". Most setters store a value and emit prefsChanged() only if it differs. The
 * coordinate display is special, because its setter also changes the mode held by the toolkit as a
 * whole. getSettingsFileName() picks the settings file according to a storage type shared by the
 * class.
 */
#include "RyQMainWindowUserPrefs.h"

#include <QDir>
#include <QSettings>

#include "RyQEnv.h"

// These values are both the defaults and the fallbacks for entries that doReadState() does not
// find, so they must be set before readState() runs.
RyQMainWindowUserPrefs::RyQMainWindowUserPrefs(bool isPersistent, QObject *parent,
                                               const char *name)
  : RyQUserPrefs(parent, name),
    mySettingsFileName(),
    myX(0),
    myY(0),
    myWidth(1000),
    myHeight(600),
    myIsMaximized(false),
    myIsShowToolBarLabels(true),
    myIsShowLargeIcons(false),
    myCoordDisplay(RyQ::COORD_DISPLAY_MM),
    myIsHorizontalCameraButtons(true),
    myVideoWarningThreshold(10000),
    myIsMinimizeMemory(true),
    myAnimationTimeout(100)
{
  // The owner saves this set (it knows when the window geometry is final),
  // so it is not tied to the application's quitting.
  if (isPersistent)
    readState();
}

RyQMainWindowUserPrefs::~RyQMainWindowUserPrefs() = default;

// The two mixed storage types move settings from one place to the other. With
// STORAGE_INI_TO_NATIVE, reading uses the ini file and saving does not; STORAGE_NATIVE_TO_INI
// works the other way round.
QString RyQMainWindowUserPrefs::getSettingsFileName(bool forSave)
{
  bool isIni = false;
  switch (ourStorageType)
  {
  case STORAGE_INI:
    isIni = true;
    break;
  case STORAGE_INI_TO_NATIVE:
    isIni = !forSave;
    break;
  case STORAGE_NATIVE_TO_INI:
    isIni = forSave;
    break;
  case STORAGE_NATIVE:
    break;
  }
  // An empty ini file name falls back to mySettingsFileName even for the ini types. The two parts
  // are joined with nothing between them, so ourIniDirName has to end with a separator.
  if (isIni && !ourIniFileName.isEmpty())
    return ourIniDirName + ourIniFileName;
  return mySettingsFileName;
}

int RyQMainWindowUserPrefs::getX() { return myX; }
int RyQMainWindowUserPrefs::getY() { return myY; }
int RyQMainWindowUserPrefs::getWidth() { return myWidth; }
int RyQMainWindowUserPrefs::getHeight() { return myHeight; }
bool RyQMainWindowUserPrefs::isMaximized() { return myIsMaximized; }
bool RyQMainWindowUserPrefs::isShowToolBarLabels() { return myIsShowToolBarLabels; }
bool RyQMainWindowUserPrefs::isShowLargeIcons() { return myIsShowLargeIcons; }
RyQ::CoordDisplay RyQMainWindowUserPrefs::getCoordDisplay() { return myCoordDisplay; }
bool RyQMainWindowUserPrefs::isHorizontalCameraButtons()
{
  return myIsHorizontalCameraButtons;
}
int RyQMainWindowUserPrefs::getVideoWarningThreshold() { return myVideoWarningThreshold; }
bool RyQMainWindowUserPrefs::isMinimizeMemory() { return myIsMinimizeMemory; }
int RyQMainWindowUserPrefs::getAnimationTimeout() { return myAnimationTimeout; }

namespace {
/// Stores the value and tells whether it changed.
template <typename T> bool change(T *member, T value)
{
  if (*member == value)
    return false;
  *member = value;
  return true;
}
} // namespace

void RyQMainWindowUserPrefs::setSettingsFileName(const QString &fileName)
{
  // Only stores the name: no signal is sent, and no settings are read or written here.
  mySettingsFileName = fileName;
}

void RyQMainWindowUserPrefs::setX(int x)
{
  // Slightly negative positions are accepted: -50 is kept, while -51 fails the check and becomes
  // 0. doReadState() assigns the member directly and is not bound by this limit.
  if (!RYQ_ASSERT(x >= -50))
    x = 0;
  if (change(&myX, x))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setY(int y)
{
  if (!RYQ_ASSERT(y >= -50))
    y = 0;
  if (change(&myY, y))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setWidth(int w)
{
  // A negative width is refused and the old one stays, unlike a bad position, which is replaced by
  // 0. Zero is accepted.
  if (!RYQ_ASSERT(w >= 0))
    return;
  if (change(&myWidth, w))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setHeight(int h)
{
  if (!RYQ_ASSERT(h >= 0))
    return;
  if (change(&myHeight, h))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setMaximized(bool isMaximized)
{
  if (change(&myIsMaximized, isMaximized))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setShowToolBarLabels(bool isShow)
{
  if (change(&myIsShowToolBarLabels, isShow))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setShowLargeIcons(bool isShow)
{
  if (change(&myIsShowLargeIcons, isShow))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setCoordDisplay(RyQ::CoordDisplay coordDisplay)
{
  // Both values are compared because the toolkit's mode can differ from the one stored here. If
  // this set already holds millimetres but the toolkit uses another mode, setting millimetres must
  // still apply it and notify listeners.
  if (coordDisplay == myCoordDisplay && coordDisplay == RyQ::getCoordDisplay())
    return;
  myCoordDisplay = coordDisplay;
  RyQ::setCoordDisplay(coordDisplay);
  emit prefsChanged();
}

void RyQMainWindowUserPrefs::setHorizontalCameraButtons(bool isHorizontal)
{
  if (change(&myIsHorizontalCameraButtons, isHorizontal))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setVideoWarningThreshold(int threshold)
{
  if (change(&myVideoWarningThreshold, threshold))
    emit prefsChanged();
}

void RyQMainWindowUserPrefs::setMinimizeMemory(bool isMinimize)
{
  // Stored without a signal, unlike the other display options.
  myIsMinimizeMemory = isMinimize;
}

void RyQMainWindowUserPrefs::setAnimationTimeout(int msecs)
{
  if (change(&myAnimationTimeout, msecs))
    emit prefsChanged();
}

bool RyQMainWindowUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // Returns false for null or another class. After a successful copy mySettingsFileName is still
  // this object's own, the toolkit's display mode is unchanged and no prefsChanged() is sent, so
  // listeners learn nothing from the copy itself.
  auto *prefs = qobject_cast<RyQMainWindowUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myX = prefs->myX;
  myY = prefs->myY;
  myWidth = prefs->myWidth;
  myHeight = prefs->myHeight;
  myIsMaximized = prefs->myIsMaximized;
  myIsShowToolBarLabels = prefs->myIsShowToolBarLabels;
  myIsShowLargeIcons = prefs->myIsShowLargeIcons;
  myCoordDisplay = prefs->myCoordDisplay;
  myIsHorizontalCameraButtons = prefs->myIsHorizontalCameraButtons;
  myVideoWarningThreshold = prefs->myVideoWarningThreshold;
  myIsMinimizeMemory = prefs->myIsMinimizeMemory;
  myAnimationTimeout = prefs->myAnimationTimeout;
  return true;
}

RyQUserPrefs *RyQMainWindowUserPrefs::clone()
{
  auto *copy = new RyQMainWindowUserPrefs(false);
  // The qualified call runs exactly this class's copyFrom(), with no virtual dispatch. The copy
  // has no parent, so the caller has to take ownership of it.
  copy->RyQMainWindowUserPrefs::copyFrom(this);
  return copy;
}

RyQUserPrefs *RyQMainWindowUserPrefs::createDefault()
{
  // Not persistent, so readState() is not called and the constructor's values stand.
  return new RyQMainWindowUserPrefs(false);
}

QString RyQMainWindowUserPrefs::getGroup() { return QStringLiteral("/MainWindow"); }

// An empty hook that doSaveState() calls while "/LookAndFeel" is still open, so entries written by
// a replacement land in that group.
void RyQMainWindowUserPrefs::doSaveLookAndFeel(QSettings *) {}

// The reading counterpart, called with the same group open, so the same keys work in both hooks.
void RyQMainWindowUserPrefs::doReadLookAndFeel(QSettings *) {}

void RyQMainWindowUserPrefs::doSaveState(QSettings *settings)
{
  // Written before either group is opened, so it sits one level above the window's dimensions.
  writeEntry(settings, "/settingsFileName", mySettingsFileName);

  settings->beginGroup("/Dimensions");
  writeEntry(settings, "/x", getX());
  writeEntry(settings, "/y", getY());
  writeEntry(settings, "/width", getWidth());
  writeEntry(settings, "/height", getHeight());
  // Each beginGroup() needs its endGroup(); without this one, "/LookAndFeel" would be nested
  // inside "/Dimensions" and would not be found on reading.
  settings->endGroup();

  settings->beginGroup("/LookAndFeel");
  writeEntry(settings, "/isMaximized", myIsMaximized);
  writeEntry(settings, "/isShowLabels", myIsShowToolBarLabels);
  writeEntry(settings, "/isShowLargeIcons", myIsShowLargeIcons);
  // Stored as a number, so the order of the enumerators is part of the saved format: reordering
  // them would change the meaning of existing settings.
  writeEntry(settings, "/coordDisplay", static_cast<int>(myCoordDisplay));
  writeEntry(settings, "/isHorizCameraButtons", myIsHorizontalCameraButtons);
  writeEntry(settings, "/videoWarning", myVideoWarningThreshold);
  writeEntry(settings, "/isMinimizeMemory", myIsMinimizeMemory);
  writeEntry(settings, "/animationTimeout", myAnimationTimeout);
  doSaveLookAndFeel(settings);
  settings->endGroup();
}

void RyQMainWindowUserPrefs::doReadState(QSettings *settings)
{
  mySettingsFileName = readEntry(settings, "/settingsFileName", mySettingsFileName);
  // Ensures a usable name when none is stored: with a home directory of /home/me and an
  // application named Demo, the result is /home/me/Demo.ini.
  if (mySettingsFileName.isEmpty())
  {
    mySettingsFileName = QDir::homePath() + QLatin1Char('/') +
                         RyQEnv::getIt()->getAppName() + QLatin1String(".ini");
  }

  // Stored positions are taken as they are: a window on a second screen to
  // the left has a negative position.
  settings->beginGroup("/Dimensions");
  myX = readNumEntry(settings, "/x", myX);
  myY = readNumEntry(settings, "/y", myY);
  myWidth = readNumEntry(settings, "/width", myWidth);
  myHeight = readNumEntry(settings, "/height", myHeight);
  settings->endGroup();

  settings->beginGroup("/LookAndFeel");
  myIsMaximized = readBoolEntry(settings, "/isMaximized", myIsMaximized);
  myIsShowToolBarLabels = readBoolEntry(settings, "/isShowLabels", myIsShowToolBarLabels);
  myIsShowLargeIcons = readBoolEntry(settings, "/isShowLargeIcons", myIsShowLargeIcons);

  // Only a mode the toolkit knows is applied; anything else keeps the
  // current mode rather than leaving lengths without a unit.
  bool ok = false;
  const int coordDisplay =
      readNumEntry(settings, "/coordDisplay", static_cast<int>(myCoordDisplay), &ok);
  // The upper bound is exclusive, so a new mode must come before COORD_DISPLAY_COUNT to be
  // accepted. The setter is used instead of a plain assignment so that the toolkit's mode follows
  // the stored one.
  if (ok && coordDisplay >= RyQ::COORD_DISPLAY_MM && coordDisplay < RyQ::COORD_DISPLAY_COUNT)
    setCoordDisplay(static_cast<RyQ::CoordDisplay>(coordDisplay));
  else if (ok)
    qDebug("RyQMainWindowUserPrefs::readState() ignoring unknown coordDisplay %i",
           coordDisplay);

  myIsHorizontalCameraButtons =
      readBoolEntry(settings, "/isHorizCameraButtons", myIsHorizontalCameraButtons);
  myVideoWarningThreshold =
      readNumEntry(settings, "/videoWarning", myVideoWarningThreshold);
  myIsMinimizeMemory = readBoolEntry(settings, "/isMinimizeMemory", myIsMinimizeMemory);
  myAnimationTimeout = readNumEntry(settings, "/animationTimeout", myAnimationTimeout);
  // Must run before endGroup(), or the hook would look for its keys outside "/LookAndFeel".
  doReadLookAndFeel(settings);
  settings->endGroup();
}
