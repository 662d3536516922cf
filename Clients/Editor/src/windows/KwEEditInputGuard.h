#ifndef KWEEDITINPUTGUARD_H
#define KWEEDITINPUTGUARD_H

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

/// Refuses, while it is on, the user's edit input to one window and the
/// widgets inside it: mouse presses and double-clicks (with the moves and
/// releases of the buttons so refused), key presses other than modifiers
/// alone, and drops.  Hovering, the wheel and everything outside the window
/// go on.  Each refused press emits refused() once.  A button refused while
/// the guard was on is refused up to its release, even when the guard goes
/// off meanwhile; a release that never reaches the window (a modal box took
/// it) ends the refusal as soon as any mouse event shows the button up.
class KwEEditInputGuard : public QObject
{
  Q_OBJECT
public:
  explicit KwEEditInputGuard(QWidget *window);
  ~KwEEditInputGuard() override;

  void setOn(bool isOn);
  bool isOn() const { return myIsOn; }
  /// Widgets of the window whose input is never refused (a robot's
  /// controls, which edit no map), with everything inside them.
  void setExempt(const QList<QWidget *> &widgets);

  bool eventFilter(QObject *watched, QEvent *event) override;

signals:
  void refused();

private:
  bool isInWindow(QObject *object) const;
  void follow();
  /// Forgets the refused buttons that are no longer down.
  void forgetReleased(Qt::MouseButtons down);

  QPointer<QWidget> myWindow;
  QList<QPointer<QWidget>> myExempt;
  bool myIsOn = false;
  bool myIsInstalled = false;
  /// The mouse buttons whose press was refused and that are still down.
  int myRefusedButtons = 0;
};

#endif
