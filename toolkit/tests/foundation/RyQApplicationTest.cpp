// The application object's main widget and its announcement.

#include <gtest/gtest.h>

#include <QWidget>

#include "RyQApplication.h"
#include "RyQSignalSpy.h"

// Sets and clears the main widget of the running application object and counts the signals. A
// notice is expected for a widget that differs from the current one, but not for null.
TEST(ApplicationTest, NewMainWidgetIsAnnouncedOnce)
{
  RyQApplication *app = RyQApplication::getIt();
  ASSERT_NE(nullptr, app) << "the test program runs an RyQApplication";
  EXPECT_EQ(QCoreApplication::instance(), app);

  RyQSignalSpy announced(app, &RyQApplication::mainWidgetSet);
  auto first = std::make_unique<QWidget>();
  QWidget second;
  app->setMainWidget(first.get());
  app->setMainWidget(first.get());
  EXPECT_EQ(1, announced.size());
  EXPECT_EQ(first.get(), app->mainWidget());

  app->setMainWidget(nullptr);
  EXPECT_EQ(1, announced.size());
  EXPECT_EQ(nullptr, app->mainWidget());

  // Going back to an earlier widget is news again: the count is 2 for the second widget and 3 for
  // the first.
  app->setMainWidget(&second);
  EXPECT_EQ(2, announced.size());
  app->setMainWidget(first.get());
  EXPECT_EQ(3, announced.size());

  // A deleted main widget is no longer handed out.
  first.reset();
  EXPECT_EQ(nullptr, app->mainWidget());
  app->setMainWidget(nullptr);
}
