/*
 * Edits the connection preferences and opens a dialog for the advanced ones. The check boxes and
 * the port field write to the working set as soon as the user changes them, while myOriginalPrefs
 * keeps a copy from the last load or save, against which the restart note is decided.
 * setClientRobotUserPrefs() switches the page, and the advanced box if there is one, to another
 * working set. The advanced box shares that set but writes to it only when saved, so savePrefs()
 * runs it before the base class.
 */
#include "RyQClientRobotPrefsBox.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "RyQCheckBox.h"
#include "RyQClientRobotAdvancedPrefsBox.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLoginInfoBox.h"
#include "RyQPushButton.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQUserPrefsSingleDialog.h"

namespace {
// One source for the text, since the constructor measures it to size the label that
// updateRestartNote() later fills.
QString restartNote()
{
  return RyQClientRobotPrefsBox::tr(
      "Connection changes will take effect the next time that the application is run.");
}
} // namespace

RyQClientRobotUserPrefs *RyQClientRobotPrefsBox::findPersistentPrefs()
{
  // The cast gives null both when there is no toolkit and when the current robot's toolkit is of
  // another kind.
  auto *toolkit = dynamic_cast<RyQClientRobotToolkit *>(
      RyQRobotToolkit::getIt(RyQEnv::getIt()->getCurrentRobotId()));
  if (toolkit != nullptr)
    return toolkit->getClientRobotUserPrefs();
  // Before any connection (or with a map window's local robot current) the
  // choices still go to the one set every later connection reads, so that
  // they are stored and kept for the next run.
  return RyQClientRobotToolkit::processUserPrefs();
}

RyQClientRobotPrefsBox::RyQClientRobotPrefsBox(RyQClientRobotUserPrefs *prefs, QWidget *parent,
                                               const char *name)
  : RyQUserPrefsBox(prefs, parent, name), myAdvancedDialog(nullptr), myAdvancedBox(nullptr)
{
  myLayout->setContentsMargins(15, 15, 15, 15);
  myLayout->setSpacing(20);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  if (prefs == nullptr)
  {
    // Changes write through at once, so a page opened without a set gets a copy; otherwise each
    // click would alter the persistent preferences directly.
    prefs = new RyQClientRobotUserPrefs(false, this);
    prefs->copyFrom(getPersistentPrefs());
  }
  // Has to exist before setClientRobotUserPrefs() is called below, which copies into it and
  // compares against it.
  myOriginalPrefs = new RyQClientRobotUserPrefs(false, this);
  myOriginalPrefs->copyFrom(prefs);

  myLoginInfoBox = new RyQLoginInfoBox(nullptr, nullptr, this, "loginInfoBox", Qt::WindowFlags(),
                                       Qt::AlignLeft | Qt::AlignVCenter,
                                       RyQLoginInfoBox::FIELD_ROBOT_SERVER, true);
  myLayout->addWidget(myLoginInfoBox);

  auto *group = new QGroupBox(tr("Connection"), this);
  auto *groupLayout = new QVBoxLayout(group);
  groupLayout->setContentsMargins(6, 6, 6, 6);
  groupLayout->setSpacing(6);
  myTcpOnlyCheckBox = new RyQCheckBox(tr("&TCP/IP only"), group, "tcpOnlyCheckBox");
  myRetryConnectCheckBox =
      new RyQCheckBox(tr("Retr&y until connection established"), group, "retryConnectCheckBox");
  // The blank lines give the label some height for the first adjustSize(); the exact height is set
  // at the end, once the width is known.
  myNoteLabel = new RyQLabel(QStringLiteral("\n\n"), group, "noteLabel");
  myNoteLabel->setWordWrap(true);
  // The push-to-talk switch belongs to this computer, so it is set here
  // with the connections rather than per robot.
  auto *talkRow = new QHBoxLayout();
  auto *talkLabel = new RyQLabel(tr("Push-to-talk switch &port:"), group, "talkSwitchLabel");
  myTalkSwitchPortEdit = new QLineEdit(group);
  myTalkSwitchPortEdit->setObjectName(QStringLiteral("talkSwitchPortEdit"));
  myTalkSwitchPortEdit->setPlaceholderText(tr("none"));
  myTalkSwitchPortEdit->setToolTip(
      tr("The serial port of a push-to-talk switch, such as /dev/ttyS0; robots connected "
         "afterwards use it"));
  talkLabel->setBuddy(myTalkSwitchPortEdit);
  talkRow->addWidget(talkLabel);
  talkRow->addWidget(myTalkSwitchPortEdit, 1);
  groupLayout->addWidget(myTcpOnlyCheckBox);
  groupLayout->addWidget(myRetryConnectCheckBox);
  groupLayout->addLayout(talkRow);
  groupLayout->addWidget(myNoteLabel);
  myLayout->addWidget(group);

  auto *row = new QHBoxLayout();
  // The stretched blank label takes up the spare width and pushes the button to the right.
  row->addWidget(new RyQLabel(QStringLiteral(" "), this), 3);
  myAdvancedButton = new RyQPushButton(tr("&Advanced..."), this, "advancedButton");
  connect(myAdvancedButton, &QPushButton::clicked, this,
          &RyQClientRobotPrefsBox::handleAdvancedButtonClicked);
  row->addWidget(myAdvancedButton);
  myLayout->addLayout(row);
  adjustSize();
  myLoginInfoBox->setServerHistory(RyQEnv::getIt()->getRobotServerUserPrefs());
  // With no set in place, setClientRobotUserPrefs() skips its disconnect step, as no handlers are
  // connected yet.
  myUserPrefs = nullptr;
  setClientRobotUserPrefs(prefs);

  // The note keeps the room it needs, so showing it never moves the layout.
  const int width = group->width() - 2 * 6;
  myNoteLabel->setFixedWidth(width);
  // The height of 1000 is only generous room for wrapping; the rectangle returned has the height
  // that the wrapped text really takes.
  myNoteLabel->setFixedHeight(
      QFontMetrics(myNoteLabel->font())
          .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, restartNote())
          .height());
  updateRestartNote();
}

