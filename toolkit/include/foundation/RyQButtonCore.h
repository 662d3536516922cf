#ifndef RYQBUTTONCORE_H
#define RYQBUTTONCORE_H

#include <QIcon>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <memory>

class QAbstractButton;
class RyQRefreshableIconInfo;
class RyQRobotCommandBindable;
class RyQRobotCommander;

/// What the toolkit's push and tool buttons share: icons named by file and
/// folder below the icon directory, remembered so that the button can load
/// them again, and the binding to one command of one robot, which keeps the
/// button enabled only while the program asks for it and the command is
/// enabled.
///
/// The button owns its core and passes itself twice: as the widget whose
/// state is set (it must have the slot refreshPixmaps()) and as the
/// bindable whose handleCommandEnabledChanged() hears the commander.
class RyQButtonCore
{
public:
  /// isDisabledWithoutCommander: binding to a robot that has no commander
  /// disables the button; otherwise its state stays as it is.
  RyQButtonCore(QAbstractButton *button, RyQRobotCommandBindable *bindable,
                bool isDisabledWithoutCommander);
  ~RyQButtonCore();

  RyQButtonCore(const RyQButtonCore &) = delete;
  RyQButtonCore &operator=(const RyQButtonCore &) = delete;

  /// The bound robot (0 for none) and command type (-1 for none).
  int robotId() const { return myRobotId; }
  int commandType() const { return myCommandType; }
  /// The state asked for through setEnabled, whatever the command says.
  bool isEnabledRequested() const { return myIsEnabled; }
  /// The bound command's state as last reported (true when unbound).
  bool isCommandEnabled() const { return myIsCommandEnabled; }

  /// Stores the state the program asks for and applies it; true when the
  /// button's visible state flipped.
  bool requestEnabled(bool isEnabled);
  /// A commander's report: only the bound robot and command count.  True
  /// when the button's visible state flipped.
  bool setCommandEnabled(int robotId, int commandType, bool isEnabled);
  /// Binds to the command (a new binding replaces the old one) and takes
  /// over the command's state through the bindable.
  void bind(int robotId, int commandType);

  /// A ready pixmap, shown as the button's icon at its own size.
  void showPixmap(const QPixmap &pixmap);
  /// Remembers the pixmap's name and loads it; the first name of either
  /// kind connects the button's refreshPixmaps() to the icon directory.
  QPixmap namedPixmap(const QString &fileName, const QString &relPathName);
  /// Remembers the icon set's name and loads it, as namedPixmap does.
  QIcon namedIconSet(const QString &fileName, const QString &relPathName, bool withOnState);
  /// A copy of the names given so far; false when none was.
  bool iconNames(RyQRefreshableIconInfo *names) const;

private:
  /// Sets the widget's Qt state from both flags; true on a flip.
  bool apply();
  /// Creates the name record on first use; true when it did.
  bool makeIconInfo();

  QAbstractButton *myButton;
  RyQRobotCommandBindable *myBindable;
  bool myIsDisabledWithoutCommander;
  int myRobotId = 0;
  int myCommandType = -1;
  bool myIsEnabled = true;
  bool myIsCommandEnabled = true;
  std::unique_ptr<RyQRefreshableIconInfo> myIconInfo;
  /// The commander whose signal reaches the button.
  QPointer<RyQRobotCommander> myCommander;
  QMetaObject::Connection myCommanderConnection;
};

#endif // RYQBUTTONCORE_H
