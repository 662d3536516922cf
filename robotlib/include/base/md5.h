#ifndef RY_MD5_H
#define RY_MD5_H

#include <cstdint>

/// State of one MD5 digest (RFC 1321). Owned by the caller, usually embedded
/// in the object that computes the digest; nothing is allocated.
/// Use: md5_init, any number of md5_append, then md5_finish.
struct md5_state
{
  /// Message length in bits modulo 2^64, low word first.
  uint32_t count[2];
  /// Chaining values A, B, C, D.
  uint32_t abcd[4];
  /// The bytes of the current, not yet complete block.
  uint8_t buf[64];
};

/// Starts a new digest.
void md5_init(md5_state *state);
/// Adds nbytes bytes to the message; a count of 0 or less adds nothing.
void md5_append(md5_state *state, const uint8_t *data, int32_t nbytes);
/// Appends the padding and the length and writes the 16-byte digest.
void md5_finish(md5_state *state, uint8_t digest[16]);
/// Compresses one 64-byte block into the chaining values.
void md5_process(md5_state *state, const uint8_t *block);

#endif
