/*
 * Builds the window around a RyQRobotCommandControls object: its two boxes are laid out in a grid
 * with a description label and the Send and Close buttons. The controls drive the window through
 * signals, one setting the description and one enabling Send, while a click on Send goes straight
 * to their handleSend. setRobotId passes a new robot on to the controls and renews the title.
 */
#include "RyQRobotCommandDialog.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>

#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"
#include "RyQRobotCommandControls.h"
#include "RyQRobotToolkit.h"

RyQRobotCommandDialog::RyQRobotCommandDialog(int robotId, const QIcon &sendIcon,
                                             const QPixmap &plainPixmap,
                                             const QPixmap &paramPixmap, const QString &caption,
                                             QWidget *parent, const char *name, bool isModal,
                                             Qt::WindowFlags flags, bool isFollowCurrentRobot)
  : QDialog(parent, flags), myRobotId(robotId), myDescriptionLabel(nullptr),
    mySendButton(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(isModal);
  setWindowTitle(caption);

  myControls = new RyQRobotCommandControls(this, plainPixmap, paramPixmap, false);

  QGridLayout *grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);

  QLabel *commandLabel = new QLabel(tr("&Command:"), this);
  // This first call creates the box, which setRobotId relies on at the end of the constructor.
  commandLabel->setBuddy(myControls->getCommandCombo());
  grid->addWidget(commandLabel, 0, 0);
  grid->addWidget(myControls->getCommandCombo(), 0, 1);

  QLabel *paramLabel = new QLabel(tr("&Parameter:"), this);
  paramLabel->setBuddy(myControls->getParamCombo());
  grid->addWidget(paramLabel, 1, 0);
  myControls->getParamCombo()->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  grid->addWidget(myControls->getParamCombo(), 1, 1);

  grid->setRowMinimumHeight(2, 15);

  QLabel *descriptionTitle = new QLabel(tr("Description:"), this);
  descriptionTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(descriptionTitle, 3, 0, Qt::AlignTop);
  // The server's text: never read as rich text.
  myDescriptionLabel = new QLabel(this);
  myDescriptionLabel->setTextFormat(Qt::PlainText);
  myDescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  myDescriptionLabel->setWordWrap(true);
  myDescriptionLabel->setText(QStringLiteral("\n\n"));
  // The height is fixed at three text lines, so a short or long description does not move the rows
  // below. With a line spacing of 16 pixels the label is 48 high.
  myDescriptionLabel->setFixedHeight(myDescriptionLabel->fontMetrics().lineSpacing() * 3);
  grid->addWidget(myDescriptionLabel, 3, 1);

  grid->setRowMinimumHeight(4, 8);

  RyQPushButtonBar *buttonBar = new RyQPushButtonBar(this);
  mySendButton = new RyQPushButton(sendIcon, tr("&Send"), buttonBar, "mySendButton");
  // The translated key text serves both the shortcut and the tooltip, so the two cannot disagree.
  const QString sendKey = tr("Ctrl+S");
  mySendButton->setShortcut(QKeySequence(sendKey));
  mySendButton->setToolTip(tr("Send command to robot (%1)").arg(sendKey));
  RyQPushButton *closeButton = new RyQPushButton(tr("&Close"), buttonBar, "myCloseButton");
  closeButton->setDefault(false);
  // A dialog can hand the Enter key to an auto-default button; with both settings off, Enter typed
  // in a field does not close the window.
  closeButton->setAutoDefault(false);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
  grid->addWidget(buttonBar, 5, 0, 1, 4);

  // These connections have to stand before setRobotId is called below, as it already emits the
  // first description and Send state. Connected later, Send would stay enabled with nothing to
  // send.
  connect(myControls.data(), &RyQRobotCommandControls::descriptionChanged, this,
          &RyQRobotCommandDialog::setDescription);
  connect(myControls.data(), &RyQRobotCommandControls::isSendEnabledChanged, mySendButton,
          &QWidget::setEnabled);
  connect(mySendButton, &QPushButton::clicked, myControls.data(),
          &RyQRobotCommandControls::handleSend);

  adjustSize();
  // The height comes from the finished layout, so this follows the last widget added to the grid.
  const int height = grid->sizeHint().height();
  resize(300, height);
  setMinimumSize(300, height);
  setMaximumSize(640, 480);

  setRobotId(robotId);
  if (isFollowCurrentRobot)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQRobotCommandDialog::~RyQRobotCommandDialog() = default;

int RyQRobotCommandDialog::robotId() { return myRobotId; }

void RyQRobotCommandDialog::setRobotId(int robotId)
{
  if (!RYQ_ASSERT(myControls != NULL))
    return;
  myRobotId = robotId;
  // Robot 0 means none: no toolkit is looked up and the name part of the title stays empty.
  RyQRobotToolkit *toolkit = (robotId != 0) ? RyQEnv::getIt()->getToolkit(robotId) : nullptr;
  const QString robotName = (toolkit != nullptr) ? toolkit->getRobotName() : QString();
  setWindowTitle(tr("%1 - %2").arg(RyQEnv::getIt()->getAppName(), robotName));
  myControls->setRobotId(robotId);
}

void RyQRobotCommandDialog::setDescription(const QString &description)
{
  myDescriptionLabel->setText(description);
  myDescriptionLabel->adjustSize();
  adjustSize();
  // The minimum width only grows. If a description widens the window from 300 to 340, a shorter
  // one later leaves it at 340 instead of making it jump back.
  if (width() > minimumWidth())
    setMinimumWidth(width());
}
