/*
 * Shows which map the current robot is making and reports refused start and stop requests.
 * setRobotId attaches the item to the robot's RyQMappingStatusData; handleInitialized then
 * connects dataChanged, and handleDataChanged updates text and visibility and compares the robot's
 * answers with myReportedStartResult and myReportedEndResult to find new ones.
 */
#include "KwEStatusMapping.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMappingStatusData.h"
#include "RyQMessageBox.h"
#include "RyQRobotToolkit.h"

namespace
{
// The answers of the robot to a start and to a stop request.
const int START_ALREADY_MAPPING = 1;
const int START_FAILED = 2;
const int END_NOT_MAPPING = 1;
} // namespace

KwEStatusMapping::KwEStatusMapping(int robotId, QStatusBar *parent)
  : QWidget(parent), myReportedStartResult(RyQMappingStatusData::NO_RESULT),
    myReportedEndResult(RyQMappingStatusData::NO_RESULT)
{
  if (RyQEnv *env = RyQEnv::getIt())
    myPixmap = env->getPixmap("robot_start_mapping.png", "robot/", this,
                              SLOT(handleIconPathChanged()));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myPixmapLabel = new QLabel(this);
  myPixmapLabel->setPixmap(myPixmap);
  layout->addWidget(myPixmapLabel);
  myTextLabel = new QLabel(this);
  // The map's name comes from the robot's server.
  myTextLabel->setTextFormat(Qt::PlainText);
  layout->addWidget(myTextLabel);
  if (parent != nullptr)
    parent->addPermanentWidget(this, 0);
  if (RyQEnv *env = RyQEnv::getIt())
    env->addRobotIdListener(this);
  // Nothing to show until a robot makes a map.
  hide();
  // Comes last because it can run handleDataChanged at once, which needs the labels and may show
  // the item; a later hide() would undo that.
  setRobotId(robotId);
}

KwEStatusMapping::~KwEStatusMapping() = default;

int KwEStatusMapping::robotId()
{
  return myRobotId;
}

QString KwEStatusMapping::text() const
{
  return myTextLabel->text();
}

void KwEStatusMapping::setRobotId(int robotId)
{
  if (robotId == myRobotId)
    return;
  if (myMappingStatusData != nullptr)
    disconnect(myMappingStatusData.data(), nullptr, this, nullptr);
  myRobotId = robotId;
  myMappingStatusData = nullptr;
  myReportedStartResult = RyQMappingStatusData::NO_RESULT;
  myReportedEndResult = RyQMappingStatusData::NO_RESULT;
  if (robotId == RyQ::NULL_ROBOT_ID)
  {
    myTextLabel->clear();
    hide();
    return;
  }
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  myMappingStatusData = toolkit->getMappingStatusData();
  if (myMappingStatusData == nullptr)
  {
    // A robot that cannot make maps.
    myTextLabel->clear();
    hide();
    return;
  }
  // Answers given before the item followed the robot are not news.
  myReportedStartResult = myMappingStatusData->getStartResult();
  myReportedEndResult = myMappingStatusData->getEndResult();
  // A true result leads straight to handleInitialized; otherwise that is left to the slot passed
  // here.
  if (myMappingStatusData->connectInitialized(this, SLOT(handleInitialized()),
                                              SLOT(handleDestroyed())))
    handleInitialized();
}

void KwEStatusMapping::handleInitialized()
{
  if (!RYQ_ASSERT(myMappingStatusData != NULL))
    return;
  // Qt::UniqueConnection keeps a repeated call from connecting twice, which would run
  // handleDataChanged twice for one change.
  connect(myMappingStatusData.data(), &RyQDataSubject::dataChanged, this,
          &KwEStatusMapping::handleDataChanged, Qt::UniqueConnection);
  handleDataChanged();
}

void KwEStatusMapping::handleDestroyed()
{
  myMappingStatusData = nullptr;
  // Forgetting the id lets setRobotId attach to the same robot again; otherwise its test for an
  // unchanged id would return early.
  myRobotId = RyQ::NULL_ROBOT_ID;
}

void KwEStatusMapping::handleIconPathChanged()
{
  if (RyQEnv *env = RyQEnv::getIt())
    myPixmap = env->getPixmap("robot_start_mapping.png", "robot/");
  myPixmapLabel->setPixmap(myPixmap);
}

void KwEStatusMapping::handleDataChanged()
{
  RyQMappingStatusData *mapping = myMappingStatusData.data();
  if (!RYQ_ASSERT(myMappingStatusData != NULL))
    return;
  if (mapping->isMapping())
  {
    myTextLabel->setText(tr(" Creating Map: %1 ").arg(mapping->getMappingName()));
    show();
  }
  else
  {
    myTextLabel->clear();
    hide();
  }
  update();

  const int startResult = mapping->getStartResult();
  const int endResult = mapping->getEndResult();
  const bool isNewStart = startResult != myReportedStartResult;
  const bool isNewEnd = endResult != myReportedEndResult;
  // Recorded before the returns below and before the warning box opens, so a dataChanged handled
  // in the meantime does not report the same answer again.
  myReportedStartResult = startResult;
  myReportedEndResult = endResult;

  KwEMainWindow *main = qobject_cast<KwEMainWindow *>(KwEMainWindow::peekIt());
  if (main == nullptr || main->statusBar() == nullptr)
    return;
  QStatusBar *bar = main->statusBar();
  if (startResult == START_ALREADY_MAPPING || startResult == START_FAILED)
  {
    // When the start result goes from 1 to 2, the first call shows the message and the box; later
    // calls that still see 2 stop here.
    if (!isNewStart)
      return;
    const QString error = startResult == START_ALREADY_MAPPING
                              ? tr("A mapping operation is already in progress.")
                              : tr("The robot could not start the map.");
    bar->showMessage(QStringLiteral("Start Mapping Error: ") + error);
    RyQMessageBox::warning(main, tr("Start Mapping Error"), error, tr("&Ok"), QString(),
                           QString(), 0, -1, Qt::PlainText);
  }
  else if (endResult == END_NOT_MAPPING)
  {
    if (isNewEnd)
      bar->showMessage(QStringLiteral("Stop Mapping Error: No mapping operation is in progress."));
  }
  else if (isNewStart || isNewEnd)
  {
    // A changed answer that is no refusal takes the earlier error message off the bar.
    bar->clearMessage();
  }
}

// The empty override also ends the event here: QWidget's default would call mousePressEvent, which
// ignores it and so lets it travel on to the parent.
void KwEStatusMapping::mouseDoubleClickEvent(QMouseEvent *)
{
}
