#ifndef RYQACTION_H
#define RYQACTION_H

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QString>

#include "RyQRobotCommandBindable.h"

class QWidget;
class RyQToolButton;

/// The toolkit's action: a QAction that can be bound to one command of one
/// robot, can switch its tool tip with its on state, can be put into plain
/// button rows (a widget laid out by a QHBoxLayout) as well as into menus
/// and tool bars, and carries a key text that names it.
///
/// The action is enabled exactly when the program enabled it (setEnabled)
/// and the bound command is enabled (the robot's commander says so).  An
/// unbound action follows setEnabled alone.  QAction::setEnabled is not
/// virtual: callers holding a plain QAction pointer must not switch this
/// action through it.  QAction's own enabledChanged(bool) reports every real
/// change of the combined state, once.
class RyQAction : public QAction, public RyQRobotCommandBindable
{
  Q_OBJECT

public:
  /// One widget that shows the action, and the container it was added to.
  /// The widget is null for containers that draw the action themselves
  /// (menus).
  struct RyQActionWidgetPair {
    QPointer<QWidget> actionWidget;
    QPointer<QWidget> container;
  };

  RyQAction(QObject *parent, const char *name = nullptr);
  RyQAction(const QString &menuText, const QKeySequence &accel, QObject *parent,
            const char *name = nullptr);
  RyQAction(const QIcon &iconSet, const QString &menuText, const QKeySequence &accel,
            QObject *parent, const char *name = nullptr);
  ~RyQAction() override;

  /// Makes the action checkable (a toggle action) or plain.  A toggle
  /// action switches between its on and off tool tips when toggled.
  virtual void setToggleAction(bool isToggle);
  bool isToggleAction() const { return isCheckable(); }
  bool isOn() const { return isChecked(); }

  /// Adds the action to a menu, a tool bar or a button row; false for any
  /// other container.  A tool bar of the toolkit gets a tool button that it
  /// manages (the user can hide it); a button row gets a RyQToolButton.
  /// Adding never shows a button that was hidden in another container.
  virtual bool addTo(QWidget *container);
  /// Takes the action out of the container; the records of other
  /// containers stay.  False when the container never held it.
  virtual bool removeFrom(QWidget *container);
  /// Records that the widget shows the action in the container, and hands
  /// tool buttons to the toolkit's tool bar so it can hide and restore them.
  virtual void addedTo(QWidget *actionWidget, QWidget *container);
  /// The widget of the record made last, or null.
  virtual QWidget *lastActionWidget();

  QString key() const { return myKey; }
  int getRobotId() const { return myRobotId; }
  int getCommandType() const { return myCommandType; }
  bool isEnabledRequested() const { return myIsEnabled; }
  bool isCommandEnabled() const { return myIsCommandEnabled; }
  QString onToolTip() const { return myOnToolTip; }
  QString offToolTip() const { return myOffToolTip; }
  /// The tool buttons the action made in button rows and still exist.
  QList<RyQToolButton *> ownToolButtons() const;
  int actionWidgetPairCount() const { return static_cast<int>(myPairs.size()); }

public slots:
  /// Stores the program's wish; the action is enabled when the bound
  /// command is enabled too.  Hides QAction::setEnabled.
  void setEnabled(bool isEnabled);
  void setDisabled(bool isDisabled) { setEnabled(!isDisabled); }
  /// Switches a toggle action on or off, with its buttons.
  void setOn(bool isOn);
  void setTextLabel(const QString &text);
  void setMenuTextLabel(const QString &text);
  void setToolTipLabel(const QString &text);
  void setKey(const QString &key);
  void setToggleToolTips(const QString &onToolTip, const QString &offToolTip);
  void handleToggleToolTips(bool isOn);
  void bindRobotCommand(int robotId, int commandType) override;
  void handleCommandEnabledChanged(int robotId, int commandType, bool isEnabled) override;
  virtual void updateToolButtons();

protected:
  /// Sets QAction's state from the two flags and updates the buttons.
  void applyEnabled();

  QString myKey;
  QString myOnToolTip;
  QString myOffToolTip;
  int myRobotId;
  int myCommandType;
  bool myIsEnabled;
  bool myIsCommandEnabled;
  QList<QPointer<RyQToolButton>> myOwnToolButtons;
  QList<RyQActionWidgetPair> myPairs;
  int myLastPair;

private:
  void init(const char *name);
  QMetaObject::Connection myToggleTipsConnection;
  QMetaObject::Connection myCommanderConnection;
};

#endif // RYQACTION_H