RyQClientRobotPrefsBox::~RyQClientRobotPrefsBox() = default;

QString RyQClientRobotPrefsBox::getTitle() { return tr("&Comm"); }

RyQUserPrefs *RyQClientRobotPrefsBox::getPersistentPrefs() { return findPersistentPrefs(); }

// Null or preferences of another class arrive as null, which leaves the page blank and disabled.
void RyQClientRobotPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  setClientRobotUserPrefs(dynamic_cast<RyQClientRobotUserPrefs *>(userPrefs));
}

RyQClientRobotUserPrefs *RyQClientRobotPrefsBox::getClientRobotUserPrefs()
{
  return dynamic_cast<RyQClientRobotUserPrefs *>(myUserPrefs);
}

// Switches the page to another working set, or to none. The order matters: handlers are
// disconnected, widgets filled, then handlers connected again. setChecked() emits toggled, so a
// handler still connected would treat the filling as a user's change.
void RyQClientRobotPrefsBox::setClientRobotUserPrefs(RyQClientRobotUserPrefs *prefs)
{
  // Handlers are connected only while a set is present, so this test matches the connects below.
  // Without the disconnects, each switch would add another connection and one click would run a
  // handler several times.
  if (getClientRobotUserPrefs() != nullptr)
  {
    disconnect(myTcpOnlyCheckBox, &QCheckBox::toggled, this,
               &RyQClientRobotPrefsBox::handleTcpOnlyToggled);
    disconnect(myRetryConnectCheckBox, &QCheckBox::toggled, this,
               &RyQClientRobotPrefsBox::handleRetryConnectToggled);
    disconnect(myTalkSwitchPortEdit, &QLineEdit::textEdited, this,
               &RyQClientRobotPrefsBox::handleTalkSwitchPortEdited);
  }
  myUserPrefs = prefs;
  // The loaded values become the new baseline, so the restart note starts out hidden.
  if (prefs != nullptr)
    myOriginalPrefs->copyFrom(prefs);
  for (RyQCheckBox *box : {myTcpOnlyCheckBox, myRetryConnectCheckBox})
  {
    // Without preferences both boxes are unchecked and disabled, so the user cannot trigger a
    // handler that has nothing to write to.
    box->setChecked(prefs != nullptr &&
                    (box == myTcpOnlyCheckBox ? prefs->isTcpOnly() : prefs->isRetryConnect()));
    box->setEnabled(prefs != nullptr);
  }
  myTalkSwitchPortEdit->setText(prefs != nullptr ? prefs->getTalkSwitchPort() : QString());
  myTalkSwitchPortEdit->setEnabled(prefs != nullptr);
  if (prefs != nullptr)
  {
    // textEdited reports typing only and not setText(), unlike toggled, which also fires for
    // changes made by code.
    connect(myTalkSwitchPortEdit, &QLineEdit::textEdited, this,
            &RyQClientRobotPrefsBox::handleTalkSwitchPortEdited);
    connect(myTcpOnlyCheckBox, &QCheckBox::toggled, this,
            &RyQClientRobotPrefsBox::handleTcpOnlyToggled);
    connect(myRetryConnectCheckBox, &QCheckBox::toggled, this,
            &RyQClientRobotPrefsBox::handleRetryConnectToggled);
  }
  updateRestartNote();
  myLoginInfoBox->setServerHistory(RyQEnv::getIt()->getRobotServerUserPrefs());
  // The advanced box holds its own pointer to the set; left alone, it would go on saving intervals
  // into the previous one.
  if (myAdvancedBox != nullptr)
    myAdvancedBox->setClientRobotUserPrefs(prefs);
}

