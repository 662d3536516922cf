#ifndef RYQPUSHBUTTON_H
#define RYQPUSHBUTTON_H

#include <QIcon>
#include <QPushButton>

#include "RyQButtonCore.h"
#include "RyQRobotCommandBindable.h"


/// The toolkit's push button.
///
/// - Named icons: an icon set or pixmap given by file name and folder
///   below the environment's icon directory is loaded again whenever the
///   environment announces a new icon directory (iconPathChanged()).
/// - Robot-command binding: a button bound to one command of one robot is
///   enabled only while the program wants it enabled (setEnabled) and the
///   robot's commander reports the command enabled.
class RyQPushButton : public QPushButton, public RyQRobotCommandBindable
{
  Q_OBJECT

public:
  explicit RyQPushButton(QWidget *parent = nullptr, const char *name = nullptr);
  RyQPushButton(const QString &text, QWidget *parent = nullptr,
                const char *name = nullptr);
  RyQPushButton(const QIcon &iconSet, const QString &text,
                QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQPushButton() override;

  /// The bound robot (0 for none) and command type (-1 for none).
  int getRobotId() const { return myCore.robotId(); }
  int getCommandType() const { return myCore.commandType(); }
  /// The state asked for through setEnabled, whatever the command says.
  bool isEnabledRequested() const { return myCore.isEnabledRequested(); }
  /// The bound command's state as last reported (true when unbound).
  bool isCommandEnabled() const { return myCore.isCommandEnabled(); }

public slots:
  /// Enabled = enabled and the bound command's state; enabledChanged()
  /// follows a flip of the visible state.
  void setEnabled(bool isEnabled);
  /// A ready pixmap, shown as the button's icon at its own size.
  virtual void setPixmap(const QPixmap &pixmap);
  /// A pixmap named by file name and folder below the icon directory.
  virtual void setPixmap(const QString &fileName, const QString &relPathName);
  virtual void setIconSet(const QIcon &iconSet);
  /// An icon set named like a pixmap; withOnState adds the images of the
  /// on state (toggle buttons).
  virtual void setIconSet(const QString &fileName, const QString &relPathName,
                          bool withOnState);
  /// Loads the named icon set, then the named pixmap, again.
  virtual void refreshPixmaps();
  void bindRobotCommand(int robotId, int commandType) override;
  void handleCommandEnabledChanged(int robotId, int commandType,
                                   bool isEnabled) override;

signals:
  void enabledChanged(bool isEnabled);

private:
  void init(const char *name);

  RyQButtonCore myCore;
};

#endif // RYQPUSHBUTTON_H
