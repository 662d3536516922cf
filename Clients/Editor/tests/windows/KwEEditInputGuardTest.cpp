// The guard that keeps a window's edit input away while its map is being
// saved: what reaches the window's widgets, and what the rest of the
// program still gets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "KwEEditInputGuard.h"

namespace
{

/// Counts the events of each type it gets, and takes the input it gets
/// (as a widget that handles it does: nothing goes on to its parent).
class Recorder : public QWidget
{
public:
  explicit Recorder(QWidget *parent = nullptr) : QWidget(parent)
  {
    setMouseTracking(true);
    setAcceptDrops(true);
  }
  int count(QEvent::Type type) const { return myCounts.value(type); }

protected:
  bool event(QEvent *event) override
  {
    myCounts[event->type()] += 1;
    QWidget::event(event);
    event->accept();
    return true;
  }

private:
  QHash<int, int> myCounts;
};

void mouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
  QMouseEvent event(type, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), button, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void key(QWidget *widget, int code, bool isAutoRepeat = false)
{
  QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier, QString(), isAutoRepeat);
  QCoreApplication::sendEvent(widget, &event);
}

/// A drag coming in: a widget that does not get it gets no drop either.
void dragIn(QWidget *widget)
{
  QMimeData data;
  QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

void wheel(QWidget *widget)
{
  QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(KwEEditInputGuard, RefusesTheWindowsEditInputOnlyWhileOn)
{
  Recorder window;
  auto *inside = new Recorder(&window);
  auto *deeper = new Recorder(inside);
  Recorder outside;
  KwEEditInputGuard guard(&window);
  int refusals = 0;
  QObject::connect(&guard, &KwEEditInputGuard::refused, [&] { ++refusals; });

  struct Input
  {
    const char *name;
    QEvent::Type type;
    std::function<void(QWidget *)> send;
    bool isRefusal; // whether refusing it is told
  };
  const Input edits[] = {
      {"press", QEvent::MouseButtonPress,
       [](QWidget *w) {
         mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
       },
       true},
      {"double-click", QEvent::MouseButtonDblClick,
       [](QWidget *w) {
         mouse(w, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
         mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
       },
       true},
      {"Delete", QEvent::KeyPress, [](QWidget *w) { key(w, Qt::Key_Delete); }, true},
      {"Ctrl+Z not taken by Edit > Undo", QEvent::KeyPress,
       [](QWidget *w) { key(w, Qt::Key_Z); }, true},
      {"a drag coming in", QEvent::DragEnter, [](QWidget *w) { dragIn(w); }, false},
  };
  guard.setOn(true);
  for (const Input &edit : edits)
  {
    SCOPED_TRACE(edit.name);
    for (Recorder *target : {&window, inside, deeper})
    {
      const int before = refusals;
      edit.send(target);
      EXPECT_EQ(target->count(edit.type), 0);
      EXPECT_EQ(target->count(QEvent::MouseButtonRelease), 0) << "the release of a refused press";
      EXPECT_EQ(refusals, before + (edit.isRefusal ? 1 : 0));
    }
    // Outside the window everything goes on.
    edit.send(&outside);
    EXPECT_GE(outside.count(edit.type), 1);
  }

  // What changes nothing goes on inside too: the wheel, a modifier alone,
  // the bare mouse; a key held down is refused once.
  const int before = refusals;
  wheel(inside);
  EXPECT_EQ(inside->count(QEvent::Wheel), 1);
  key(inside, Qt::Key_Shift);
  EXPECT_EQ(inside->count(QEvent::KeyPress), 1);
  mouse(inside, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(inside->count(QEvent::MouseMove), 1);
  key(inside, Qt::Key_Delete, true);
  EXPECT_EQ(inside->count(QEvent::KeyPress), 1);
  EXPECT_EQ(refusals, before);

  // A robot's controls inside the window edit no map: they are exempt.
  auto *controls = new Recorder(&window);
  auto *stop = new Recorder(controls);
  guard.setExempt({controls});
  mouse(stop, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  mouse(stop, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  key(stop, Qt::Key_Space);
  EXPECT_EQ(stop->count(QEvent::MouseButtonPress), 1);
  EXPECT_EQ(stop->count(QEvent::MouseButtonRelease), 1);
  EXPECT_EQ(stop->count(QEvent::KeyPress), 1);
  EXPECT_EQ(refusals, before);
  mouse(inside, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  mouse(inside, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(inside->count(QEvent::MouseButtonPress), 0) << "the rest is still refused";
  EXPECT_EQ(refusals, before + 1);

  // Off: everything reaches the window again.
  guard.setOn(false);
  mouse(inside, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  mouse(inside, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  key(inside, Qt::Key_Delete);
  EXPECT_EQ(inside->count(QEvent::MouseButtonPress), 1);
  EXPECT_EQ(inside->count(QEvent::MouseButtonRelease), 1);
  EXPECT_EQ(inside->count(QEvent::KeyPress), 2);
  EXPECT_EQ(refusals, before + 1);
}

// A button pressed while the guard was on stays refused up to its
// release, even when the guard goes off meanwhile: no widget gets a drag
// or a release whose press it never saw.
TEST(KwEEditInputGuard, ARefusedPressIsRefusedUpToItsRelease)
{
  Recorder window;
  auto *inside = new Recorder(&window);
  KwEEditInputGuard guard(&window);
  guard.setOn(true);
  mouse(inside, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  guard.setOn(false);
  mouse(inside, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
  mouse(inside, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(inside->count(QEvent::MouseButtonPress), 0);
  EXPECT_EQ(inside->count(QEvent::MouseMove), 0);
  EXPECT_EQ(inside->count(QEvent::MouseButtonRelease), 0);
  // The next press is the window's again.
  mouse(inside, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
  mouse(inside, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(inside->count(QEvent::MouseButtonPress), 1);
  EXPECT_EQ(inside->count(QEvent::MouseButtonRelease), 1);
}

// A press refused while a save was under way whose release never reaches
// the window: the save failed and its box, modal, took the release (or
// the display dropped it while the box blocked the window).  Once the box
// is gone the mouse is the window's again at once, whatever the person
// does first: hover, click or drag.
TEST(KwEEditInputGuard, ARefusedPressWhoseReleaseWentElsewhereIsForgotten)
{
  struct Road
  {
    const char *name;
    bool isReleaseToBox;
  };
  const Road roads[] = {{"the box took the release", true}, {"the release never came", false}};
  struct Gesture
  {
    const char *name;
    std::function<void(QWidget *)> send;
    QList<QEvent::Type> types;
  };
  const Gesture gestures[] = {
      {"hover", [](QWidget *w) { mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::NoButton); },
       {QEvent::MouseMove}},
      {"click",
       [](QWidget *w) {
         mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
       },
       {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}},
      {"drag",
       [](QWidget *w) {
         mouse(w, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
         mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
         mouse(w, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
         mouse(w, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
       },
       {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}},
  };
  for (const Road &road : roads)
  {
    for (const Gesture &first : gestures)
    {
      SCOPED_TRACE(std::string(road.name) + ", then " + first.name);
      Recorder window;
      auto *view = new Recorder(&window);
      Recorder box;
      KwEEditInputGuard guard(&window);
      guard.setOn(true);
      mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
      ASSERT_EQ(view->count(QEvent::MouseButtonPress), 0);
      // The save fails: the guard goes off and its box comes up.
      guard.setOn(false);
      if (road.isReleaseToBox)
      {
        mouse(&box, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(box.count(QEvent::MouseButtonRelease), 1) << "the box's own release";
      }
      // The box is dismissed; the person goes on in the window, with each
      // gesture after the first one too.
      QList<const Gesture *> order{&first};
      for (const Gesture &gesture : gestures)
        if (&gesture != &first)
          order.append(&gesture);
      for (const Gesture *gesture : order)
      {
        SCOPED_TRACE(gesture->name);
        QHash<int, int> before;
        for (QEvent::Type type : gesture->types)
          before[type] = view->count(type);
        gesture->send(view);
        for (QEvent::Type type : gesture->types)
          EXPECT_GT(view->count(type), before[type]) << "event type " << type << " was eaten";
      }
    }
  }
}
