/*
 * Keeps a command box, a parameter box and a Send state in step for one robot. setRobotId refills
 * the command box from that robot's commander and follows its customCommandsChanged signal, which
 * leads through refreshCommands back to setRobotId. Changes in either box end in handleCombo,
 * which works out whether a parameter is needed and whether sending is possible, and emits signals
 * only when an answer differs from the last one. handleSend reads the boxes afresh and passes the
 * texts to the commander. getCommandCombo has to be called before setRobotId, which gives up
 * without that box.
 */
#include "RyQRobotCommandControls.h"

#include <QIcon>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"

RyQRobotCommandControls::RyQRobotCommandControls(QObject *parent, const QPixmap &plainPixmap,
                                                 const QPixmap &paramPixmap, bool isIncludeBlank,
                                                 const char *name)
  : QObject(parent), myRobotId(0), myIsIncludeBlank(isIncludeBlank), myPlainPixmap(plainPixmap),
    myParamPixmap(paramPixmap), myIsSendEnabled(true)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
}

RyQRobotCommandControls::~RyQRobotCommandControls() = default;

QWidget *RyQRobotCommandControls::getParentWidget()
{
  // A parent that is not a widget gives null here, and the boxes are then created without a parent
  // widget.
  return qobject_cast<QWidget *>(parent());
}

RyQComboBox *RyQRobotCommandControls::getCommandCombo()
{
  // The box is made on the first call and handed out again on later ones, so the signals are
  // connected once per box.
  if (myCommandCombo.isNull())
  {
    RyQComboBox *combo = new RyQComboBox(false, getParentWidget(), "myCommandCombo");
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(100);
    combo->setToolTip(tr("Command name"));
    // One pick can fire both signals. The second pass through handleCombo finds nothing changed
    // and emits nothing.
    connect(combo, &QComboBox::textActivated, this, &RyQRobotCommandControls::handleCombo);
    connect(combo, &QComboBox::currentTextChanged, this, &RyQRobotCommandControls::handleCombo);
    myCommandCombo = combo;
  }
  return myCommandCombo;
}

RyQComboBox *RyQRobotCommandControls::getParamCombo()
{
  if (myParamCombo.isNull())
  {
    RyQComboBox *combo = new RyQComboBox(true, getParentWidget(), "myParamCombo");
    combo->setFocusPolicy(Qt::StrongFocus);
    combo->setInsertPolicy(QComboBox::InsertAtTop);
    combo->setMinimumWidth(100);
    if (combo->lineEdit() != nullptr)
      combo->lineEdit()->setMaxLength(MAX_PARAM_LENGTH);
    combo->setToolTip(tr("Parameter"));
    connect(combo, &QComboBox::textActivated, this, &RyQRobotCommandControls::handleCombo);
    connect(combo, &QComboBox::editTextChanged, this, &RyQRobotCommandControls::handleCombo);
    myParamCombo = combo;
  }
  return myParamCombo;
}

int RyQRobotCommandControls::robotId() { return myRobotId; }

void RyQRobotCommandControls::setRobotId(int robotId)
{
  myRobotId = robotId;
  if (!RYQ_ASSERT(myCommandCombo != NULL))
    return;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  // No robot (none chosen yet, or the current one gone) offers nothing; a
  // robot has a commander.
  if (robotId != RyQ::NULL_ROBOT_ID)
    RYQ_ASSERT(commander != NULL);
  // The server's lists may come in after the controls are shown: the
  // controls follow the commander's news of them.
  if (myFollowedCommander != commander)
  {
    // Without this, news from the previous robot's commander would still refill the list.
    if (myFollowedCommander != nullptr)
      disconnect(myFollowedCommander, &RyQRobotCommander::customCommandsChanged, this,
                 &RyQRobotCommandControls::refreshCommands);
    myFollowedCommander = commander;
    if (commander != nullptr)
      connect(commander, &RyQRobotCommander::customCommandsChanged, this,
              &RyQRobotCommandControls::refreshCommands);
  }
  {
    // The list is refilled whole; the choice is looked at once, after.
    QSignalBlocker blocker(myCommandCombo.data());
    myCommandCombo->clear();
  }
  if (commander != nullptr && robotId != 0)
  {
    int added = 0;
    {
      QSignalBlocker blocker(myCommandCombo.data());
      // The blank row comes first and is not counted in added, so a robot with no commands still
      // gets a disabled box.
      if (myIsIncludeBlank)
        myCommandCombo->addItem(QString());
      QStringList names = commander->customCommands();
      RyQ::sortStringList(&names);
      for (const QString &name : names)
      {
        const QPixmap &pixmap = commander->isParamRequired(name) ? myParamPixmap : myPlainPixmap;
        if (!pixmap.isNull())
          myCommandCombo->addItem(QIcon(pixmap), name);
        else
          myCommandCombo->addItem(name);
        ++added;
      }
    }
    myCommandCombo->setEnabled(added > 0);
    // The refill was silent, so parameter box, description and Send state are brought up to date
    // here.
    handleCombo();
  }
  else
  {
    myCommandCombo->setEnabled(false);
    if (!myParamCombo.isNull())
      myParamCombo->setEnabled(false);
    // Nothing can be sent to a robot without a commander.
    if (myIsSendEnabled)
    {
      // handleCombo insists on a commander, so the Send state is switched off directly in this
      // branch.
      myIsSendEnabled = false;
      emit isSendEnabledChanged(false);
    }
  }
}

