// The keyword file parser: any bytes as a keyword file, read through a
// parser with keyword handlers, an error handler and a remainder handler
// that look at every argument as each type, with a line buffer whose size
// the input's first byte picks (small ones cut long lines).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyFunctor.h"

namespace
{
struct Handlers
{
  bool look(RyArgumentBuilder *arg)
  {
    for (size_t i = 0; i < arg->getCount(); ++i)
    {
      arg->getBoolAt(i);
      arg->getIntAt(i);
      arg->getDoubleAt(i);
      myChars += std::strlen(arg->getArg(i));
    }
    myChars += std::strlen(arg->getFullString()) + std::strlen(arg->getKeyword());
    return arg->getCount() % 3 != 2;
  }
  bool joined(RyArgumentBuilder *arg)
  {
    arg->joinQuoted(true);
    if (arg->getCount() > 1)
      arg->removeArg(0, true);
    return look(arg);
  }
  bool withError(RyArgumentBuilder *arg, char *errorBuffer, size_t errorBufferLen)
  {
    if (look(arg))
      return true;
    if (errorBuffer != nullptr && errorBufferLen > 0)
      std::snprintf(errorBuffer, errorBufferLen, "bad %s", arg->getFullString());
    return false;
  }
  size_t myChars = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  RyFuzz::Input input(data, size);
  const int bufferLength = 2 + input.takeByte() * 4;
  std::string text = input.takeRest();
  Handlers handlers;
  RyRetFunctor1C<bool, Handlers, RyArgumentBuilder *> look(&handlers, &Handlers::look);
  RyRetFunctor1C<bool, Handlers, RyArgumentBuilder *> joined(&handlers, &Handlers::joined);
  RyRetFunctor3C<bool, Handlers, RyArgumentBuilder *, char *, size_t> withError(
      &handlers, &Handlers::withError);
  RyFileParser parser;
  parser.setQuiet(true);
  parser.addHandler("Keyword", &look);
  parser.addHandler("Quoted", &joined);
  parser.addHandlerWithError("Checked", &withError);
  parser.addHandler(nullptr, &look);
  FILE *file = fmemopen(text.empty() ? nullptr : &text[0], text.size(), "r");
  if (file == nullptr)
    return 0;
  std::vector<char> buffer(static_cast<size_t>(bufferLength));
  char error[256] = "";
  parser.parseFile(file, buffer.data(), bufferLength, true, error, sizeof(error));
  std::fclose(file);
  return 0;
}
