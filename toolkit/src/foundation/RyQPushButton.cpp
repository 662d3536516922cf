#include "RyQPushButton.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRefreshableIconInfo.h"
#include "RyQRobotCommander.h"

RyQPushButton::RyQPushButton(QWidget *parent, const char *name) : QPushButton(parent)
{
  init(name);
}

RyQPushButton::RyQPushButton(const QString &text, QWidget *parent, const char *name)
  : QPushButton(text, parent)
{
  init(name);
}

RyQPushButton::RyQPushButton(const QIcon &iconSet, const QString &text,
                             QWidget *parent, const char *name)
  : QPushButton(iconSet, text, parent)
{
  init(name);
}

void RyQPushButton::init(const char *name)
{
  myRobotId = 0;
  myCommandType = -1;
  myIsEnabled = true;
  myIsCommandEnabled = true;
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RyQPushButton::~RyQPushButton() = default;

void RyQPushButton::applyEnabled()
{
  const bool wasEnabled = isEnabled();
  QPushButton::setEnabled(myIsEnabled && myIsCommandEnabled);
  if (isEnabled() != wasEnabled)
    emit enabledChanged(isEnabled());
}

void RyQPushButton::setEnabled(bool isEnabled)
{
  myIsEnabled = isEnabled;
  applyEnabled();
}

void RyQPushButton::setPixmap(const QPixmap &pixmap)
{
  setIcon(QIcon(pixmap));
  if (!pixmap.isNull())
    setIconSize(pixmap.size());
}

void RyQPushButton::setPixmap(const QString &fileName, const QString &relPathName)
{
  QObject *receiver = nullptr;
  const char *member = nullptr;
  if (!myIconInfo)
  {
    myIconInfo = std::make_unique<RyQRefreshableIconInfo>();
    // The first name connects the button to the icon directory for good.
    receiver = this;
    member = SLOT(refreshPixmaps());
  }
  myIconInfo->setPixmap(fileName, relPathName);
  setPixmap(RyQEnv::getIt()->getPixmap(fileName, relPathName, receiver, member));
}

void RyQPushButton::setIconSet(const QIcon &iconSet) { setIcon(iconSet); }

void RyQPushButton::setIconSet(const QString &fileName, const QString &relPathName,
                               bool withOnState)
{
  QObject *receiver = nullptr;
  const char *member = nullptr;
  if (!myIconInfo)
  {
    myIconInfo = std::make_unique<RyQRefreshableIconInfo>();
    receiver = this;
    member = SLOT(refreshPixmaps());
  }
  myIconInfo->setIcon(fileName, relPathName, withOnState);
  setIconSet(RyQEnv::getIt()->getIconSet(fileName, relPathName, withOnState,
                                         receiver, member));
}

void RyQPushButton::refreshPixmaps()
{
  if (!myIconInfo)
    return;
  // Copies: the calls below store the names again.
  const RyQRefreshableIconInfo info = *myIconInfo;
  if (info.isIconSet())
    setIconSet(info.getIconFileName(), info.getIconPath(), info.isWithOnImages());
  if (info.isPixmapSet())
    setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}

void RyQPushButton::bindRobotCommand(int robotId, int commandType)
{
  if (!myCommander.isNull())
    disconnect(myCommander.data(), &RyQRobotCommander::commandEnabledChanged, this,
               &RyQPushButton::handleCommandEnabledChanged);
  myCommander = nullptr;
  myRobotId = robotId;
  myCommandType = commandType;
  RyQRobotCommander *commander = nullptr;
  if (robotId != 0)
    commander = RyQRobotCommander::getIt(robotId);
  if (commander == nullptr)
    return; // the state stays as it is
  myCommander = commander;
  connect(commander, &RyQRobotCommander::commandEnabledChanged, this,
          &RyQPushButton::handleCommandEnabledChanged);
  handleCommandEnabledChanged(robotId, commandType,
                              commander->isCommandEnabled(commandType));
}

void RyQPushButton::handleCommandEnabledChanged(int robotId, int commandType,
                                                bool isEnabled)
{
  // One signal carries every command of the robot.
  if (robotId != myRobotId || commandType != myCommandType)
    return;
  myIsCommandEnabled = isEnabled;
  applyEnabled();
}
