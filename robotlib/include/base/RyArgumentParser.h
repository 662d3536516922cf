#ifndef RYARGUMENTPARSER_H
#define RYARGUMENTPARSER_H

#include <cstddef>
#include <list>
#include <string>

class RyArgumentBuilder;

/// Answers questions about a program's command line: is a flag present, what
/// value follows an option, is that value a valid bool, integer or real
/// number.  Every question consumes what it finds, so whatever is left at the
/// end is what nobody asked for and can be reported.
///
/// It works either on the caller's own argument count and array (removals
/// shift the array and lower the caller's count) or on a RyArgumentBuilder.
/// Default arguments can come from files and environment variables
/// registered once for the whole process.
class RyArgumentParser
{
public:
  /// Works on the caller's array; removals change *argc and argv in place.
  RyArgumentParser(int *argc, char **argv);
  /// Works on the builder, which stays the caller's.
  explicit RyArgumentParser(RyArgumentBuilder *builder);
  ~RyArgumentParser();

  RyArgumentParser(const RyArgumentParser &) = delete;
  RyArgumentParser &operator=(const RyArgumentParser &) = delete;

  size_t getCount() const;
  char **getArgv() const;
  /// The argument at index, or null when index >= count.
  const char *getArg(size_t index) const;
  void removeArg(size_t index);
  /// Terse "Num arguments: %d", then each argument.
  void log() const;
  /// The builder's full string when working on a builder, else null.
  const char *getArgumentsText() const;

  /// True when the flag (or "-" and the flag, without regard to case) was
  /// present; removes its first occurrence.
  bool takeFlag(const char *format, ...) __attribute__((format(printf, 2, 3)));
  /// The value after the last occurrence of the option (every occurrence
  /// and its value is removed); the empty text when the option is the last
  /// argument; null when it is absent.
  const char *takeValue(const char *format, ...) __attribute__((format(printf, 2, 3)));
  /// The same with the option's name as plain text; with returnFirst the
  /// first occurrence answers and later ones stay.
  const char *takeValue(const char *name, bool returnFirst);

  /// Typed questions.  An absent option leaves the destination alone, sets
  /// *wasFound false and answers true; a missing or malformed value answers
  /// false with a Normal log line.
  bool takeStringValue(bool *wasFound, const char **dest, const char *format, ...)
      __attribute__((format(printf, 4, 5)));
  bool takeBoolValue(bool *wasFound, bool *dest, const char *format, ...)
      __attribute__((format(printf, 4, 5)));
  bool takeIntValue(bool *wasFound, int *dest, const char *format, ...)
      __attribute__((format(printf, 4, 5)));
  bool takeFloatValue(bool *wasFound, float *dest, const char *format, ...)
      __attribute__((format(printf, 4, 5)));
  bool takeDoubleValue(bool *wasFound, double *dest, const char *format, ...)
      __attribute__((format(printf, 4, 5)));

  bool takeStringValue(const char *name, const char **dest, bool *wasFound,
                       bool returnFirst = false);
  bool takeBoolValue(const char *name, bool *dest, bool *wasFound, bool returnFirst = false);
  bool takeIntValue(const char *name, int *dest, bool *wasFound, bool returnFirst = false);
  bool takeFloatValue(const char *name, float *dest, bool *wasFound, bool returnFirst = false);
  bool takeDoubleValue(const char *name, double *dest, bool *wasFound,
                       bool returnFirst = false);

  /// Switches to an own builder and adds the text, split, at position
  /// (-1 appends).
  void addArgumentText(const char *text, int position = -1);
  /// Adds the arguments of every registered default location at position
  /// (1 puts them right after the program name).
  void loadDefaultArgs(int position = 1);

  static void addDefaultArgsFile(const char *fileName);
  static void addDefaultArgsVariable(const char *variableName);
  static void logDefaultArgsLocations();

  /// False when a help flag is present; otherwise logs every argument past
  /// the allowed ones as unhandled and answers true.
  bool checkHelpAndRemainingArgs(size_t allowed = 0);

private:
  void switchToOwnBuilder();
  /// Index of the first argument equal to name or to "-" + name (without
  /// regard to case), or -1.
  long findOption(const char *name) const;
  const char *takeOneValue(const char *name);

  bool stringValue(const char *name, const char **dest, bool *wasFound, bool returnFirst);
  bool boolValue(const char *name, bool *dest, bool *wasFound, bool returnFirst);
  bool intValue(const char *name, int *dest, bool *wasFound, bool returnFirst);
  bool realValue(const char *name, double *dest, bool *wasFound, bool returnFirst);

  bool myOwnBuilder;
  RyArgumentBuilder *myBuilder;
  bool myUsingBuilder;
  char **myArgv;
  int *myArgc;
  char myEmptyArg[1];

  static std::list<std::string> ourDefaultArgumentLocs;
  static std::list<bool> ourDefaultArgumentLocIsFile;
};

#endif
