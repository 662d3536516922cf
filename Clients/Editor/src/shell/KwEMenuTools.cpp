#include "KwEMenuTools.h"

#include <QAction>

KwEMenuTools::KwEMenuTools(KwEMainWindow *parent, const char *name, int robotId)
  : KwEMainPopupMenu(parent, name), myLogSettingsItem(nullptr)
{
  myLogSettingsItem = addAction(tr("Output Log Settings..."));
  myLogSettingsItem->setObjectName(QStringLiteral("logSettingsItem"));
  connect(myLogSettingsItem, &QAction::triggered, this, &KwEMenuTools::logPrefsSelected);
  // The log settings dialog is not part of the program yet: the entry
  // stays in its place, disabled, until it is.
  myLogSettingsItem->setEnabled(false);
  setRobotId(robotId);
}

KwEMenuTools::~KwEMenuTools() = default;

void KwEMenuTools::setRobotId(int robotId) { KwEMainPopupMenu::setRobotId(robotId); }

void KwEMenuTools::logPrefsSelected() {}
