/*
 * Keeps track of which map file a robot's configuration names, in the "Map" parameter of its
 * "Files" section, and helps keep that setting in step with the maps uploaded. The constructor
 * picks the configuration data to watch, and findMapParam caches the parameter and its path, which
 * the other methods compare against. When a different map is to be used, checkChangeConfig asks
 * the user, writes the new path and saves; when the map already named is uploaded again,
 * handleTransferComplete asks the robot to reload. Saves and reloads finish later through signals,
 * so two flags, myIsSaveInProgress and myIsReloadPending, tell the handlers which results were
 * asked for here.
 */
#include "KwEConfigChecker.h"

#include <QStatusBar>
#include <QtDebug>
#include <string>

#include "KwEFileFormats.h"
#include "KwEMainWindow.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyLog.h"
#include "RyQConfigData.h"
#include "RyQEnv.h"
#include "RyQFileTransferMgr.h"
#include "RyQFileTransferRequest.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

namespace
{

QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

} // namespace

// The first findMapParam call can emit configMapNameChanged before a caller has had a chance to
// connect, so the initial name has to be read with getConfigMapName.
KwEConfigChecker::KwEConfigChecker(int robotId, QObject *parent, const char *name)
  : QObject(parent),
    myRobotId(robotId),
    myMapParam(nullptr),
    myIsSaveInProgress(false),
    myIsReloadPending(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  qDebug("KwEConfigChecker::ctor");
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit != nullptr) {
    myFileTransferMgrPtr = toolkit->getFileTransferMgr();
    myConfigDataPtr =
        toolkit->isCentralServer() ? toolkit->getServerConfigData() : toolkit->getConfigData();
  }
  if (myConfigDataPtr) {
    findMapParam();
    // A toolkit with a parent robot whose own configuration names no map falls back to the central
    // server's configuration. From then on myConfigDataPtr is the server's, even if no "Map" is
    // found there either.
    if (myMapParam == nullptr && toolkit != nullptr && toolkit->getParentRobotId() != 0) {
      myConfigDataPtr = toolkit->getServerConfigData();
      if (myConfigDataPtr)
        findMapParam();
    }
  }
  // Connected after the choice above is final, so that the signals come from the same data that
  // myMapParam was looked up in.
  if (myConfigDataPtr) {
    connect(myConfigDataPtr.data(), &RyQConfigData::configChanged, this,
            &KwEConfigChecker::handleConfigChanged);
    connect(myConfigDataPtr.data(), &RyQConfigData::saveSuccess, this,
            &KwEConfigChecker::handleConfigSaveSuccess);
    connect(myConfigDataPtr.data(), &RyQConfigData::saveFailure, this,
            &KwEConfigChecker::handleConfigSaveFailure);
  }
  if (myFileTransferMgrPtr)
    connect(myFileTransferMgrPtr.data(), &RyQFileTransferMgr::transferComplete, this,
            &KwEConfigChecker::handleTransferComplete);
}

KwEConfigChecker::~KwEConfigChecker() { qDebug("KwEConfigChecker::dtor"); }

// Gives a path the form used for comparing and storing: forward slashes and no leading slash.
// Backslashes are turned first so that a leading one is removed as well: "\maps\lab.map" becomes
// "/maps/lab.map" and then "maps/lab.map". One leading slash is removed, not a run of them.
QString KwEConfigChecker::normalPath(const QString &path)
{
  QString copy = path;
  copy.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (copy.startsWith(QLatin1Char('/')))
    copy.remove(0, 1);
  return copy;
}

bool KwEConfigChecker::isSameMapPath(const QString &path, const QString &other)
{
  // Two empty paths count as different; otherwise a robot without a map would match a request
  // without a file name.
  if (path.isEmpty() || other.isEmpty())
    return false;
  // Letter case is ignored, so "/Maps/Lab.map" and "maps\lab.map" name the same map.
  return normalPath(path).compare(normalPath(other), Qt::CaseInsensitive) == 0;
}

QString KwEConfigChecker::getConfigMapName() { return myConfigMapName; }

bool KwEConfigChecker::hasMapParam() { return myMapParam != nullptr; }

// False while no parameter is found.
bool KwEConfigChecker::isConfigMap(const QString &path)
{
  if (!myConfigDataPtr || myMapParam == nullptr)
    return false;
  return isSameMapPath(path, myConfigMapName);
}