// Writes the choice to the working set, then compares again. If the baseline is off, the first
// click shows the note and a second one removes it.
void RyQClientRobotPrefsBox::handleTcpOnlyToggled(bool isOn)
{
  RyQClientRobotUserPrefs *up = getClientRobotUserPrefs();
  if (!RYQ_ASSERT(up != NULL))
    return;
  up->setTcpOnly(isOn);
  updateRestartNote();
}

void RyQClientRobotPrefsBox::handleRetryConnectToggled(bool isOn)
{
  RyQClientRobotUserPrefs *up = getClientRobotUserPrefs();
  if (!RYQ_ASSERT(up != NULL))
    return;
  up->setRetryConnect(isOn);
  updateRestartNote();
}

// The port plays no part in the restart note, so the note is not updated here.
void RyQClientRobotPrefsBox::handleTalkSwitchPortEdited(const QString &port)
{
  RyQClientRobotUserPrefs *up = getClientRobotUserPrefs();
  if (!RYQ_ASSERT(up != NULL))
    return;
  up->setTalkSwitchPort(port);
}

// Shows the note only while one of the two connection flags differs from the baseline. It compares
// values and does not remember clicks, so undoing a change clears it. Call it after either set has
// changed.
void RyQClientRobotPrefsBox::updateRestartNote()
{
  RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
  const bool isChanged = prefs != nullptr &&
                         (prefs->isTcpOnly() != myOriginalPrefs->isTcpOnly() ||
                          prefs->isRetryConnect() != myOriginalPrefs->isRetryConnect());
  myNoteLabel->setText(isChanged ? restartNote() : QString());
  // Repaints immediately, without waiting for the event loop.
  myNoteLabel->repaint();
}

// Creates the dialog on first use and keeps it for later clicks.
void RyQClientRobotPrefsBox::handleAdvancedButtonClicked()
{
  if (myAdvancedDialog == nullptr)
  {
    myAdvancedDialog = new RyQUserPrefsSingleDialog(
        tr("%1 - Advanced Comm Preferences").arg(RyQEnv::getIt()->getAppName()), this,
        "advancedDialog", false);
    // The box gets the page's own working set, so saved intervals land beside the connection
    // choices. If the page has no set, the box makes its own copy of the persistent one.
    myAdvancedBox = new RyQClientRobotAdvancedPrefsBox(getClientRobotUserPrefs(),
                                                       myAdvancedDialog, "advancedBox");
    myAdvancedDialog->setPrefsBox(myAdvancedBox);
  }
  else
  {
    // The table lists what the robot of the moment sends: one made before
    // a robot was connected (or for another robot) is filled again, from
    // the page's working set, which holds what OK took from it before.
    myAdvancedBox->setClientRobotUserPrefs(getClientRobotUserPrefs());
  }
  myAdvancedDialog->exec();
}

void RyQClientRobotPrefsBox::savePrefs()
{
  if (RyQRobotServerUserPrefs *servers = RyQEnv::getIt()->getRobotServerUserPrefs())
  {
    // The typed server becomes current before the history is handed back, so that the login box is
    // refreshed from a list that already includes the choice.
    servers->setCurrent(myLoginInfoBox->getServerName());
    myLoginInfoBox->setServerHistory(servers);
  }
  if (RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs())
  {
    // Saving makes the present choices the new baseline, so the note disappears. Intervals written
    // just below are missing from this copy, which does no harm because the note depends only on
    // the two flags.
    myOriginalPrefs->copyFrom(prefs);
    updateRestartNote();
  }
  // Until now edited intervals exist only as cell text; they have to reach the working set before
  // the base class saves.
  if (myAdvancedBox != nullptr)
    myAdvancedBox->savePrefs();
  RyQUserPrefsBox::savePrefs();
}

// An advanced box that was never opened needs no reset, since it is filled from the working set
// when first created.
void RyQClientRobotPrefsBox::resetPrefs()
{
  if (myAdvancedBox != nullptr)
    myAdvancedBox->resetPrefs();
  RyQUserPrefsBox::resetPrefs();
}
