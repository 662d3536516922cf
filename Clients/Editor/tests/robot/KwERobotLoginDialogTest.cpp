// Logging in to our own robot server on 127.0.0.1 through the login
// dialog: a wrong password is told and leaves no connection; the right one
// hands the server to the task and goes into the histories (never the
// password); a user without file rights is told why the server cannot be
// used and keeps the connection, which serves only the same login again; a
// login the server refuses for a reason it words is told in its words.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QStringList>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KwERobotLoginDialog.h"
#include "KwETestCentralServer.h"
#include "KwETestFileServer.h"
#include "KwETestSupport.h"
#include "KwEToolkitInitializer.h"
#include "RyClientBase.h"
#include "RyQActionPlusString.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQLabel.h"
#include "RyQLineEdit.h"
#include "RyQLoginInfoBox.h"
#include "RyQPushButton.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQUnansweringPorts.h"
#include "RyQUserNameUserPrefs.h"
#include "RySocket.h"
#include "RyTestNameService.h"

namespace
{

class KwERobotLoginDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    kweUseSettingsIn(myDir.path());
    ASSERT_TRUE(myServer.start());
    RyQEnv *env = RyQEnv::getIt();
    myDialog = std::make_unique<KwERobotLoginDialog>(
        "Test - Robot Login", KwERobotLoginDialog::FILE_OPERATIONS, &myChooser,
        env->getUserNameUserPrefs(), env->getRobotServerUserPrefs(), nullptr, "loginDlg", true);
    QObject::connect(&myChooser, &RyQActionPlusString::activated,
                     [this](const QString &name) { myChosen << name; });
    myDialog->show();
  }

  void TearDown() override
  {
    myDialog.reset();
    kweShutdownRobots();
    myServer.stop();
  }

  /// Fills the form and presses Connect; returns when the attempt is over.
  void login(const QString &user, const QString &password)
  {
    loginTo(myServer.name(), user, password);
  }

  /// The same, to the server given as the person types it.
  void loginTo(const QString &server, const QString &user, const QString &password)
  {
    RyQLoginInfoBox *box = myDialog->loginBox();
    box->userNameBox()->setEditText(user);
    box->passwordEdit()->setText(password);
    box->serverBox()->setEditText(server);
    ASSERT_TRUE(myDialog->connectButton()->isEnabled());
    myDialog->connectButton()->click();
    ASSERT_FALSE(myDialog->isConnecting());
  }

  static RyQPushButton *findChildButton(QWidget *parent, const char *name)
  {
    return parent->findChild<RyQPushButton *>(QString::fromLatin1(name));
  }

  int robotId() { return RyQEnv::getIt()->findRobotId(myServer.name()); }

  /// Every settings file of the test, as one text.
  QByteArray allSettings()
  {
    QByteArray text;
    QDirIterator files(myDir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
      text += kweReadFile(files.next());
    return text;
  }

  QTemporaryDir myDir;
  KwETestFileServer myServer;
  RyQActionPlusString myChooser{QString(), nullptr};
  QStringList myChosen;
  std::unique_ptr<KwERobotLoginDialog> myDialog;
};

} // namespace

TEST_F(KwERobotLoginDialogTest, AWrongPasswordIsToldAndLeavesNoConnection)
{
  login("ann", "guess");
  EXPECT_EQ(myDialog->statusLabel()->text(),
            QString("Invalid user/password for %1").arg(myServer.name()));
  EXPECT_TRUE(kweWaitFor([this] { return robotId() == 0; })) << "the attempt's toolkit stays";
  EXPECT_TRUE(myChosen.isEmpty());
  EXPECT_TRUE(myDialog->isVisible());
  EXPECT_TRUE(myDialog->loginBox()->getPassword().isEmpty()) << "the password is emptied";
  EXPECT_TRUE(myDialog->loginBox()->isEnabled());
}

