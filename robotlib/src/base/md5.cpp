#include "md5.h"

#include <cstring>

namespace
{
inline uint32_t rotl(uint32_t x, int n)
{
  return (x << n) | (x >> (32 - n));
}

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & z) | (y & ~z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// T[i] = floor(2^32 * abs(sin(i + 1)))
const uint32_t T[64] = {
  0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a,
  0xa8304613, 0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be,
  0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340,
  0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
  0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8,
  0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c,
  0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
  0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
  0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92,
  0xffeff47d, 0x85845dd1, 0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1,
  0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

const int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
}

void md5_init(md5_state *state)
{
  state->count[0] = 0;
  state->count[1] = 0;
  state->abcd[0] = 0x67452301;
  state->abcd[1] = 0xefcdab89;
  state->abcd[2] = 0x98badcfe;
  state->abcd[3] = 0x10325476;
}

void md5_process(md5_state *state, const uint8_t *block)
{
  uint32_t X[16];
  // The message words are little-endian whatever the host's byte order.
  for (int i = 0; i < 16; ++i)
    X[i] = static_cast<uint32_t>(block[4 * i]) |
           static_cast<uint32_t>(block[4 * i + 1]) << 8 |
           static_cast<uint32_t>(block[4 * i + 2]) << 16 |
           static_cast<uint32_t>(block[4 * i + 3]) << 24;

  uint32_t a = state->abcd[0], b = state->abcd[1], c = state->abcd[2], d = state->abcd[3];
  for (int i = 0; i < 64; ++i)
  {
    const int round = i / 16;
    uint32_t f;
    int k;
    switch (round)
    {
    case 0: f = F(b, c, d); k = i; break;
    case 1: f = G(b, c, d); k = (1 + 5 * i) % 16; break;
    case 2: f = H(b, c, d); k = (5 + 3 * i) % 16; break;
    default: f = I(b, c, d); k = (7 * i) % 16; break;
    }
    const uint32_t t = a + f + X[k] + T[i];
    a = d;
    d = c;
    c = b;
    b = b + rotl(t, S[round][i % 4]);
  }
  state->abcd[0] += a;
  state->abcd[1] += b;
  state->abcd[2] += c;
  state->abcd[3] += d;
}

void md5_append(md5_state *state, const uint8_t *data, int32_t nbytes)
{
  if (nbytes <= 0 || data == nullptr)
    return;
  const uint32_t n = static_cast<uint32_t>(nbytes);
  const uint32_t offset = (state->count[0] >> 3) & 63;
  const uint32_t nbits = n << 3;

  state->count[1] += n >> 29;
  state->count[0] += nbits;
  if (state->count[0] < nbits)
    state->count[1]++;

  const uint8_t *p = data;
  uint32_t left = n;
  if (offset != 0)
  {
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
  for (int i = 0; i < 8; ++i)
    length[i] = static_cast<uint8_t>(state->count[i >> 2] >> ((i & 3) << 3));
  // Pad to 56 bytes modulo 64, then the bit length.
  const uint32_t used = (state->count[0] >> 3) & 63;
  md5_append(state, pad, static_cast<int32_t>(((55 - used) & 63) + 1));
  md5_append(state, length, 8);
  for (int i = 0; i < 16; ++i)
    digest[i] = static_cast<uint8_t>(state->abcd[i >> 2] >> ((i & 3) << 3));
}
