#ifndef RYSTRINGINFOHOLDERFUNCTIONS_H
#define RYSTRINGINFOHOLDERFUNCTIONS_H

#include "RyFunctor.h"

#include <cstdint>

/// Formatters of status texts: each asks its value functor for the current
/// value and formats it into a buffer of bufferLen bytes (at most
/// bufferLen - 1 characters, always terminated).
class RyStringInfoHolderFunctions
{
public:
  static void intWrapper(char *buffer, uint16_t bufferLen, RyRetFunctor<int> *functor,
                         const char *format);
  static void doubleWrapper(char *buffer, uint16_t bufferLen, RyRetFunctor<double> *functor,
                            const char *format);
  /// The format takes the text "true" or "false".
  static void boolWrapper(char *buffer, uint16_t bufferLen, RyRetFunctor<bool> *functor,
                          const char *format);
  static void stringWrapper(char *buffer, uint16_t bufferLen,
                            RyRetFunctor<const char *> *functor, const char *format);

private:
  RyStringInfoHolderFunctions() = delete;
};

#endif
