// The message box: its buttons, Escape and closing (a box closed by its
// window answers as Escape does), one answer however fast its keys come,
// the mode in which the owner closes it, the answer hook through which tests answer modal
// questions, and a text of several paragraphs shown whole.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QWindow>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "RyQLabel.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQSignalSpy.h"
#include "RyQTestWarnings.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

namespace {

/// Answers every modal box with the hook while it lives.
class AnswerScope
{
public:
  explicit AnswerScope(const RyQMessageBox::AnswerHook &hook)
  {
    RyQMessageBox::setAnswerHook(hook);
  }
  ~AnswerScope() { RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook()); }
};

/// Lets Qt's animated click (a short timer) finish.
void waitWhileVisible(QWidget *widget)
{
  QElapsedTimer timer;
  timer.start();
  while (widget->isVisible() && timer.elapsed() < 3000)
    pump();
}

} // namespace

TEST(RyQMessageBox, ButtonsAreMadeUpToTheIndexGivenATextOnlyWithText)
{
  RyQTestWarnings warnings;
  RyQMessageBox one;
  one.setButtonText(0, QStringLiteral("OK"));
  one.setButtonText(1, QString());
  EXPECT_NE(nullptr, one.button(0));
  EXPECT_EQ(nullptr, one.button(1));

  RyQMessageBox three;
  three.setButtonText(2, QStringLiteral("Later"));
  ASSERT_NE(nullptr, three.button(0));
  ASSERT_NE(nullptr, three.button(1));
  EXPECT_TRUE(three.buttonText(0).isEmpty());
  EXPECT_EQ(QStringLiteral("Later"), three.buttonText(2));
  EXPECT_TRUE(one.buttonText(2).isNull());

  three.setButtonText(3, QStringLiteral("Too many"));
  EXPECT_TRUE(three.buttonText(-1).isNull());
  EXPECT_EQ(2, warnings.assertCount("(button >= 0) && (button < MAX_BUTTON_COUNT)"));
}

TEST(RyQMessageBox, EscapeClicksTheEscapeButtonOrRejects)
{
  RyQMessageBox plain;
  plain.setButtonText(0, QStringLiteral("Yes"));
  plain.setButtonText(1, QStringLiteral("No"));
  plain.show();
  plain.setResult(7);
  key(&plain, Qt::Key_Escape);
  EXPECT_FALSE(plain.isVisible());
  EXPECT_EQ(0, plain.result());

  RyQMessageBox box;
  box.setButtonText(0, QStringLiteral("Yes"));
  box.setButtonText(1, QStringLiteral("No"));
  box.setEscapeButton(1);
  RyQSignalSpy clicked(&box, &RyQMessageBox::buttonClicked);
  box.show();
  EXPECT_TRUE(key(&box, Qt::Key_Escape));
  waitWhileVisible(&box);
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(1, box.result());
  ASSERT_EQ(1, clicked.size());
  EXPECT_EQ(1, clicked[0][0].toInt());
}

