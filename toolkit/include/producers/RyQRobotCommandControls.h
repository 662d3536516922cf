#ifndef RYQROBOTCOMMANDCONTROLS_H
#define RYQROBOTCOMMANDCONTROLS_H

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "RyQHasModifiableRobotId.h"

class QWidget;
class RyQComboBox;
class RyQRobotCommander;

/// Lets a user pick one of the custom commands a robot's server announced
/// and send it, with its text argument where the command takes one.
///
/// The controls own no window: they make a command list and a parameter
/// list as children of their parent widget, which lays them out.  They keep
/// the send button's state (isSendEnabledChanged) and the chosen command's
/// description (descriptionChanged) current, and send through the robot's
/// commander.  The last ten arguments sent stay in the parameter list,
/// newest first.
class RyQRobotCommandControls : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  /// The most arguments the parameter list remembers.
  static constexpr int MAX_PARAM_HISTORY = 10;
  /// The longest argument that can be typed.
  static constexpr int MAX_PARAM_LENGTH = 512;

  /// plainPixmap is shown beside commands without an argument, paramPixmap
  /// beside those that need one (a null pixmap shows none); with
  /// isIncludeBlank the command list starts with an empty entry.
  RyQRobotCommandControls(QObject *parent, const QPixmap &plainPixmap,
                          const QPixmap &paramPixmap, bool isIncludeBlank = false,
                          const char *name = nullptr);
  ~RyQRobotCommandControls() override;

  /// The command list, made on first request.
  virtual RyQComboBox *getCommandCombo();
  /// The parameter list, made on first request.
  virtual RyQComboBox *getParamCombo();
  int robotId() override;
  /// The parent as a widget; null when the parent is no widget.
  virtual QWidget *getParentWidget();
  /// The arguments sent so far, newest first.
  QStringList getParamHistory() const { return myParamHistory; }
  bool isSendEnabled() const { return myIsSendEnabled; }

public slots:
  /// Lists the robot's custom commands, sorted.
  void setRobotId(int robotId) override;
  /// Sends the chosen command (with its argument when it takes one).
  virtual void handleSend();
  /// Brings the parameter list, the send state and the description in line
  /// with the chosen command.
  virtual void handleCombo();

signals:
  void descriptionChanged(const QString &description);
  void isSendEnabledChanged(bool isEnabled);

protected:
  int myRobotId;
  bool myIsIncludeBlank;
  QPixmap myPlainPixmap;
  QPixmap myParamPixmap;
  QPointer<RyQComboBox> myCommandCombo;
  QPointer<RyQComboBox> myParamCombo;
  bool myIsSendEnabled;
  QString myLastCommand;
  QString myLastParam;
  QStringList myParamHistory;
  QPointer<RyQRobotCommander> myFollowedCommander;

private:
  /// Lists the commander's commands again, keeping the one chosen.
  void refreshCommands();
};

#endif // RYQROBOTCOMMANDCONTROLS_H