bool KwEConfigChecker::isFilesSectionEditable()
{
  return myConfigDataPtr && myConfigDataPtr->isSectionEditable(QStringLiteral("Files"));
}

bool KwEConfigChecker::hasFilesSection()
{
  // The data watched may be the central server's (see the constructor);
  // the section in question is the robot's own.
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  RyQConfigData *data = myConfigDataPtr.data();
  // Chosen afresh from the toolkit in the same way as the constructor's first choice, without its
  // fallback to the server. The watched data serves when there is no toolkit.
  if (toolkit != nullptr)
    data = toolkit->isCentralServer() ? toolkit->getServerConfigData() : toolkit->getConfigData();
  RyConfig *config = data != nullptr ? data->config(RyQConfigData::USER_CONFIG) : nullptr;
  return config != nullptr && config->findSection("Files") != nullptr;
}

// Stores the name with forward slashes but keeps a leading slash, which isSameMapPath disregards
// later. The signal is skipped when the name is unchanged, so the frequent calls from findMapParam
// do not each notify listeners.
void KwEConfigChecker::setConfigMapName(const QString &name)
{
  if (name == myConfigMapName)
    return;
  QString stored = name;
  if (!stored.isNull())
    stored.replace(QLatin1Char('\\'), QLatin1Char('/'));
  myConfigMapName = stored;
  emit configMapNameChanged(myConfigMapName);
}

// Looks the parameter up again and leaves pointer and name in step: either both are set from the
// same argument, or the pointer is null and the name is cleared. myMapParam points into the user
// configuration, so this has to run again after anything that may replace that configuration. A
// parameter with an empty value still counts as found; checkChangeConfig then says that the robot
// has no map.
void KwEConfigChecker::findMapParam()
{
  myMapParam = nullptr;
  if (!myConfigDataPtr) {
    setConfigMapName(QString());
    return;
  }
  RyConfig *umboConfig = myConfigDataPtr->config(RyQConfigData::USER_CONFIG);
  if (!RYQ_ASSERT(umboConfig != NULL)) {
    setConfigMapName(QString());
    return;
  }
  // The configuration is the robot's: one that runs its central server's
  // map names none ("Files" or its "Map" missing), and one whose "Map" is
  // no text names none the editor can use.
  RyConfigSection *fileSection = umboConfig->findSection("Files");
  RyConfigArg *mapParam = fileSection != nullptr ? fileSection->findParam("Map") : nullptr;
  if (mapParam == nullptr || mapParam->getType() != RyConfigArg::STRING) {
    qDebug("KwEConfigChecker::findMapParam() robot %i names no map file in its configuration",
           myRobotId);
    setConfigMapName(QString());
    return;
  }
  myMapParam = mapParam;
  // The parameter names the robot's map file: a path.
  const QString value = RyQ::fromStdPath(mapParam->getString());
  qDebug("KwEConfigChecker::findMapParam() found %s param is %s",
         RyLog::escaped(mapParam->getName()).c_str(),
         RyLog::escaped(qUtf8Printable(value)).c_str());
  setConfigMapName(value);
}

// The box informs and offers no way to go on: the result is false whatever the user does with it.
// Without configuration data the answer is true, so callers test for the data themselves.
bool KwEConfigChecker::confirmFilesSectionEditable()
{
  if (!myConfigDataPtr || myConfigDataPtr->isSectionEditable(QStringLiteral("Files")))
    return true;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myConfigDataPtr->robotId());
  RyQOptionalMessageBox::question(
      QStringLiteral("/ineditableConfigFilesSection"), KwEMainWindow::peekIt(), appName(),
      tr("Robot %1 is using the central server's map.  If you wish to have the robot use this "
         "map, then either save the file on the central server, or ask your robot "
         "administrator to modify the robot's start-up configuration.")
          .arg(toolkit != nullptr ? toolkit->getRobotName() : QString()),
      tr("OK"));
  return false;
}

