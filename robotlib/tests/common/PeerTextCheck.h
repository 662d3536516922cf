#ifndef PEERTEXTCHECK_H
#define PEERTEXTCHECK_H

// What a peer sends, as a log must show it: the texts a hostile robot,
// server or file would send (control bytes and ESC sequences, quotes and a
// format, UTF-8 with a C1 control and bytes that are no UTF-8, 10,000
// bytes), and the check that log lines hold them escaped. Shared by the
// layers' tests (the toolkit's include it by its path).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "RyLog.h"

namespace peertext
{
/// What a test puts before each text, so that the check finds where the
/// text stands.
constexpr const char *MARK = "peer:";

struct Text
{
  const char *what;
  std::string body;
};

inline std::vector<Text> texts()
{
  std::string long10k;
  while (long10k.size() < 10000)
    long10k += "\x1b[31m red \x07\r\n\t\"q\" K\xc3\xa4rtchen \xe2\x82\xac \x7f ";
  long10k.resize(10000);
  return {
    {"control bytes and ESC", "\x01\x02\x07\x08\t\n\v\f\r\x1b[2J\x1b]0;title\x07\x7f end"},
    {"quotes, a format and a forged escape", "'single' \"double\" %s%n \\x0a \\\\ end"},
    {"UTF-8, a C1 control and bytes that are no UTF-8",
     "K\xc3\xa4rtchen \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\x9b" "2J \xff\xfe end"},
    {"10,000 bytes", long10k},
  };
}

/// The first byte of a line that a log must not hold: a control byte other
/// than the tabs and line breaks of the program's own lines, or DEL; -1
/// when there is none.
inline int badByte(const std::string &line)
{
  for (unsigned char c : line)
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f)
      return c;
  return -1;
}

/// Every line is clean, and each place after MARK shows one of the forms
/// of the text (without MARK) escaped, as far as the line shows it and at
/// least the escaped first head bytes (a field may cut the rest); the text
/// stands in some line.
inline void expectShownEscaped(const std::vector<std::string> &lines,
                               const std::vector<std::string> &forms, size_t head = 40)
{
  int places = 0;
  for (const std::string &line : lines)
  {
    EXPECT_EQ(badByte(line), -1) << line;
    for (size_t at = line.find(MARK); at != std::string::npos; at = line.find(MARK, at + 1))
    {
      ++places;
      const std::string after = line.substr(at + std::strlen(MARK));
      bool isShown = false;
      for (const std::string &form : forms)
      {
        const std::string shown = RyLog::escaped(form);
        const size_t least = RyLog::escaped(form.substr(0, head)).size();
        const auto differ = std::mismatch(after.begin(), after.end(), shown.begin(), shown.end());
        isShown = isShown || static_cast<size_t>(differ.first - after.begin()) >= least;
      }
      EXPECT_TRUE(isShown) << line;
    }
  }
  EXPECT_GT(places, 0) << "the text stands in no line";
}
} // namespace peertext

#endif
