#include "RyQToolButton.h"

#include <QToolBar>

#include "RyQGlobal.h"
#include "RyQRefreshableIconInfo.h"

RyQToolButton::RyQToolButton(QWidget *parent, const char *name)
  : QToolButton(parent), myCore(this, this, true)
{
  init(name);
}

RyQToolButton::RyQToolButton(const QIcon &iconSet, const QString &textLabel,
                             const QString &groupText, QObject *receiver,
                             const char *slot, QToolBar *parent, const char *name)
  : QToolButton(parent), myCore(this, this, true)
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
  : QToolButton(parent), myCore(this, this, true)
{
  init(name);
  setArrowType(type);
}

void RyQToolButton::init(const char *name)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
}

RyQToolButton::~RyQToolButton() = default;

void RyQToolButton::setEnabled(bool isEnabled)
{
  if (myCore.requestEnabled(isEnabled))
    emit enabledChanged(this->isEnabled());
}

void RyQToolButton::setPixmap(const QPixmap &pixmap) { myCore.showPixmap(pixmap); }

void RyQToolButton::setPixmap(const QString &fileName, const QString &relPathName)
{
  setPixmap(myCore.namedPixmap(fileName, relPathName));
}

void RyQToolButton::setIconSet(const QIcon &iconSet) { setIcon(iconSet); }

void RyQToolButton::setIconSet(const QString &fileName, const QString &relPathName,
                               bool withOnState)
{
  setIconSet(myCore.namedIconSet(fileName, relPathName, withOnState));
}

void RyQToolButton::refreshPixmaps()
{
  // A copy: the calls below store the names again.
  RyQRefreshableIconInfo info;
  if (!myCore.iconNames(&info))
    return;
  if (info.isIconSet())
    setIconSet(info.getIconFileName(), info.getIconPath(), info.isWithOnImages());
  if (info.isPixmapSet())
    setPixmap(info.getPixmapFileName(), info.getPixmapPath());
}

void RyQToolButton::bindRobotCommand(int robotId, int commandType)
{
  myCore.bind(robotId, commandType);
}

void RyQToolButton::handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled)
{
  if (myCore.setCommandEnabled(robotId, commandType, isEnabled))
    emit enabledChanged(this->isEnabled());
}