// Offers to make remotePath the robot's map. True means that the user agreed, the parameter took
// the value and save() accepted the request; the outcome of the save comes later, in
// handleConfigSaveSuccess or handleConfigSaveFailure. False covers the rest, including a map that
// is already the configured one and an answer of No.
bool KwEConfigChecker::checkChangeConfig(const QString &remotePath, const QString &prefixText)
{
  if (!myFileTransferMgrPtr) {
    qDebug("KwEConfigChecker::checkChangeConfig() no file transfer manager");
    return false;
  }
  // Refreshed first, so that the comparison and the question below use the current value and not
  // an earlier cached one.
  findMapParam();
  if (myMapParam == nullptr) {
    qDebug("KwEConfigChecker::checkChangeConfig() no map param to check");
    return false;
  }
  if (!myConfigDataPtr || !myConfigDataPtr->isActionAvailable(RyQConfigData::SAVE_ACTION)) {
    qDebug("KwEConfigChecker::checkChangeConfig() cannot save config");
    return false;
  }
  // Comes before the comparison, so a user whose robot takes its map from the central server is
  // told so even when the names match.
  if (!confirmFilesSectionEditable())
    return false;
  qDebug("KwEConfigChecker::checkChangeConfig() comparing remote (%s) to config (%s)",
         RyLog::escaped(qUtf8Printable(remotePath)).c_str(),
         RyLog::escaped(qUtf8Printable(myConfigMapName)).c_str());
  const QString newName = normalPath(remotePath);
  if (isSameMapPath(newName, myConfigMapName)) {
    qDebug("KwEConfigChecker::checkChangeConfig() map is the same");
    return false;
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  const QString description = toolkit != nullptr ? toolkit->getRobotDescription(true) : QString();
  const QString stateText =
      myConfigMapName.isEmpty()
          ? tr("%1 does not have a map.").arg(description)
          : tr("%1 is currently using map\n%2.").arg(description, myConfigMapName);
  // The three texts go in with a single arg() call, which replaces them in one pass. With chained
  // calls a "%1" or "%2" inside a path would itself be taken for a placeholder.
  const QString text = tr("%1%2\n\nModify the configuration to use this\nmap (%3) instead?\n")
                           .arg(prefixText, stateText, newName);
  const int answer = RyQMessageBox::question(KwEMainWindow::peekIt(), appName(), text, tr("Yes"),
                                             tr("No"), QString(), 1, 1, Qt::PlainText);
  // The connection may close while the box is open, and handleConnectionChanged then clears this
  // pointer, so it is tested again before use.
  if (!myConfigDataPtr) {
    qDebug("KwEConfigChecker::checkChangeConfig() connection closed while message box displayed");
    return false;
  }
  if (answer != 0) {
    qDebug("KwEConfigChecker::checkChangeConfig() config not changed");
    return false;
  }
  // The box ran an event loop: the parameter may have gone with a new copy.
  findMapParam();
  if (myMapParam == nullptr)
    return false;
  // The lock covers writing the value, marking the configuration modified and reading the value
  // back. There is no return before the unlock, and the refusal box and the save come after it, so
  // the lock is not held while the user is being waited for.
  myConfigDataPtr->lock("KwEConfigChecker::checkChangeConfig()");
  qDebug("KwEConfigChecker::checkChangeConfig() orig %s param is %s",
         RyLog::escaped(myMapParam->getName()).c_str(),
         RyLog::escaped(myMapParam->getString()).c_str());
  const std::string value = RyQ::toStdPath(newName);
  const bool isSet = myMapParam->setString(value.c_str());
  if (isSet)
    myConfigDataPtr->setConfigModified(RyQConfigData::USER_CONFIG, true, false);
  qDebug("KwEConfigChecker::checkChangeConfig() changed %s param to %s",
         RyLog::escaped(myMapParam->getName()).c_str(),
         RyLog::escaped(myMapParam->getString()).c_str());
  // Read back from the parameter, so that the cached name is what the configuration really holds.
  const QString stored = RyQ::fromStdPath(myMapParam->getString());
  myConfigDataPtr->unlock("KwEConfigChecker::checkChangeConfig()");
  if (!isSet) {
    // Saving an unchanged configuration would be reported as a success.
    qWarning("KwEConfigChecker::checkChangeConfig() the map parameter refused %s",
             RyLog::escaped(qUtf8Printable(newName)).c_str());
    // Set although no save was started: handleConfigSaveFailure returns at once unless this flag
    // is on, and the refusal would go unreported.
    myIsSaveInProgress = true;
    handleConfigSaveFailure(QStringLiteral("Map"), tr("The value %1 was refused.").arg(newName));
    return false;
  }
  setConfigMapName(stored);
  // Set before save(), so that a result signalled from within that call is already recognised as
  // belonging here.
  myIsSaveInProgress = true;
  if (myConfigDataPtr->save()) {
    qDebug("KwEConfigChecker::checkChangeConfig() config saved");
    return true;
  }
  qWarning("KwEConfigChecker::checkChangeConfig() error saving config");
  // If a saveFailure signal has already been handled during save(), the flag is off again and this
  // call does nothing, so the user sees one warning and not two.
  handleConfigSaveFailure(QString(), QString());
  qDebug("KwEConfigChecker::checkChangeConfig() config not changed");
  return false;
}

void KwEConfigChecker::showStatus(const QString &text)
{
  if (KwEMainWindow *mainWindow = KwEMainWindow::peekIt())
    mainWindow->statusBar()->showMessage(text);
}

// Reacts to a finished upload of the map the configuration already names: the path stays the same
// but the content is new, so the robot is asked to reload. The code argument is just logged;
// success is judged by the request's own status.
void KwEConfigChecker::handleTransferComplete(int id, int code)
{
  qDebug("KwEConfigChecker::handleTransferComplete(%i, %i)", id, code);
  // An upload that ends while a save is awaited is dropped, not put off until later.
  if (myIsSaveInProgress) {
    qDebug("KwEConfigChecker::handleTransferComplete() config save in progress");
    return;
  }
  if (!myFileTransferMgrPtr) {
    qDebug("KwEConfigChecker::handleTransferComplete() no file transfer manager");
    return;
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL)))
    return;
  RyQFileTransferRequest *request = myFileTransferMgrPtr->findRequest(id);
  if (request == nullptr) {
    qDebug("KwEConfigChecker::handleTransferComplete() could not find transfer request");
    return;
  }
  if (request->getStatus() != RyQFileTransferRequest::COMPLETE) {
    qDebug("KwEConfigChecker::handleTransferComplete() unsuccessful status %i",
           request->getStatus());
    return;
  }
  if (request->getType() != RyQFileTransferRequest::PUT_FILE)
    return;
  const QString fileName = request->getFileName();
  qDebug("KwEConfigChecker::handleTransferComplete() checking config for uploaded file %s",
         RyLog::escaped(qUtf8Printable(fileName)).c_str());
  KwEFileFormats *ff = KwEFileFormats::getIt();
  const QString extension =
      ff != nullptr ? ff->getExtension(KwEFileFormats::MAP) : QStringLiteral(".map");
  if (!fileName.endsWith(extension))
    return;
  // A map other than the configured one needs the user's consent, which is the task of
  // checkChangeConfig. An empty configured name matches nothing and ends here too.
  if (!isSameMapPath(fileName, myConfigMapName)) {
    qDebug("KwEConfigChecker::handleTransferComplete() checkChangeConfig will be called later "
           "(current = %s)",
           RyLog::escaped(qUtf8Printable(myConfigMapName)).c_str());
    return;
  }
  const QString place = toolkit->isCentralServer()
                            ? tr("Central Server %1").arg(toolkit->getRobotName())
                            : tr("robot %1").arg(toolkit->getRobotName());
  // When the "Files" section cannot be edited, the robot works with the central server's map, as
  // confirmFilesSectionEditable tells the user, so no reload is requested for this upload.
  if (myConfigDataPtr && !myConfigDataPtr->isSectionEditable(QStringLiteral("Files")))
    return;
  if (commander->isCommandAvailable(KwEConfigChecker::RELOAD_CONFIG)) {
    qDebug("KwEConfigChecker::handleTransferComplete() about to reload config because %s was "
           "uploaded",
           RyLog::escaped(qUtf8Printable(fileName)).c_str());
    if (commander->sendCommand(KwEConfigChecker::RELOAD_CONFIG)) {
      // Said to be reloaded once the robot sends its new configuration.
      myIsReloadPending = true;
      // Kept as finished text, so that handleConfigChanged can name the place without looking up
      // the toolkit again.
      myReloadPlace = place;
      showStatus(tr("Asked %1 to reload its configuration.").arg(place));
    } else {
      showStatus(tr("The configuration on %1 could not be reloaded.").arg(place));
    }
    return;
  }
  qWarning("KwEConfigChecker::handleTransferComplete() cannot reload config because command not "
           "available");
  const QString text =
      toolkit->isCentralServer()
          ? tr("Central server %1 is currently using map %2,\nbut you do not have permission to "
               "reload the server's\nconfiguration.\n\nPlease see your robot administrator for "
               "assistance.")
          : tr("Robot %1 is currently using map %2,\nbut you do not have permission to reload "
               "the robot's\nconfiguration.\n\nPlease see your robot administrator for "
               "assistance.");
  RyQMessageBox::warning(KwEMainWindow::peekIt(), appName(),
                         text.arg(toolkit->getRobotName(), fileName), tr("OK"), QString(),
                         QString(), 0, 0, Qt::PlainText);
}

