/*
 * Follows a robot's localization state, appears by itself when the robot is lost, and lets the
 * user place it on the map if the robot takes that command. State changes arrive from the robot's
 * status data even while the dialog is hidden, which is how a loss can bring it up; the score is
 * followed only while it is shown. The Localize to Point button and the map's mode mirror each
 * other, so either side can switch the other. Done, OK, Cancel and closing the window all leave
 * that mode first.
 */
#include "KwERobotLostStatusDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QtDebug>
#include <cmath>

#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapViewModeManager.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotCommander.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"
#include "RyQSeparator.h"

namespace
{
// State numbers as the status data reports them, so they must agree with its numbering. Any other
// number leaves the dialog as it is.
const int LOCALIZED = 0;
const int INACTIVE = 1;
const int LOST = 2;
const int TRYING = 3;
} // namespace

// The command's availability is asked once, here, and fixes both the help text and the buttons for
// the life of the dialog. Without a toolkit the name stays empty and no status data is followed.
KwERobotLostStatusDialog::KwERobotLostStatusDialog(const QString &caption, int robotId,
                                                   QWidget *mapWindow, const char *name,
                                                   bool isModal, Qt::WindowFlags flags)
  : QDialog(mapWindow, flags), myRobotId(robotId), myMapWindow(mapWindow)
{
  if (name != nullptr)
    setObjectName(name);
  setModal(isModal);
  setWindowTitle(caption);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  myIsLocalizeAvailable =
      commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::LOCALIZE_TO_POINT);

  QString robotName;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit != nullptr)
  {
    myRobotStatusPtr = toolkit->getRobotStatusData();
    robotName = toolkit->getRobotName();
  }
  // The robot's name comes from its server: escaped in the rich texts.
  const QString escapedName = robotName.toHtmlEscaped();
  myLostText = tr("<nobr><b>Robot %1 is lost.</b></nobr><br>").arg(escapedName);
  myLocalizedText = tr("<nobr>Robot %1 is localized.</nobr><br>").arg(escapedName);
  const QString help =
      myIsLocalizeAvailable
          ? tr("Turn on the \"Localize to Point\" button to mark \nthe robot's location on the "
               "map.\n\nClick the \"Done\" button when finished.")
          : tr("<p>Please see your robot administrator for\nassistance.</p>");

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setColumnStretch(2, 3);
  grid->setRowMinimumHeight(0, 10);
  // Starts with the lost text; setListening() below replaces it with the state reported at that
  // moment.
  myStatusLabel = new RyQLabel(myLostText, this);
  myStatusLabel->setTextFormat(Qt::RichText);
  grid->addWidget(myStatusLabel, 1, 0, 1, 2, Qt::AlignHCenter);
  grid->setRowMinimumHeight(2, 10);
  myLocScoreLabel = new RyQLabel(QStringLiteral(" "), this);
  myLocScoreLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myLocScoreLabel, 3, 0, 1, 2);
  grid->setRowMinimumHeight(4, 5);
  auto *separator = new RyQSeparator(this, nullptr, Qt::WindowFlags(), 3);
  grid->addWidget(separator, 5, 0, 1, 2);
  grid->setRowMinimumHeight(6, 5);
  myHelpLabel = new RyQLabel(help, this);
  grid->addWidget(myHelpLabel, 7, 0, 1, 2);
  grid->setRowMinimumHeight(8, 10);
  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  grid->addLayout(buttons, 9, 0, 1, 2);
  RyQEnv *env = RyQEnv::getIt();
  if (myIsLocalizeAvailable)
  {
    myLocalizeButton = new QToolButton(this);
    myLocalizeButton->setCheckable(true);
    if (env != nullptr)
      myLocalizeButton->setIcon(env->getIconSet("robot_localize_to_point.png", "robot/", true));
    myLocalizeButton->setText(tr("Localize to Point"));
    myLocalizeButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(myLocalizeButton, &QToolButton::toggled, this,
            &KwERobotLostStatusDialog::handleLocalizeToggled);
    buttons->addWidget(myLocalizeButton);
    myDoneButton = new QToolButton(this);
    if (env != nullptr)
      myDoneButton->setIcon(env->getIconSet("robot_localize_done.png", "robot/", false));
    myDoneButton->setText(tr("Done"));
    myDoneButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(myDoneButton, &QToolButton::clicked, this, &KwERobotLostStatusDialog::handleDone);
    buttons->addWidget(myDoneButton);
  }
  else
  {
    auto *ok = new RyQPushButton(tr("OK"), this);
    connect(ok, &QPushButton::clicked, this, &KwERobotLostStatusDialog::accept);
    buttons->addWidget(ok);
  }
  // Must come last: it handles the current state at once, which writes to the labels and, for a
  // lost robot, shows the dialog from within the constructor.
  setListening(true);
}

