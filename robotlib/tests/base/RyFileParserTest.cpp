#include "RyFileParser.h"

#include "CapturedLog.h"
#include "RyArgumentBuilder.h"
#include "RyFunctor.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Args = std::vector<std::string>;

/// Records every call of its handlers: keyword and arguments.
struct Recorder
{
  struct Call
  {
    std::string keyword;
    Args args;
  };
  std::vector<Call> calls;
  bool result = true;
  const char *message = nullptr;
  std::vector<std::string> rawLines;

  bool handle(RyArgumentBuilder *builder)
  {
    Call call;
    call.keyword = builder->getKeyword();
    for (size_t i = 0; i < builder->getCount(); ++i)
      call.args.push_back(builder->getArg(i));
    calls.push_back(call);
    return result;
  }
  bool handleWithError(RyArgumentBuilder *builder, char *errorBuffer, size_t errorBufferLen)
  {
    handle(builder);
    if (!result && message != nullptr && errorBuffer != nullptr)
      snprintf(errorBuffer, errorBufferLen, "%s", message);
    return result;
  }
  void filter(const char *line) { rawLines.push_back(line); }
};

struct RyFileParserTest : testing::Test
{
  Recorder recorder;
  RyRetFunctor1C<bool, Recorder, RyArgumentBuilder *> handler{&recorder, &Recorder::handle};
  RyRetFunctor3C<bool, Recorder, RyArgumentBuilder *, char *, size_t> errorHandler{
      &recorder, &Recorder::handleWithError};
  RyFileParser parser;

  bool parse(const std::string &text, char *errorBuffer = nullptr, size_t len = 0)
  {
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');
    return parser.parseLine(line.data(), errorBuffer, len);
  }
};
}

TEST_F(RyFileParserTest, KeywordsMatchWithoutRegardToCaseAndCommentsCutTheLine)
{
  ASSERT_TRUE(parser.addHandler("Vizev", &handler));
  const struct
  {
    const char *line;
    Args args;
  } cases[] = {
      {"vizev a b", {"a", "b"}},
      {"VIZEV a b", {"a", "b"}},
      {"  Vizev   a b ; note", {"a", "b"}},
      {"Vizev a b\r\n", {"a", "b"}},
      {"Vizev a\r b", {"a", "b"}},
      {"Vizev \"quoted words\" x#y", {"\"quoted", "words\"", "x"}},
      {"Vizev", {}},
      {"Vizev a\\ b", {"a b"}},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.line);
    recorder.calls.clear();
    EXPECT_TRUE(parse(c.line));
    ASSERT_EQ(1u, recorder.calls.size());
    EXPECT_EQ("vizev", recorder.calls[0].keyword);
    EXPECT_EQ(c.args, recorder.calls[0].args);
  }
}

TEST_F(RyFileParserTest, CommentDelimiters)
{
  ASSERT_TRUE(parser.addHandler("Name", &handler));
  EXPECT_TRUE(parse("Name value # note"));
  parser.clearCommentDelimiters();
  EXPECT_TRUE(parse("Name value # note"));
  parser.setCommentDelimiters({"//", "", "--"});
  EXPECT_TRUE(parse("Name a//b;c"));
  EXPECT_TRUE(parse("Name x--y"));
  ASSERT_EQ(4u, recorder.calls.size());
  EXPECT_EQ(Args{"value"}, recorder.calls[0].args);
  EXPECT_EQ((Args{"value", "#", "note"}), recorder.calls[1].args);
  EXPECT_EQ(Args{"a"}, recorder.calls[2].args);
  EXPECT_EQ(Args{"x"}, recorder.calls[3].args);

  CapturedLog log;
  parser.setCommentDelimiters({"", ";"});
  EXPECT_TRUE(log.contains("RyFileParser::setCommentDelimiters cannot set empty delimiter at position 0"));
}