TEST(RyQMessageBox, AButtonsMnemonicClicksIt)
{
  RyQMessageBox box;
  box.setButtonText(0, QStringLiteral("&Save"));
  box.setButtonText(1, QStringLiteral("&Discard"));
  box.show();
  key(&box, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
  waitWhileVisible(&box);
  EXPECT_EQ(1, box.result());
}

namespace {

/// A box as the program asks its questions, shown.
struct AskedBox
{
  QStringList buttons;
  int escape;
};

void fill(RyQMessageBox *box, const AskedBox &asked)
{
  box->setText(QStringLiteral("Save changes to plan.map?"));
  for (int i = 0; i < asked.buttons.size(); ++i)
    box->setButtonText(i, asked.buttons[i]);
  box->setDefaultButton(0);
  box->setEscapeButton(asked.escape);
}

/// Closes a shown box through its window, as the window manager's close
/// button does: the window system's close event for the box's window (its
/// WM_DELETE_WINDOW on X), not the program's own close().
void closeByWindow(QWidget *box)
{
  ASSERT_NE(nullptr, box->windowHandle());
  QCloseEvent close;
  QCoreApplication::sendEvent(box->windowHandle(), &close);
}

/// What the box ended with: its result and the buttons it reported.
struct Ending
{
  bool isVisible;
  int result;
  std::vector<int> clicked;
  bool operator==(const Ending &o) const
  {
    return isVisible == o.isVisible && result == o.result && clicked == o.clicked;
  }
};

std::ostream &operator<<(std::ostream &out, const Ending &e)
{
  out << (e.isVisible ? "open" : "closed") << ", result " << e.result << ", clicked";
  for (int index : e.clicked)
    out << " " << index;
  return out;
}

/// Shows a fresh box, ends it one way and tells how it ended.
Ending endBox(const AskedBox &asked, const std::function<void(RyQMessageBox *)> &end)
{
  RyQMessageBox box;
  fill(&box, asked);
  std::vector<int> clicked;
  QObject::connect(&box, &RyQMessageBox::buttonClicked,
                   [&clicked](int index) { clicked.push_back(index); });
  box.show();
  pump();
  box.setResult(7);
  end(&box);
  waitWhileVisible(&box);
  return {box.isVisible(), box.result(), clicked};
}

} // namespace

// A box closed by its window does what Escape does: the escape button's
// answer, reported as a click of it; a box without one ends with 0 either
// way (no question of the program has no escape button).
TEST(RyQMessageBox, ABoxClosedByItsWindowAnswersAsEscapeDoes)
{
  const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No"),
                cancel = QStringLiteral("Cancel");
  struct Case
  {
    AskedBox box;
    int answer; // by Escape and by the window
  };
  const Case cases[] = {
    {{{yes, no, cancel}, 2}, 2}, // Save changes to ...?
    {{{yes, no}, 1}, 1},         // Overwrite ...?
    {{{QStringLiteral("Continue"), cancel}, 1}, 1}, // Continue to delete ...?
    {{{QStringLiteral("Save Black && White"), QStringLiteral("Change Settings"), cancel}, 2}, 2},
    {{{QStringLiteral("OK"), cancel}, 0}, 0}, // a reminder whose Escape is OK
    {{{QStringLiteral("OK")}, 0}, 0},
    {{{QStringLiteral("OK"), cancel}, -1}, 0},
    {{{QStringLiteral("OK")}, -1}, 0},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.box.buttons.join(QStringLiteral("/")).toStdString() + ", escape " +
                 std::to_string(c.box.escape));
    const Ending escaped = endBox(c.box, [](RyQMessageBox *box) { key(box, Qt::Key_Escape); });
    const Ending closed = endBox(c.box, [](RyQMessageBox *box) { closeByWindow(box); });
    EXPECT_FALSE(closed.isVisible);
    EXPECT_EQ(c.answer, closed.result);
    EXPECT_EQ(escaped, closed);
    // The program's own close() takes the same road.
    EXPECT_EQ(closed, endBox(c.box, [](RyQMessageBox *box) { box->close(); }));
  }
}