KwERobotLostStatusDialog::~KwERobotLostStatusDialog() = default;

QString KwERobotLostStatusDialog::statusText() const
{
  return myStatusLabel->text();
}

QString KwERobotLostStatusDialog::scoreText() const
{
  return myLocScoreLabel->text();
}

QString KwERobotLostStatusDialog::helpText() const
{
  return myHelpLabel->text();
}

// Connects or disconnects the localization state and the map's mode changes. A call that changes
// nothing returns early. The score's connection is not handled here but in showEvent() and
// hideEvent().
void KwERobotLostStatusDialog::setListening(bool isListening)
{
  if (isListening == myIsListening)
    return;
  myIsListening = isListening;
  // Null when the map window is gone or of another class; the dialog then works without following
  // the map's mode.
  auto *window = qobject_cast<KwEEditMapWindow *>(myMapWindow.data());
  if (isListening)
  {
    if (myRobotStatusPtr &&
        myRobotStatusPtr->isItemAvailable(RyQRobotStatusData::LOCALIZATION_ITEM))
    {
      connect(myRobotStatusPtr.data(), &RyQRobotStatusData::localizationStateChanged, this,
              &KwERobotLostStatusDialog::handleLocalizationStateChanged, Qt::UniqueConnection);
      // The signal tells only of later changes, so the present state is fetched by hand.
      handleLocalizationStateChanged(myRobotStatusPtr->getLocalizationState());
    }
    else
    {
      myStatusLabel->setText("Robot lost status is not available.");
    }
    KwEMapViewModeManager *manager = window != nullptr ? window->modeManager() : nullptr;
    // Remembered so that the disconnection below reaches the very manager that was connected,
    // without asking the window again.
    myModeManager = manager;
    if (manager != nullptr)
      connect(manager, &KwEMapViewModeManager::activeChanged, this,
              &KwERobotLostStatusDialog::handleMapViewModeActiveChanged, Qt::UniqueConnection);
  }
  else
  {
    if (myRobotStatusPtr)
      disconnect(myRobotStatusPtr.data(), &RyQRobotStatusData::localizationStateChanged, this,
                 &KwERobotLostStatusDialog::handleLocalizationStateChanged);
    if (myModeManager)
      disconnect(myModeManager.data(), nullptr, this, nullptr);
    myModeManager = nullptr;
  }
}

void KwERobotLostStatusDialog::handleLocalizationStateChanged(int state)
{
  // Without a main window the report is dropped and the label keeps its former text.
  if (!RYQ_ASSERT(KwEMainWindow::peekIt() != NULL))
    return;
  switch (state)
  {
  case LOCALIZED:
    myStatusLabel->setText(myLocalizedText);
    RyQMessageBox::endAttention();
    break;
  case INACTIVE:
    myStatusLabel->setText(tr("<nobr>The localization process is inactive.</nobr>"));
    break;
  case LOST:
    myStatusLabel->setText(myLostText);
    // Brings the score up to date before the dialog appears. The call from showEvent() then finds
    // the same score and returns early.
    handleRobotStatusDataChanged();
    show();
    RyQMessageBox::beginAttention();
    break;
  case TRYING:
  {
    const QString name =
        RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getRobotName(myRobotId) : QString();
    myStatusLabel->setText(
        tr("<nobr>Robot %1 is trying to localize...</nobr>  Please wait a few moments...")
            .arg(name.toHtmlEscaped()));
    RyQMessageBox::endAttention();
    break;
  }
  default:
    break;
  }
}

void KwERobotLostStatusDialog::handleRobotStatusDataChanged()
{
  if (!RYQ_ASSERT((myRobotStatusPtr) && (myLocScoreLabel != NULL)))
    return;
  const double score = myRobotStatusPtr->getLocalizationScore();
  // An unchanged score skips the repaint of the label. NaN equals nothing, itself included, so it
  // is written each time.
  if (!std::isnan(score) && score == myLastLocScore)
    return;
  myLastLocScore = score;
  // The score is a fraction: 0.8512 gives "85.12%", and 0.075 gives " 7.50%", padded to five
  // characters before the sign.
  myLocScoreLabel->setText(
      tr("Localization score:  %1%").arg(score * 100, 5, 'f', 2));
}

