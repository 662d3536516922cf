// A server's address as its names resolve: "localhost", this machine's own
// name and the dotted quad are one server, which their texts never say;
// the lookup runs on a thread of its own, and its answer is known
// afterwards without another lookup.  No name is looked up that would
// leave the machine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

#include "RyQServerAddress.h"
#include "RyQServerLookupThread.h"
#include "RySocket.h"

TEST(RyQServerAddress, NamesOfThisMachineAreOneAddress)
{
  const RyQServerAddress loopback(0x7f000001, 7272);
  EXPECT_TRUE(loopback.isValid());
  EXPECT_EQ(loopback.toString(), "127.0.0.1:7272");

  // A dotted quad needs no lookup; a name is unknown until looked up.
  EXPECT_EQ(RyQServerAddress::fromNumericHost("127.0.0.1", 7272), loopback);
  EXPECT_EQ(RyQServerAddress::known("127.0.0.1", 7272), loopback);
  EXPECT_FALSE(RyQServerAddress::fromNumericHost("localhost", 7272).isValid());

  const std::string own = RySocket::getOwnHostName();
  ASSERT_FALSE(own.empty());
  for (const std::string &name : {std::string("localhost"), std::string("LocalHost"), own})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(RyQServerAddress::lookUp(name.c_str(), 7272), loopback);
    EXPECT_EQ(RyQServerAddress::known(name.c_str(), 7272), loopback);
    // The port is the entry's own.
    EXPECT_EQ(RyQServerAddress::known(name.c_str(), 7273), RyQServerAddress(0x7f000001, 7273));
    EXPECT_NE(RyQServerAddress::known(name.c_str(), 7273), loopback);
  }
  EXPECT_EQ(RyQServerAddress::known("LOCALHOST", 7272), loopback) << "names match without case";
}

TEST(RyQServerAddress, NoAddressIsNoServer)
{
  EXPECT_FALSE(RyQServerAddress().isValid());
  EXPECT_EQ(RyQServerAddress().toString(), QString());
  EXPECT_FALSE(RyQServerAddress(0x7f000001, 0).isValid());
  EXPECT_FALSE(RyQServerAddress(0x7f000001, 70000).isValid());
  EXPECT_FALSE(RyQServerAddress(0, 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::lookUp("", 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::lookUp(nullptr, 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::known(nullptr, 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::fromNumericHost("127.0.0.1.5", 7272).isValid());

  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(0x7f000001);
  address.sin_port = htons(7272);
  EXPECT_EQ(RyQServerAddress::fromSocketAddress(address), RyQServerAddress(0x7f000001, 7272));
  address.sin_family = AF_INET6;
  EXPECT_FALSE(RyQServerAddress::fromSocketAddress(address).isValid());
}

TEST(RyQServerAddress, ALookupRunsOffTheCallersThreadAndTellsItsEnd)
{
  RyQServerLookupThread lookup("localhost", 8181);
  EXPECT_FALSE(lookup.address().isValid()) << "nothing before the end";
  QEventLoop loop;
  QObject::connect(&lookup, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  lookup.start();
  loop.exec();
  ASSERT_TRUE(lookup.wait(20000));
  EXPECT_EQ(lookup.address(), RyQServerAddress(0x7f000001, 8181));
}