TEST_F(KwERobotLoginDialogTest, TheRightPasswordHandsTheServerToTheTaskAndIsNotKept)
{
  login("ann", "secret");
  ASSERT_EQ(myChosen, QStringList{myServer.name()});
  EXPECT_FALSE(myDialog->isVisible());
  EXPECT_EQ(myDialog->result(), QDialog::Accepted);
  auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(RyQEnv::getIt()->getToolkit(robotId()));
  ASSERT_NE(toolkit, nullptr);
  EXPECT_TRUE(toolkit->isConnected());
  EXPECT_EQ(RyQEnv::getIt()->getRobotServerUserPrefs()->getCurrent(), myServer.name());
  EXPECT_EQ(RyQEnv::getIt()->getUserNameUserPrefs()->getCurrent(), "ann");
  EXPECT_TRUE(myDialog->loginBox()->getPassword().isEmpty());
  const QByteArray settings = allSettings();
  EXPECT_TRUE(settings.contains("ann")) << "the histories were saved";
  EXPECT_FALSE(settings.contains("secret")) << "a password went into the settings";

  // Shown again it starts afresh; the same login reuses the connection.
  myDialog->show();
  EXPECT_EQ(myDialog->statusLabel()->text(),
            "Please enter the user and robot information, and then press Connect.");
  const int firstId = robotId();
  login("ann", "secret");
  EXPECT_EQ(robotId(), firstId) << "no second connection for the same login";
  EXPECT_EQ(myChosen.size(), 2);
}

TEST_F(KwERobotLoginDialogTest, AnOpenConnectionServesOnlyItsOwnLogin)
{
  KwEBoxAnswers boxes;
  // bob may log in but not transfer files: he is told, and the connection
  // stays for him.
  login("bob", "pw");
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], QString("Robot %1 does not support file operations for this "
                                    "user.\n\nPlease select another robot server.\n")
                                .arg(myServer.name()));
  EXPECT_TRUE(myChosen.isEmpty());
  EXPECT_TRUE(myDialog->isVisible());
  const int bobsId = robotId();
  ASSERT_NE(bobsId, 0);
  login("bob", "pw");
  EXPECT_EQ(robotId(), bobsId) << "the same login reuses the connection";
  EXPECT_EQ(boxes.texts.size(), 2);

  // The same user with another password is not let in through bob's open
  // connection: it is closed and the new login is refused by the server.
  login("bob", "guess");
  EXPECT_TRUE(kweWaitFor([this] { return robotId() == 0; }));
  EXPECT_EQ(boxes.texts.size(), 2);
  EXPECT_EQ(myDialog->statusLabel()->text(),
            QString("Invalid user/password for %1").arg(myServer.name()));

  // Another user gets a connection of their own.
  login("bob", "pw");
  ASSERT_NE(robotId(), 0);
  login("ann", "secret");
  EXPECT_EQ(myChosen, QStringList{myServer.name()});
  auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(RyQEnv::getIt()->getToolkit(robotId()));
  ASSERT_NE(toolkit, nullptr);
  EXPECT_STREQ(toolkit->userInfo().getUserName(), "ann");
}

TEST_F(KwERobotLoginDialogTest, ALoginBeyondTheConnectionsAUserMayHaveIsToldInTheServersWords)
{
  // ann may have one connection, which another program holds.
  myServer.server().setLoggedInBounds(1, 128);
  RyClientBase other;
  ASSERT_TRUE(other.blockingConnect("127.0.0.1", myServer.port(), false, "ann", "secret"));
  login("ann", "secret");
  EXPECT_EQ(myDialog->statusLabel()->text(),
            QString("The connection to %1 was rejected for unknown reasons.  Please consult "
                    "your robot administrator. (User ann has as many connections to this server "
                    "as it allows one user (1); close one and try again.)")
                .arg(myServer.name()));
  EXPECT_TRUE(kweWaitFor([this] { return robotId() == 0; })) << "the attempt's toolkit stays";
  EXPECT_TRUE(myChosen.isEmpty());
  EXPECT_TRUE(myDialog->isVisible());

  // Once the other connection has gone, the same login gets in.
  other.disconnect();
  ASSERT_TRUE(kweWaitFor([this] { return myServer.server().getLoggedInCount() == 0; }));
  login("ann", "secret");
  EXPECT_EQ(myChosen, QStringList{myServer.name()});
}

namespace
{
/// Types the text into the dialog's focus widget (the one that has the
/// keyboard while the dialog is the active window), key by key, as a
/// person does; false when none has the focus.
bool typeIntoFocus(QWidget *dialog, const QString &text)
{
  for (const QChar c : text) {
    QWidget *focus = dialog->focusWidget();
    if (focus == nullptr)
      return false;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(focus, &release);
  }
  return true;
}

bool hasFocusIn(QWidget *dialog, QWidget *field)
{
  QWidget *focus = dialog->focusWidget();
  return focus != nullptr && field != nullptr && focus->isEnabled() &&
         (focus == field || field->isAncestorOf(focus));
}

std::string focusName(QWidget *dialog)
{
  QWidget *focus = dialog->focusWidget();
  return focus != nullptr ? focus->metaObject()->className() + std::string(" ") +
                                focus->objectName().toStdString()
                          : std::string("no focus");
}
} // namespace