TEST_F(RyFileParserTest, BlankAndCommentLinesCallNothing)
{
  ASSERT_TRUE(parser.addHandler(nullptr, &handler));
  CapturedLog log;
  EXPECT_TRUE(parse(";only a comment"));
  EXPECT_TRUE(parse(""));
  EXPECT_TRUE(parse("\r\n"));
  EXPECT_TRUE(parse(" \t "));
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_TRUE(log.contains("line 4: just white space at start of line"));
  EXPECT_EQ(1, log.count("just white space"));
}

TEST_F(RyFileParserTest, QuotedKeyword)
{
  ASSERT_TRUE(parser.addHandler("max speed", &handler));
  EXPECT_TRUE(parse("\"Max Speed\" 500"));
  EXPECT_TRUE(parse("\"Max Speed\"500"));
  ASSERT_EQ(2u, recorder.calls.size());
  EXPECT_EQ("max speed", recorder.calls[0].keyword);
  EXPECT_EQ(Args{"500"}, recorder.calls[0].args);
  EXPECT_EQ(Args{"500"}, recorder.calls[1].args);
}

TEST_F(RyFileParserTest, OverlongKeywordIsCutAndItsRestStartsTheArguments)
{
  const std::string keyword(509, 'k');
  ASSERT_TRUE(parser.addHandler(keyword.c_str(), &handler));
  EXPECT_TRUE(parse(keyword + "XYZ 1"));
  ASSERT_EQ(1u, recorder.calls.size());
  EXPECT_EQ((Args{"xyz", "1"}).size(), recorder.calls[0].args.size());
  EXPECT_EQ("XYZ", recorder.calls[0].args[0]);
}

TEST_F(RyFileParserTest, UnknownKeywordsAndTheRemainderHandler)
{
  ASSERT_TRUE(parser.addHandler("known", &handler));
  {
    CapturedLog log;
    EXPECT_TRUE(parse("Mystery one two"));
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(log.contains("line 1: unknown keyword 'mystery' line 'Mystery one two', continuing"));
  }
  {
    // A line of a peer's is logged with its control characters escaped.
    CapturedLog log;
    EXPECT_TRUE(parse("Mys\x1btery one\atwo"));
    EXPECT_TRUE(log.contains("unknown keyword 'mys\\x1btery' line 'Mys\\x1btery one\\x07two'")) << log.text();
  }
  Recorder rest;
  RyRetFunctor1C<bool, Recorder, RyArgumentBuilder *> restHandler(&rest, &Recorder::handle);
  ASSERT_TRUE(parser.addHandler(nullptr, &restHandler));
  EXPECT_FALSE(parser.addHandler(nullptr, &handler));
  EXPECT_TRUE(parse("Mystery one two"));
  EXPECT_TRUE(parse("\"Quoted Mystery\" x"));
  EXPECT_TRUE(parse("KNOWN y"));
  ASSERT_EQ(2u, rest.calls.size());
  EXPECT_EQ("", rest.calls[0].keyword);
  EXPECT_EQ((Args{"Mystery", "one", "two"}), rest.calls[0].args);
  EXPECT_EQ((Args{"Quoted", "Mystery\"", "x"}), rest.calls[1].args);
  ASSERT_EQ(1u, recorder.calls.size());
}

TEST_F(RyFileParserTest, HandlerErrorsGoIntoTheFirstEmptyBuffer)
{
  ASSERT_TRUE(parser.addHandlerWithError("bad", &errorHandler));
  recorder.result = false;
  recorder.message = "bad value";
  char buffer[256] = "";
  for (int i = 0; i < 6; ++i)
    parse("# filler");
  EXPECT_FALSE(parse("bad 1", buffer, sizeof(buffer)));
  EXPECT_STREQ("Line 7: bad value", buffer);
  recorder.message = "second";
  EXPECT_FALSE(parse("bad 2", buffer, sizeof(buffer)));
  EXPECT_STREQ("Line 7: bad value", buffer);

  // The prefix is bounded by the buffer.
  char small[10] = "";
  recorder.message = "a long message";
  EXPECT_FALSE(parse("bad 3", small, sizeof(small)));
  EXPECT_STREQ("Line 9: a", small);

  // A plain handler that fails makes the line fail without a message.
  recorder.result = false;
  ASSERT_TRUE(parser.addHandler("plain", &handler));
  char untouched[16] = "";
  EXPECT_FALSE(parse("plain x", untouched, sizeof(untouched)));
  EXPECT_STREQ("Line 10: ", untouched);
}

