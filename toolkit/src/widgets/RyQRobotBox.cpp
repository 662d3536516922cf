/*
 * Displays a robot's status, mode, pose and voltage in read-only fields and keeps them current
 * from a data object that can be swapped at run time. The show flags decide in the constructor
 * which fields exist; a field left out stays a null pointer, so code that touches one checks it
 * first. setRobotData() attaches the source, handleInitialized() does the first fill, and
 * handleDataChanged() refreshes from then on. A second, optional source supplies the remaining
 * wait time, which updateStatus() appends to the status text. Losing the robot data empties and
 * disables the box.
 */
#include "RyQRobotBox.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QtDebug>

#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQPopupMenu.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotToolkit.h"

namespace {

// Degrees to radians as the rest of the program turns them.
constexpr double DEG_TO_RAD = 0.017453292519444445;
constexpr int SPACER_ROW_HEIGHT = 8;
constexpr int STRETCH = 10;

} // namespace

RyQRobotBox::RyQRobotBox(QObject *robotData, QWidget *parent, const char *name,
                         Qt::WindowFlags flags, int showFlags, int options,
                         const QString &statusLabelText, int margin)
  : QWidget(parent, flags),
    myShowFlags(showFlags),
    myOptions(options),
    myStatusLabelText(statusLabelText.isEmpty() ? tr("Status:") : statusLabelText)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  // The box stays disabled until handleInitialized() has real values to show.
  setEnabled(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Has to exist before the first addEdit() call, which hands this one menu to every field.
  myPopupMenu = new RyQPopupMenu(this);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(margin, margin, margin, margin);
  auto addLabel = [this, grid](const QString &text, int row, int column) {
    auto *label = new RyQLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->resize(label->sizeHint());
    grid->addWidget(label, row, column);
  };
  // Next free grid row. With status, mode, pose and voltage all shown, status takes row 0, mode 1,
  // a spacer 2, the pose 3 and 4, another spacer 5 and voltage 6. A group that comes first gets no
  // spacer above it.
  int row = 0;
  if ((myShowFlags & SHOW_STATUS) != 0) {
    addLabel(myStatusLabelText, row, 0);
    myStatusEdit = addEdit(0);
    grid->addWidget(myStatusEdit, row, 1, 1, 5);
    grid->setColumnStretch(5, STRETCH);
    ++row;
  }
  if ((myShowFlags & SHOW_MODE) != 0) {
    addLabel(tr("Mode:"), row, 0);
    myModeEdit = addEdit(0);
    grid->addWidget(myModeEdit, row, 1, 1, 5);
    grid->setColumnStretch(5, STRETCH);
    ++row;
  }
  if ((myShowFlags & SHOW_POSE) != 0) {
    if (row > 0)
      grid->setRowMinimumHeight(row++, SPACER_ROW_HEIGHT);
    addLabel(tr("Position:"), row, 0);
    addLabel(tr("X:"), row, 1);
    myXEdit = addEdit(10);
    grid->addWidget(myXEdit, row, 2);
    addLabel(tr("Heading:"), row, 4);
    myHeadingEdit = addEdit(10);
    grid->addWidget(myHeadingEdit, row, 5);
    addLabel(tr("Y:"), row + 1, 1);
    myYEdit = addEdit(10);
    grid->addWidget(myYEdit, row + 1, 2);
    addLabel(tr("Velocity:"), row + 1, 4);
    myVelocityEdit = addEdit(10);
    grid->addWidget(myVelocityEdit, row + 1, 5);
    grid->setColumnStretch(2, STRETCH);
    grid->setColumnMinimumWidth(3, 10);
    grid->setColumnStretch(5, STRETCH);
    row += 2;
  }
  if ((myShowFlags & SHOW_VOLTAGE) != 0) {
    if (row > 0)
      grid->setRowMinimumHeight(row++, SPACER_ROW_HEIGHT);
    addLabel(tr("Voltage:"), row, 0);
    myVoltageEdit = addEdit(0);
    grid->addWidget(myVoltageEdit, row, 1, 1, 2);
    grid->setColumnStretch(2, STRETCH);
    ++row;
  }

  myPopupMenu->addAction(tr("Copy"), this, &RyQRobotBox::handleCopyCurrent);
  int fields = 0;
  for (RyQLineEdit *edit : {myStatusEdit, myModeEdit, myXEdit, myYEdit, myHeadingEdit,
                            myVelocityEdit, myVoltageEdit})
    fields += edit != nullptr ? 1 : 0;
  if (fields > 1)
    myPopupMenu->addAction(tr("Copy All"), this, &RyQRobotBox::handleCopyAll);

  // Must come last: initialized data is written to the fields at once, from inside this call.
  setRobotData(robotData);
}