void KwEConfigChecker::handleConfigSaveSuccess()
{
  // The configuration data belongs to the toolkit and may be saved from elsewhere; results of
  // saves not begun in checkChangeConfig are ignored.
  if (!myIsSaveInProgress)
    return;
  myIsSaveInProgress = false;
  showStatus(tr("The robot's configuration was successfully updated and saved."));
  findMapParam();
}

void KwEConfigChecker::handleConfigSaveFailure(const QString &paramName, const QString &errorText)
{
  if (!myIsSaveInProgress)
    return;
  myIsSaveInProgress = false;
  // Reached both by signal and by direct calls from checkChangeConfig. In a direct call the sender
  // need not be a RyQConfigData, and the watched data is used instead.
  auto *data = qobject_cast<RyQConfigData *>(sender());
  if (data == nullptr)
    data = myConfigDataPtr.data();
  RyQRobotToolkit *toolkit = data != nullptr ? RyQRobotToolkit::getIt(data->robotId()) : nullptr;
  const QString robotName = toolkit != nullptr ? toolkit->getRobotName() : QString();
  QString details;
  // A null parameter name means that no single parameter is to blame. With both texts null, as
  // when save() returns false, the details stay empty and the general sentence stands alone.
  if (!paramName.isNull())
    details = tr("Parameter %1 appeared to be in error.\n(%2)\n").arg(paramName, errorText);
  else if (!errorText.isNull())
    details = tr("No specific parameter appeared to be in error.\n%1\n").arg(errorText);
  RyQMessageBox::warning(KwEMainWindow::peekIt(), appName(),
                         tr("An error occurred while saving the configuration\non robot "
                            "%1.\n\n%2")
                             .arg(robotName, details),
                         tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
  findMapParam();
}

// When the server configuration changes it is copied over the user configuration, so that later
// edits start from what the robot reported. A change of another type leads just to a new lookup,
// so a signal about the user copy cannot start another copy.
void KwEConfigChecker::handleConfigChanged(int type)
{
  if (type != RyQConfigData::SERVER_CONFIG) {
    findMapParam();
    return;
  }
  // Handled before the save test, so the reload is reported even if a save is under way.
  if (myIsReloadPending) {
    myIsReloadPending = false;
    showStatus(tr("Reloaded the configuration on %1.").arg(myReloadPlace));
  }
  // The user configuration holds the edit being saved and must not be overwritten now. The
  // handlers for the save result look the parameter up again when it ends.
  if (myIsSaveInProgress)
    return;
  auto *configData = qobject_cast<RyQConfigData *>(sender());
  if (!RYQ_ASSERT(configData != NULL))
    return;
  qDebug("KwEActionsRobotServer::handleConfigChanged() copying server to user");
  configData->lock("KwEConfigChecker::handleConfigChanged()");
  configData->copyConfig(RyQConfigData::SERVER_CONFIG, RyQConfigData::USER_CONFIG, true);
  // Done under the same lock as the copy, because the copy may have replaced the argument that
  // myMapParam pointed to.
  findMapParam();
  configData->unlock("KwEConfigChecker::handleConfigChanged()");
}

// Only a lost connection matters here. Clearing the pointers before findMapParam makes it drop the
// parameter and clear the name, which tells listeners that no map is known. The pending reload is
// forgotten, since its answer can no longer be expected.
void KwEConfigChecker::handleConnectionChanged(bool connected)
{
  if (connected)
    return;
  myFileTransferMgrPtr = nullptr;
  myConfigDataPtr = nullptr;
  myIsReloadPending = false;
  findMapParam();
}

// A shutdown is treated as a lost connection, so that no pointers into the toolkit's data are kept
// past it.
void KwEConfigChecker::handleAboutToShutdown(int) { handleConnectionChanged(false); }
