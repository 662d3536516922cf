#ifndef KWESUBROBOTLISTDIALOG_H
#define KWESUBROBOTLISTDIALOG_H

#include <QDialog>
#include <QString>

class RyQLabel;
class RyQListBox;
class RyQPushButton;

/// The modal dialog in which the user picks one robot of a central server
/// for the edited map: it lists the server's robots that use that map,
/// follows them as they come and go, and on OK accepts a robot that
/// already has a toolkit or connects to it first.
///
/// Connecting uses the address the central server gave for the robot and,
/// through the editor's networked toolkit, the login of the central
/// server.  That happens only for a robot in that server's own list, and
/// only after the user agreed to it in a question that names the address
/// and the user: a server cannot make the editor send its login to an
/// address the user has not seen.
class KwESubRobotListDialog : public QDialog
{
  Q_OBJECT

public:
  KwESubRobotListDialog(const QString &preselectedName, const QString &mapName, int robotId,
                        const QString &caption, QWidget *parent = nullptr,
                        const char *name = nullptr);
  ~KwESubRobotListDialog() override;

  /// The robot id of the chosen robot's toolkit; 0 when none.
  int getSelectedRobotId();
  RyQListBox *listBox() const { return myListBox; }
  RyQPushButton *okButton() const { return myOKButton; }
  QString messageText() const;
  QString statusText() const;

public slots:
  void accept() override;
  virtual void handleSubRobotAdded(const QString &serverText, const QString &name);
  virtual void handleAboutToRemoveSubRobot(const QString &serverText, const QString &name);
  virtual void handleMapNameChanged(const QString &name, const QString &mapName);
  virtual void handleToolkitInitialized();
  virtual void handleStatusMessageChanged(const QString &text);
  virtual void handleErrorMessageChanged(const QString &text);

protected:
  virtual void connectToSubRobot(const QString &name);
  void updateMessage(bool wasEmpty);
  /// Whether the robot of that name uses the edited map (true when the
  /// server reports no maps).
  bool isOnEditedMap(const QString &name);
  void sortEntries();

  QString myMapName;
  int myRobotId;
  int mySelectedRobotId = 0;
  bool myIsWaitingForToolkit = false;
  RyQLabel *myMessageLabel = nullptr;
  RyQListBox *myListBox = nullptr;
  RyQLabel *myStatusLabel = nullptr;
  RyQPushButton *myOKButton = nullptr;
};

#endif // KWESUBROBOTLISTDIALOG_H