RyQRobotBox::~RyQRobotBox() = default;

// The fields take neither typing nor focus, so copying goes through the shared popup menu.
RyQLineEdit *RyQRobotBox::addEdit(int widthInChars)
{
  auto *edit = new RyQLineEdit(this, nullptr, widthInChars);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setPopupMenu(myPopupMenu);
  return edit;
}

QObject *RyQRobotBox::getRobotData()
{
  return myRobotData;
}

// Detaches the box from its old sources before attaching the new one. Passing the current object
// again does nothing, and passing null or an object that isn't a RyQDataSubject leaves the box
// empty and disabled.
void RyQRobotBox::setRobotData(QObject *robotData)
{
  if (robotData == myRobotData.data())
    return;
  // Painting is held back during the swap, so the code down to the matching call at the end must
  // not return early.
  setUpdatesEnabled(false);
  if (myRobotData)
    disconnect(myRobotData, nullptr, this, nullptr);
  if (myRobotStatusData)
    disconnect(myRobotStatusData, nullptr, this, nullptr);
  myRobotData = robotData;
  myRobotStatusData = nullptr;
  // Any value below 1 means that no wait is shown; this drops the previous robot's countdown
  // before the new status is written.
  myWaitRemaining = -1;
  auto *subject = qobject_cast<RyQDataSubject *>(robotData);
  if (subject != nullptr) {
    // True means that the data is ready already, so the fill is done here instead of waiting for
    // the slot.
    if (subject->connectInitialized(this, SLOT(handleInitialized()),
                                    SLOT(handleDataDestroyed())))
      handleInitialized();
    // Wait times matter only if they were asked for and there is a status field to show them in.
    RyQRobotToolkit *toolkit = ((myOptions & SHOW_WAIT) != 0 && myStatusEdit != nullptr)
                                   ? RyQRobotToolkit::getIt(subject->robotId())
                                   : nullptr;
    RyQRobotStatusData *status = toolkit != nullptr ? toolkit->getRobotStatusData() : nullptr;
    // Either item is reason enough to listen; with neither, the status is shown without a
    // countdown.
    if (status != nullptr && (status->isItemAvailable(RyQRobotStatusData::WAIT_ITEM) ||
                              status->isItemAvailable(RyQRobotStatusData::PAUSE_ITEM))) {
      myRobotStatusData = status;
      if (status->connectInitialized(this, SLOT(handleStatusInitialized()),
                                     SLOT(handleStatusDataDestroyed())))
        handleStatusInitialized();
    }
  } else {
    clear();
    setEnabled(false);
  }
  setUpdatesEnabled(true);
}

void RyQRobotBox::handleInitialized()
{
  auto *subject = qobject_cast<RyQDataSubject *>(myRobotData.data());
  if (subject == nullptr)
    return;
  // Fills the fields before subscribing to changes and enabling the box, so it never becomes
  // active with blank fields.
  handleDataChanged();
  subject->connectDataChanged(this, SLOT(handleDataChanged()));
  setEnabled(true);
}

