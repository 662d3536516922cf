#include "KwEPopupRobots.h"

#include <QStatusBar>
#include <QtDebug>

#include "KwEMainWindow.h"
#include "RyQActionPlusString.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"
#include "RyQStringHistoryUserPrefs.h"

namespace
{
int idOf(QAction *entry)
{
  bool isInt = false;
  const int id = entry != nullptr ? entry->data().toInt(&isInt) : -1;
  return isInt ? id : -1;
}

/// Menu texts read "&" as a shortcut mark: a name shows it as it is.
QString menuText(const QString &name)
{
  QString text = name;
  return text.replace('&', "&&");
}
} // namespace

KwEPopupRobots::KwEPopupRobots(QAction *action, RyQActionPlusString *receiver,
                               RyQStringHistoryUserPrefs *serverHistory)
  : QMenu(nullptr), myAction(action), myReceiver(receiver), myServerHistory(serverHistory)
{
  if (receiver == nullptr)
    return;
  connect(this, &QMenu::aboutToShow, this, &KwEPopupRobots::handleAboutToShow);
  connect(this, &QMenu::hovered, this,
          [this](QAction *entry) { handlePopupHighlighted(idOf(entry)); });
  connect(this, &QMenu::triggered, this,
          [this](QAction *entry) { handlePopupActivated(idOf(entry)); });
}

KwEPopupRobots::~KwEPopupRobots() = default;

QString KwEPopupRobots::robotName(int id)
{
  if (id < FIRST_ITEM_ID)
    return QString();
  const int robotIndex = id - FIRST_ITEM_ID;
  if (!RYQ_ASSERT((robotIndex >= 0) && (robotIndex < (int) myRobotNames.count())))
    return QString();
  return myRobotNames[robotIndex];
}

void KwEPopupRobots::handleAboutToShow()
{
  // The action belongs to the command, not to this menu: it is taken out
  // before the menu's own entries are deleted.
  if (myAction)
    removeAction(myAction.data());
  clear();
  mySeparator = nullptr;
  myRobotNames.clear();
  myItemIds.clear();
  if (myServerHistory)
  {
    const QString current = myServerHistory->getCurrent();
    if (!current.isEmpty())
      myRobotNames << current;
    myRobotNames << myServerHistory->getHistory();
  }
  else if (RyQEnv::getIt() != nullptr)
  {
    for (int id : RyQEnv::getIt()->getRobotIds(true))
    {
      RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(id);
      if (toolkit == nullptr)
      {
        qDebug("KwEPopupRobots::handleAboutToShow() error with robot #%i", id);
        continue;
      }
      const QString name = toolkit->getRobotName();
      if (!name.isEmpty())
        myRobotNames << name;
    }
  }
  for (int i = 0; i < myRobotNames.size(); ++i)
  {
    QAction *entry = addAction(tr("&%1: %2").arg(i + 1).arg(menuText(myRobotNames[i])));
    entry->setData(FIRST_ITEM_ID + i);
    entry->setWhatsThis(tr("Robot %1").arg(myRobotNames[i].toHtmlEscaped()));
    myItemIds << FIRST_ITEM_ID + i;
  }
  if (!myRobotNames.isEmpty())
    mySeparator = addSeparator();
  if (myAction)
    addAction(myAction.data());
}

void KwEPopupRobots::handlePopupHighlighted(int id)
{
  const QString name = robotName(id);
  KwEMainWindow *main = KwEMainWindow::peekIt();
  if (name.isNull() || name.isEmpty() || main == nullptr)
    return;
  main->statusBar()->showMessage(tr("Use Robot %1").arg(name));
}

void KwEPopupRobots::handlePopupActivated(int id)
{
  const QString name = robotName(id);
  if (name.isEmpty() || !myReceiver)
    return;
  myReceiver->activate(name);
}
