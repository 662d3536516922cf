#ifndef RYQTOOLBUTTON_H
#define RYQTOOLBUTTON_H

#include <QIcon>
#include <QToolButton>

#include "RyQButtonCore.h"
#include "RyQRobotCommandBindable.h"

class QToolBar;

/// The toolkit's tool button: named icons that follow the icon directory,
/// and the robot-command binding of RyQPushButton, except that a tool
/// button bound to a robot without a commander is disabled.
class RyQToolButton : public QToolButton, public RyQRobotCommandBindable
{
  Q_OBJECT

public:
  explicit RyQToolButton(QWidget *parent = nullptr, const char *name = nullptr);
  /// A button in a tool bar: the icon, the text label (also its tool tip),
  /// the group text (its status tip), and clicked() connected to the
  /// receiver's slot (a SLOT() signature) when both are given.
  RyQToolButton(const QIcon &iconSet, const QString &textLabel,
                const QString &groupText, QObject *receiver, const char *slot,
                QToolBar *parent, const char *name = nullptr);
  RyQToolButton(Qt::ArrowType type, QWidget *parent, const char *name = nullptr);
  ~RyQToolButton() override;

  /// Whether the button writes its label on two lines, broken at the space
  /// that balances them best, where that makes it narrower: for a tool bar
  /// too wide for its screen with its labels on one line.  The text stays
  /// as it is (the action's); only its look and the size it asks for
  /// change.
  void setLabelWrapped(bool isWrapped);
  bool isLabelWrapped() const { return myIsLabelWrapped; }
  /// The label as the button shows it: on two lines when wrapped.
  QString shownLabel() const;
  /// How much narrower the two-line label makes the button; 0 when it is
  /// not wrapped or shows no label.
  int wrappedLabelSaving() const;
  QSize sizeHint() const override;

  int getRobotId() const { return myCore.robotId(); }
  int getCommandType() const { return myCore.commandType(); }
  bool isEnabledRequested() const { return myCore.isEnabledRequested(); }
  bool isCommandEnabled() const { return myCore.isCommandEnabled(); }

public slots:
  void setEnabled(bool isEnabled);
  virtual void setPixmap(const QPixmap &pixmap);
  virtual void setPixmap(const QString &fileName, const QString &relPathName);
  virtual void setIconSet(const QIcon &iconSet);
  virtual void setIconSet(const QString &fileName, const QString &relPathName,
                          bool withOnState);
  virtual void refreshPixmaps();
  void bindRobotCommand(int robotId, int commandType) override;
  void handleCommandEnabledChanged(int robotId, int commandType,
                                   bool isEnabled) override;

signals:
  void enabledChanged(bool isEnabled);

protected:
  void initStyleOption(QStyleOptionToolButton *option) const override;

private:
  void init(const char *name);
  /// The look the button is drawn with (its label alone without an icon).
  Qt::ToolButtonStyle shownStyle() const;
  /// What the label's lines add to the button's size as the tool button
  /// sizes it (its icon and the label beside or under it).
  QSize labelExtent(const QString &label) const;

  RyQButtonCore myCore;
  bool myIsLabelWrapped = false;
};

#endif // RYQTOOLBUTTON_H