namespace {

/// How a person ends a box.
enum class Way
{
  WINDOW, // the window manager's close button
  ESCAPE, // a click on the box (an unasked one takes keys only then), then Escape
  CLICK,  // a click of its first button (OK, Yes)
};

const char *wayName(Way way)
{
  switch (way)
  {
  case Way::WINDOW:
    return "closed by its window";
  case Way::ESCAPE:
    return "Escape";
  case Way::CLICK:
    return "its first button clicked";
  }
  return "";
}

/// How the box came and who waits for its answer.
enum class Road
{
  EXEC,     // a one-call form: its caller waits in exec() for the answer
  UNASKED,  // showUnasked: the answer goes to the call given
  OWNER,    // auto close off: its owner hears buttonClicked and closes it later
};

/// No answer came (an unasked box's call was not called).
const int NO_ANSWER = -100;

void endAWay(RyQMessageBox *box, Way way)
{
  switch (way)
  {
  case Way::WINDOW:
    closeByWindow(box);
    break;
  case Way::ESCAPE:
  {
    const QPointF inside(box->width() / 2.0, 4.0);
    QMouseEvent press(QEvent::MouseButtonPress, inside, box->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, box->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    pump();
    QWidget *focus = box->focusWidget();
    key(focus != nullptr ? focus : box, Qt::Key_Escape);
    break;
  }
  case Way::CLICK:
    ASSERT_NE(nullptr, box->button(0));
    box->button(0)->click();
    break;
  }
}

/// Lets the box finish its answer (an animated click lands after a short
/// timer): until it has closed, or has answered and waits for its owner.
void waitUntilSettled(RyQMessageBox *box)
{
  QElapsedTimer timer;
  timer.start();
  while (box->isVisible() && !box->isAnswered() && timer.elapsed() < 3000)
    pump();
}

/// The one visible message box.
RyQMessageBox *shownBox()
{
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *box = qobject_cast<RyQMessageBox *>(widget); box != nullptr && box->isVisible())
      return box;
  return nullptr;
}

/// A box of that form, ended that way.
struct Form
{
  const char *name;
  Road road;
  QMessageBox::Icon icon;
  QStringList buttons;
  int escape;
};

Ending endForm(const Form &form, Way way)
{
  const QString b1 = form.buttons.value(1), b2 = form.buttons.value(2);
  const QString text = QStringLiteral("Robot Alma does not support file operations.");
  std::vector<int> reported;
  const auto listen = [&reported](RyQMessageBox *box) {
    QObject::connect(box, &RyQMessageBox::buttonClicked,
                     [&reported](int index) { reported.push_back(index); });
  };
  const auto deleted = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
  switch (form.road)
  {
  case Road::EXEC:
  {
    bool isOpen = false;
    QTimer::singleShot(0, [&] {
      RyQMessageBox *box = shownBox();
      if (box == nullptr)
      {
        ADD_FAILURE() << "no box came up";
        return;
      }
      listen(box);
      endAWay(box, way);
      waitUntilSettled(box);
      isOpen = box->isVisible();
      if (isOpen)
        box->done(-2); // the test's own end, so that exec() returns
    });
    using OneCall = int (*)(QWidget *, const QString &, const QString &, const QString &,
                            const QString &, const QString &, int, int, Qt::TextFormat);
    OneCall call = &RyQMessageBox::question;
    if (form.icon == QMessageBox::Information)
      call = &RyQMessageBox::information;
    else if (form.icon == QMessageBox::Warning)
      call = &RyQMessageBox::warning;
    else if (form.icon == QMessageBox::Critical)
      call = &RyQMessageBox::critical;
    const int answer = call(nullptr, QStringLiteral("Editor"), text, form.buttons.value(0), b1,
                            b2, 0, form.escape, Qt::PlainText);
    deleted();
    EXPECT_EQ(nullptr, shownBox());
    return {isOpen, answer, reported};
  }
  case Road::UNASKED:
  {
    int answer = NO_ANSWER;
    QPointer<RyQMessageBox> box = RyQMessageBox::showUnasked(
      form.icon, nullptr, QStringLiteral("Editor - Robot Disconnected"), text,
      form.buttons.value(0), b1, b2, 0, form.escape, Qt::PlainText,
      [&answer](int given) { answer = given; });
    if (box.isNull())
      return {false, NO_ANSWER, {}};
    listen(box);
    pump();
    endAWay(box, way);
    waitUntilSettled(box);
    deleted();
    const bool isOpen = !box.isNull() && box->isVisible();
    // A box that is gone is gone for good: deleted once closed.
    if (!box.isNull() && !isOpen)
      ADD_FAILURE() << "the closed box is kept";
    delete box.data();
    return {isOpen, answer, reported};
  }
  case Road::OWNER:
  {
    RyQMessageBox box(nullptr, nullptr, Qt::Dialog);
    box.setAutoClose(false);
    box.setIcon(form.icon);
    box.setText(text);
    for (int i = 0; i < form.buttons.size(); ++i)
      box.setButtonText(i, form.buttons[i]);
    box.setDefaultButton(0);
    box.setEscapeButton(form.escape);
    listen(&box);
    box.show();
    pump();
    box.setResult(7);
    endAWay(&box, way);
    waitUntilSettled(&box);
    return {box.isVisible(), box.result(), reported};
  }
  }
  return {};
}

} // namespace

