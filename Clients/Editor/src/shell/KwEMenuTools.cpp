#include "KwEMenuTools.h"

#include <QAction>

#include "KwEMainWindow.h"
#include "RyQGlobal.h"
#include "RyQInputTextDialog.h"
#include "RyQLogPrefsDialog.h"
#include "RyQMappingStatusData.h"
#include "RyQMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQUserPrefsDialog.h"

namespace
{
/// The mapping results before the robot answers a start or a stop.
const int NO_MAPPING_RESULT = RyQMappingStatusData::NO_RESULT;
} // namespace

KwEMenuTools::KwEMenuTools(KwEMainWindow *parent, const char *name, int robotId)
  : KwEMainPopupMenu(parent, name),
    myLogSettingsItem(nullptr),
    myPreferencesItem(nullptr),
    myCustomizeItem(nullptr)
{
  myLogSettingsItem = addAction(tr("Output &Log Settings..."));
  myLogSettingsItem->setObjectName(QStringLiteral("logSettingsItem"));
  connect(myLogSettingsItem, &QAction::triggered, this, &KwEMenuTools::logPrefsSelected);
  // Every preference a person may change has its page here, so nobody
  // edits the settings file by hand.
  myPreferencesItem = addAction(tr("&Preferences..."));
  myPreferencesItem->setObjectName(QStringLiteral("preferencesItem"));
  connect(myPreferencesItem, &QAction::triggered, this, &KwEMenuTools::customizeSelected);
  myCustomizeItem = addAction(tr("&Customize Toolbar..."));
  myCustomizeItem->setObjectName(QStringLiteral("customizeItem"));
  connect(myCustomizeItem, &QAction::triggered, this, &KwEMenuTools::customizeToolBarsSelected);
  setRobotId(robotId);
}

KwEMenuTools::~KwEMenuTools() = default;

RyQLogPrefsDialog *KwEMenuTools::logPrefsDialog() const { return myLogPrefsDialog.data(); }

RyQUserPrefsDialog *KwEMenuTools::prefsDialog() const { return myPrefsDialog.data(); }

RyQMappingStatusData *KwEMenuTools::mappingStatusData() const
{
  return myMappingStatusData.data();
}

void KwEMenuTools::setRobotId(int robotId)
{
  if (!myMappingStatusData.isNull())
    disconnect(myMappingStatusData.data(), nullptr, this, nullptr);
  myMappingStatusData = nullptr;
  KwEMainPopupMenu::setRobotId(robotId);
  // Without a robot there is no mapping to follow.
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit == nullptr)
    return;
  myMappingStatusData = toolkit->getMappingStatusData();
  if (myMappingStatusData.isNull())
    return;
  connect(myMappingStatusData.data(), &RyQDataSubject::dataChanged, this,
          &KwEMenuTools::handleMappingChanged, Qt::UniqueConnection);
  connect(myMappingStatusData.data(), &QObject::destroyed, this,
          &KwEMenuTools::handleMappingDestroyed, Qt::UniqueConnection);
  handleMappingChanged();
}

void KwEMenuTools::handleMappingInitialized()
{
  if (myMappingStatusData.isNull())
    return;
  connect(myMappingStatusData.data(), &RyQDataSubject::dataChanged, this,
          &KwEMenuTools::handleMappingChanged, Qt::UniqueConnection);
  handleMappingChanged();
}

void KwEMenuTools::handleMappingChanged()
{
  // No entry of the menu starts mapping yet, so there is nothing to
  // enable or disable by the robot's state.
}

void KwEMenuTools::handleMappingDestroyed()
{
  // Deleted outright, the subject has emptied its guarded pointer already.
  myMappingStatusData = nullptr;
}

void KwEMenuTools::startMappingSelected()
{
  // A robot that has gone, or one that takes no commands, makes no map:
  // nothing is asked.
  if (RyQRobotCommander::getIt(robotId()) == nullptr)
    return;
  bool isOk = false;
  const QString name = RyQInputTextDialog::getText(tr("Start Mapping"), tr("New map name:"),
                                                   &isOk, parentWidget(), "startMapDlg");
  if (!isOk || name.isEmpty())
    return;
  // The robot may have gone while the name was typed.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId());
  if (commander == nullptr)
    return;
  if (!myMappingStatusData.isNull())
  {
    myMappingStatusData->setStartResult(NO_MAPPING_RESULT);
    myMappingStatusData->setEndResult(NO_MAPPING_RESULT);
  }
  commander->sendCommand(RyQRobotCommander::START_MAPPING, name);
}

void KwEMenuTools::stopMappingSelected()
{
  // Without the robot's mapping state or its commander there is no mapping
  // to stop: nothing is asked.
  if (myMappingStatusData.isNull() || RyQRobotCommander::getIt(robotId()) == nullptr)
    return;
  const QString mapName = myMappingStatusData->getMappingName();
  const QString shownName = mapName.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(mapName);
  const QString text =
    tr("If the map%1 is not complete, then it will be necessary to restart\n"
       "the entire mapping operation.")
      .arg(shownName) +
    tr("\n\nStop mapping?");
  // The map's name comes from the robot: shown as plain text.
  const int answer =
    RyQMessageBox::warning(parentWidget(), tr("\"Stop Mapping\" Warning"), text, tr("&Yes"),
                           tr("&No"), QString(), 1, 1, Qt::PlainText);
  if (answer != 0)
    return;
  // The robot may have gone while the question was up.
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId());
  if (commander == nullptr)
    return;
  if (!myMappingStatusData.isNull())
  {
    myMappingStatusData->setStartResult(NO_MAPPING_RESULT);
    myMappingStatusData->setEndResult(NO_MAPPING_RESULT);
  }
  commander->sendCommand(RyQRobotCommander::STOP_MAPPING);
}

void KwEMenuTools::logPrefsSelected()
{
  if (myLogPrefsDialog.isNull())
    myLogPrefsDialog = new RyQLogPrefsDialog(tr("Output Log Settings"), parentWidget(),
                                             "logPrefsDialog", false);
  myLogPrefsDialog->show();
  myLogPrefsDialog->raise();
  myLogPrefsDialog->activateWindow();
}

void KwEMenuTools::customizeSelected()
{
  if (myPrefsDialog.isNull())
  {
    myPrefsDialog = new RyQUserPrefsDialog(tr("Preferences"), parentWidget(),
                                           "prefsDialog", false, Qt::WindowFlags(), 255);
  }
  myPrefsDialog->show();
  myPrefsDialog->raise();
  myPrefsDialog->activateWindow();
}

void KwEMenuTools::customizeToolBarsSelected()
{
  if (auto *window = qobject_cast<KwEMainWindow *>(parentWidget()))
    window->customize();
}
