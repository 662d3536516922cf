/*
 * Holds four transfer settings in memory and moves them to and from a settings group through the
 * base class's save and read hooks. Each setter ignores a value equal to the current one;
 * otherwise it stores the value and emits prefsChanged, without writing to the settings itself.
 * The set made with isReadNow reads at once and saves at quit, while the sets made by clone and
 * createDefault do neither on their own.
 */
#include "KwEFileTransferUserPrefs.h"

#include <QCoreApplication>

KwEFileTransferUserPrefs::KwEFileTransferUserPrefs(bool isReadNow, QObject *parent,
                                                   const char *name)
  : RyQUserPrefs(parent, name),
    myLocalPathName(),
    myTempPathName(),
    myIsAutoCloseProgressDialog(false),
    myIsShowConfirmDisconnect(true)
{
  // A working copy must not be hooked to the quit signal, or it would write its own values over
  // the group when the application ends. Without an application object the values are still read,
  // but no save is arranged.
  if (isReadNow) {
    readState();
    if (QCoreApplication::instance() != nullptr)
      connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
              &KwEFileTransferUserPrefs::saveState);
  }
}

KwEFileTransferUserPrefs::~KwEFileTransferUserPrefs() = default;

QString KwEFileTransferUserPrefs::getLocalPathName() { return myLocalPathName; }
QString KwEFileTransferUserPrefs::getTempPathName() { return myTempPathName; }
bool KwEFileTransferUserPrefs::isAutoCloseProgressDialog() { return myIsAutoCloseProgressDialog; }
bool KwEFileTransferUserPrefs::isShowConfirmDisconnect() { return myIsShowConfirmDisconnect; }

void KwEFileTransferUserPrefs::setLocalPathName(const QString &path)
{
  if (path == myLocalPathName)
    return;
  myLocalPathName = path;
  emit prefsChanged();
}

void KwEFileTransferUserPrefs::setTempPathName(const QString &path)
{
  if (path == myTempPathName)
    return;
  myTempPathName = path;
  emit prefsChanged();
}

void KwEFileTransferUserPrefs::setAutoCloseProgressDialog(bool isAutoClose)
{
  if (isAutoClose == myIsAutoCloseProgressDialog)
    return;
  myIsAutoCloseProgressDialog = isAutoClose;
  emit prefsChanged();
}

void KwEFileTransferUserPrefs::setShowConfirmDisconnect(bool isShown)
{
  if (isShown == myIsShowConfirmDisconnect)
    return;
  myIsShowConfirmDisconnect = isShown;
  emit prefsChanged();
}

bool KwEFileTransferUserPrefs::copyFrom(RyQUserPrefs *other)
{
  // The cast gives null both for a null pointer and for another kind of settings; either way
  // nothing changes and no signal goes out.
  auto *prefs = qobject_cast<KwEFileTransferUserPrefs *>(other);
  if (prefs == nullptr)
    return false;
  myLocalPathName = prefs->myLocalPathName;
  myTempPathName = prefs->myTempPathName;
  myIsAutoCloseProgressDialog = prefs->myIsAutoCloseProgressDialog;
  myIsShowConfirmDisconnect = prefs->myIsShowConfirmDisconnect;
  // Sent once, after all four fields are in place, so a listener does not see a half copied set.
  // It is sent even when the values were equal.
  emit prefsChanged();
  return true;
}

RyQUserPrefs *KwEFileTransferUserPrefs::clone()
{
  // The copy has no parent, so the caller has to delete it.
  auto *prefs = new KwEFileTransferUserPrefs(false);
  prefs->copyFrom(this);
  return prefs;
}

RyQUserPrefs *KwEFileTransferUserPrefs::createDefault() { return new KwEFileTransferUserPrefs(false); }

QString KwEFileTransferUserPrefs::getGroup() { return QStringLiteral("/FileTransfers"); }

void KwEFileTransferUserPrefs::doSaveState(QSettings *settings)
{
  writeEntry(settings, "/localPath", myLocalPathName);
  writeEntry(settings, "/tempPath", myTempPathName);
  writeEntry(settings, "/closeProgress", myIsAutoCloseProgressDialog);
  writeEntry(settings, "/confirmDisconnect", myIsShowConfirmDisconnect);
}

void KwEFileTransferUserPrefs::doReadState(QSettings *settings)
{
  // The keys must stay the same as in doSaveState, or saved values are not found again. The fields
  // are set directly, so no prefsChanged comes from here.
  myLocalPathName = readEntry(settings, "/localPath", myLocalPathName);
  myTempPathName = readEntry(settings, "/tempPath", myTempPathName);
  myIsAutoCloseProgressDialog =
      readBoolEntry(settings, "/closeProgress", myIsAutoCloseProgressDialog);
  myIsShowConfirmDisconnect =
      readBoolEntry(settings, "/confirmDisconnect", myIsShowConfirmDisconnect);
}
