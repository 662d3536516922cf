// A window that comes unasked (a robot's question) over a window where the
// user types: it shows as a tool window without taking the keyboard, and
// where the display gives it the keyboard anyway (this test platform
// activates every window it shows, as some window managers do) the
// keyboard goes back to where the user typed.  Keys that reach it before
// the user gave it the keyboard are refused, its buttons' letters,
// Return, the space bar and Escape too; a click on it gives it the
// keyboard, and its keys then answer, once.  A window that comes asked
// keeps the keyboard it is given.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "RyQLabel.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQUnaskedWindows.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

/// Runs the event loop for a while (posted events and the give-back).
void pumpFor(int msecs)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < msecs)
    pump();
}

bool waitFor(const std::function<bool()> &condition)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 3000)
    pump();
  return condition();
}

/// A window with a field the user types into, holding the keyboard.
struct TypingWindow
{
  QWidget window;
  QLineEdit *field = nullptr;

  TypingWindow()
  {
    auto *layout = new QVBoxLayout(&window);
    field = new QLineEdit(&window);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
  }
};

/// The robot's question: Yes the default button, No the Escape button; the
/// robot closes it.
RyQMessageBox *makeQuestion(QWidget *parent)
{
  auto *box = new RyQMessageBox(parent, nullptr, Qt::Dialog);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setAutoClose(false);
  box->setText(QStringLiteral("Shall I go to the dock now?"));
  box->setButtonText(0, QStringLiteral("&Yes"));
  box->setButtonText(1, QStringLiteral("&No"));
  box->setDefaultButton(0);
  box->setEscapeButton(1);
  return box;
}

void pressOn(QWidget *widget)
{
  const QPoint at = widget->rect().center();
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(RyQUnaskedWindows, AnUnaskedBoxTakesNoKeysUntilTheUserGivesThemToIt)
{
  TypingWindow typing;
  ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &typing.window; }));

  QPointer<RyQMessageBox> box = makeQuestion(&typing.window);
  RyQUnaskedWindows::mark(box);
  EXPECT_TRUE(RyQUnaskedWindows::isUnasked(box));
  EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(Qt::Tool, box->windowType());
  std::vector<int> clicked;
  QObject::connect(box.data(), &RyQMessageBox::buttonClicked,
                   [&clicked](int index) { clicked.push_back(index); });
  box->show();
  // The display gives it the keyboard as it maps it: given back.
  box->activateWindow();
  pumpFor(100);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(&typing.window, QApplication::activeWindow());
  EXPECT_TRUE(typing.field->hasFocus());
  EXPECT_FALSE(RyQUnaskedWindows::isGiven(box));

  // Keys that reach it, as they would while the display had given it the
  // keyboard, press nothing.
  QWidget *focus = box->focusWidget() != nullptr ? box->focusWidget() : box.data();
  key(focus, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  key(focus, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
  key(focus, Qt::Key_Y, Qt::AltModifier, QStringLiteral("y"));
  key(focus, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  key(focus, Qt::Key_Return);
  key(focus, Qt::Key_Escape);
  pumpFor(300);
  EXPECT_TRUE(clicked.empty());
  EXPECT_TRUE(box->isVisible());

  // The typing goes on where it was.
  type(typing.field, QStringLiteral("th Yard"));
  EXPECT_EQ("th Yard", typing.field->text());
  EXPECT_TRUE(clicked.empty());

  // A click on its text gives it the keyboard: Return answers, once.
  RyQLabel *text = nullptr;
  for (RyQLabel *label : box->findChildren<RyQLabel *>())
    if (label->text() == "Shall I go to the dock now?")
      text = label;
  ASSERT_NE(nullptr, text);
  pressOn(text);
  EXPECT_TRUE(RyQUnaskedWindows::isGiven(box));
  ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == box.data(); }))
      << "the click gave it no keyboard";
  pumpFor(50);
  EXPECT_EQ(box.data(), QApplication::activeWindow()) << "the keyboard was taken back";
  focus = box->focusWidget() != nullptr ? box->focusWidget() : box.data();
  key(focus, Qt::Key_Return);
  key(focus, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  pumpFor(300);
  EXPECT_EQ(std::vector<int>{0}, clicked);

  // Shown again, it is held again.
  box->hide();
  box->show();
  pumpFor(50);
  EXPECT_FALSE(RyQUnaskedWindows::isGiven(box));
  delete box.data();
}

TEST(RyQUnaskedWindows, AWindowThatComesAskedKeepsTheKeyboard)
{
  TypingWindow typing;
  ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == &typing.window; }));
  RyQMessageBox *box = makeQuestion(&typing.window);
  std::vector<int> clicked;
  QObject::connect(box, &RyQMessageBox::buttonClicked,
                   [&clicked](int index) { clicked.push_back(index); });
  EXPECT_FALSE(RyQUnaskedWindows::isUnasked(box));
  box->show();
  box->activateWindow();
  pumpFor(100);
  EXPECT_EQ(box, QApplication::activeWindow());
  key(box, Qt::Key_Return);
  EXPECT_EQ(std::vector<int>{0}, clicked);
  delete box;
}