void RyQRobotBox::handleDataChanged()
{
  // A data subject that isn't robot data passes handleInitialized() but stops here, leaving the
  // fields as they are.
  auto *robot = qobject_cast<RyQRobotData *>(myRobotData.data());
  if (robot == nullptr)
    return;
  updateStatus();
  if (myModeEdit != nullptr) {
    const QString mode = robot->getMode();
    if (mode != myLastMode) {
      myLastMode = mode;
      // A server's text: shown as it is, never looked up or interpreted.
      myModeEdit->setText(mode);
    }
  }
  int x = 0;
  int y = 0;
  double heading = 0;
  robot->getPose(&x, &y, &heading);
  if (myXEdit != nullptr)
    myXEdit->setText(QString::number(x));
  if (myYEdit != nullptr)
    myYEdit->setText(QString::number(y));
  // The pose gives the heading in degrees; without HEADING_IN_DEGREES it is converted, so 90 is
  // shown as "1.5708 rad".
  if (myHeadingEdit != nullptr) {
    if ((myOptions & HEADING_IN_DEGREES) != 0)
      myHeadingEdit->setText(tr("%1 deg").arg(heading));
    else
      myHeadingEdit->setText(tr("%1 rad").arg(heading * DEG_TO_RAD));
    myHeadingEdit->repaint();
  }
  if (myVelocityEdit != nullptr)
    myVelocityEdit->setText(tr("%1 mm/sec").arg(robot->getVel()));
  if (myVoltageEdit != nullptr)
    myVoltageEdit->setText(QString("%1").arg(robot->getVoltage()));
  update();
}

// Writes the status, with the remaining wait behind it if SHOW_WAIT is set. Whole minutes are
// rounded down: 150 seconds gives "2 minutes", 119 gives "1 minute" and 59 gives "59 seconds". At
// 0 or below the status stands alone.
void RyQRobotBox::updateStatus()
{
  if (myStatusEdit == nullptr)
    return;
  auto *robot = qobject_cast<RyQRobotData *>(myRobotData.data());
  if (robot == nullptr) {
    myStatusEdit->clear();
    return;
  }
  // The server's status text is shown as it is (a line edit shows plain
  // text); only the wait patterns are ours.
  const QString status = robot->getStatus();
  if ((myOptions & SHOW_WAIT) != 0) {
    QString text = status;
    const int remaining = myWaitRemaining;
    // One arg for both: the status text may itself hold "%1" or "%2".
    if (remaining >= 120)
      text = tr("%1  (%2 minutes)").arg(status, QString::number(remaining / 60));
    else if (remaining >= 60)
      text = tr("%1  (%2 minute)").arg(status, QString::number(1));
    else if (remaining >= 2)
      text = tr("%1  (%2 seconds)").arg(status, QString::number(remaining));
    else if (remaining == 1)
      text = tr("%1  (%2 second)").arg(status, QString::number(1));
    // Written without comparing to myLastStatus, because the countdown changes while the status
    // stays the same.
    myStatusEdit->setText(text);
  } else if (status != myLastStatus) {
    myStatusEdit->setText(status);
  }
  myLastStatus = status;
}

void RyQRobotBox::handleStatusInitialized()
{
  auto *status = qobject_cast<RyQRobotStatusData *>(myRobotStatusData.data());
  if (status == nullptr)
    return;
  // Unique connections keep a repeated initialization from running each handler twice per signal.
  connect(status, &RyQRobotStatusData::waitStarted, this, &RyQRobotBox::handleWaitStarted,
          Qt::UniqueConnection);
  connect(status, &RyQRobotStatusData::waitComplete, this, &RyQRobotBox::handleWaitComplete,
          Qt::UniqueConnection);
  connect(status, &RyQRobotStatusData::waitRemainingChanged, this,
          &RyQRobotBox::handleWaitRemainingChanged, Qt::UniqueConnection);
  // Picks up a wait that began before this box was listening.
  myWaitRemaining = status->isWaitingOrPaused() ? status->getWaitRemaining() : 0;
  updateStatus();
}

