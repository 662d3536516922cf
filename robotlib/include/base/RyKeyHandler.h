#ifndef RYKEYHANDLER_H
#define RYKEYHANDLER_H

#include <cstdio>
#include <map>
#include <termios.h>

#include "RyFunctor.h"

/// Reads single keys from a terminal (standard input or another stream) in
/// raw mode, decodes the escape sequences of arrow, function and editing
/// keys, and calls the functor bound to each key. It gives the terminal its
/// settings back on request, when it goes away and, when asked to, when
/// the library exits.
class RyKeyHandler
{
public:
  enum Key
  {
    UP = 256,
    DOWN = 257,
    LEFT = 258,
    RIGHT = 259,
    ESCAPE = 260,
    SPACE = 261,
    TAB = 262,
    ENTER = 263,
    BACKSPACE = 264,
    F1 = 266,
    F2 = 267,
    F3 = 268,
    F4 = 269,
    F5 = 270,
    F6 = 271,
    F7 = 272,
    F8 = 273,
    F9 = 274,
    F10 = 275,
    F11 = 276,
    F12 = 277,
    PAGEUP = 279,
    PAGEDOWN = 280,
    HOME = 281,
    END = 282,
    INSERT = 283,
    DEL = 284
  };

  RyKeyHandler(bool blocking = false, bool addExitCallback = true, FILE *stream = nullptr,
               bool takeKeysInConstructor = true);
  virtual ~RyKeyHandler();
  RyKeyHandler(const RyKeyHandler &) = delete;
  RyKeyHandler &operator=(const RyKeyHandler &) = delete;

  /// Raw mode: no line editing, no echo; reads wait for a key only when
  /// blocking.
  void takeKeys(bool blocking = false);
  /// The terminal's saved settings back.
  void restore();
  /// False (and the first functor kept) when the key is already bound.
  bool addKeyHandler(int keyToHandle, RyFunctor *functor);
  bool remKeyHandler(int keyToHandle);
  /// Unbinds every key bound to the functor; false when there was none.
  bool remKeyHandler(RyFunctor *functor);
  /// Reads the waiting keys and calls their functors until none is left or
  /// a functor restores the terminal.
  void checkKeys();
  /// One decoded key, or -1 when none is waiting.
  int getKey();

protected:
  int readChar();

  std::map<int, RyFunctor *> myMap;
  bool myBlocking;
  bool myRestored;
  RyFunctorC<RyKeyHandler> myRestoreCB;
  struct termios myOriginalTermios;
  bool myTookKeys;
  FILE *myStream;
  bool myAddedExitCallback;
};

#endif