// After an attempt that failed the keyboard is where the person types
// next: the password field, its text selected, after a refused login (so
// the password is typed again and Return pressed); the server field after
// a server that cannot be used.
TEST_F(KwERobotLoginDialogTest, AfterAFailedAttemptTheFieldToTypeAgainHasTheFocus)
{
  struct Case
  {
    const char *name;
    const char *user;
    const char *password;
    bool isPasswordNext;
  };
  // The refusals come last: the server pauses an address from its third
  // wrong login on, so the right password typed after the second gets in.
  const Case cases[] = {
      {"no file rights", "bob", "pw", false},
      {"unknown user", "zed", "secret", true},
      {"wrong password", "ann", "guess", true},
  };
  KwEBoxAnswers boxes;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RyQLoginInfoBox *box = myDialog->loginBox();
    box->serverBox()->setFocus();
    login(c.user, c.password);
    ASSERT_TRUE(myDialog->isVisible());
    EXPECT_TRUE(box->isEnabled());
    if (c.isPasswordNext) {
      EXPECT_TRUE(hasFocusIn(myDialog.get(), box->passwordEdit())) << focusName(myDialog.get());
      EXPECT_EQ(box->passwordEdit()->selectedText(), box->passwordEdit()->text());
    } else {
      EXPECT_TRUE(hasFocusIn(myDialog.get(), box->serverBox())) << focusName(myDialog.get());
      EXPECT_EQ(box->serverBox()->lineEdit()->selectedText(), myServer.name());
    }
  }
  EXPECT_EQ(boxes.texts.size(), 1);

  // After the refused login, the right password typed at once and Return.
  ASSERT_TRUE(typeIntoFocus(myDialog.get(), "secret"));
  EXPECT_EQ(myDialog->loginBox()->getPassword(), "secret");
  // Return: Connect is the default button.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  ASSERT_NE(myDialog->focusWidget(), nullptr);
  QCoreApplication::sendEvent(myDialog->focusWidget(), &enter);
  EXPECT_TRUE(kweWaitFor([this] { return !myChosen.isEmpty(); }));
  EXPECT_EQ(myChosen, QStringList{myServer.name()});
}

// A login under another name of a server the editor is connected to (a
// robot reached through a central server, under its dotted quad) is that
// connection: the robot's server sees no second login, and the task gets
// the connection's robot; the central server under another name gets no
// second login or list of robots either.  Cancel while the server's name
// is slow to answer ends the attempt at once, makes nothing and ends
// nothing.  And a connection in use serves only its own login there too: a
// wrong password is refused by the server, never let in through it.
TEST_F(KwERobotLoginDialogTest, ALoginUnderAnotherNameOfAConnectedServerUsesItsConnection)
{
  RyTestNameService::clear();
  RyTestNameService::install();
  ASSERT_TRUE(RyTestNameService::answer("alma.test", "127.0.0.1"));
  ASSERT_TRUE(RyTestNameService::answer("hub.test", "127.0.0.1"));
  ASSERT_TRUE(RyTestNameService::answer("slow.test", "127.0.0.1"));
  ASSERT_TRUE(RyTestNameService::hold("slow.test"));
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", myServer.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  RyQEnv *env = RyQEnv::getIt();
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  ASSERT_NE(initializer->connectToServer(RyQUserInfo("ann", "secret"),
                                         RyQRobotServerInfo("127.0.0.1", central.port(), "hub")),
            0);
  QPointer<RyQRobotToolkit> alma = env->getToolkit(env->findRobotId("Alma"));
  ASSERT_TRUE(kweWaitFor([&alma] { return alma && alma->isConnected(); }));
  const int listRequests = central.listRequests();
  KwEBoxAnswers boxes;
  const QString port = QString::number(myServer.port());

  for (const QString &server : {"localhost:" + port, "alma.test:" + port,
                                QString::fromStdString(RySocket::getOwnHostName()) + ":" + port})
  {
    SCOPED_TRACE(server.toStdString());
    myChosen.clear();
    myDialog->show();
    loginTo(server, "ann", "secret");
    EXPECT_EQ(myChosen, QStringList{"Alma"}) << myDialog->statusLabel()->text().toStdString();
    EXPECT_FALSE(myDialog->isVisible());
    EXPECT_EQ(myServer.server().getMostClients(), 1) << "a second login to the robot";
    EXPECT_EQ(RyQEnv::getIt()->getRobotServerUserPrefs()->getCurrent(), server);
    EXPECT_TRUE(alma && !alma->isShutdownStarted());
  }

  {
    SCOPED_TRACE("the central server under another name");
    myChosen.clear();
    myDialog->show();
    loginTo("hub.test:" + QString::number(central.port()), "ann", "secret");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_TRUE(boxes.texts[0].contains("does not support file operations"));
    EXPECT_TRUE(myChosen.isEmpty());
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(central.listRequests(), listRequests);
    myDialog->reject();
  }

  {
    SCOPED_TRACE("Cancel while the server's name is slow to answer");
    myDialog->show();
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, myDialog.get(), [this] {
      if (myDialog->isConnecting() && RyTestNameService::waiting() == 1)
        findChildButton(myDialog.get(), "cancelButton")->click();
    });
    cancel.start(5);
    loginTo("slow.test:" + port, "ann", "secret");
    cancel.stop();
    EXPECT_FALSE(myDialog->isVisible());
    EXPECT_EQ(myDialog->result(), QDialog::Rejected);
    EXPECT_EQ(RyTestNameService::waiting(), 1) << "the attempt waited for the name";
    EXPECT_EQ(env->findRobotId("slow.test:" + port), 0);
    RyTestNameService::release("slow.test");
    ASSERT_TRUE(kweWaitFor([] { return RyTestNameService::waiting() == 0; }));
    for (int i = 0; i < 20; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(env->findRobotId("slow.test:" + port), 0);
    EXPECT_TRUE(alma && !alma->isShutdownStarted()) << "the cancel ended a connection in use";
    EXPECT_EQ(myServer.server().getMostClients(), 1);
  }

  {
    SCOPED_TRACE("a wrong password under another name");
    myChosen.clear();
    myDialog->show();
    loginTo("localhost:" + port, "ann", "guess");
    EXPECT_TRUE(myChosen.isEmpty());
    EXPECT_EQ(myDialog->statusLabel()->text(),
              QString("Invalid user/password for localhost:%1").arg(port));
  }
  central.stop();
  RyTestNameService::clear();
  RyTestNameService::uninstall();
}

