#ifndef KWESCHEDULETESTSUPPORT_H
#define KWESCHEDULETESTSUPPORT_H

// The small map with routes and schedules, open in a shown main window,
// with a daily, a holiday and a saved schedule view on it; the builders'
// dialogs are answered by a runner the test sets.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "KwECalendarDayView.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
#include "KwEMapEditSupport.h"
#include "KwEScheduleView.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyQCalendarDay.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"
#include "RyQScheduleData.h"
#include "RyQTaskDrag.h"
#include "RyQTaskListData.h"

/// The small map with two routes, two saved schedules (one with items that
/// overlap, one running past midnight) and a holiday.
inline QByteArray kweScheduleMapText()
{
  return kweSmallMapText().replace("LINES\n", "RouteInfo: Route \"Patrol\"\n"
                                                "RouteInfo: Route \"Quick\"\n"
                                                "SchedInfo: Saved \"Weekend\"\n"
                                                "SchedInfo: Route \"Patrol\" 08:30 60\n"
                                                "SchedInfo: Route \"Quick\" 08:45 30\n"
                                                "SchedInfo: Saved \"Night\"\n"
                                                "SchedInfo: Route \"Quick\" 23:30 60\n"
                                                "SchedInfo: Holiday \"Christmas\" 2009-12-25\n"
                                                "LINES\n");
}

/// How a person closes a dialog: a click on its OK or its Cancel, Escape,
/// or its window's close.
enum class KwECloseBy
{
  OK,
  CANCEL,
  ESCAPE,
  WINDOW
};

inline const char *kweCloseByName(KwECloseBy way)
{
  switch (way)
  {
  case KwECloseBy::OK:
    return "OK";
  case KwECloseBy::CANCEL:
    return "Cancel";
  case KwECloseBy::ESCAPE:
    return "Escape";
  case KwECloseBy::WINDOW:
    return "the window's close";
  }
  return "";
}

/// A key pressed and let go on the widget that has the dialog's keyboard
/// (the dialog itself when none has it), as the display sends it.
inline void kwePressKey(QDialog *dialog, int key, const QString &text = QString())
{
  QWidget *focus = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(focus, &press);
  if (focus->isVisible())
  {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(focus, &release);
  }
}

/// A click on a button as a person makes it: the press gives the button
/// the keyboard (as its focus policy asks of a press that comes from the
/// display), the release presses it.
inline void kweClick(QAbstractButton *button)
{
  if ((button->focusPolicy() & Qt::ClickFocus) != 0)
    button->setFocus(Qt::MouseFocusReason);
  const QPointF centre = QRectF(button->rect()).center();
  const QPointF global = button->mapToGlobal(centre);
  QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(button, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(button, &release);
}

/// Closes the shown dialog as a person does.
inline void kweCloseDialog(QDialog *dialog, KwECloseBy way, QAbstractButton *ok,
                           QAbstractButton *cancel)
{
  switch (way)
  {
  case KwECloseBy::OK:
    kweClick(ok);
    break;
  case KwECloseBy::CANCEL:
    kweClick(cancel);
    break;
  case KwECloseBy::ESCAPE:
    kwePressKey(dialog, Qt::Key_Escape);
    break;
  case KwECloseBy::WINDOW:
    dialog->close();
    break;
  }
}

/// Shows a dialog as a run of it does, with the keyboard; the widget that
/// then has the dialog's keyboard.
inline QWidget *kweShowDialog(QDialog *dialog)
{
  dialog->show();
  dialog->activateWindow();
  if (!kweWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
    return nullptr;
  // What the dialog does once it has the keyboard.
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return dialog->focusWidget();
}

/// The class and name of a widget, for a failure's message.
inline std::string kweWidgetName(QWidget *widget)
{
  return widget != nullptr ? widget->metaObject()->className() + std::string(" ") +
                               widget->objectName().toStdString()
                           : std::string("nothing");
}

class KwEScheduleTest : public KwEMapEditTest
{
protected:
  QByteArray mapText() const override { return kweScheduleMapText(); }

  void SetUp() override
  {
    // The program's start-up registers the readers of the info sections.
    RyQInfoSectionFactories::registerAll();
    KwEMapEditTest::SetUp();
    if (HasFatalFailure())
      return;
    for (int index : {RyQMapData::CURRENT_SCHEDULE_LIST, RyQMapData::HOLIDAY_SCHEDULE_LIST,
                      RyQMapData::SAVED_SCHEDULE_LIST})
    {
      auto *view = new KwEScheduleView(index, data, window, stack);
      view->resize(500, 700);
      view->show();
      views[index] = view;
    }
    settle();
  }

  void TearDown() override
  {
    KwEDialogRunner::setRunner(KwEDialogRunner::Runner());
    for (auto &view : views)
      delete view;
    KwEMapEditTest::TearDown();
  }

  /// Answers every builder dialog with the function.
  void answerDialogs(const std::function<int(QDialog *)> &answer)
  {
    KwEDialogRunner::setRunner(answer);
  }

  RyQTaskListData *list(int index) { return data->taskList(index); }
  RyQScheduleData *schedule(int index, const QString &name)
  {
    return qobject_cast<RyQScheduleData *>(list(index)->findTask(name));
  }
  RyQRouteData *route(const QString &name)
  {
    return qobject_cast<RyQRouteData *>(list(RyQMapData::ROUTE_LIST)->findTask(name));
  }

  /// Drops the routes on the calendar at the y of a time (through the
  /// drop indicator, as a drag would place it).
  void dropRoutes(KwECalendarDayView *calendar, const QStringList &names, const QTime &time)
  {
    QList<RyQTaskData *> tasks;
    for (const QString &name : names)
      tasks.append(route(name));
    auto *mime = new QMimeData;
    mime->setData(RyQTaskDrag::MIME_TYPE, RyQTaskDrag::encode(tasks));
    RyQCalendarDay *day = calendar->calendarDay();
    const int y = day->yForTime(QDateTime(QDate(), time));
    const QPoint pos = day->mapTo(calendar->viewport(), QPoint(day->labelWidth() + 30, y));
    calendar->showDragIndicator(pos);
    QDropEvent event(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    calendar->handleDrop(&event);
    delete mime;
    settle();
  }

  QMap<int, QPointer<KwEScheduleView>> views;
};

#endif