// Every form a box takes, ended each way a person ends it.  A notice whose
// only answer is OK closes by its window and by Escape as by OK, and its
// caller gets OK's answer; a question closed by its window does what
// Escape does, its escape answer (or 0, as Escape gives, without an escape
// button: no question of the program has none).  A box whose owner closes
// it reports its escape button and waits; one without an escape button has
// nothing to report and closes.
TEST(RyQMessageBox, EveryFormOfBoxEndsByItsWindowAsByEscape)
{
  const QString ok = QStringLiteral("OK"), yes = QStringLiteral("Yes"),
                no = QStringLiteral("No"), cancel = QStringLiteral("Cancel");
  struct Case
  {
    Form form;
    Ending byWindow, byEscape, byClick;
  };
  const Ending closedOk{false, 0, {}}, clickedOk{false, 0, {0}};
  const Case cases[] = {
    {{"an information with OK only", Road::EXEC, QMessageBox::Information, {ok}, -1},
     closedOk, closedOk, clickedOk},
    {{"a warning with OK only", Road::EXEC, QMessageBox::Warning, {ok}, -1},
     closedOk, closedOk, clickedOk},
    {{"a critical notice with OK only", Road::EXEC, QMessageBox::Critical, {ok}, -1},
     closedOk, closedOk, clickedOk},
    {{"an information whose OK is its escape", Road::EXEC, QMessageBox::Information, {ok}, 0},
     clickedOk, clickedOk, clickedOk},
    {{"a question with Cancel its escape", Road::EXEC, QMessageBox::Question, {yes, no, cancel}, 2},
     {false, 2, {2}}, {false, 2, {2}}, clickedOk},
    {{"a question without an escape button", Road::EXEC, QMessageBox::Question, {yes, no}, -1},
     closedOk, closedOk, clickedOk},
    {{"a notice shown unasked", Road::UNASKED, QMessageBox::Warning, {ok}, -1},
     closedOk, closedOk, clickedOk},
    {{"a question shown unasked, No its escape", Road::UNASKED, QMessageBox::Warning, {yes, no}, 1},
     {false, 1, {1}}, {false, 1, {1}}, clickedOk},
    {{"an OK its owner closes", Road::OWNER, QMessageBox::Information, {ok}, -1},
     closedOk, closedOk, {true, 0, {0}}},
    {{"a question its owner closes, No its escape", Road::OWNER, QMessageBox::Question, {yes, no}, 1},
     {true, 1, {1}}, {true, 1, {1}}, {true, 0, {0}}},
  };
  RyQTestWarnings warnings;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.form.name);
    for (const Way way : {Way::WINDOW, Way::ESCAPE, Way::CLICK})
    {
      SCOPED_TRACE(wayName(way));
      const Ending expected =
        way == Way::WINDOW ? c.byWindow : way == Way::ESCAPE ? c.byEscape : c.byClick;
      EXPECT_EQ(expected, endForm(c.form, way));
    }
  }
  EXPECT_EQ("", warnings.assertLines());
}

// Through the one-call forms and the answer hook's "closed by its window"
// (-1): every kind of box gives its escape answer, or 0 without one.
TEST(RyQMessageBox, OneCallBoxesClosedByTheirWindowGiveTheEscapeAnswer)
{
  using Form = int (*)(QWidget *, const QString &, const QString &, const QString &,
                       const QString &, const QString &, int, int, Qt::TextFormat);
  const Form forms[] = {&RyQMessageBox::question, &RyQMessageBox::warning,
                        &RyQMessageBox::information, &RyQMessageBox::critical};
  AnswerScope scope([](RyQMessageBox *) { return -1; });
  for (Form form : forms)
  {
    EXPECT_EQ(2, form(nullptr, QStringLiteral("Editor"), QStringLiteral("Save changes?"),
                      QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel"), 0, 2,
                      Qt::PlainText));
    EXPECT_EQ(1, form(nullptr, QStringLiteral("Editor"), QStringLiteral("Replace it?"),
                      QStringLiteral("Yes"), QStringLiteral("No"), QString(), 0, 1,
                      Qt::PlainText));
    EXPECT_EQ(0, form(nullptr, QStringLiteral("Editor"), QStringLiteral("Saved."), QString(),
                      QString(), QString(), 0, -1, Qt::PlainText));
  }
}

