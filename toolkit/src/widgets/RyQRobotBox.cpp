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
  setEnabled(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  myPopupMenu = new RyQPopupMenu(this);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(margin, margin, margin, margin);
  auto addLabel = [this, grid](const QString &text, int row, int column) {
    auto *label = new RyQLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->resize(label->sizeHint());
    grid->addWidget(label, row, column);
  };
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

  setRobotData(robotData);
}

RyQRobotBox::~RyQRobotBox() = default;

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

void RyQRobotBox::setRobotData(QObject *robotData)
{
  if (robotData == myRobotData.data())
    return;
  setUpdatesEnabled(false);
  if (myRobotData)
    disconnect(myRobotData, nullptr, this, nullptr);
  myRobotData = robotData;
  auto *subject = qobject_cast<RyQDataSubject *>(robotData);
  if (subject != nullptr) {
    if (subject->connectInitialized(this, SLOT(handleInitialized()),
                                    SLOT(handleDataDestroyed())))
      handleInitialized();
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
  handleDataChanged();
  subject->connectDataChanged(this, SLOT(handleDataChanged()));
  setEnabled(true);
}

void RyQRobotBox::handleDataChanged()
{
  auto *robot = qobject_cast<RyQRobotData *>(myRobotData.data());
  if (robot == nullptr)
    return;
  updateStatus();
  int x = 0;
  int y = 0;
  double heading = 0;
  robot->getPose(&x, &y, &heading);
  if (myXEdit != nullptr)
    myXEdit->setText(QString::number(x));
  if (myYEdit != nullptr)
    myYEdit->setText(QString::number(y));
  if (myHeadingEdit != nullptr) {
    if ((myOptions & HEADING_IN_DEGREES) != 0)
      myHeadingEdit->setText(tr("%1 deg").arg(heading));
    else
      myHeadingEdit->setText(tr("%1 rad").arg(heading * DEG_TO_RAD));
    myHeadingEdit->repaint();
  }
  update();
}

void RyQRobotBox::updateStatus()
{
  // The robot data carries no status text yet: the field stays as it is.
  if (myStatusEdit == nullptr)
    return;
  if (!myRobotData)
    myStatusEdit->clear();
}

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
  myLastStatus = QString();
  myLastMode = QString();
  update();
}

void RyQRobotBox::handleCopyCurrent()
{
  auto *lineEdit = qobject_cast<RyQLineEdit *>(myPopupMenu->getPopupWidget());
  if (!RYQ_ASSERT(lineEdit != NULL)) {
    QApplication::beep();
    return;
  }
  QApplication::clipboard()->setText(lineEdit->text());
}

void RyQRobotBox::handleCopyAll()
{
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

QString RyQRobotBox::statusText() const
{
  return myStatusEdit != nullptr ? myStatusEdit->text() : QString();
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