// A login under another name of a connected robot, whose name answers only
// after the login's wait for it (the connect time-out, 1 s here): the
// name is compared by its address once it answers, in the attempt or in
// the one after it, and the connection in use serves the login (one login
// at the robot's server, so its questions come up once).  A login of
// another user closes the connection in use first and logs in at that
// address itself.
TEST_F(KwERobotLoginDialogTest, ALoginWhoseNameAnswersLateIsComparedByItsAddressThen)
{
  struct Case
  {
    const char *what;
    int delayMs;
    const char *user;
    const char *password;
  };
  const std::vector<Case> cases = {
    {"the name answers in the login's first attempt", 1300, "ann", "secret"},
    {"the name answers in the attempt after it", 2600, "ann", "secret"},
    {"another user, the name answering late", 1300, "cal", "pw"},
  };
  KwEConnectTimeout timeout(1);
  RyTestNameService::clear();
  RyTestNameService::install();
  RyQEnv *env = RyQEnv::getIt();
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  const QString port = QString::number(myServer.port());
  int n = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    KwETestCentralServer central;
    central.setRobots({{"127.0.0.1", myServer.port(), "Alma"}});
    ASSERT_TRUE(central.start());
    const int mostBefore = myServer.server().getMostClients();
    ASSERT_NE(initializer->connectToServer(RyQUserInfo("ann", "secret"),
                                           RyQRobotServerInfo("127.0.0.1", central.port(), "hub")),
              0);
    QPointer<RyQRobotToolkit> alma = env->getToolkit(env->findRobotId("Alma"));
    ASSERT_TRUE(kweWaitFor([&alma] { return alma && alma->isConnected(); }));
    const std::string name = "alias" + std::to_string(++n) + ".test";
    ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1", c.delayMs));
    myChosen.clear();
    myDialog->show();
    loginTo(QString::fromStdString(name) + ":" + port, c.user, c.password);
    EXPECT_EQ(RyTestNameService::lookups(name), 1) << "the name was asked twice";
    if (std::string(c.user) == "ann")
    {
      EXPECT_EQ(myChosen, QStringList{"Alma"}) << myDialog->statusLabel()->text().toStdString();
      EXPECT_TRUE(alma && !alma->isShutdownStarted());
      EXPECT_EQ(myServer.server().getMostClients(), std::max(mostBefore, 1))
        << "a second login to the robot";
    }
    else
    {
      EXPECT_EQ(myChosen, QStringList{QString::fromStdString(name) + ":" + port})
        << myDialog->statusLabel()->text().toStdString();
      EXPECT_TRUE(alma.isNull() || alma->isShutdownStarted()) << "the other login's stays";
      EXPECT_TRUE(kweWaitFor([this] { return myServer.server().getNumClients() == 1; }))
        << "two connections at once";
    }
    EXPECT_FALSE(myDialog->isVisible());
    kweShutdownRobots();
    central.stop();
    ASSERT_TRUE(kweWaitFor([this] { return myServer.server().getNumClients() == 0; }));
  }
  RyTestNameService::clear();
  RyTestNameService::uninstall();
}

