#ifndef RYFILEPARSER_H
#define RYFILEPARSER_H

#include "RyFunctor.h"

#include <cstddef>
#include <cstdio>
#include <deque>
#include <list>
#include <map>
#include <string>

class RyArgumentBuilder;

/// Reads line-oriented text in which each line begins with a keyword, and
/// hands the rest of each line, split into a RyArgumentBuilder, to the
/// handler registered for its keyword. Keywords match without regard to case
/// and reach handlers lower-cased; the comment delimiters (";" and "#" by
/// default) cut a line wherever they stand. A handler's false result is the
/// only parse error. Not locked: one thread at a time.
class RyFileParser
{
  // A handler takes the builder of one line; an error handler may also write
  // a message (at most the given length, terminator included) into the
  // error buffer.
  typedef RyRetFunctor1<bool, RyArgumentBuilder *> Handler;
  typedef RyRetFunctor3<bool, RyArgumentBuilder *, char *, size_t> ErrorHandler;

public:
  /// The capacity of the argument builder each line is split into: a line
  /// gives at most one argument less after its keyword, and the words past
  /// them are dropped (and logged).
  static constexpr int MAX_NUM_ARGUMENTS = 512;

  explicit RyFileParser(const char *baseDirectory = nullptr);
  RyFileParser(const RyFileParser &) = delete;
  RyFileParser &operator=(const RyFileParser &) = delete;
  ~RyFileParser();

  /// Registers functor for keyword (without regard to case); a null keyword
  /// installs the remainder handler, which gets lines whose keyword has no
  /// handler. False when one is already there. The functor is not owned.
  bool addHandler(const char *keyword, Handler *functor);
  bool addHandlerWithError(const char *keyword, ErrorHandler *functor);
  /// Removes the handler of keyword (or the remainder handler for null).
  bool removeHandler(const char *keyword, bool logIfCannotFind = true);
  /// Removes the remainder handler if it holds functor, else every keyword
  /// handler that holds it.
  bool removeHandler(Handler *functor);
  bool removeHandler(ErrorHandler *functor);

  /// Prefix for relative file names; null or empty for none.
  void setBaseDirectory(const char *baseDirectory);
  const char *getBaseDirectory() const { return myBaseDir.c_str(); }

  /// Replaces the comment delimiters; empty ones are refused.
  void setCommentDelimiters(const std::list<std::string> &delimiters);
  /// No delimiters: nothing is a comment.
  void clearCommentDelimiters() { myCommentDelimiters.clear(); }
  /// Called with every raw line before anything else; not owned.
  void setLineFilter(RyFunctor1<const char *> *lineFilter) { myLineFilter = lineFilter; }
  /// Silences routine messages.
  void setQuiet(bool quiet) { myQuiet = quiet; }
  void resetLineNumber() { myLineNumber = 0; }

  /// Parses one line, changing it in place. True unless its handler failed;
  /// a failure puts "Line N: <handler's text>" into an empty error buffer.
  bool parseLine(char *line, char *errorBuffer = nullptr, size_t errorBufferLen = 0);
  /// While a handler runs: the text of its line that was split into its
  /// arguments (after the keyword, without the line break), as the file
  /// held it; null at any other time.
  const char *getCurrentArguments() const { return myCurrentArguments; }
  /// While a handler runs: its whole line as it came, its keyword and
  /// every blank and tab included, without its line break ("\n" or
  /// "\r\n"); null at any other time.  A map keeps a line it does not
  /// take apart in this form, so that a save writes it back as it was.
  const char *getCurrentLine() const { return myCurrentLine; }
  /// Parses a file, relative names under the base directory.
  bool parseFile(const char *fileName, bool continueOnErrors = true,
                 bool noFileNotFoundMessage = false, char *errorBuffer = nullptr,
                 size_t errorBufferLen = 0);
  /// Parses the lines of an open stream (not closed), read with buffer.
  bool parseFile(FILE *file, char *buffer, int bufferLength, bool continueOnErrors = true,
                 char *errorBuffer = nullptr, size_t errorBufferLen = 0);

private:
  struct HandlerRecord
  {
    Handler *plain = nullptr;
    ErrorHandler *withError = nullptr;
  };
  struct NoCaseLess
  {
    bool operator()(const std::string &a, const std::string &b) const;
  };
  typedef std::map<std::string, HandlerRecord *, NoCaseLess> HandlerMap;

  bool addRecord(const char *keyword, HandlerRecord *record);
  bool removeMatching(Handler *plain, ErrorHandler *withError);
  bool callRecord(HandlerRecord *record, RyArgumentBuilder *builder, char *errorBuffer,
                  size_t errorBufferLen);

  int myMaxNumArguments = MAX_NUM_ARGUMENTS;
  int myLineNumber = 0;
  std::string myBaseDir;
  std::list<std::string> myCommentDelimiters;
  RyFunctor1<const char *> *myLineFilter = nullptr;
  const char *myCurrentArguments = nullptr;
  const char *myCurrentLine = nullptr;
  /// The lines as they came where the parse changed them (a comment cut, a
  /// carriage return dropped), one per handler call under way (a handler
  /// may parse a line of its own; a deque keeps the outer ones in place);
  /// kept, so that a line costs no allocation.
  std::deque<std::string> myLinesAsRead;
  size_t myDepth = 0;
  HandlerMap myMap;
  HandlerRecord *myRemainderHandler = nullptr;
  bool myQuiet = false;
};

#endif
