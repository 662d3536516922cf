#include "RyQToolButton.h"

#include <QToolBar>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRefreshableIconInfo.h"
#include "RyQRobotCommander.h"

RyQToolButton::RyQToolButton(QWidget *parent, const char *name) : QToolButton(parent)
{
  init(name);
}

RyQToolButton::RyQToolButton(const QIcon &iconSet, const QString &textLabel,
                             const QString &groupText, QObject *receiver,
                             const char *slot, QToolBar *parent, const char *name)
  : QToolButton(parent)
{
  init(name);
  setIcon(iconSet);
  setText(textLabel);
  setToolTip(textLabel);
  setStatusTip(groupText);
  if (receiver != nullptr && slot != nullptr)
    connect(this, SIGNAL(clicked()), receiver, slot);
  if (parent != nullptr)
    parent->addWidget(this);
}

RyQToolButton::RyQToolButton(Qt::ArrowType type, QWidget *parent, const char *name)
  : QToolButton(parent)
{
  init(name);
  setArrowType(type);
}

void RyQToolButton::init(const char *name)
{
  myRobotId = 0;
  myCommandType = -1;
  myIsEnabled = true;
  myIsCommandEnabled = true;
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQToolButton::~RyQToolButton() = default;

void RyQToolButton::applyEnabled()
{
  const bool wasEnabled = isEnabled();
  QToolButton::setEnabled(myIsEnabled && myIsCommandEnabled);
  if (isEnabled() != wasEnabled)
    emit enabledChanged(isEnabled());
}

void RyQToolButton::setEnabled(bool isEnabled)
{
  myIsEnabled = isEnabled;
  applyEnabled();
}

void RyQToolButton::setPixmap(const QPixmap &pixmap)
{
  setIcon(QIcon(pixmap));
  if (!pixmap.isNull())
    setIconSize(pixmap.size());
}

void RyQToolButton::setPixmap(const QString &fileName, const QString &relPathName)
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

void RyQToolButton::setIconSet(const QIcon &iconSet) { setIcon(iconSet); }

void RyQToolButton::setIconSet(const QString &fileName, const QString &relPathName,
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

void RyQToolButton::refreshPixmaps()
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

void RyQToolButton::bindRobotCommand(int robotId, int commandType)
{
  if (!myCommander.isNull())
    disconnect(myCommander.data(), &RyQRobotCommander::commandEnabledChanged, this,
               &RyQToolButton::handleCommandEnabledChanged);
  myCommander = nullptr;
  myRobotId = robotId;
  myCommandType = commandType;
  RyQRobotCommander *commander = nullptr;
  if (robotId != 0)
    commander = RyQRobotCommander::getIt(robotId);
  if (commander == nullptr)
  {
    // Without a commander the command cannot be sent.
    handleCommandEnabledChanged(robotId, commandType, false);
    return;
  }
  myCommander = commander;
  connect(commander, &RyQRobotCommander::commandEnabledChanged, this,
          &RyQToolButton::handleCommandEnabledChanged);
  handleCommandEnabledChanged(robotId, commandType,
                              commander->isCommandEnabled(commandType));
}

void RyQToolButton::handleCommandEnabledChanged(int robotId, int commandType,
                                                bool isEnabled)
{
  // One signal carries every command of the robot.
  if (robotId != myRobotId || commandType != myCommandType)
    return;
  myIsCommandEnabled = isEnabled;
  applyEnabled();
}
