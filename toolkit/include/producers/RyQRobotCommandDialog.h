#ifndef RYQROBOTCOMMANDDIALOG_H
#define RYQROBOTCOMMANDDIALOG_H

#include <QDialog>
#include <QIcon>
#include <QPixmap>
#include <QPointer>

#include "RyQHasModifiableRobotId.h"

class QLabel;
class RyQPushButton;
class RyQRobotCommandControls;

/// The small window in which a user sends one of the custom commands a
/// robot's server announced: command and parameter lists, the command's
/// description from the server (shown as plain text), Send and Close.
/// Made with isFollowCurrentRobot it follows the environment's current
/// robot.
class RyQRobotCommandDialog : public QDialog, public RyQHasModifiableRobotId
{
  Q_OBJECT

public:
  RyQRobotCommandDialog(int robotId, const QIcon &sendIcon, const QPixmap &plainPixmap,
                        const QPixmap &paramPixmap, const QString &caption,
                        QWidget *parent = nullptr, const char *name = nullptr,
                        bool isModal = false, Qt::WindowFlags flags = Qt::WindowFlags(),
                        bool isFollowCurrentRobot = true);
  ~RyQRobotCommandDialog() override;

  int robotId() override;
  RyQRobotCommandControls *getControls() { return myControls; }
  RyQPushButton *getSendButton() { return mySendButton; }
  QLabel *getDescriptionLabel() { return myDescriptionLabel; }

public slots:
  /// Lists the robot's commands; the caption names the robot.
  void setRobotId(int robotId) override;
  /// Shows the description and widens the dialog to fit it.
  virtual void setDescription(const QString &description);

protected:
  int myRobotId;
  QPointer<RyQRobotCommandControls> myControls;
  QLabel *myDescriptionLabel;
  RyQPushButton *mySendButton;
};

#endif // RYQROBOTCOMMANDDIALOG_H