void RyQRobotCommandControls::refreshCommands()
{
  if (myCommandCombo.isNull())
    return;
  // The choice is kept by name, not by row: with "dock" chosen in row 0, a new "beep" sorts before
  // it and moves it to row 1.
  const QString chosen = myCommandCombo->currentText();
  {
    // The blockers inside setRobotId restore the state they found, so the box stays silent until
    // this outer one ends.
    QSignalBlocker blocker(myCommandCombo.data());
    setRobotId(myRobotId);
    const int index = myCommandCombo->findText(chosen);
    // A command that is gone gives -1, and the row left current by the refill stays.
    if (index >= 0)
      myCommandCombo->setCurrentIndex(index);
  }
  handleCombo();
}

void RyQRobotCommandControls::handleCombo()
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (!RYQ_ASSERT(commander != NULL))
    return;
  QString command = !myCommandCombo.isNull() ? myCommandCombo->currentText() : QString();
  QString param = !myParamCombo.isNull() ? myParamCombo->currentText() : QString();
  // Remembered before trimming and only when not empty, so blanking the disabled box below does
  // not lose the user's text.
  if (!param.isEmpty())
    myLastParam = param;
  command = command.trimmed();
  param = param.trimmed();

  bool isParamNeeded = false;
  bool isSendEnabled = false;
  if (!command.isEmpty())
  {
    // isParamRequired asserts on a name the commander does not know, so validity is asked first.
    if (commander->isCommandValid(command) && commander->isParamRequired(command))
    {
      isParamNeeded = true;
      isSendEnabled = !param.isEmpty();
    }
    else
    {
      isSendEnabled = true;
    }
  }

  if (!myParamCombo.isNull() && myParamCombo->isEnabled() != isParamNeeded)
  {
    // The text is set without a second pass through here.
    QSignalBlocker blocker(myParamCombo.data());
    myParamCombo->setEnabled(isParamNeeded);
    if (isParamNeeded)
    {
      myParamCombo->setEditText(myLastParam);
      // param was read while the box was still blank, so the answer is worked out again from the
      // restored text. With "fast" remembered, param is empty but sending becomes possible.
      isSendEnabled = !myLastParam.trimmed().isEmpty();
    }
    else
    {
      myParamCombo->setEditText(QString());
    }
  }

  if (command != myLastCommand)
  {
    myLastCommand = command;
    emit descriptionChanged(commander->isCommandValid(command)
                                ? commander->commandDescription(command)
                                : QString(QLatin1String("")));
  }
  // The state starts as true, so a first pass with no command chosen does emit false and turns a
  // connected button off.
  if (isSendEnabled != myIsSendEnabled)
  {
    myIsSendEnabled = isSendEnabled;
    emit isSendEnabledChanged(isSendEnabled);
  }
}

void RyQRobotCommandControls::handleSend()
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (!RYQ_ASSERT(commander != NULL))
    return;
  const QString command =
      (!myCommandCombo.isNull() ? myCommandCombo->currentText() : QString()).trimmed();
  QString param;
  // A disabled parameter box counts as no parameter, whatever text it holds.
  if (!myParamCombo.isNull() && myParamCombo->isEnabled())
    param = myParamCombo->currentText().trimmed();
  if (command.isEmpty())
    return;
  if (param.isEmpty())
  {
    commander->sendCommand(command);
    return;
  }
  // A parameter that is not empty can only have come from an existing, enabled box, so
  // myParamCombo is used below without another null check.
  commander->sendCommand(command, param);
  // A repeated parameter keeps its place in the history; only the trimmed text is put back in the
  // box.
  if (myParamHistory.contains(param))
  {
    QSignalBlocker blocker(myParamCombo.data());
    myParamCombo->setEditText(param);
    return;
  }
  myParamHistory.prepend(param);
  // The newest entry is at the front, so the oldest ones fall off the end.
  while (myParamHistory.size() > MAX_PARAM_HISTORY)
    myParamHistory.removeLast();
  {
    QSignalBlocker blocker(myParamCombo.data());
    // The rows are rebuilt from the history under a blocker, so handleCombo does not see the
    // moment when the box is empty and switch Send off.
    myParamCombo->clear();
    myParamCombo->addItems(myParamHistory);
    myParamCombo->setCurrentIndex(0);
  }
  handleCombo();
}
