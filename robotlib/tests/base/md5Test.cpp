/*
 * Compares MD5 digests with known values, feeding each message in a single append and again in
 * pieces. Each helper uses a state of its own, in the order init, append, finish. The digest must
 * not depend on the split, so a difference between the helpers points to how partial blocks are
 * kept between appends.
 */
#include "md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string hex(const uint8_t digest[16])
{
  // Room for 32 digits and the final zero. Each snprintf writes two digits and a zero that the
  // next one overwrites; the last, at i = 15, leaves it in text[32].
  char text[33];
  for (int i = 0; i < 16; ++i)
    snprintf(text + 2 * i, 3, "%02x", digest[i]);
  return text;
}

std::string digestAtOnce(const std::string &message)
{
  md5_state state;
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const uint8_t *>(message.data()),
             static_cast<int32_t>(message.size()));
  uint8_t digest[16];
  md5_finish(&state, digest);
  return hex(digest);
}

// The piece must not be 0, or the loop would never advance. The last piece may be shorter: 62
// bytes in pieces of 7 make eight full ones and one of 6.
std::string digestInPieces(const std::string &message, size_t piece)
{
  md5_state state;
  md5_init(&state);
  for (size_t i = 0; i < message.size(); i += piece)
  {
    const size_t n = std::min(piece, message.size() - i);
    md5_append(&state, reinterpret_cast<const uint8_t *>(message.data() + i),
               static_cast<int32_t>(n));
  }
  uint8_t digest[16];
  md5_finish(&state, digest);
  return hex(digest);
}

struct Vector
{
  std::string message;
  const char *digest;
};
}

// The test suite of RFC 1321's appendix.
TEST(Md5, RfcTestSuite)
{
  const Vector vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector &v : vectors)
  {
    SCOPED_TRACE(v.message);
    EXPECT_EQ(v.digest, digestAtOnce(v.message));
    EXPECT_EQ(v.digest, digestInPieces(v.message, 1));
    EXPECT_EQ(v.digest, digestInPieces(v.message, 7));
  }
}

// Lengths around the padding and block boundaries, appended at once, byte by
// byte and in pieces that straddle the block boundary, all agree with the
// reference digests of strings of 'a'.
TEST(Md5, PaddingBoundaries)
{
  // Padding takes one byte and the length eight, so 55 bytes just fill a block of 64 (55 + 1 + 8),
  // while 56 need a second one.
  const Vector vectors[] = {
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
      {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
  };
  for (const Vector &v : vectors)
  {
    SCOPED_TRACE(v.message.size());
    EXPECT_EQ(v.digest, digestAtOnce(v.message));
    EXPECT_EQ(v.digest, digestInPieces(v.message, 1));
    EXPECT_EQ(v.digest, digestInPieces(v.message, 63));
    EXPECT_EQ(v.digest, digestInPieces(v.message, 65));
  }
}

TEST(Md5, ZeroOrNegativeCountAddsNothing)
{
  md5_state state;
  md5_init(&state);
  const uint8_t byte = 'x';
  md5_append(&state, &byte, 0);
  // Read as unsigned, -5 would be a huge count, far past the single byte here.
  md5_append(&state, &byte, -5);
  uint8_t digest[16];
  md5_finish(&state, digest);
  EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", hex(digest));
}
