/*
 * Holds the export settings in memory and moves them to and from QSettings through the base
 * class's read and save hooks. Each setter emits prefsChanged only on a real change, which lets
 * editors connect fields in both directions without an endless loop. The setters take any value;
 * ranges are checked only when stored values are read.
 */
#include "KwEImageUserPrefs.h"

#include <QCoreApplication>

KwEImageUserPrefs::KwEImageUserPrefs(bool isReadNow, QObject *parent, const char *name)
  : RyQUserPrefs(parent, name),
    myIsLandscape(false),
    myJpegResolution(50),
    myJpegQuality(90),
    myJpegPadding(1),
    myIsIncludeScaleInName(false)
{
  // Only a set made this way is tied to the stored settings by its constructor. clone and
  // createDefault pass false, so that temporary copies do not save themselves at exit over the
  // real set.
  if (isReadNow) {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &KwEImageUserPrefs::saveState);
  }
}

KwEImageUserPrefs::~KwEImageUserPrefs() = default;

bool KwEImageUserPrefs::isLandscape() { return myIsLandscape; }
int KwEImageUserPrefs::getJpegResolution() { return myJpegResolution; }
int KwEImageUserPrefs::getJpegQuality() { return myJpegQuality; }
int KwEImageUserPrefs::getJpegPadding() { return myJpegPadding; }
bool KwEImageUserPrefs::isIncludeScaleInName() { return myIsIncludeScaleInName; }

void KwEImageUserPrefs::setLandscape(bool isLandscape)
{
  if (isLandscape == myIsLandscape)
    return;
  myIsLandscape = isLandscape;
  emit prefsChanged();
}

void KwEImageUserPrefs::setJpegResolution(int resolution)
{
  // Ends the round trip in which a field calls the setter, prefsChanged updates the field and the
  // field reports the same value again.
  if (resolution == myJpegResolution)
    return;
  myJpegResolution = resolution;
  emit prefsChanged();
}

void KwEImageUserPrefs::setJpegQuality(int quality)
{
  if (quality == myJpegQuality)
    return;
  myJpegQuality = quality;
  emit prefsChanged();
}

void KwEImageUserPrefs::setJpegPadding(int padding)
{
  if (padding == myJpegPadding)
    return;
  myJpegPadding = padding;
  emit prefsChanged();
}

void KwEImageUserPrefs::setIncludeScaleInName(bool isIncluded)
{
  if (isIncluded == myIsIncludeScaleInName)
    return;
  myIsIncludeScaleInName = isIncluded;
  emit prefsChanged();
}

// Assigns the members directly, so listeners get one signal with the whole set in place instead of
// one per setting with a half-copied state. The signal is sent even if nothing differed. Null or a
// set of another type changes nothing and returns false.
bool KwEImageUserPrefs::copyFrom(RyQUserPrefs *other)
{
  auto *prefs = qobject_cast<KwEImageUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myIsLandscape = prefs->myIsLandscape;
  myJpegResolution = prefs->myJpegResolution;
  myJpegQuality = prefs->myJpegQuality;
  myJpegPadding = prefs->myJpegPadding;
  myIsIncludeScaleInName = prefs->myIsIncludeScaleInName;
  emit prefsChanged();
  return true;
}

// The copy has no parent, so the caller has to delete it.
RyQUserPrefs *KwEImageUserPrefs::clone()
{
  auto *prefs = new KwEImageUserPrefs(false);
  prefs->copyFrom(this);
  return prefs;
}

RyQUserPrefs *KwEImageUserPrefs::createDefault() { return new KwEImageUserPrefs(false); }

QString KwEImageUserPrefs::getGroup() { return QStringLiteral("/Images"); }

void KwEImageUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, "/jpegResolution", myJpegResolution);
  writeEntry(settings, "/jpegQuality", myJpegQuality);
  writeEntry(settings, "/jpegPadding", myJpegPadding);
  writeEntry(settings, "/isScaleInName", myIsIncludeScaleInName);
}

void KwEImageUserPrefs::doReadState(QSettings *settings)
{
  // Values the export cannot use (a resolution of 0 divides by zero, the
  // JPEG writer takes a quality of 0 to 100) keep what the set held.
  auto readInRange = [&](const char *key, int current, int low, int high) {
    // The current value is also the default for a missing key. A stored quality of 150 is out of
    // range, so a fresh set logs a warning and keeps 90.
    const int value = readNumEntry(settings, QString::fromLatin1(key), current);
    if (value >= low && value <= high)
      return value;
    qWarning("KwEImageUserPrefs::readState() ignoring %s %i", key, value);
    return current;
  };
  myJpegResolution = readInRange("/jpegResolution", myJpegResolution, 1, 9999);
  myJpegQuality = readInRange("/jpegQuality", myJpegQuality, 0, 100);
  myJpegPadding = readInRange("/jpegPadding", myJpegPadding, 0, 9999);
  myIsIncludeScaleInName = readBoolEntry(settings, "/isScaleInName", myIsIncludeScaleInName);
}
