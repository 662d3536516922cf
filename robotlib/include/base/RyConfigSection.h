#ifndef RYCONFIGSECTION_H
#define RYCONFIGSECTION_H

#include "RyConfigArg.h"

#include <list>
#include <string>

class RyArgumentBuilder;

/// A named section of a configuration: a comment, flag words and an ordered
/// list of typed parameters held by value.
class RyConfigSection
{
public:
  explicit RyConfigSection(const char *name = nullptr, const char *comment = nullptr);
  RyConfigSection(const RyConfigSection &other);
  RyConfigSection &operator=(const RyConfigSection &other);
  virtual ~RyConfigSection();

  const char *getName() const { return myName.c_str(); }
  const char *getComment() const { return myComment.c_str(); }
  void setComment(const char *comment);
  /// The flags joined by "|".
  const char *getFlags() const;
  /// The parameters, for reading and changing in place.
  std::list<RyConfigArg> *getParams() { return &myParams; }
  const std::list<RyConfigArg> *getParams() const { return &myParams; }

  /// Splits the text at "|" and white space and appends each flag not yet
  /// present (exact case).
  bool addFlags(const char *flags, bool quiet = false);
  /// Removes every flag equal to flag (exact case).
  bool removeFlag(const char *flag);
  bool hasFlag(const char *flag) const;
  size_t getFlagCount() const;

  /// The last parameter of that name (without regard to case), string
  /// holders passed over; null when none.
  RyConfigArg *findParam(const char *name);
  /// Removes every string holder of that name (without regard to case);
  /// true when one was removed.
  bool removeStringHolder(const char *name);

private:
  void copyFlags(const RyConfigSection &other);
  void rebuildFlagsText();

  std::string myName;
  std::string myComment;
  RyArgumentBuilder *myFlags;
  std::list<RyConfigArg> myParams;
};

#endif
