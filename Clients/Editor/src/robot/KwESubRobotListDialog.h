#ifndef KWESUBROBOTLISTDIALOG_H
#define KWESUBROBOTLISTDIALOG_H

#include <QDialog>
#include <QString>

class RyQLabel;
class RyQListBox;
class RyQPushButton;
class RyQRobotToolkit;

/// The modal dialog in which the user picks one robot of a central server
/// for the edited map: it lists the server's robots that use that map,
/// follows them as they come and go, and on OK accepts a robot that
/// already has a toolkit or connects to it first.  An entry that names a
/// server the editor already works with (the central server itself, or a
/// robot connected under another name) is that connection: picking it
/// gives that robot, with no second login.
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
  /// The toolkit the editor works with already for the server the entry
  /// of that name gives (by its host and port, or its name); null when
  /// there is none.
  RyQRobotToolkit *findHeldToolkit(const QString &subRobotName);
  /// Takes the toolkit as the chosen robot: shows its status and error
  /// texts and accepts once it is initialised (at once when it is).
  void followToolkit(RyQRobotToolkit *toolkit);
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
