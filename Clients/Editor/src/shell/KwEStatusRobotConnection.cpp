#include "KwEStatusRobotConnection.h"

#include <QStatusBar>
#include <algorithm>

#include "RyQClientRobotToolkit.h"
#include "RyQEnv.h"
#include "RyQRobotToolkit.h"

KwEStatusRobotConnection::KwEStatusRobotConnection(QStatusBar *parent) : QLabel(parent)
{
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
  {
    myPixmap = env->getPixmap("robot_connected.png", "status/");
    connect(env, &RyQEnv::robotToolkitInitialized, this,
            &KwEStatusRobotConnection::handleRobotToolkitInitialized);
    connect(env, &RyQEnv::robotToolkitShutdown, this,
            &KwEStatusRobotConnection::handleRobotToolkitShutdown);
    connect(env, &RyQEnv::robotConnectionChanged, this,
            &KwEStatusRobotConnection::handleRobotConnectionChanged);
  }
  setPixmap(myPixmap);
  updateConnections();
  if (parent != nullptr)
    parent->addPermanentWidget(this, 0);
}

KwEStatusRobotConnection::~KwEStatusRobotConnection() = default;

void KwEStatusRobotConnection::handleRobotToolkitInitialized(int, const QString &)
{
  updateConnections();
}

void KwEStatusRobotConnection::handleRobotToolkitShutdown(int, const QString &)
{
  updateConnections();
}

void KwEStatusRobotConnection::handleRobotConnectionChanged(int, bool)
{
  updateConnections();
}

void KwEStatusRobotConnection::updateConnections()
{
  myRobotNames.clear();
  setToolTip(QString());
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
  {
    QList<int> ids = env->getRobotIds(true);
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
    {
      auto *toolkit = dynamic_cast<RyQClientRobotToolkit *>(RyQRobotToolkit::getIt(id));
      if (toolkit != nullptr && toolkit->isConnected())
        myRobotNames << toolkit->getRobotName();
    }
  }
  if (myRobotNames.isEmpty())
  {
    hide();
    return;
  }
  QString tip = tr("Connected to\n");
  for (const QString &name : myRobotNames)
    tip += tr("  %1\n").arg(name);
  // Robot names come from their servers: shown as they are, line by line.
  setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>")
                 .arg(tip.toHtmlEscaped().replace('\n', QStringLiteral("<br>"))));
  show();
}
