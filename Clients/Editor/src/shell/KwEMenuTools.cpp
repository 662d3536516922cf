#include "KwEMenuTools.h"

#include <QAction>

#include "KwEMainWindow.h"
#include "RyQLogPrefsDialog.h"
#include "RyQUserPrefsDialog.h"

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

void KwEMenuTools::setRobotId(int robotId) { KwEMainPopupMenu::setRobotId(robotId); }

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
    myPrefsDialog->resize(300, 300);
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