TEST(RyQMessageBox, ClosingWithoutAnEscapeButtonGivesZero)
{
  RyQMessageBox box;
  box.setButtonText(0, QStringLiteral("OK"));
  box.setButtonText(1, QStringLiteral("Cancel"));
  RyQSignalSpy aboutToClose(&box, &RyQMessageBox::aboutToClose);
  box.show();
  box.setResult(1);
  EXPECT_TRUE(box.close());
  EXPECT_FALSE(box.isVisible());
  EXPECT_EQ(0, box.result());
  EXPECT_EQ(1, aboutToClose.size());
}

TEST(RyQMessageBox, WithoutAutoCloseAClickIsOnlyReportedUntilTheOwnerCloses)
{
  RyQMessageBox box;
  box.setAutoClose(false);
  box.setButtonText(0, QStringLiteral("Stop"));
  box.setButtonText(1, QStringLiteral("Continue"));
  RyQSignalSpy clicked(&box, &RyQMessageBox::buttonClicked);
  box.show();

  box.button(1)->click();
  ASSERT_EQ(1, clicked.size());
  EXPECT_EQ(1, clicked[0][0].toInt());
  EXPECT_TRUE(box.isVisible());
  EXPECT_EQ(1, box.result());
  EXPECT_FALSE(box.button(0)->isEnabled());
  EXPECT_FALSE(box.button(1)->isEnabled());
  EXPECT_EQ(Qt::WaitCursor, box.cursor().shape());

  box.startClose();
  ASSERT_NE(nullptr, box.closeTimer());
  EXPECT_TRUE(box.closeTimer()->isActive());
  EXPECT_EQ(2000, box.closeTimer()->interval());
  EXPECT_TRUE(box.isAutoClose());
  box.handleCloseTimeout(); // the timer's time-out, without the wait
  EXPECT_FALSE(box.isVisible());

  // Showing the box again enables its buttons.
  box.show();
  EXPECT_TRUE(box.button(0)->isEnabled());
}

TEST(RyQMessageBox, WithoutAutoCloseAFrameCloseReportsTheEscapeButton)
{
  RyQTestWarnings warnings;
  RyQMessageBox box;
  box.setAutoClose(false);
  box.setButtonText(0, QStringLiteral("Stop"));
  box.setButtonText(1, QStringLiteral("Continue"));
  box.setEscapeButton(0);
  RyQSignalSpy clicked(&box, &RyQMessageBox::buttonClicked);
  box.show();

  EXPECT_FALSE(box.close());
  EXPECT_TRUE(box.isVisible());
  ASSERT_EQ(1, clicked.size());
  EXPECT_EQ(0, clicked[0][0].toInt());
  EXPECT_EQ(1, warnings.debugCount(QStringLiteral(
                   "RyQMessageBox::closeEvent() auto close is off, about to emit clicked(0)")));
}

