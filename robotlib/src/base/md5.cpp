/*
 * Computes an MD5 digest over data that arrives in pieces. Call md5_init(), then md5_append() as
 * often as needed, then md5_finish(), which pads through md5_append() itself. The state holds the
 * four chaining words, the message length in bits and up to 63 bytes waiting in buf for a full
 * block, while md5_process() folds in one 64-byte block at a time.
 */
#include "md5.h"

#include <cstring>

namespace
{
// n must be 1 to 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t rotl(uint32_t x, int n)
{
  return (x << n) | (x >> (32 - n));
}

// The four rounds' functions, in the forms that need the fewest operations.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// A bitwise choice by z: x where its bit is 1, y where it is 0. With x = 1, y = 0, z = 1 it gives
// 0 ^ (1 & 1) = 1. F chooses between y and z by x in the same way.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// One step: a = b + ((a + f(b, c, d) + x + t) <<< s).
#define MD5_STEP(f, a, b, c, d, x, t, s) a = b + rotl(a + f(b, c, d) + (x) + (t), s)
}

void md5_init(md5_state *state)
{
  // One 64-bit count in two words, the low word first.
  state->count[0] = 0;
  state->count[1] = 0;
  state->abcd[0] = 0x67452301;
  state->abcd[1] = 0xefcdab89;
  state->abcd[2] = 0x98badcfe;
  state->abcd[3] = 0x10325476;
}

// block must give 64 readable bytes but needs no alignment, since the words are built byte by
// byte.
void md5_process(md5_state *state, const uint8_t *block)
{
  uint32_t X[16];
  // The message words are little-endian whatever the host's byte order.
  for (int i = 0; i < 16; ++i)
    X[i] = static_cast<uint32_t>(block[4 * i]) |
           static_cast<uint32_t>(block[4 * i + 1]) << 8 |
           static_cast<uint32_t>(block[4 * i + 2]) << 16 |
           static_cast<uint32_t>(block[4 * i + 3]) << 24;

  // The 64 steps written out (RFC 1321, 3.4): map files are digested while
  // they are read and written, so this runs over every byte of them.
  uint32_t a = state->abcd[0], b = state->abcd[1], c = state->abcd[2], d = state->abcd[3];
  MD5_STEP(F, a, b, c, d, X[0], 0xd76aa478, 7);
  MD5_STEP(F, d, a, b, c, X[1], 0xe8c7b756, 12);
  MD5_STEP(F, c, d, a, b, X[2], 0x242070db, 17);
  MD5_STEP(F, b, c, d, a, X[3], 0xc1bdceee, 22);
  MD5_STEP(F, a, b, c, d, X[4], 0xf57c0faf, 7);
  MD5_STEP(F, d, a, b, c, X[5], 0x4787c62a, 12);
  MD5_STEP(F, c, d, a, b, X[6], 0xa8304613, 17);
  MD5_STEP(F, b, c, d, a, X[7], 0xfd469501, 22);
  MD5_STEP(F, a, b, c, d, X[8], 0x698098d8, 7);
  MD5_STEP(F, d, a, b, c, X[9], 0x8b44f7af, 12);
  MD5_STEP(F, c, d, a, b, X[10], 0xffff5bb1, 17);
  MD5_STEP(F, b, c, d, a, X[11], 0x895cd7be, 22);
  MD5_STEP(F, a, b, c, d, X[12], 0x6b901122, 7);
  MD5_STEP(F, d, a, b, c, X[13], 0xfd987193, 12);
  MD5_STEP(F, c, d, a, b, X[14], 0xa679438e, 17);
  MD5_STEP(F, b, c, d, a, X[15], 0x49b40821, 22);

  // The later rounds take the words in other orders, modulo 16: this one starts at 1 and steps by
  // 5 (1, 6, 11, 0), the third starts at 5 and steps by 3, the fourth starts at 0 and steps by 7.
  MD5_STEP(G, a, b, c, d, X[1], 0xf61e2562, 5);
  MD5_STEP(G, d, a, b, c, X[6], 0xc040b340, 9);
  MD5_STEP(G, c, d, a, b, X[11], 0x265e5a51, 14);
  MD5_STEP(G, b, c, d, a, X[0], 0xe9b6c7aa, 20);
  MD5_STEP(G, a, b, c, d, X[5], 0xd62f105d, 5);
  MD5_STEP(G, d, a, b, c, X[10], 0x02441453, 9);
  MD5_STEP(G, c, d, a, b, X[15], 0xd8a1e681, 14);
  MD5_STEP(G, b, c, d, a, X[4], 0xe7d3fbc8, 20);
  MD5_STEP(G, a, b, c, d, X[9], 0x21e1cde6, 5);
  MD5_STEP(G, d, a, b, c, X[14], 0xc33707d6, 9);
  MD5_STEP(G, c, d, a, b, X[3], 0xf4d50d87, 14);
  MD5_STEP(G, b, c, d, a, X[8], 0x455a14ed, 20);
  MD5_STEP(G, a, b, c, d, X[13], 0xa9e3e905, 5);
  MD5_STEP(G, d, a, b, c, X[2], 0xfcefa3f8, 9);
  MD5_STEP(G, c, d, a, b, X[7], 0x676f02d9, 14);
  MD5_STEP(G, b, c, d, a, X[12], 0x8d2a4c8a, 20);

  MD5_STEP(H, a, b, c, d, X[5], 0xfffa3942, 4);
  MD5_STEP(H, d, a, b, c, X[8], 0x8771f681, 11);
  MD5_STEP(H, c, d, a, b, X[11], 0x6d9d6122, 16);
  MD5_STEP(H, b, c, d, a, X[14], 0xfde5380c, 23);
  MD5_STEP(H, a, b, c, d, X[1], 0xa4beea44, 4);
  MD5_STEP(H, d, a, b, c, X[4], 0x4bdecfa9, 11);
  MD5_STEP(H, c, d, a, b, X[7], 0xf6bb4b60, 16);
  MD5_STEP(H, b, c, d, a, X[10], 0xbebfbc70, 23);
  MD5_STEP(H, a, b, c, d, X[13], 0x289b7ec6, 4);
  MD5_STEP(H, d, a, b, c, X[0], 0xeaa127fa, 11);
  MD5_STEP(H, c, d, a, b, X[3], 0xd4ef3085, 16);
  MD5_STEP(H, b, c, d, a, X[6], 0x04881d05, 23);
  MD5_STEP(H, a, b, c, d, X[9], 0xd9d4d039, 4);
  MD5_STEP(H, d, a, b, c, X[12], 0xe6db99e5, 11);
  MD5_STEP(H, c, d, a, b, X[15], 0x1fa27cf8, 16);
  MD5_STEP(H, b, c, d, a, X[2], 0xc4ac5665, 23);

  MD5_STEP(I, a, b, c, d, X[0], 0xf4292244, 6);
  MD5_STEP(I, d, a, b, c, X[7], 0x432aff97, 10);
  MD5_STEP(I, c, d, a, b, X[14], 0xab9423a7, 15);
  MD5_STEP(I, b, c, d, a, X[5], 0xfc93a039, 21);
  MD5_STEP(I, a, b, c, d, X[12], 0x655b59c3, 6);
  MD5_STEP(I, d, a, b, c, X[3], 0x8f0ccc92, 10);
  MD5_STEP(I, c, d, a, b, X[10], 0xffeff47d, 15);
  MD5_STEP(I, b, c, d, a, X[1], 0x85845dd1, 21);
  MD5_STEP(I, a, b, c, d, X[8], 0x6fa87e4f, 6);
  MD5_STEP(I, d, a, b, c, X[15], 0xfe2ce6e0, 10);
  MD5_STEP(I, c, d, a, b, X[6], 0xa3014314, 15);
  MD5_STEP(I, b, c, d, a, X[13], 0x4e0811a1, 21);
  MD5_STEP(I, a, b, c, d, X[4], 0xf7537e82, 6);
  MD5_STEP(I, d, a, b, c, X[11], 0xbd3af235, 10);
  MD5_STEP(I, c, d, a, b, X[2], 0x2ad7d2bb, 15);
  MD5_STEP(I, b, c, d, a, X[9], 0xeb86d391, 21);

  // Adding to the old words instead of replacing them chains this block to those before it.
  state->abcd[0] += a;
  state->abcd[1] += b;
  state->abcd[2] += c;
  state->abcd[3] += d;
}

