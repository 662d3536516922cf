#ifndef RYARGUMENTBUILDER_H
#define RYARGUMENTBUILDER_H

#include <string>
#include <vector>

/// One line of text, or one command, split into an argv-style list of
/// separately owned C strings, with the arguments re-joined as a full string
/// and a keyword set by the owner.
///
/// Splitting: white space (and the separator, when one is set) separates
/// arguments; a backslash before a blank keeps the blank inside the
/// argument; double quotes mean nothing until joinQuoted() is asked for.
/// At most capacity - 1 arguments are held.
class RyArgumentBuilder
{
public:
  explicit RyArgumentBuilder(size_t capacity = 512, char separator = '\0');
  RyArgumentBuilder(const RyArgumentBuilder &other);
  RyArgumentBuilder &operator=(const RyArgumentBuilder &other) = delete;
  virtual ~RyArgumentBuilder();

  /// Formats printf-style (into 10,000 characters) and splits the result.
  void add(const char *format, ...) __attribute__((format(printf, 2, 3)));
  /// Splits text into arguments and appends them, or inserts them from
  /// position on when 0 <= position <= count.
  void addSplit(const char *text, int position = -1);
  /// addSplit of each text in order; with position >= 0 the texts are
  /// inserted there, each after the arguments of the one before.
  void addStrings(int count, const char *const *texts, int position = -1);
  void addStrings(const char *const *texts, int count, int position = -1);
  /// Adds text as one argument, neither split nor unescaped.
  void addUnsplit(const char *text, int position = -1);
  void addStringsUnsplit(int count, const char *const *texts, int position = -1);

  /// Removes the argument at index; with rebuildFullString the full string
  /// becomes the remaining arguments joined by blanks.
  void removeArg(size_t index, bool rebuildFullString = false);

  size_t getCount() const { return myArgc; }
  /// The argument array; the slot after the last argument is null.
  char **getArgv() const { return myArgv; }
  /// The argument at index, or null past the end.
  const char *getArg(size_t index) const;
  /// The capacity given at construction.
  size_t getArgvLen() const { return myCapacity; }

  const char *getFullString() const { return myFullString.c_str(); }
  void setFullString(const char *text)
  {
    myFullString = text ? text : "";
    myLineAsRead.clear();
  }
  const char *getKeyword() const { return myKeyword.c_str(); }
  void setKeyword(const char *keyword) { myKeyword = keyword ? keyword : ""; }

  /// "true"/"1" or "false"/"0", ignoring case.
  bool isBoolAt(size_t index) const;
  bool getBoolAt(size_t index, bool *ok = nullptr) const;
  /// Base 10, or base 16 after "0x"; the whole argument must be a number
  /// that fits an int.
  bool isIntAt(size_t index) const;
  int getIntAt(size_t index, bool *ok = nullptr) const;
  /// "INF" and "-INF", or a whole real number.
  bool isDoubleAt(size_t index) const;
  double getDoubleAt(size_t index, bool *ok = nullptr) const;

  /// Joins arguments that a double quote opens with the following ones up to
  /// the one that closes it; with stripQuotes the quotes are dropped. An
  /// opening quote that is never closed takes every following argument.
  /// The full string is not changed.
  void joinQuoted(bool stripQuotes);

  /// The line the arguments were read from as its file held it (its
  /// keyword, blanks and tabs included, without its line break), where
  /// the owner keeps it so, to write the line back as it was read; empty
  /// unless set.  A copy takes it; a change to the arguments or to the
  /// full string drops it (joinQuoted without stripping changes neither
  /// what the line says nor the full string).
  const std::string &getLineAsRead() const { return myLineAsRead; }
  void setLineAsRead(const std::string &line) { myLineAsRead = line; }
  /// The line to write back: the line as read where it is kept, else the
  /// full string.
  const char *getLineToWrite() const
  {
    return myLineAsRead.empty() ? myFullString.c_str() : myLineAsRead.c_str();
  }

  /// Silences the message about a text that is all white space.
  void setQuiet(bool quiet) { myQuiet = quiet; }

  /// Logs the count and every argument at Terse.
  void log() const;

private:
  bool isSeparatingChar(char c) const;
  void split(const char *text, int *position);
  void place(const char *arg, size_t len, int *position);
  void rebuildFullString();
  void replaceArg(size_t index, const std::string &text);

  /// Makes room for one more argument and the null slot after it.
  void reserveOneMore();

  size_t myArgc = 0;
  size_t myCapacity;
  /// mySlots slots, at least one more than the arguments, so that the slot
  /// after the last argument is null even at full capacity; they grow as
  /// arguments come, up to myCapacity + 1 (most lines hold a few words, and
  /// a file's every line passes through a builder of the parser's
  /// capacity).
  size_t mySlots;
  char **myArgv;
  /// Copies taken out by removeArg; still owned, freed with the builder.
  std::vector<char *> myRemoved;
  std::string myKeyword;
  std::string myFullString;
  std::string myLineAsRead;
  bool myFirstAdd = true;
  char mySeparator;
  bool myQuiet = false;
};

#endif
