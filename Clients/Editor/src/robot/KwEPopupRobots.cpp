/*
 * Fills a menu with robot names each time it is about to show and hands the picked name to
 * myReceiver. handleAboutToShow() rebuilds myRobotNames and the entries in the same order and
 * stores FIRST_ROBOT_ID plus the index as each entry's data. The highlight and activation handlers
 * turn that id back into a name through robotName(), so an id holds only until the next rebuild.
 */
#include "KwEPopupRobots.h"

#include <QAction>
#include <QStatusBar>
#include <QtDebug>

#include "KwEMainWindow.h"
#include "RyQActionPlusString.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"
#include "RyQStringHistoryUserPrefs.h"

KwEPopupRobots::KwEPopupRobots(QAction *action, RyQActionPlusString *receiver,
                               RyQStringHistoryUserPrefs *history, QWidget *parent)
  : RyQPopupMenu(parent), myAction(action), myReceiver(receiver), myServerHistory(history)
{
  if (receiver == nullptr)
    return;
  connect(this, &QMenu::aboutToShow, this, &KwEPopupRobots::handleAboutToShow);
  connect(this, &QMenu::hovered, this, [this](QAction *item) {
    if (item != nullptr && item->data().isValid())
      handlePopupHighlighted(item->data().toInt());
  });
  // Just the entries of the last rebuild count here: myAction sits in the same menu, and
  // triggering it must not be taken for a robot, whatever its data holds.
  connect(this, &QMenu::triggered, this, [this](QAction *item) {
    if (item != nullptr && myItems.contains(QPointer<QAction>(item)))
      handlePopupActivated(item->data().toInt());
  });
}

KwEPopupRobots::~KwEPopupRobots() = default;

QString KwEPopupRobots::robotName(int id)
{
  if (id < FIRST_ROBOT_ID)
    return QString();
  const int robotIndex = id - FIRST_ROBOT_ID;
  // FIRST_ROBOT_ID + 2 gives index 2, the third name; an id past the last entry gives an empty
  // string.
  if (!RYQ_ASSERT((robotIndex >= 0) && (robotIndex < (int) myRobotNames.count())))
    return QString();
  return myRobotNames.at(robotIndex);
}

void KwEPopupRobots::handleAboutToShow()
{
  clear();
  myItems.clear();
  myRobotNames.clear();
  if (myServerHistory) {
    const QString current = myServerHistory->getCurrent();
    if (!current.isEmpty())
      myRobotNames << current;
    // The current server comes first and is not repeated: with B as current and a history of A, B
    // the names become B, A.
    for (const QString &name : myServerHistory->getHistory())
      if (!name.isEmpty() && !myRobotNames.contains(name))
        myRobotNames << name;
  } else if (RyQEnv *env = RyQEnv::getIt()) {
    for (int robotId : env->getRobotIds(true)) {
      RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
      if (toolkit == nullptr) {
        qDebug("KwEPopupRobots::handleAboutToShow() error with robot #%i", robotId);
        continue;
      }
      if (!toolkit->getRobotName().isEmpty())
        myRobotNames << toolkit->getRobotName();
    }
  }
  for (int i = 0; i < myRobotNames.size(); ++i) {
    // A "&" in a server's name must not turn into a shortcut.
    QString shown = myRobotNames.at(i);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Both values go in with a single arg() call, so a "%1" inside a server's name is not replaced
    // in turn.
    QAction *item = addAction(tr("&%1: %2").arg(QString::number(i + 1), shown));
    item->setData(FIRST_ROBOT_ID + i);
    item->setWhatsThis(tr("Robot %1").arg(myRobotNames.at(i).toHtmlEscaped()));
    myItems << QPointer<QAction>(item);
  }
  if (!myRobotNames.isEmpty())
    addSeparator();
  if (myAction)
    addAction(myAction.data());
}

void KwEPopupRobots::handlePopupHighlighted(int id)
{
  const QString name = id >= FIRST_ROBOT_ID ? robotName(id) : QString();
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (!name.isEmpty() && mainWindow != nullptr)
    mainWindow->statusBar()->showMessage(tr("Use Robot %1").arg(name));
}

void KwEPopupRobots::handlePopupActivated(int id)
{
  const QString name = robotName(id);
  if (!name.isEmpty() && myReceiver)
    myReceiver->activate(name);
}