// A box whose answer has gone out, or that its owner is closing, is not
// answered again when its window is closed: Escape, whose button is
// disabled then, sends nothing either.
TEST(RyQMessageBox, AnAnsweredOrClosingBoxClosedByItsWindowReportsNothingMore)
{
  struct Case
  {
    const char *name;
    std::function<void(RyQMessageBox *)> before;
    std::vector<int> reported;
  };
  const Case cases[] = {
    {"clicked", [](RyQMessageBox *box) { box->button(1)->click(); }, {1}},
    {"closed by its window", [](RyQMessageBox *box) { closeByWindow(box); }, {0}},
    {"closing by its owner", [](RyQMessageBox *box) { box->startClose(); }, {}},
    {"clicked, then closing",
     [](RyQMessageBox *box) {
       box->button(1)->click();
       box->startClose();
     },
     {1}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    for (const bool isEscape : {false, true})
    {
      SCOPED_TRACE(isEscape ? "then Escape" : "then closed by its window");
      RyQMessageBox box;
      box.setAutoClose(false);
      box.setButtonText(0, QStringLiteral("Stop"));
      box.setButtonText(1, QStringLiteral("Continue"));
      box.setEscapeButton(0);
      std::vector<int> clicked;
      QObject::connect(&box, &RyQMessageBox::buttonClicked,
                       [&clicked](int index) { clicked.push_back(index); });
      box.show();
      pump();
      c.before(&box);
      if (isEscape)
        key(&box, Qt::Key_Escape);
      else
        closeByWindow(&box);
      pump();
      EXPECT_EQ(c.reported, clicked);
      // The owner's close at the end of its wait answers nothing either.
      box.startClose();
      box.handleCloseTimeout();
      EXPECT_FALSE(box.isVisible());
      EXPECT_EQ(c.reported, clicked);
    }
  }
}

// However fast its keys come, a box answers once: a letter's animated
// click lands only after its delay, when Return, a click, the space bar or
// the window's close may have answered the box already; so does a second
// letter.  The same whether the box ends at once (auto close) or waits for
// its owner to close it.
TEST(RyQMessageBox, ABoxAnswersOnceHoweverFastItsKeysCome)
{
  const auto letter = [](RyQMessageBox *box) {
    key(box, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
  };
  const auto enter = [](RyQMessageBox *box) { key(box, Qt::Key_Return); };
  const auto space = [](RyQMessageBox *box) {
    key(box->button(0), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  };
  const auto click = [](RyQMessageBox *box) { box->button(0)->click(); };
  const auto animated = [](RyQMessageBox *box) { box->button(0)->animateClick(); };
  const auto closed = [](RyQMessageBox *box) { closeByWindow(box); };
  struct Case
  {
    const char *name;
    std::vector<std::function<void(RyQMessageBox *)>> presses;
    /// The answer that lands first.
    int answer;
  };
  const Case cases[] = {
    {"a letter, then Return", {letter, enter}, 0},
    {"Return, then a letter", {enter, letter}, 0},
    {"a letter twice", {letter, letter}, 0},
    {"a click, then a letter", {click, letter}, 0},
    {"the space bar, then Return", {space, enter}, 0},
    {"an animated click, then a click", {animated, click}, 0},
    // The close is Escape's No, which lands before the letter's Yes.
    {"a letter, then the window's close", {letter, closed}, 1},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    for (const bool isAutoClose : {false, true})
    {
      SCOPED_TRACE(isAutoClose ? "auto close" : "closed by its owner");
      RyQMessageBox box;
      box.setAutoClose(isAutoClose);
      box.setText(QStringLiteral("Shall I go to the dock now?"));
      box.setButtonText(0, QStringLiteral("&Yes"));
      box.setButtonText(1, QStringLiteral("&No"));
      box.setDefaultButton(0);
      box.setEscapeButton(1);
      std::vector<int> clicked;
      QObject::connect(&box, &RyQMessageBox::buttonClicked,
                       [&clicked](int index) { clicked.push_back(index); });
      box.show();
      pump();
      for (const auto &press : c.presses)
        press(&box);
      // Past every animated click's delay: no button is held down.
      const auto isAnyDown = [&box]() {
        for (int i = 0; i < RyQMessageBox::MAX_BUTTON_COUNT; ++i)
          if (box.button(i) != nullptr && box.button(i)->isDown())
            return true;
        return false;
      };
      QElapsedTimer timer;
      timer.start();
      while (isAnyDown() && timer.elapsed() < 3000)
        pump();
      pump();
      ASSERT_EQ(1u, clicked.size());
      EXPECT_EQ(c.answer, clicked[0]);
      EXPECT_EQ(c.answer, box.result());
      EXPECT_TRUE(box.isAnswered());
      if (!isAutoClose)
      {
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(box.button(0)->isEnabled());
        // Shown again, it asks again.
        box.hide();
        box.show();
        EXPECT_FALSE(box.isAnswered());
        box.button(1)->click();
        EXPECT_EQ((std::vector<int>{c.answer, 1}), clicked);
      }
    }
  }
}

TEST(RyQMessageBox, TheAnswerHookAnswersModalQuestions)
{
  std::vector<QString> seen;
  AnswerScope scope([&seen](RyQMessageBox *box) {
    seen.push_back(box->windowTitle());
    seen.push_back(box->text());
    seen.push_back(box->buttonText(0));
    seen.push_back(box->buttonText(1));
    EXPECT_EQ(QMessageBox::Question, box->icon());
    EXPECT_EQ(0, box->defaultButton());
    EXPECT_EQ(1, box->escapeButton());
    return 1;
  });
  const int answer = RyQMessageBox::question(nullptr, QStringLiteral("Editor"),
                                             QStringLiteral("Save the map?"),
                                             QStringLiteral("&Yes"), QStringLiteral("&No"),
                                             QString(), 0, 1);
  EXPECT_EQ(1, answer);
  EXPECT_EQ((std::vector<QString>{QStringLiteral("Editor"), QStringLiteral("Save the map?"),
                                  QStringLiteral("&Yes"), QStringLiteral("&No")}),
            seen);

  // -1 closes the box through its frame; button 0 says "OK" by default.
  RyQMessageBox::setAnswerHook([](RyQMessageBox *box) {
    EXPECT_EQ(QStringLiteral("OK"), box->buttonText(0));
    return -1;
  });
  EXPECT_EQ(0, RyQMessageBox::warning(nullptr, QStringLiteral("Editor"),
                                      QStringLiteral("The robot is gone.")));
}

TEST(RyQMessageBox, PlainTextIsShownAsGiven)
{
  RyQMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setText(QStringLiteral("<b>robot</b> says hi"));
  EXPECT_EQ(QStringLiteral("<b>robot</b> says hi"), box.text());
}

// A text of several lines or paragraphs shows whole: the box is tall enough
// for all of it at the width it has, whether it is shown by the one-call
// form or made and shown by its owner.
TEST(RyQMessageBox, TheWholeTextShows)
{
  struct Case
  {
    const char *text;
    Qt::TextFormat format;
  };
  const Case cases[] = {
    {"An error occurred while opening \"intel-lab.map\".\n\n(Map invalid: 'intel-lab.map' not a "
     "valid map (Line 3: MinPos: 0).)",
     Qt::PlainText},
    {"The file /home/user/maps/floor.map already exists.\n\nDo you want to replace the existing "
     "file?",
     Qt::PlainText},
    {"The file /very/long/path/to/a/folder/of/maps/of/the/building/floor-plan-of-the-third-"
     "floor.map is already open\nand cannot be saved.\n\nPlease close the file and then try "
     "again.",
     Qt::PlainText},
    {"<p><b>The robot is gone.</b></p><p>Its connection was lost while the map was being "
     "saved; the map was not saved on the robot.</p>",
     Qt::RichText},
  };
  // The text label fits its whole text, inside the box.
  auto fits = [](RyQMessageBox *box) {
    RyQLabel *label = nullptr;
    for (RyQLabel *candidate : box->findChildren<RyQLabel *>())
      if (candidate->text() == box->text())
        label = candidate;
    if (label == nullptr || !label->isVisible())
      return ::testing::AssertionFailure() << "no text shown";
    if (label->height() < label->heightForWidth(label->width()))
      return ::testing::AssertionFailure()
             << "the text needs " << label->heightForWidth(label->width()) << " pixels, has "
             << label->height();
    if (!box->rect().contains(label->geometry()))
      return ::testing::AssertionFailure() << "the text reaches out of the box";
    return ::testing::AssertionSuccess();
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    {
      AnswerScope scope([&](RyQMessageBox *box) {
        pump();
        EXPECT_EQ(text, box->text());
        EXPECT_TRUE(fits(box));
        return 0;
      });
      RyQMessageBox::warning(nullptr, QStringLiteral("Editor"), text, QStringLiteral("Yes"),
                             QStringLiteral("No"), QString(), 1, 1, c.format);
    }
    RyQMessageBox box;
    box.setTextFormat(c.format);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    box.setButtonText(0, QStringLiteral("Yes"));
    box.setButtonText(1, QStringLiteral("No"));
    box.show();
    pump();
    EXPECT_TRUE(fits(&box));
  }
}