TEST_F(RyFileParserTest, AddingAndRemovingHandlers)
{
  EXPECT_TRUE(parser.addHandler("section", &handler));
  EXPECT_FALSE(parser.addHandler("Section", &handler));
  EXPECT_FALSE(parser.addHandlerWithError("SECTION", &errorHandler));
  EXPECT_TRUE(parser.addHandler("other", &handler));
  EXPECT_TRUE(parser.addHandlerWithError("third", &errorHandler));

  {
    CapturedLog log;
    EXPECT_FALSE(parser.removeHandler("missing"));
    EXPECT_FALSE(parser.removeHandler("missing", false));
    EXPECT_EQ(1, log.count("There is no keyword 'missing' to remove."));
  }
  EXPECT_TRUE(parser.removeHandler("SECTION"));
  EXPECT_FALSE(parser.removeHandler("section", false));
  EXPECT_TRUE(parser.addHandler("section", &handler));

  // By callback: every keyword holding it goes, others stay.
  EXPECT_TRUE(parser.removeHandler(&handler));
  EXPECT_FALSE(parser.removeHandler(&handler));
  EXPECT_TRUE(parse("section a"));
  EXPECT_TRUE(parse("third b"));
  ASSERT_EQ(1u, recorder.calls.size());
  EXPECT_EQ("third", recorder.calls[0].keyword);

  // The remainder handler is removed first; keyword handlers with the same
  // callback stay.
  EXPECT_FALSE(parser.removeHandler(static_cast<const char *>(nullptr)));
  EXPECT_TRUE(parser.addHandlerWithError(nullptr, &errorHandler));
  EXPECT_TRUE(parser.removeHandler(&errorHandler));
  EXPECT_TRUE(parse("third c"));
  EXPECT_EQ(2u, recorder.calls.size());
  EXPECT_TRUE(parser.addHandler(nullptr, &handler));
  EXPECT_TRUE(parser.removeHandler(static_cast<const char *>(nullptr)));
}

TEST_F(RyFileParserTest, NullHandlerCountsAsFailure)
{
  ASSERT_TRUE(parser.addHandler("empty", nullptr));
  CapturedLog log;
  EXPECT_FALSE(parse("empty x"));
  EXPECT_TRUE(log.contains("RyFileParser: Horrible problem with process callbacks"));
}

TEST_F(RyFileParserTest, LineFilterSeesEveryRawLine)
{
  RyFunctor1C<Recorder, const char *> filter(&recorder, &Recorder::filter);
  parser.setLineFilter(&filter);
  ASSERT_TRUE(parser.addHandler("k", &handler));
  parse("k a ; comment\r\n");
  parse("\n");
  parse("# all comment\n");
  EXPECT_EQ((std::vector<std::string>{"k a ; comment\r\n", "\n", "# all comment\n"}),
            recorder.rawLines);
  parser.setLineFilter(nullptr);
  parse("k b");
  EXPECT_EQ(3u, recorder.rawLines.size());
}

TEST_F(RyFileParserTest, ParseFileJoinsTheBaseDirectoryWithOneSeparator)
{
  ScratchDir dir;
  dir.write("maps/a.map", "k one\nk two ; comment\n\nk three\n");
  ASSERT_TRUE(parser.addHandler("k", &handler));

  const std::string bases[] = {dir.path(), dir.path() + "/"};
  for (const std::string &base : bases)
  {
    SCOPED_TRACE(base);
    recorder.calls.clear();
    parser.setBaseDirectory(base.c_str());
    EXPECT_STREQ(base.c_str(), parser.getBaseDirectory());
    EXPECT_TRUE(parser.parseFile("maps/a.map"));
    EXPECT_EQ(3u, recorder.calls.size());
  }
  // An absolute name ignores the base directory.
  parser.setBaseDirectory("/nowhere");
  recorder.calls.clear();
  EXPECT_TRUE(parser.parseFile(dir.file("maps/a.map").c_str()));
  EXPECT_EQ(3u, recorder.calls.size());
  parser.setBaseDirectory(nullptr);
  EXPECT_STREQ("", parser.getBaseDirectory());
}

