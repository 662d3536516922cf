#ifndef RYSTRINGINFOGROUP_H
#define RYSTRINGINFOGROUP_H

#include "RyFunctor.h"
#include "RyMutex.h"

#include <cstdint>
#include <list>
#include <set>
#include <string>

/// A registry of named status texts whose current values are produced on
/// demand by functors, so that a server can publish them.  Every callback
/// added with addAddStringCallback is told about every newly added text.
class RyStringInfoGroup
{
public:
  /// Fills a buffer of the given length with the current text.
  typedef RyFunctor2<char *, uint16_t> TextFunctor;
  /// Told (name, maximum length, text functor) about each new text.
  typedef RyFunctor3<const char *, uint16_t, TextFunctor *> AddStringFunctor;

  RyStringInfoGroup();
  virtual ~RyStringInfoGroup();

  RyStringInfoGroup(const RyStringInfoGroup &) = delete;
  RyStringInfoGroup &operator=(const RyStringInfoGroup &) = delete;

  /// False (and nothing is called) when the name was added before.
  bool addString(const char *name, uint16_t maxLength, TextFunctor *functor);
  bool addStringInt(const char *name, uint16_t maxLength, RyRetFunctor<int> *functor,
                    const char *format = "%d");
  bool addStringDouble(const char *name, uint16_t maxLength, RyRetFunctor<double> *functor,
                       const char *format = "%g");
  bool addStringBool(const char *name, uint16_t maxLength, RyRetFunctor<bool> *functor,
                     const char *format = "%s");
  bool addStringString(const char *name, uint16_t maxLength,
                       RyRetFunctor<const char *> *functor, const char *format = "%s");
  /// Position 1 puts the callback first, 2 last.
  void addAddStringCallback(AddStringFunctor *functor, int position = 2);

private:
  RyMutex myDataMutex;
  std::set<std::string> myAddedStrings;
  std::list<AddStringFunctor *> myAddStringCBList;
  /// The formatting functors this group made for the typed adds; they are
  /// handed to the callbacks and live as long as the group.
  std::list<TextFunctor *> myOwnFunctors;
};

#endif