// A login by number to a robot that a central server's robot joining
// brings up (its toolkit made, its server not listening yet): the login
// takes that connection, and completes once the robot is up; when that
// connection goes first (the robot leaves the central server), the login
// goes on by itself and completes once the robot is up.
TEST_F(KwERobotLoginDialogTest, ALoginBesideAJoinOfTheRobotStillComingUpCompletes)
{
  enum Road
  {
    COMES_UP,
    LEAVES_FIRST
  };
  for (Road road : {COMES_UP, LEAVES_FIRST})
  {
    SCOPED_TRACE(road == COMES_UP ? "the robot comes up" : "the joined robot leaves first");
    const KwEConnectTimeout timeout(10);
    RyQEnv *env = RyQEnv::getIt();
    KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
    // A port nobody listens on yet, held refusing until the robot does.
    RyQUnansweringPorts refusing(RyQUnansweringPorts::REFUSED, 1);
    ASSERT_EQ(refusing.count(), 1);
    const int port = refusing.port(0);
    KwETestFileServer robot;
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());
    ASSERT_NE(initializer->connectToServer(RyQUserInfo("ann", "secret"),
                                           RyQRobotServerInfo("127.0.0.1", central.port(), "hub")),
              0);
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
    const KwETestCentralServer::Robot joining{"127.0.0.1", port, "robotJ"};
    central.announceJoining(joining);
    ASSERT_TRUE(kweWaitFor([&] {
      const int j = env->findRobotId("robotJ");
      auto *client = qobject_cast<RyQClientRobotToolkit *>(j != 0 ? env->getToolkit(j) : nullptr);
      return client != nullptr && client->getFailedConnectAttempts() > 0;
    }));
    myChosen.clear();
    myDialog->show();
    RyQLoginInfoBox *box = myDialog->loginBox();
    box->userNameBox()->setEditText("ann");
    box->passwordEdit()->setText("secret");
    box->serverBox()->setEditText(QStringLiteral("127.0.0.1:%1").arg(port));
    myDialog->connectButton()->click();
    EXPECT_TRUE(myDialog->isConnecting()) << "the robot is not up yet";
    // The robot comes up, once the joined robot has gone when it leaves
    // first (the login's own attempt then waits for it, inside the test's
    // wait).
    bool isStarted = false;
    QTimer upLater;
    QObject::connect(&upLater, &QTimer::timeout, myDialog.get(), [&] {
      const int j = env->findRobotId("robotJ");
      if (!isStarted && (road == COMES_UP || j == 0 || env->getToolkit(j)->isShutdownStarted()))
      {
        refusing.release(0);
        isStarted = robot.start(port);
        ASSERT_TRUE(isStarted);
      }
    });
    if (road == LEAVES_FIRST)
      central.announceLeaving(joining);
    upLater.start(5);
    EXPECT_TRUE(kweWaitFor([this] { return !myChosen.isEmpty(); }))
      << myDialog->statusLabel()->text().toStdString();
    EXPECT_EQ(myChosen, QStringList{road == COMES_UP ? QStringLiteral("robotJ")
                                                     : QStringLiteral("127.0.0.1:%1").arg(port)});
    upLater.stop();
    EXPECT_TRUE(isStarted);
    EXPECT_FALSE(myDialog->isVisible());
    EXPECT_EQ(robot.server().getMostClients(), 1) << "two logins at the robot";
    kweShutdownRobots();
    central.stop();
    robot.stop();
  }
}

TEST(KwERobotLoginDialogAbility, ExplainsWhatTheServerLacks)
{
  // Without a toolkit.
  EXPECT_EQ(KwERobotLoginDialog::checkServerAbility(nullptr, 0),
            "An unknown error occurred.\n\nPlease select another robot.");
  EXPECT_FALSE(KwERobotLoginDialog::hasServerAbility(nullptr, 0));
}