TEST_F(RyFileParserTest, ParseFileFailures)
{
  ScratchDir dir;
  parser.setBaseDirectory(dir.path().c_str());
  char buffer[128] = "old text";
  {
    CapturedLog log;
    EXPECT_FALSE(parser.parseFile("missing.txt", true, false, buffer, sizeof(buffer)));
    EXPECT_STREQ("cannot open file missing.txt", buffer);
    EXPECT_TRUE(log.contains("RyFileParser::parseFile: Could not open file " + dir.path() +
                             "/missing.txt to parse file."));
  }
  {
    CapturedLog log;
    EXPECT_FALSE(parser.parseFile("missing.txt", true, true));
    EXPECT_FALSE(log.contains("Could not open file"));
  }

  {
    CapturedLog log;
    EXPECT_FALSE(parser.parseFile("", true, false, buffer, sizeof(buffer)));
    EXPECT_STREQ("cannot read file ", buffer);
    EXPECT_TRUE(log.contains("RyFileParser::parseFile: Could not read file"));
  }

  dir.write("errors.txt", "k 1\nk 2\nk 3\n");
  ASSERT_TRUE(parser.addHandlerWithError("k", &errorHandler));
  recorder.result = false;
  recorder.message = "refused";
  {
    CapturedLog log;
    EXPECT_FALSE(parser.parseFile("errors.txt", false, false, buffer, sizeof(buffer)));
    EXPECT_EQ(1u, recorder.calls.size());
    EXPECT_STREQ("Line 1: refused", buffer);
    EXPECT_TRUE(log.contains("## Last error on line 1 of file '" + dir.path() + "/errors.txt'"));
  }
  recorder.calls.clear();
  EXPECT_FALSE(parser.parseFile("errors.txt", true, false, buffer, sizeof(buffer)));
  EXPECT_EQ(3u, recorder.calls.size());
  EXPECT_STREQ("Line 1: refused", buffer);
}

TEST_F(RyFileParserTest, LongLinesArriveInPieces)
{
  ScratchDir dir;
  const std::string longLine = "k " + std::string(12000, 'x') + "\n";
  dir.write("long.txt", longLine + "k end\n");
  ASSERT_TRUE(parser.addHandler("k", &handler));
  Recorder rest;
  RyRetFunctor1C<bool, Recorder, RyArgumentBuilder *> restHandler(&rest, &Recorder::handle);
  ASSERT_TRUE(parser.addHandler(nullptr, &restHandler));
  EXPECT_TRUE(parser.parseFile(dir.file("long.txt").c_str()));
  ASSERT_EQ(2u, recorder.calls.size());
  EXPECT_EQ(9997u, recorder.calls[0].args[0].size());
  EXPECT_EQ(Args{"end"}, recorder.calls[1].args);
  ASSERT_EQ(1u, rest.calls.size());
  EXPECT_EQ(2003u, rest.calls[0].args[0].size());
}

TEST_F(RyFileParserTest, ParseStream)
{
  ASSERT_TRUE(parser.addHandler("k", &handler));
  ScratchDir dir;
  const std::string path = dir.write("s.txt", "k 1\nk 2\n");
  FILE *fp = fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, fp);
  char line[64];
  char error[64] = "stale";
  EXPECT_TRUE(parser.parseFile(fp, line, sizeof(line), true, error, sizeof(error)));
  EXPECT_EQ(2u, recorder.calls.size());
  EXPECT_STREQ("", error);

  EXPECT_FALSE(parser.parseFile(fp, line, 0, true, error, sizeof(error)));
  EXPECT_STREQ("parseFile: bad setup", error);
  EXPECT_FALSE(parser.parseFile(fp, line, 1, true, error, sizeof(error)));
  EXPECT_FALSE(parser.parseFile(nullptr, line, sizeof(line), true, error, sizeof(error)));
  fclose(fp);
}
