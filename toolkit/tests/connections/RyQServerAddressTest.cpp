// A server's address as its names resolve: "localhost", this machine's own
// name and the dotted quad are one server, which their texts never say;
// a lookup's answer is known afterwards without another lookup, and one
// that has not answered is no address.  No name is looked up that would
// leave the machine.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

#include "RyQServerAddress.h"
#include "RyNameLookup.h"
#include "RyTestNameService.h"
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
    RyNameLookup lookup(name.c_str());
    ASSERT_EQ(lookup.wait(20000), RyNameLookup::FOUND);
    EXPECT_EQ(RyQServerAddress::fromLookup(lookup, 7272), loopback);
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
  EXPECT_FALSE(RyQServerAddress::fromLookup(RyNameLookup(""), 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::fromLookup(RyNameLookup(nullptr), 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::fromLookup(RyNameLookup(), 7272).isValid());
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

// A name that has not answered is no address, and known() keeps what the
// last answer read said: a name that moves is known where it went, and
// one that stops resolving is forgotten.
TEST(RyQServerAddress, OnlyAnAnswerReadMakesANameKnown)
{
  RyTestNameService::install();
  ASSERT_TRUE(RyTestNameService::answer("alma.test", "127.0.0.7"));
  ASSERT_TRUE(RyTestNameService::never("ghost.test"));

  RyNameLookup ghost("ghost.test");
  EXPECT_EQ(ghost.state(), RyNameLookup::PENDING);
  EXPECT_FALSE(RyQServerAddress::fromLookup(ghost, 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::known("ghost.test", 7272).isValid());

  EXPECT_EQ(RyQServerAddress::fromLookup(RyNameLookup("alma.test"), 7272),
            RyQServerAddress(0x7f000007, 7272));
  EXPECT_EQ(RyQServerAddress::known("ALMA.test", 7300), RyQServerAddress(0x7f000007, 7300));
  ASSERT_TRUE(RyTestNameService::answer("alma.test", "127.0.0.8"));
  EXPECT_EQ(RyQServerAddress::known("alma.test", 7272), RyQServerAddress(0x7f000007, 7272))
    << "known until an answer is read";
  EXPECT_EQ(RyQServerAddress::fromLookup(RyNameLookup("alma.test"), 7272),
            RyQServerAddress(0x7f000008, 7272));
  EXPECT_EQ(RyQServerAddress::known("alma.test", 7272), RyQServerAddress(0x7f000008, 7272));
  ASSERT_TRUE(RyTestNameService::noSuchName("alma.test"));
  EXPECT_FALSE(RyQServerAddress::fromLookup(RyNameLookup("alma.test"), 7272).isValid());
  EXPECT_FALSE(RyQServerAddress::known("alma.test", 7272).isValid());

  RyTestNameService::clear();
  RyTestNameService::uninstall();
}
