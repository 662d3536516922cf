#ifndef KWESCHEDULETESTSUPPORT_H
#define KWESCHEDULETESTSUPPORT_H

// A map with two routes and a saved and a holiday schedule, open in a shown
// main window, with a daily, a holiday and a saved schedule view on it; the
// builders' dialogs are answered by a runner the test sets.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "KwECalendarDayView.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwEMainWindow.h"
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

inline QByteArray kweScheduleMapText()
{
  return "2D-Map\n"
         "MinPos: 0 0\n"
         "MaxPos: 10000 10000\n"
         "NumPoints: 1\n"
         "PointsAreSorted: true\n"
         "Resolution: 100\n"
         "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"G1\"\n"
         "Vizev: Goal 4000 2000 90.000000 \"\" ICON \"G2\"\n"
         "RouteInfo: Route \"Patrol\"\n"
         "RouteInfo: Route \"Quick\"\n"
         "SchedInfo: Saved \"Weekend\"\n"
         "SchedInfo: Route \"Patrol\" 08:30 60\n"
         "SchedInfo: Saved \"Night\"\n"
         "SchedInfo: Route \"Quick\" 23:30 60\n"
         "SchedInfo: Holiday \"Christmas\" 2009-12-25\n"
         "DATA\n"
         "5000 5000\n";
}

class KwEScheduleTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    // The program's start-up registers the readers of the info sections.
    RyQInfoSectionFactories::registerAll();
    myWasAutoDelete = RyQEnv::getIt()->isAutoDeleteMapData();
    RyQEnv::getIt()->setAutoDeleteMapData(true);
    myPath = QDir(myDir.path()).filePath("week.map");
    QFile file(myPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kweScheduleMapText());
    file.close();
    myMain = std::make_unique<Main>();
    myMain->resize(1200, 900);
    myMain->show();
    myMain->addEditWindow(myPath);
    window = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(kweWaitFor([this] {
      return window->mapData() != nullptr && window->mapData()->isInitialized();
    }));
    data = window->mapData();
    stack = window->undoStack();
    ASSERT_NE(stack, nullptr);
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
    if (stack != nullptr)
    {
      stack->clear();
      stack->setClean();
    }
    myMain.reset();
    settle();
    RyQEnv::getIt()->setAutoDeleteMapData(myWasAutoDelete);
  }

  static void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  /// Answers every builder dialog with the function (Accepted unless it
  /// says otherwise).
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

  class Main : public KwEMainWindow
  {
  public:
    Main() { init(); }
  };

  QTemporaryDir myDir{QDir::tempPath() + "/schedule-XXXXXX"};
  QString myPath;
  bool myWasAutoDelete = false;
  std::unique_ptr<Main> myMain;
  KwEEditMapWindow *window = nullptr;
  RyQMapData *data = nullptr;
  KwEUndoStack *stack = nullptr;
  QMap<int, QPointer<KwEScheduleView>> views;
};

#endif
