/*
 * Feeds byte strings to the key handler through in-memory streams and checks the key codes it
 * decodes and the functors it calls. A stream reads the string's own memory, so the string must
 * stay alive and unchanged until the test closes the stream.
 */
#include "RyKeyHandler.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Counts functor calls. Given a handler, it also calls restore from inside the callback, while
// checkKeys is still running.
class Recorder
{
public:
  explicit Recorder(RyKeyHandler *handler = nullptr) : myHandler(handler) {}
  void hit()
  {
    ++myCount;
    if (myHandler != nullptr)
      myHandler->restore();
  }
  RyKeyHandler *myHandler;
  int myCount = 0;
};
} // namespace

TEST(RyKeyHandlerTest, DecodesKeysAndEscapeSequences)
{
  struct Case
  {
    std::string bytes;
    // -1 where the bytes form no known key, such as escape followed by x.
    int key;
  };
  const Case cases[] = {
    {"a", 'a'},
    {"\n", RyKeyHandler::ENTER},
    {"\r", RyKeyHandler::ENTER},
    {"\x7f", RyKeyHandler::BACKSPACE},
    {"\t", RyKeyHandler::TAB},
    {" ", RyKeyHandler::SPACE},
    {"\x1b[A", RyKeyHandler::UP},
    {"\x1b[B", RyKeyHandler::DOWN},
    {"\x1b[C", RyKeyHandler::RIGHT},
    {"\x1b[D", RyKeyHandler::LEFT},
    {"\x1b[2~", RyKeyHandler::INSERT},
    {"\x1b[15~", RyKeyHandler::F5},
    {"\x1b[24~", RyKeyHandler::F12},
    {"\x1bOP", RyKeyHandler::F1},
    {"\x1bOH", RyKeyHandler::HOME},
    {"\x1b", RyKeyHandler::ESCAPE},
    {"\x1bx", -1},
  };
  for (const Case &c : cases)
  {
    // The cast only satisfies fmemopen's signature, as mode "r" does not write to the buffer.
    FILE *stream = fmemopen(const_cast<char *>(c.bytes.data()), c.bytes.size(), "r");
    RyKeyHandler handler(false, false, stream, false);
    EXPECT_EQ(handler.getKey(), c.key) << c.bytes;
    fclose(stream);
  }
}

TEST(RyKeyHandlerTest, KeysCallTheirFunctorsUntilOneRestores)
{
  // Both leading a's reach their functor, b has none and is passed over, then Up calls restore.
  std::string bytes = "aab\x1b[Aa";
  FILE *stream = fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
  RyKeyHandler handler(false, false, stream, false);
  Recorder a, up(&handler);
  RyFunctorC<Recorder> aFunctor(&a, &Recorder::hit), upFunctor(&up, &Recorder::hit);
  EXPECT_TRUE(handler.addKeyHandler('a', &aFunctor));
  LogCapture log;
  // The refused functor must not replace the first one, which still gets both a's below.
  EXPECT_FALSE(handler.addKeyHandler('a', &upFunctor));
  EXPECT_TRUE(log.has("There is already a key to handle 'a' which is number 97 0x61"));
  EXPECT_TRUE(handler.addKeyHandler(RyKeyHandler::UP, &upFunctor));
  handler.checkKeys();
  // Up restored the terminal: the last 'a' is not read.
  EXPECT_EQ(a.myCount, 2);
  EXPECT_EQ(up.myCount, 1);
  handler.checkKeys();
  EXPECT_EQ(a.myCount, 2);

  EXPECT_TRUE(handler.remKeyHandler(&aFunctor));
  EXPECT_FALSE(handler.remKeyHandler(&aFunctor));
  EXPECT_TRUE(handler.remKeyHandler(RyKeyHandler::UP));
  EXPECT_FALSE(handler.remKeyHandler(RyKeyHandler::UP));
  fclose(stream);
}
