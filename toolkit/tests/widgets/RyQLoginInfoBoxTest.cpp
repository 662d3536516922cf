// The login form: which fields it has, when it is complete enough to
// connect, how it reads servers and ports, and the order of its lists.

#include <gtest/gtest.h>

#include <QLineEdit>
#include "RyQSignalSpy.h"

#include "RyQComboBox.h"
#include "RyQLineEdit.h"
#include "RyQLoginInfoBox.h"
#include "RyQPushButton.h"
#include "RyQStringHistoryUserPrefs.h"

namespace {
constexpr int LOGIN_FIELDS = RyQLoginInfoBox::FIELD_USER_NAME | RyQLoginInfoBox::FIELD_PASSWORD |
                             RyQLoginInfoBox::FIELD_ROBOT_SERVER;

// The histories are passed as plain pointers and may be null, which leaves the box without earlier
// entries. A caller that passes them should declare them before the box so that they outlive it.
std::unique_ptr<RyQLoginInfoBox> makeBox(int fields, bool isSingleServer = true,
                                         RyQStringHistoryUserPrefs *users = nullptr,
                                         RyQStringHistoryUserPrefs *servers = nullptr)
{
  return std::make_unique<RyQLoginInfoBox>(users, servers, nullptr, nullptr, Qt::WindowFlags(),
                                           Qt::AlignRight, fields, isSingleServer);
}
} // namespace

TEST(LoginInfoBoxTest, ConnectableOnlyWithAServerText)
{
  auto box = makeBox(LOGIN_FIELDS | RyQLoginInfoBox::FIELD_CONNECT_BUTTON);
  RyQSignalSpy connectable(box.get(), &RyQLoginInfoBox::connectableChanged);
  box->userNameBox()->setEditText("guest");
  box->passwordEdit()->setText("secret");
  EXPECT_FALSE(box->isConnectable());
  EXPECT_FALSE(box->getConnectButton()->isEnabled());

  // The first letter makes the form connectable and the second changes nothing, so a single signal
  // is expected. clear() below flips the state back and brings the second one.
  box->serverBox()->setEditText("r");
  box->serverBox()->setEditText("ro");
  EXPECT_TRUE(box->isConnectable());
  EXPECT_TRUE(box->getConnectButton()->isEnabled());
  ASSERT_EQ(1, connectable.size());
  EXPECT_TRUE(connectable[0].at(0).toBool());

  box->clear();
  EXPECT_FALSE(box->isConnectable());
  EXPECT_FALSE(box->getConnectButton()->isEnabled());
  EXPECT_EQ(2, connectable.size());
  EXPECT_TRUE(box->getPassword().isEmpty());

  // Without a server field the first text change of the user name is enough.
  auto noServer = makeBox(RyQLoginInfoBox::FIELD_USER_NAME);
  noServer->userNameBox()->setEditText("g");
  EXPECT_TRUE(noServer->isConnectable());
  // A field the box does not have reads as a null string, whereas the cleared password above is
  // merely empty.
  EXPECT_TRUE(noServer->getServerText().isNull());
  EXPECT_TRUE(noServer->getPassword().isNull());
}

