/*
 * Turns the result of a value functor into text in a caller's buffer, with one function for each
 * value type. Each returns without touching the buffer or calling the functor if an argument is
 * null or the length is zero, and otherwise leaves the text terminated.
 */
#include "RyStringInfoHolderFunctions.h"

#include "RyUtil.h"

#include <cstdio>

// The formats are the program's own, given when a text is registered; the
// values they format may come from anywhere.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

void RyStringInfoHolderFunctions::intWrapper(char *buffer, uint16_t bufferLen,
                                             RyRetFunctor<int> *functor, const char *format)
{
  if (buffer == nullptr || bufferLen == 0 || functor == nullptr || format == nullptr)
    return;
  // The guard above keeps the subtraction from going below zero. With a length of 1, snprintf gets
  // size 0 and writes nothing, so the line after it supplies the terminator.
  snprintf(buffer, bufferLen - 1, format, functor->invokeWithResult());
  buffer[bufferLen - 1] = '\0';
}

void RyStringInfoHolderFunctions::doubleWrapper(char *buffer, uint16_t bufferLen,
                                                RyRetFunctor<double> *functor,
                                                const char *format)
{
  if (buffer == nullptr || bufferLen == 0 || functor == nullptr || format == nullptr)
    return;
  snprintf(buffer, bufferLen - 1, format, functor->invokeWithResult());
  buffer[bufferLen - 1] = '\0';
}

void RyStringInfoHolderFunctions::boolWrapper(char *buffer, uint16_t bufferLen,
                                              RyRetFunctor<bool> *functor, const char *format)
{
  if (buffer == nullptr || bufferLen == 0 || functor == nullptr || format == nullptr)
    return;
  // The bool is turned into text first, so the format needs a %s and not a %d.
  snprintf(buffer, bufferLen - 1, format, RyUtil::boolText(functor->invokeWithResult()));
  buffer[bufferLen - 1] = '\0';
}

void RyStringInfoHolderFunctions::stringWrapper(char *buffer, uint16_t bufferLen,
                                                RyRetFunctor<const char *> *functor,
                                                const char *format)
{
  if (buffer == nullptr || bufferLen == 0 || functor == nullptr || format == nullptr)
    return;
  const char *value = functor->invokeWithResult();
  // A null result is replaced because passing null for %s is undefined.
  snprintf(buffer, bufferLen - 1, format, value == nullptr ? "" : value);
  buffer[bufferLen - 1] = '\0';
}
