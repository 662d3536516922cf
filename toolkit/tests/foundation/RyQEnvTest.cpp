// The environment as a whole: the singleton, settings stores and the
// migration from the former organisation domain, the shared preference
// groups, icon discovery and loading, and its own events.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <thread>

#include "RyQEmitSignalEvent.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQLocationUserPrefs.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQUserNameUserPrefs.h"

namespace {

/// Counts the notices it receives.
class Receiver : public QObject
{
  Q_OBJECT
public slots:
  void reload() { ++myCount; }

public:
  // Counts calls, not changes, so two connections to one receiver add 2 for a single change.
  int myCount = 0;
};

// The stores carry the application name EnvTest, which has to match the name the environment uses,
// or the two would not see each other's entries.
class EnvTest : public ::testing::Test
{
protected:
  /// A store of this test's settings, as other programs would open it.
  std::unique_ptr<QSettings> store(const QString &organization, QSettings::Scope scope)
  {
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, scope, organization, "EnvTest");
    // Without this, a look-up in the user store could be answered from the system store, and the
    // tests could not tell which of them holds an entry.
    settings->setFallbacksEnabled(false);
    return settings;
  }

  /// A small image file, with the directories it needs.
  void writeImage(const QString &path, const QColor &color)
  {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(color);
    // A failed ASSERT returns from this helper only, and the calling test goes on; it also needs
    // the helper to return void.
    ASSERT_TRUE(image.save(path, "PNG")) << qPrintable(path);
  }

  RyQTestEnv myEnv;
  // Removed from disk with all its contents when the test ends.
  QTemporaryDir myDir{QDir::tempPath() + "/ryq-icons-XXXXXX"};
};

} // namespace

TEST_F(EnvTest, GetItReturnsTheInstalledEnvironment)
{
  EXPECT_EQ(&myEnv, RyQEnv::getIt());
  EXPECT_EQ(RyQEnv::getIt(), RyQEnv::getIt());
}

TEST_F(EnvTest, SettingsStoreWithoutApplicationNameUsesTheDefault)
{
  myEnv.setAppName(QString());
  RyQTestWarnings messages;
  // The caller owns each store that createSettings makes.
  std::unique_ptr<QSettings> first(myEnv.createSettings());
  std::unique_ptr<QSettings> second(myEnv.createSettings());
  EXPECT_EQ(QString("UmboQt"), first->applicationName());
  EXPECT_EQ(QString("example.org"), first->organizationName());
  // The message comes with each call that has to use the default, not just with the first.
  EXPECT_EQ(2, messages.debugCount("RyQEnv::createSettings setAppName not called; using default"));

  myEnv.setAppName("EnvTest");
  myEnv.setAppVersion("2.2.5");
  EXPECT_EQ(QString("2.2.5"), myEnv.getAppVersion());
  std::unique_ptr<QSettings> named(myEnv.createSettings());
  EXPECT_EQ(QString("EnvTest"), named->applicationName());
  // Still 2, so the store made with a proper name added no message.
  EXPECT_EQ(2, messages.debugs().size());
}

TEST_F(EnvTest, SettingsLeftUnderTheFormerDomainAreReadAndSavedUnderTheCurrentOne)
{
  const QString former("old.example.org");
  {
    // Kept in a block of its own because QSettings writes its changes out when it is destroyed.
    auto old = store(former, QSettings::UserScope);
    old->setValue("MainWindow/Dimensions/x", 40);
    old->setValue("Location/computerName", "front desk");
  }
  // The entry's test: the current domain lacks the main window's position,
  // the former one has it.
  std::unique_ptr<QSettings> current(myEnv.createSettings());
  // QSettings drops a leading slash, so this is the same key that was written without one above.
  EXPECT_FALSE(current->contains("/MainWindow/Dimensions/x"));
  std::unique_ptr<QSettings> previous(myEnv.createSettings(former, 0));
  ASSERT_TRUE(previous->contains("/MainWindow/Dimensions/x"));
  // Has to come before the first request for the group, because the group reads its entries when
  // it is made.
  RyQUserPrefs::setLegacyOrganization(former);

  RyQLocationUserPrefs *location = myEnv.getLocationUserPrefs();
  EXPECT_EQ(QString("front desk"), location->getComputerName());
  location->saveState();
  // Read through a separate store for the current domain, which shows that the value was written
  // there and not back to the former one.
  EXPECT_EQ(QString("front desk"),
            store("example.org", QSettings::UserScope)->value("Location/computerName").toString());
}

