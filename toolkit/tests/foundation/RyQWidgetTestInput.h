#ifndef RYQWIDGETTESTINPUT_H
#define RYQWIDGETTESTINPUT_H

// Synthetic keyboard input and event-loop passes for widget tests.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace RyQWidgetTestInput {

/// Delivers a key press and release to the widget; the return value is
/// whether the press was accepted.
inline bool key(QWidget *widget, int keyCode,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString &text = QString())
{
  QKeyEvent press(QEvent::KeyPress, keyCode, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, keyCode, modifiers, text);
  QApplication::sendEvent(widget, &release);
  return press.isAccepted();
}

/// Types the characters as key presses.
inline void type(QWidget *widget, const QString &text)
{
  for (const QChar c : text)
  {
    int code = c.toUpper().unicode();
    if (c == QLatin1Char('.'))
      code = Qt::Key_Period;
    else if (c == QLatin1Char('-'))
      code = Qt::Key_Minus;
    key(widget, code, Qt::NoModifier, QString(c));
  }
}

/// Runs posted events and timers that are due.
inline void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

} // namespace RyQWidgetTestInput

#endif // RYQWIDGETTESTINPUT_H