void RyQRobotBox::handleStatusDataDestroyed()
{
  myRobotStatusData = nullptr;
  // With no countdown left, the next updateStatus() writes the bare status.
  myWaitRemaining = 0;
}

// For a wait, the value is the number of seconds to count down from; a pause shows no countdown.
// Other items leave the remaining time alone.
void RyQRobotBox::handleWaitStarted(int item, int value)
{
  if (item == RyQRobotStatusData::WAIT_ITEM)
    myWaitRemaining = value;
  else if (item == RyQRobotStatusData::PAUSE_ITEM)
    myWaitRemaining = 0;
  updateStatus();
}

void RyQRobotBox::handleWaitComplete(int, int)
{
  myWaitRemaining = 0;
  updateStatus();
}

void RyQRobotBox::handleWaitRemainingChanged(int seconds)
{
  myWaitRemaining = seconds;
  updateStatus();
}

// The wait signals stay connected here. If one arrives later, updateStatus() finds no robot and
// keeps the status field empty.
void RyQRobotBox::handleDataDestroyed()
{
  qDebug("RyQRobotBox::handleDataDestroyed() about to clear box");
  myRobotData = nullptr;
  clear();
  setEnabled(false);
}

void RyQRobotBox::clear()
{
  for (RyQLineEdit *edit : {myStatusEdit, myModeEdit, myXEdit, myYEdit, myHeadingEdit,
                            myVelocityEdit, myVoltageEdit})
    if (edit != nullptr)
      edit->clear();
  // The remembered texts must go along with the fields. Otherwise a new robot in the same mode as
  // the last one would compare equal in handleDataChanged(), and its mode field would stay blank.
  myLastStatus = QString();
  myLastMode = QString();
  update();
}

void RyQRobotBox::handleCopyCurrent()
{
  auto *lineEdit = qobject_cast<RyQLineEdit *>(myPopupMenu->getPopupWidget());
  // If the menu wasn't opened on a line edit, the clipboard keeps its content and the user hears a
  // beep.
  if (!RYQ_ASSERT(lineEdit != NULL)) {
    QApplication::beep();
    return;
  }
  QApplication::clipboard()->setText(lineEdit->text());
}

void RyQRobotBox::handleCopyAll()
{
  // One line per existing field, with label and value split by a tab, such as "X:", tab, "1200".
  // The pieces are joined by + and not by arg(), so a "%1" in a server's text does no harm.
  const struct
  {
    RyQLineEdit *edit;
    QString label;
  } fields[] = {{myStatusEdit, myStatusLabelText}, {myModeEdit, tr("Mode:")},
                {myXEdit, tr("X:")},                {myYEdit, tr("Y:")},
                {myHeadingEdit, tr("Heading:")},    {myVelocityEdit, tr("Velocity:")},
                {myVoltageEdit, tr("Voltage:")}};
  QString text;
  for (const auto &field : fields)
    if (field.edit != nullptr)
      text += field.label + "\t" + field.edit->text() + "\n";
  QApplication::clipboard()->setText(text);
}

// Like the getters below, returns exactly what is on display, units and wait suffix included, or
// an empty string if the field isn't shown.
QString RyQRobotBox::statusText() const
{
  return myStatusEdit != nullptr ? myStatusEdit->text() : QString();
}

QString RyQRobotBox::modeText() const
{
  return myModeEdit != nullptr ? myModeEdit->text() : QString();
}

QString RyQRobotBox::velocityText() const
{
  return myVelocityEdit != nullptr ? myVelocityEdit->text() : QString();
}

QString RyQRobotBox::voltageText() const
{
  return myVoltageEdit != nullptr ? myVoltageEdit->text() : QString();
}

QString RyQRobotBox::xText() const
{
  return myXEdit != nullptr ? myXEdit->text() : QString();
}

QString RyQRobotBox::yText() const
{
  return myYEdit != nullptr ? myYEdit->text() : QString();
}

QString RyQRobotBox::headingText() const
{
  return myHeadingEdit != nullptr ? myHeadingEdit->text() : QString();
}