TEST_F(EnvTest, SharedPreferenceGroupsAreMadeOnceAndReadAsTheirGroupsSay)
{
  {
    auto settings = store("example.org", QSettings::UserScope);
    settings->setValue("Location/nearestGoalName", "dock");
    settings->setValue("KeyboardPrefs/zoomState", 512);
  }
  RyQLocationUserPrefs *location = myEnv.getLocationUserPrefs();
  EXPECT_EQ(location, myEnv.getLocationUserPrefs());
  // The environment is the Qt parent and deletes the group with itself, so callers must not delete
  // it.
  EXPECT_EQ(&myEnv, location->parent());
  EXPECT_EQ(QString("dock"), location->getNearestGoalName());

  // The keyboard group is neither read nor saved by itself.
  RyQKeyboardUserPrefs *keyboard = myEnv.getKeyboardUserPrefs();
  EXPECT_EQ(keyboard, myEnv.getKeyboardUserPrefs());
  // The store holds 512, so getting 256 shows that the entry was not read.
  EXPECT_EQ(256, keyboard->getZoomState());

  RyQRobotServerUserPrefs *servers = myEnv.getRobotServerUserPrefs();
  EXPECT_EQ(servers, myEnv.getRobotServerUserPrefs());
  EXPECT_EQ(&myEnv, servers->parent());
  RyQUserNameUserPrefs *users = myEnv.getUserNameUserPrefs();
  EXPECT_EQ(users, myEnv.getUserNameUserPrefs());
  EXPECT_EQ(QString("Users"), users->getGroup());

  // Unlike the groups above, this one is not made on request; callers have to expect null.
  EXPECT_EQ(nullptr, myEnv.getMainWindowUserPrefs());
}

TEST_F(EnvTest, RobotServerGroupMadeOnAnotherThreadLivesOnTheEnvironmentsThread)
{
  RyQRobotServerUserPrefs *fromThread = nullptr;
  std::thread connectThread([&] { fromThread = myEnv.getRobotServerUserPrefs(); });
  // The pointer may be read only after the join, which also makes sure that the creating thread
  // has ended.
  connectThread.join();
  ASSERT_NE(nullptr, fromThread);
  // A QObject normally belongs to the thread that creates it. That thread is gone, and queued
  // events for the group would never be delivered there.
  EXPECT_EQ(myEnv.thread(), fromThread->thread());
  EXPECT_EQ(fromThread, myEnv.getRobotServerUserPrefs());
}

TEST_F(EnvTest, MissingUserIconDirectoryIsForgottenAndTheGlobalOneUsed)
{
  const QString global = myDir.filePath("global/");
  QDir().mkpath(global);
  // This directory is never created, so the user entry is present but useless.
  store("example.org", QSettings::UserScope)->setValue("Paths/icons", myDir.filePath("gone"));
  store("example.org", QSettings::SystemScope)->setValue("Paths/icons", global);
  {
    RyQTestWarnings messages;
    EXPECT_EQ(global, myEnv.iconPath());
    EXPECT_EQ(1, messages.warnings().filter("from user settings does not exist").size());
  }
  // The useless entry is deleted from the user store only; the system entry, which supplied the
  // path, stays.
  EXPECT_FALSE(store("example.org", QSettings::UserScope)->contains("Paths/icons"));
  EXPECT_TRUE(store("example.org", QSettings::SystemScope)->contains("Paths/icons"));
  // Resolved once.
  QDir(global).removeRecursively();
  // The directory no longer exists, yet the path is unchanged: it is looked up once and then kept.
  EXPECT_EQ(global, myEnv.iconPath());
}

TEST_F(EnvTest, AnExistingUserIconDirectoryWins)
{
  const QString user = myDir.filePath("user/");
  QDir().mkpath(user);
  store("example.org", QSettings::UserScope)->setValue("Paths/icons", user);
  store("example.org", QSettings::SystemScope)->setValue("Paths/icons", myDir.filePath("global"));
  EXPECT_EQ(user, myEnv.iconPath());
}

TEST_F(EnvTest, WithoutEntriesTheDefaultIconDirectoryIsUsedEvenWhenMissing)
{
  store("example.org", QSettings::SystemScope)->setValue("Paths/icons", myDir.filePath("gone"));
  // Given without a trailing separator, which the expected path below has.
  myEnv.setDefaultIconPath(myDir.filePath("missing"));
  RyQTestWarnings messages;
  // The default is the last resort and is returned even though the directory is missing; the
  // warnings are the only sign of it.
  EXPECT_EQ(myDir.filePath("missing/"), myEnv.iconPath());
  EXPECT_EQ(1, messages.warnings().filter("global path").size());
  EXPECT_EQ(1, messages.warnings().filter("we won't have any program icons!").size());
}

TEST_F(EnvTest, WithoutAnyIconDirectoryTheRelativeDefaultIsUsed)
{
  RyQTestWarnings messages;
  EXPECT_EQ(QString("../icons/"), myEnv.iconPath());
}

TEST_F(EnvTest, DefaultIconPathGetsOneTrailingSeparator)
{
  struct Case
  {
    QString given;
    QString stored;
  };
  // A separator is added only where none is present, and a backslash counts as one. The empty path
  // stays empty, since adding a slash would turn it into the root directory.
  const Case cases[] = {
      {"/opt/icons", "/opt/icons/"},
      {"/opt/icons/", "/opt/icons/"},
      {"C:\\icons\\", "C:\\icons\\"},
      {"", ""},
  };
  for (const Case &c : cases)
  {
    // A new environment for each case, because a path once resolved would be kept for the next.
    RyQTestEnv env;
    env.setDefaultIconPath(c.given);
    RyQTestWarnings messages;
    // An empty default counts as none, so the relative one is used.
    const QString expected = c.stored.isEmpty() ? QString("../icons/") : c.stored;
    EXPECT_EQ(expected, env.iconPath()) << qPrintable(c.given);
  }
}

