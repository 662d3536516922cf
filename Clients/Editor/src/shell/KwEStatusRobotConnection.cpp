/*
 * Keeps a status-bar label, its tool tip and the bar's messages in step with the robots that are
 * connected. Signals from RyQEnv and from each followed robot's download status arrive in the
 * handlers, which mostly end in updateConnections(). That method reads the whole state again
 * instead of patching it, so the handlers can ignore most of their arguments and may run in any
 * order or repeatedly. Download lines take a second path through showDownloadInfo() to the parent
 * status bar.
 */
#include "KwEStatusRobotConnection.h"

#include <QStatusBar>
#include <algorithm>

#include "RyQClientRobotToolkit.h"
#include "RyQDownloadStatusData.h"
#include "RyQEnv.h"
#include "RyQRobotToolkit.h"

KwEStatusRobotConnection::KwEStatusRobotConnection(QStatusBar *parent) : QLabel(parent)
{
  // Without an environment nothing is connected, the pixmap stays null and updateConnections()
  // hides the label.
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
  // Robots that were initialized before this label existed send no further signal for it, so they
  // are followed here; false keeps their old lines from being announced as news.
  if (env != nullptr)
    for (int id : env->getRobotIds(true))
      followDownloadStatus(id, false);
  // Runs before the label joins the bar, so that with no robot connected it is already hidden when
  // it is added.
  updateConnections();
  if (parent != nullptr)
    parent->addPermanentWidget(this, 0);
}

KwEStatusRobotConnection::~KwEStatusRobotConnection() = default;

void KwEStatusRobotConnection::handleRobotToolkitInitialized(int robotId, const QString &)
{
  // What the robot reported while it connected is told once now.
  followDownloadStatus(robotId, true);
  updateConnections();
}

void KwEStatusRobotConnection::followDownloadStatus(int robotId, bool isShowingLast)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  RyQDownloadStatusData *status = toolkit != nullptr ? toolkit->getDownloadStatusData() : nullptr;
  if (status == nullptr)
    return;
  // A robot can pass here more than once; the unique connection keeps one added line from being
  // handled twice.
  connect(status, &RyQDownloadStatusData::downloadInfoAdded, this,
          &KwEStatusRobotConnection::handleDownloadInfoAdded, Qt::UniqueConnection);
  const QStringList lines = status->getDownloadInfo();
  if (isShowingLast && !lines.isEmpty())
    showDownloadInfo(robotId, lines.last());
}

void KwEStatusRobotConnection::handleDownloadInfoAdded(const QString &line, int)
{
  // The signal carries no robot id, so it is taken from the sender; called directly rather than
  // through the signal, this slot does nothing.
  auto *status = qobject_cast<RyQDownloadStatusData *>(sender());
  if (status == nullptr)
    return;
  showDownloadInfo(status->robotId(), line);
  updateConnections();
}

void KwEStatusRobotConnection::showDownloadInfo(int robotId, const QString &line)
{
  // The bar is found through the label's parent. The two-argument arg() used for the message fills
  // both places in one pass, so a robot name containing "%2" is left as it is.
  auto *bar = qobject_cast<QStatusBar *>(parentWidget());
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (bar == nullptr || toolkit == nullptr)
    return;
  // The status bar draws its message as plain text.
  bar->showMessage(tr("%1: %2").arg(toolkit->getRobotName(), line), MESSAGE_MSECS);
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
  QStringList lastLines;
  // Cleared first, so the early return for no connected robots leaves no stale tip behind.
  setToolTip(QString());
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
  {
    QList<int> ids = env->getRobotIds(true);
    // Sorting by id keeps the robots in a steady order from one rebuild to the next.
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
    {
      auto *toolkit = dynamic_cast<RyQClientRobotToolkit *>(RyQRobotToolkit::getIt(id));
      if (toolkit != nullptr && toolkit->isConnected())
      {
        myRobotNames << toolkit->getRobotName();
        RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
        const QStringList lines = status != nullptr ? status->getDownloadInfo() : QStringList();
        // An empty string is added for a robot without lines, because lastLines.at(i) must belong
        // to myRobotNames.at(i). With robots A (last line "Done") and B (none), the tip reads
        // "Connected to", "  A", "    Done", "  B".
        lastLines << (lines.isEmpty() ? QString() : lines.last());
      }
    }
  }
  if (myRobotNames.isEmpty())
  {
    hide();
    return;
  }
  QString tip = tr("Connected to\n");
  for (int i = 0; i < myRobotNames.size(); ++i)
  {
    tip += tr("  %1\n").arg(myRobotNames.at(i));
    if (!lastLines.at(i).isEmpty())
      tip += tr("    %1\n").arg(lastLines.at(i));
  }
  // Robot names come from their servers: shown as they are, line by line.
  setToolTip(QStringLiteral("<p style='white-space:pre'>%1</p>")
                 .arg(tip.toHtmlEscaped().replace('\n', QStringLiteral("<br>"))));
  show();
}
