#ifndef RYQROBOTBOX_H
#define RYQROBOTBOX_H

#include <QPointer>
#include <QString>
#include <QWidget>

class QGridLayout;
class RyQLineEdit;
class RyQPopupMenu;

/// A small read-only panel with a robot's live state from its robot data
/// subject: status, mode, position, heading, velocity and battery voltage,
/// each in a read-only line edit with a label.  The caller chooses which
/// groups exist.  A context menu on every field copies that field, or all
/// of them, to the clipboard.
///
/// The box is disabled until the robot data is initialized, and disabled
/// and emptied when the data goes away or none is set.  With the wait
/// option the status line also shows how long the robot will still wait,
/// from the robot's status data.  The server's texts are shown as plain
/// text.
class RyQRobotBox : public QWidget
{
  Q_OBJECT

public:
  /// Which groups exist.
  enum ShowFlag
  {
    SHOW_STATUS = 1,
    SHOW_MODE = 2,
    SHOW_POSE = 4,  ///< position, heading and velocity
    SHOW_VOLTAGE = 8
  };
  /// Display options.
  enum Option
  {
    HEADING_IN_DEGREES = 1,
    SHOW_WAIT = 2
  };

  /// statusLabelText empty gives "Status:".
  RyQRobotBox(QObject *robotData, QWidget *parent = nullptr, const char *name = nullptr,
              Qt::WindowFlags flags = Qt::WindowFlags(),
              int showFlags = SHOW_STATUS | SHOW_MODE | SHOW_POSE | SHOW_VOLTAGE,
              int options = 0, const QString &statusLabelText = QString(), int margin = 0);
  ~RyQRobotBox() override;

  virtual QObject *getRobotData();
  /// Shows another robot's data subject; none empties and disables the box.
  virtual void setRobotData(QObject *robotData);

  /// The field's text (for tests and copying); empty for a missing field.
  QString statusText() const;
  QString modeText() const;
  QString velocityText() const;
  QString voltageText() const;
  QString xText() const;
  QString yText() const;
  QString headingText() const;
  RyQPopupMenu *popupMenu() const { return myPopupMenu; }

public slots:
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void clear();
  virtual void handleStatusInitialized();
  virtual void handleStatusDataDestroyed();
  virtual void handleWaitStarted(int item, int value);
  virtual void handleWaitComplete(int item, int value);
  virtual void handleWaitRemainingChanged(int seconds);
  virtual void handleCopyCurrent();
  virtual void handleCopyAll();

protected:
  virtual void updateStatus();
  RyQLineEdit *addEdit(int widthInChars);

  QPointer<QObject> myRobotData;
  QPointer<QObject> myRobotStatusData;
  /// -1 right after a new robot data is set, 0 when not waiting.
  int myWaitRemaining = -1;
  int myShowFlags;
  int myOptions;
  QString myStatusLabelText;
  RyQLineEdit *myStatusEdit = nullptr;
  RyQLineEdit *myModeEdit = nullptr;
  RyQLineEdit *myXEdit = nullptr;
  RyQLineEdit *myYEdit = nullptr;
  RyQLineEdit *myHeadingEdit = nullptr;
  RyQLineEdit *myVelocityEdit = nullptr;
  RyQLineEdit *myVoltageEdit = nullptr;
  QString myLastStatus;
  QString myLastMode;
  RyQPopupMenu *myPopupMenu = nullptr;
};

#endif // RYQROBOTBOX_H