TEST_F(EnvTest, SetIconPathNotifiesEveryConnectionOnce)
{
  const QString icons = myDir.filePath("icons/");
  writeImage(icons + "map/zoom.png", Qt::red);
  myEnv.setIconPath(icons);
  Receiver receiver;
  Receiver other;
  QPixmap pixmap = myEnv.getPixmap("zoom.png", "map/", &receiver, SLOT(reload()));
  EXPECT_FALSE(pixmap.isNull());
  EXPECT_EQ(QSize(4, 4), pixmap.size());
  // The same receiver and slot as in the line before, but registered again as a second connection.
  myEnv.getIconSet("zoom.png", "map/", false, &receiver, SLOT(reload()));
  myEnv.getPixmap("zoom.png", "map/", &other, SLOT(reload()));
  {
    RyQTestWarnings messages;
    // A missing file gives a null pixmap without a warning, so callers have to check for it
    // themselves.
    EXPECT_TRUE(myEnv.getPixmap("none.png", "map/").isNull());
    EXPECT_TRUE(messages.warnings().isEmpty());
    myEnv.getPixmap(QString(), QString());
    EXPECT_EQ(1, messages.assertCount("! relPathName.isNull() && !relPathName.isEmpty()"));
    EXPECT_EQ(1, messages.assertCount("! fileName.isNull() && !fileName.isEmpty()"));
  }

  RyQSignalSpy changed(&myEnv, &RyQEnv::iconPathChanged);
  myEnv.setIconPath("/elsewhere");
  // An explicitly set path is taken as it is: no separator is added, and the directory need not
  // exist.
  EXPECT_EQ(QString("/elsewhere"), myEnv.iconPath());
  EXPECT_EQ(1, changed.size());
  // Loaded twice with this receiver, so it is called twice, while the other receiver is called
  // once.
  EXPECT_EQ(2, receiver.myCount);
  EXPECT_EQ(1, other.myCount);
}

TEST_F(EnvTest, IconSetTakesItsVariantsFromTheirSubdirectories)
{
  const QString icons = myDir.filePath("icons/");
  writeImage(icons + "tools/go.png", Qt::green);
  // A variant lies in a subdirectory named after its state, and the file name repeats that state
  // as a prefix.
  writeImage(icons + "tools/active/active_go.png", Qt::yellow);
  writeImage(icons + "tools/on/on_go.png", Qt::blue);
  myEnv.setIconPath(icons);

  const QIcon withOn = myEnv.getIconSet("go.png", "tools/", true);
  ASSERT_FALSE(withOn.isNull());
  EXPECT_FALSE(withOn.availableSizes(QIcon::Normal, QIcon::Off).isEmpty());
  EXPECT_FALSE(withOn.availableSizes(QIcon::Active, QIcon::Off).isEmpty());
  // No disabled file was written, and a variant without a file is simply left out of the icon.
  EXPECT_TRUE(withOn.availableSizes(QIcon::Disabled, QIcon::Off).isEmpty()) << "no file";
  EXPECT_FALSE(withOn.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
  // The base image is green, so yellow proves that the active image came from its own file. The
  // size matches the file, so no scaling blurs the colour.
  EXPECT_EQ(QColor(Qt::yellow).rgb(),
            withOn.pixmap(QSize(4, 4), QIcon::Active, QIcon::Off).toImage().pixel(1, 1));

  const QIcon withoutOn = myEnv.getIconSet("go.png", "tools/", false);
  // The file for the on state exists, but it is loaded only when the third argument asks for it.
  EXPECT_TRUE(withoutOn.availableSizes(QIcon::Normal, QIcon::On).isEmpty());
}

TEST_F(EnvTest, ForeignAndUnknownSignalEventsAreIgnored)
{
  RyQSignalSpy complete(&myEnv, &RyQEnv::shutdownComplete);
  RyQEmitSignalEvent unknown(4711, new QVariant(1), new QVariant("two"));
  myEnv.customEvent(&unknown);
  QEvent other(QEvent::User);
  // An ordinary user event is not a signal event and must be passed over without being read as
  // one.
  myEnv.customEvent(&other);
  EXPECT_EQ(0, complete.size());

  RyQEmitSignalEvent done(RyQEnv::SHUTDOWN_COMPLETE_SIGNAL_ID);
  // The handler is called directly, so the signal has been sent by the time it returns and no
  // events need delivering.
  myEnv.customEvent(&done);
  EXPECT_EQ(1, complete.size());
}

#include "RyQEnvTest.moc"