#undef MD5_STEP

void md5_append(md5_state *state, const uint8_t *data, int32_t nbytes)
{
  if (nbytes <= 0 || data == nullptr)
    return;
  const uint32_t n = static_cast<uint32_t>(nbytes);
  const uint32_t offset = (state->count[0] >> 3) & 63;
  const uint32_t nbits = n << 3;

  // n << 3 drops the top three bits of n, and n >> 29 puts them in the high word: 536870912 bytes
  // give nbits 0 and add 1 there. A low word smaller than what was just added has wrapped, hence
  // the carry.
  state->count[1] += n >> 29;
  state->count[0] += nbits;
  if (state->count[0] < nbits)
    state->count[1]++;

  const uint8_t *p = data;
  uint32_t left = n;
  if (offset != 0)
  {
    // With 60 bytes waiting and 10 new ones, 4 complete the block, it is processed and 6 remain.
    const uint32_t copy = offset + left > 64 ? 64 - offset : left;
    std::memcpy(state->buf + offset, p, copy);
    if (offset + copy < 64)
      return;
    p += copy;
    left -= copy;
    md5_process(state, state->buf);
  }
  // Whole blocks straight from the caller's memory.
  for (; left >= 64; p += 64, left -= 64)
    md5_process(state, p);
  if (left)
    std::memcpy(state->buf, p, left);
}

void md5_finish(md5_state *state, uint8_t digest[16])
{
  static const uint8_t pad[64] = {0x80};
  uint8_t length[8];
  // Taken before the padding, because md5_append() counts padding bytes too.
  for (int i = 0; i < 8; ++i)
    length[i] = static_cast<uint8_t>(state->count[i >> 2] >> ((i & 3) << 3));
  // Pad to 56 bytes modulo 64, then the bit length.
  const uint32_t used = (state->count[0] >> 3) & 63;
  // Gives 1 to 64 bytes: 55 used need 1, 56 need 64, 0 need 56. The 8 length bytes then complete a
  // block, so nothing is left waiting. The state has now taken in the padding and needs md5_init()
  // before a new message.
  md5_append(state, pad, static_cast<int32_t>(((55 - used) & 63) + 1));
  md5_append(state, length, 8);
  for (int i = 0; i < 16; ++i)
    digest[i] = static_cast<uint8_t>(state->abcd[i >> 2] >> ((i & 3) << 3));
}