TEST(LoginInfoBoxTest, ServersAndPortsAreReadFromTheText)
{
  struct Case
  {
    const char *text;
    bool isSingle;
    int count;
    int index;
    const char *host;
    int port;
  };
  // Without a port in the text, 7272 applies. A single-server box ignores the index, so 5 still
  // reads robot1. In a list, blanks around names are dropped and empty entries take no index: "a ,
  // b,,c:8000" has three servers, with c at index 2. Index 3 is past the end and gives a null host
  // with the default port.
  const Case cases[] = {
      {"robot1", true, 1, 0, "robot1", 7272},
      {"robot1:7272", true, 1, 5, "robot1", 7272},
      {"robot1:7000", true, 1, 0, "robot1", 7000},
      {"a , b,,c:8000", false, 3, 2, "c", 8000},
      {"a , b,,c", false, 3, 1, "b", 7272},
      {"a , b,,c", false, 3, 3, nullptr, 7272},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    auto box = makeBox(RyQLoginInfoBox::FIELD_ROBOT_SERVER, c.isSingle);
    box->serverBox()->setEditText(c.text);
    EXPECT_EQ(c.count, box->getServerCount());
    EXPECT_EQ(c.host == nullptr ? QString() : QString(c.host), box->getServerHostName(c.index));
    // QString treats null and empty as equal in a comparison, so null needs a check of its own.
    EXPECT_EQ(c.host == nullptr, box->getServerHostName(c.index).isNull());
    EXPECT_EQ(c.port, box->getServerPort(c.index));
  }
  // Characters outside the pattern are refused as typed.
  auto box = makeBox(RyQLoginInfoBox::FIELD_ROBOT_SERVER, true);
  // validate() takes both arguments by non-const reference and so needs variables. The space is
  // what makes this text invalid.
  int position = 0;
  QString text = "robot 1";
  EXPECT_EQ(QValidator::Invalid, box->serverBox()->validator()->validate(text, position));
}

TEST(LoginInfoBoxTest, PasswordsVerifyOnlyWhenEqualAndNotEmptyAndAreNeverShown)
{
  auto box = makeBox(RyQLoginInfoBox::FIELD_PASSWORD | RyQLoginInfoBox::FIELD_VERIFY_PASSWORD);
  EXPECT_EQ(QLineEdit::Password, box->passwordEdit()->echoMode());
  // Both fields are still empty and therefore equal, yet that does not count as verified. The
  // comparison below also minds case.
  EXPECT_FALSE(box->isPasswordVerified());
  box->passwordEdit()->setText("secret");
  box->verifyPasswordEdit()->setText("secreT");
  EXPECT_FALSE(box->isPasswordVerified());
  box->verifyPasswordEdit()->setText("secret");
  EXPECT_TRUE(box->isPasswordVerified());
  RyQSignalSpy clicked(box.get(), &RyQLoginInfoBox::connectButtonClicked);
  // Return in the password field counts as a click on connect, even though this box was made
  // without the connect button field.
  emit box->passwordEdit()->returnPressed();
  EXPECT_EQ(1, clicked.size());
}

TEST(LoginInfoBoxTest, HistoriesListTheirEarlierEntriesInOppositeOrders)
{
  RyQStringHistoryUserPrefs servers("/Servers", false);
  RyQStringHistoryUserPrefs users("/Users", false);
  // The last value set, C, becomes the current one and is left out of getHistory(), which holds
  // the earlier two as H1, H2. Both combo boxes put the current value first; servers then keep the
  // history's order and users reverse it.
  for (const char *text : {"H2", "H1", "C"})
  {
    servers.setCurrent(text);
    users.setCurrent(text);
  }
  ASSERT_EQ(QStringList({"H1", "H2"}), servers.getHistory());
  auto box = makeBox(LOGIN_FIELDS, true, &users, &servers);
  QStringList serverItems;
  QStringList userItems;
  for (int i = 0; i < box->serverBox()->count(); ++i)
    serverItems << box->serverBox()->itemText(i);
  for (int i = 0; i < box->userNameBox()->count(); ++i)
    userItems << box->userNameBox()->itemText(i);
  EXPECT_EQ(QStringList({"C", "H1", "H2"}), serverItems);
  EXPECT_EQ(QStringList({"C", "H2", "H1"}), userItems);
  // Nothing was typed: the current server from the history already fills the field.
  EXPECT_TRUE(box->isConnectable());

  box->setCurrentServer("H2");
  EXPECT_EQ(QString("H2"), box->getServerText());
  // A server that is not in the list is accepted too, and its port is read from the new text.
  box->setCurrentServer("elsewhere:9000");
  EXPECT_EQ(9000, box->getServerPort());
}
