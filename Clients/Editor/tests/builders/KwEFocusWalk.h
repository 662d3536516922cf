#ifndef KWEFOCUSWALK_H
#define KWEFOCUSWALK_H

// Walking the keyboard focus with Tab and Shift+Tab, as a person does, for
// the tests of the builders' focus chains.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>

/// The widget with the keyboard focus in the widget's window.
inline QWidget *kweFocusOf(QWidget *widget) { return widget->window()->focusWidget(); }

/// One press of Tab (or Shift+Tab) where the keyboard is, with the text
/// the window system gives the key (a list takes a key's text for the
/// first letters of a row to look for).
inline void kwePressTab(QWidget *widget, bool isForward)
{
  QWidget *focus = kweFocusOf(widget);
  if (focus == nullptr)
    return;
  const int key = isForward ? Qt::Key_Tab : Qt::Key_Backtab;
  const Qt::KeyboardModifiers modifiers = isForward ? Qt::NoModifier : Qt::ShiftModifier;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, QStringLiteral("\t"));
  QCoreApplication::sendEvent(focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, QStringLiteral("\t"));
  QCoreApplication::sendEvent(kweFocusOf(widget), &release);
}

/// Gives the start the keyboard, then presses Tab (Shift+Tab) until the
/// keyboard comes back to it (*isBack) or stays where it is, at most the
/// presses given.  The stops on the way that lie in one of the named
/// widgets, by their names, in order (several stops in a row inside one
/// widget, a tab bar's tabs and its scroll buttons, count once); a key
/// that moved the keyboard nowhere ends the list with "(stuck on ...)".
inline QStringList kweWalkFocus(QWidget *start, bool isForward,
                                const QList<QPair<QWidget *, QString>> &named, bool *isBack,
                                int presses = 60)
{
  QStringList seen;
  *isBack = false;
  start->setFocus(Qt::OtherFocusReason);
  QCoreApplication::processEvents();
  for (int i = 0; i < presses; ++i) {
    QWidget *before = kweFocusOf(start);
    kwePressTab(start, isForward);
    QCoreApplication::processEvents();
    QWidget *focus = kweFocusOf(start);
    if (focus == before) {
      seen.append(QStringLiteral("(stuck on %1 %2)")
                    .arg(QString::fromLatin1(focus != nullptr ? focus->metaObject()->className()
                                                              : "nothing"),
                         focus != nullptr ? focus->objectName() : QString()));
      return seen;
    }
    if (focus == start) {
      *isBack = true;
      return seen;
    }
    for (const auto &widget : named)
      if (widget.first == focus || widget.first->isAncestorOf(focus)) {
        if (seen.isEmpty() || seen.last() != widget.second)
          seen.append(widget.second);
        break;
      }
  }
  return seen;
}

inline QStringList kweReversed(QStringList list)
{
  std::reverse(list.begin(), list.end());
  return list;
}

#endif
