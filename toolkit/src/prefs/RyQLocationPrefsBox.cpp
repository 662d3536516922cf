/*
 * Lets the user edit the name under which this computer is known to the robots' servers, and its
 * nearest goal. setLocationUserPrefs() fills the fields from a preference set and savePrefs()
 * writes them back, so edits stay in the widgets until then. The goal choices are gathered from
 * the robots' maps again each time the page is shown, without disturbing the text typed so far.
 */
#include "RyQLocationPrefsBox.h"

#include <QGridLayout>
#include <QSet>
#include <QVBoxLayout>

#include "RyQComboBox.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQListBox.h"
#include "RyQLocationUserPrefs.h"
#include "RyQMapData.h"
#include "RyQRobotToolkit.h"

RyQLocationPrefsBox::RyQLocationPrefsBox(RyQLocationUserPrefs *prefs, QWidget *parent,
                                         const char *name)
  : RyQUserPrefsBox(prefs, parent, name)
{
  // Without a set from the caller the page works on a non-persistent copy of the persistent one,
  // which it owns as parent.
  if (prefs == nullptr)
  {
    prefs = new RyQLocationUserPrefs(false, this);
    prefs->copyFrom(getPersistentPrefs());
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

  auto *inner = new QWidget(this);
  auto *grid = new QGridLayout(inner);
  grid->setSpacing(6);
  grid->setColumnStretch(1, 1);
  // A label and the field beside it share a row, so the label's call uses row as it is and the
  // field's call advances it.
  int row = 0;
  grid->addItem(new QSpacerItem(1, 6), row++, 0);
  myIntroLabel = new RyQLabel(inner, "introLabel");
  myIntroLabel->setWordWrap(true);
  grid->addWidget(myIntroLabel, row++, 0, 1, 2);
  grid->addItem(new QSpacerItem(1, 6), row++, 0);
  grid->addWidget(new RyQLabel(tr("Computer Name:"), inner), row, 0);
  myComputerNameEdit = new RyQLineEdit(inner, "computerNameEdit");
  grid->addWidget(myComputerNameEdit, row++, 1);
  auto *hint = new RyQLabel(
      tr("This does not need to match the operating system's computer name.  It is simply a "
         "description of this computer for the connection to the robots (e.g. \"John Doe's "
         "Laptop\")."),
      inner);
  hint->setWordWrap(true);
  grid->addWidget(hint, row++, 1);
  grid->addItem(new QSpacerItem(1, 6), row++, 0);
  grid->addWidget(new RyQLabel(tr("Nearest Goal:"), inner), row, 0);
  myNearestGoalBox = new RyQComboBox(true, inner, "nearestGoalBox");
  myNearestGoalBox->setView(new RyQListBox(myNearestGoalBox));
  grid->addWidget(myNearestGoalBox, row++, 1);
  grid->setRowStretch(row, 1);
  myLayout->addWidget(inner);

  adjustSize();
  myUserPrefs = nullptr;
  setLocationUserPrefs(prefs);
}

RyQLocationPrefsBox::~RyQLocationPrefsBox() = default;

QString RyQLocationPrefsBox::getTitle() { return tr("Computer ID"); }

RyQUserPrefs *RyQLocationPrefsBox::getPersistentPrefs()
{
  return RyQEnv::getIt()->getLocationUserPrefs();
}

void RyQLocationPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  setLocationUserPrefs(dynamic_cast<RyQLocationUserPrefs *>(userPrefs));
}

RyQLocationUserPrefs *RyQLocationPrefsBox::getLocationUserPrefs()
{
  return dynamic_cast<RyQLocationUserPrefs *>(myUserPrefs);
}

void RyQLocationPrefsBox::setLocationUserPrefs(RyQLocationUserPrefs *prefs)
{
  myUserPrefs = prefs;
  RyQEnv *env = RyQEnv::getIt();
  bool isCentral = false;
  // One toolkit that is a central server or a sub-robot is enough to choose the central server's
  // wording; robots without a toolkit are passed over.
  for (int robotId : env->getRobotIds(true))
  {
    RyQRobotToolkit *toolkit = env->getToolkit(robotId);
    if (toolkit != nullptr && (toolkit->isCentralServer() || toolkit->isSubRobot()))
      isCentral = true;
  }
  myIntroLabel->setText(
      (isCentral ? tr("The central server uses the following information to identify this "
                      "installation of %1.")
                 : tr("The robot server uses the following information to identify this "
                      "installation of %1."))
          .arg(env->getAppName()));
  if (prefs != nullptr)
  {
    myComputerNameEdit->setText(prefs->getComputerName());
    refreshGoalNames();
    // The text need not be in the list, so a saved goal that no map holds at the moment is still
    // shown.
    myNearestGoalBox->setEditText(prefs->getNearestGoalName());
  }
  setEnabled(prefs != nullptr);
}

void RyQLocationPrefsBox::refreshGoalNames()
{
  RyQEnv *env = RyQEnv::getIt();
  QStringList names;
  // Held while the maps are walked. The loop leaves an item only with continue, because a return
  // in it would skip unlock().
  env->lock();
  QSet<RyQMapData *> maps;
  QSet<QString> seen;
  for (int robotId : env->getRobotIds(true))
  {
    // A robot whose map is not read (a robot's server the editor shows
    // from its local copy, one still connecting) has no goals to offer.
    RyQMapData *mapData = env->getRobotMapData(robotId);
    // Robots can share one map, which is then read just once.
    if (mapData == nullptr || maps.contains(mapData))
      continue;
    maps.insert(mapData);
    for (RyQCoordDataSubject *goalData : mapData->goals())
    {
      if (!RYQ_ASSERT(goalData != NULL))
        continue;
      const QString goalName = goalData->getMapObjectName();
      // Different maps may hold goals of the same name; the name is offered once.
      if (!seen.contains(goalName))
      {
        seen.insert(goalName);
        names.append(goalName);
      }
    }
  }
  env->unlock();
  RyQ::sortStringList(&names);
  // Added after sorting, so that the empty choice comes first and the user can pick no goal.
  names.prepend(QString());

  // clear() also wipes the edit text, so the text is kept and put back; a name missing from the
  // new list survives.
  const QString text = myNearestGoalBox->currentText();
  myNearestGoalBox->clear();
  myNearestGoalBox->addItems(names);
  myNearestGoalBox->setEditText(text);
}

void RyQLocationPrefsBox::showEvent(QShowEvent *event)
{
  refreshGoalNames();
  RyQUserPrefsBox::showEvent(event);
}

// The widget texts go into the set before the base class runs its own savePrefs(); without a set,
// only the base part runs.
void RyQLocationPrefsBox::savePrefs()
{
  if (RyQLocationUserPrefs *prefs = getLocationUserPrefs())
  {
    prefs->setComputerName(myComputerNameEdit->text());
    prefs->setNearestGoalName(myNearestGoalBox->currentText());
    prefs->setUserPrompted(true);
  }
  RyQUserPrefsBox::savePrefs();
}
