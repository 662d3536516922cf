#include "RyKeyHandler.h"

#include <unistd.h>

#include "RyLog.h"
#include "Umbo.h"

RyKeyHandler::RyKeyHandler(bool blocking, bool addExitCallback, FILE *stream,
                           bool takeKeysInConstructor)
  : myBlocking(blocking), myRestored(false), myRestoreCB(this, &RyKeyHandler::restore),
    myTookKeys(false), myStream(stream), myAddedExitCallback(false)
{
  myRestoreCB.setName("RyKeyHandlerExit");
  if (addExitCallback)
  {
    Umbo::addExitCallback(&myRestoreCB, 50);
    myAddedExitCallback = true;
  }
  if (takeKeysInConstructor)
    takeKeys(blocking);
}

RyKeyHandler::~RyKeyHandler()
{
  restore();
  // The library's exit must not call back into a handler that is gone.
  if (myAddedExitCallback)
    Umbo::remExitCallback(&myRestoreCB);
}

void RyKeyHandler::takeKeys(bool blocking)
{
  myBlocking = blocking;
  const int fd = fileno(myStream != nullptr ? myStream : stdin);
  // A stream that is not a terminal is read as it is.
  if (tcgetattr(fd, &myOriginalTermios) == 0)
  {
    struct termios raw = myOriginalTermios;
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VMIN] = blocking ? 1 : 0;
    tcsetattr(fd, TCSANOW, &raw);
    myTookKeys = true;
  }
  myRestored = false;
}

void RyKeyHandler::restore()
{
  if (myTookKeys)
  {
    const int fd = fileno(myStream != nullptr ? myStream : stdin);
    tcsetattr(fd, TCSANOW, &myOriginalTermios);
  }
  myRestored = true;
  myTookKeys = false;
}

bool RyKeyHandler::addKeyHandler(int keyToHandle, RyFunctor *functor)
{
  if (myMap.find(keyToHandle) != myMap.end())
  {
    RyLog::log(RyLog::Normal, "There is already a key to handle '%c' which is number %d 0x%x",
               keyToHandle, keyToHandle, keyToHandle);
    return false;
  }
  myMap[keyToHandle] = functor;
  return true;
}

bool RyKeyHandler::remKeyHandler(int keyToHandle)
{
  std::map<int, RyFunctor *>::iterator it = myMap.find(keyToHandle);
  if (it == myMap.end())
    return false;
  RyLog::log(RyLog::Verbose, "keyhandler %p removed key '%c' number '%d'",
             static_cast<void *>(this), keyToHandle, keyToHandle);
  myMap.erase(it);
  return true;
}

bool RyKeyHandler::remKeyHandler(RyFunctor *functor)
{
  bool found = false;
  for (std::map<int, RyFunctor *>::iterator it = myMap.begin(); it != myMap.end();)
  {
    if (it->second == functor)
    {
      it = myMap.erase(it);
      found = true;
    }
    else
      ++it;
  }
  if (found)
    RyLog::log(RyLog::Verbose, "keyhandler %p removed functor %p", static_cast<void *>(this),
               static_cast<void *>(functor));
  return found;
}

void RyKeyHandler::checkKeys()
{
  if (myRestored)
    return;
  while (!myRestored)
  {
    const int key = getKey();
    if (key == -1)
      return;
    std::map<int, RyFunctor *>::iterator it = myMap.find(key);
    if (it != myMap.end() && it->second != nullptr)
      it->second->invoke();
  }
}

int RyKeyHandler::readChar()
{
  return myStream != nullptr ? getc(myStream) : getchar();
}

int RyKeyHandler::getKey()
{
  FILE *stream = myStream != nullptr ? myStream : stdin;
  const int c = readChar();
  switch (c)
  {
  case 10:
  case 13:
    return ENTER;
  case 8:
  case 127:
    return BACKSPACE;
  case 9:
    return TAB;
  case 32:
    return SPACE;
  case 0:
  case EOF:
    clearerr(stream);
    return -1;
  case 27:
    break;
  default:
    return c;
  }

  const int second = readChar();
  if (second == EOF)
  {
    clearerr(stream);
    return ESCAPE;
  }
  if (second == 'O')
  {
    const int third = readChar();
    switch (third)
    {
    case 'F':
      return END;
    case 'H':
      return HOME;
    case 'P':
      return F1;
    case 'Q':
      return F2;
    case 'R':
      return F3;
    case 'S':
      return F4;
    default:
      return third;
    }
  }
  if (second != '[')
    return -1;

  int buf[5];
  int count = 0;
  while (count < 5)
  {
    const int next = readChar();
    buf[count++] = next;
    if (next == EOF || next == 27)
      break;
  }
  // The last character read may begin the next key: it goes back.
  if (buf[count - 1] == EOF)
    clearerr(stream);
  else
    ungetc(buf[count - 1], stream);
  switch (buf[0])
  {
  case '1':
    switch (count > 1 ? buf[1] : EOF)
    {
    case '5':
      return F5;
    case '7':
      return F6;
    case '8':
      return F7;
    case '9':
      return F8;
    default:
      return count > 1 ? buf[1] : -1;
    }
  case '2':
    switch (count > 1 ? buf[1] : EOF)
    {
    case '0':
      return F9;
    case '1':
      return F10;
    case '3':
      return F11;
    case '4':
      return F12;
    case '~':
      return INSERT;
    default:
      return count > 1 ? buf[1] : -1;
    }
  case '3':
    return DEL;
  case '5':
    return PAGEUP;
  case '6':
    return PAGEDOWN;
  case 'A':
    return UP;
  case 'B':
    return DOWN;
  case 'C':
    return RIGHT;
  case 'D':
    return LEFT;
  default:
    return -1;
  }
}