void KwERobotLostStatusDialog::show()
{
  // No window of the application is active, so the dialog is first shown as a tool window and then
  // again with its own flags. Show and hide events run in between; the handlers below bear that
  // repetition.
  if (QApplication::activeWindow() == nullptr)
  {
    const Qt::WindowFlags before = windowFlags();
    setWindowFlags(before | Qt::Tool);
    QDialog::show();
    // Setting the flags hides the window; show it again with the old ones.
    setWindowFlags(before);
    QDialog::show();
    return;
  }
  QDialog::show();
}

void KwERobotLostStatusDialog::showEvent(QShowEvent *event)
{
  if (myIsFirstShow)
  {
    // Only the first show places the dialog: a main window at (200, 150) puts it at (300, 250).
    // Later shows keep the place the user gave it.
    myIsFirstShow = false;
    if (KwEMainWindow *main = KwEMainWindow::peekIt())
      move(main->pos() + QPoint(100, 100));
  }
  if (myRobotStatusPtr)
  {
    connect(myRobotStatusPtr.data(), &RyQRobotStatusData::dataChanged, this,
            &KwERobotLostStatusDialog::handleRobotStatusDataChanged, Qt::UniqueConnection);
    // Changes made while the dialog was hidden were not heard, so the score is read now.
    handleRobotStatusDataChanged();
  }
  QDialog::showEvent(event);
}

void KwERobotLostStatusDialog::hideEvent(QHideEvent *event)
{
  if (myRobotStatusPtr)
    disconnect(myRobotStatusPtr.data(), &RyQRobotStatusData::dataChanged, this,
               &KwERobotLostStatusDialog::handleRobotStatusDataChanged);
  QDialog::hideEvent(event);
}

// Runs for a click and also for setChecked() from the code below, so unchecking the button is
// enough to end the mode.
void KwERobotLostStatusDialog::handleLocalizeToggled(bool isOn)
{
  KwEMapViewModeManager *manager = KwEMapViewModeManager::getActive();
  if (!RYQ_ASSERT(manager != NULL))
    return;
  if (isOn)
    manager->activate(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE, QString());
  else
    manager->deactivate(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE, QString());
}

void KwERobotLostStatusDialog::handleMapViewModeActiveChanged(int mode, bool isActive)
{
  if (mode != KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE)
    return;
  // The mode may be started from elsewhere while the dialog is hidden; it then appears, with its
  // Done button at hand.
  if (isActive && !isVisible())
    show();
  // Setting the button emits toggled, which calls the manager again. The comparison ends that
  // circle: after a click the button already matches the mode.
  if (myLocalizeButton != nullptr && myLocalizeButton->isChecked() != isActive)
    myLocalizeButton->setChecked(isActive);
}

void KwERobotLostStatusDialog::handleDone()
{
  accept();
}

void KwERobotLostStatusDialog::leaveLocalizeMode()
{
  // The button exists only when the robot can be localized, hence the null test. Unchecking it
  // deactivates the mode through handleLocalizeToggled().
  if (myLocalizeButton != nullptr && myLocalizeButton->isChecked())
    myLocalizeButton->setChecked(false);
}

void KwERobotLostStatusDialog::accept()
{
  leaveLocalizeMode();
  QDialog::accept();
}

void KwERobotLostStatusDialog::reject()
{
  leaveLocalizeMode();
  QDialog::reject();
}

void KwERobotLostStatusDialog::closeEvent(QCloseEvent *event)
{
  // For a visible dialog QDialog::closeEvent() calls reject(), which leaves the mode a second
  // time; by then the button is unchecked and nothing happens.
  leaveLocalizeMode();
  QDialog::closeEvent(event);
}

void KwERobotLostStatusDialog::handleConnectionChanged(int robotId, bool isConnected)
{
  // Only a lost connection closes the dialog, and not while the program is shutting down.
  if (isConnected || (RyQEnv::getIt() != nullptr && RyQEnv::getIt()->isShuttingDown()))
    return;
  qDebug("KwERobotLostStatusDialog::handleConnectionChanged(%i)", robotId);
  // Goes through closeEvent(), so the localize mode ends together with the connection.
  close();
}
