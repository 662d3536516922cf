#include "KwEKeyboardFocusKeeper.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include "KwEEditWindow.h"
#include "KwEMainWindow.h"
#include "RyQUnaskedWindows.h"

KwEKeyboardFocusKeeper::KwEKeyboardFocusKeeper(QWidget *mainWindow)
  : QObject(mainWindow), myMainWindow(mainWindow)
{
}

bool KwEKeyboardFocusKeeper::isMainSide(const QWidget *window) const
{
  if (window == nullptr)
    return false;
  if (window == myMainWindow)
    return true;
  return window->isWindow() && qobject_cast<const QToolBar *>(window) != nullptr &&
         window->parentWidget() != nullptr && window->parentWidget() == myMainWindow;
}

bool KwEKeyboardFocusKeeper::eventFilter(QObject *watched, QEvent *e)
{
  const QEvent::Type type = e->type();
  if ((type != QEvent::MouseButtonPress && type != QEvent::Show && type != QEvent::Hide) ||
      !watched->isWidgetType())
    return false;
  auto *widget = static_cast<QWidget *>(watched);
  if (type == QEvent::MouseButtonPress)
  {
    myPressedWindow = widget->window();
    return false;
  }
  // Menus and tips never hold the keyboard.
  const Qt::WindowType windowType = widget->windowType();
  if (!widget->isWindow() || widget == myMainWindow || windowType == Qt::Popup ||
      windowType == Qt::ToolTip)
    return false;
  // Later, when the toolkit has shown the window or let go of it and its
  // modality.
  QPointer<QWidget> window(widget);
  if (type == QEvent::Show)
  {
    // The display shows a dialog that is not modal without the keyboard;
    // one the system shows again (from an icon, say) is left as it comes,
    // and so is one that comes unasked (shown without activating).
    if (qobject_cast<QDialog *>(widget) != nullptr && !e->spontaneous() &&
        !widget->testAttribute(Qt::WA_ShowWithoutActivating))
      QTimer::singleShot(0, this, [this, window]() { take(window.data()); });
    return false;
  }
  // A window that did not hold the keyboard leaves it where it is (the toolkit may have let go of it already
  // when the window hides: then nothing holds it).  A press on a window
  // that did not hold it has asked the display for it, though, and the
  // display gives it to that window a moment later, also when the window
  // hides at once (a click on Cancel of a floating tool bar or of a dialog
  // that was opened behind another): the keyboard is asked for again for
  // the window that held it.  The main window may still look active
  // then, or one of its floating tool bars, which hold the main window's
  // keyboard: the map's.
  QWidget *active = QApplication::activeWindow();
  const bool isAskedFor = widget == myPressedWindow;
  // A window that came unasked and that the user never gave the keyboard
  // never held it: the keyboard stays where the user works (in a menu
  // still open, too).
  if (RyQUnaskedWindows::isUnasked(widget) && !RyQUnaskedWindows::isGiven(widget) && !isAskedFor)
    return false;
  const bool isOtherActive = active != nullptr && active != widget && !isMainSide(active);
  if (isOtherActive && !isAskedFor)
    return false;
  QPointer<QWidget> holder(isOtherActive ? active : nullptr);
  QPointer<QWidget> opener(widget->parentWidget() != nullptr ? widget->parentWidget()->window()
                                                             : nullptr);
  QTimer::singleShot(0, this, [this, window, holder, opener]() {
    restore(window.data(), holder.data(), opener.data());
  });
  return false;
}

void KwEKeyboardFocusKeeper::take(QWidget *shownWindow)
{
  if (shownWindow == nullptr || !shownWindow->isVisible() ||
      QApplication::activeWindow() == shownWindow)
    return;
  // A modal dialog up keeps the keyboard from the windows it blocks.
  QWidget *modal = QApplication::activeModalWidget();
  if (modal != nullptr && modal != shownWindow && !modal->isAncestorOf(shownWindow))
    return;
  shownWindow->activateWindow();
}

void KwEKeyboardFocusKeeper::restore(QWidget *goneWindow, QWidget *holder, QWidget *opener)
{
  auto *main = qobject_cast<KwEMainWindow *>(myMainWindow.data());
  if (main == nullptr || !main->isVisible() || main->isClosing())
    return;
  // The window came back.
  if (goneWindow != nullptr && goneWindow->isVisible())
    return;
  if (holder != nullptr && holder->isVisible())
  {
    holder->activateWindow();
    return;
  }
  // Another window took the keyboard meanwhile.
  QWidget *active = QApplication::activeWindow();
  if (active != nullptr && active != goneWindow && active != holder && !isMainSide(active))
    return;
  // A modal dialog under the one that closed takes the keyboard again.
  if (QWidget *modal = QApplication::activeModalWidget())
  {
    if (modal != goneWindow && modal->isVisible())
      modal->activateWindow();
    return;
  }
  // A box that a dialog beside the main window asked gives the keyboard
  // back to that dialog.
  if (opener != nullptr && opener != goneWindow && opener->isVisible() && !isMainSide(opener))
  {
    opener->activateWindow();
    return;
  }
  // A main window still active keeps its focus widget where it is; it
  // only asks the display for the keyboard again (see eventFilter).
  KwEEditWindow *editWindow = main->activeEditWindow();
  QWidget *focus = main->focusWidget();
  if (active != main && editWindow != nullptr &&
      (focus == nullptr || !focus->isVisible() || !editWindow->isAncestorOf(focus)))
    editWindow->setInitialFocus();
  main->activateWindow();
}
