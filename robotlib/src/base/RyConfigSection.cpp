/*
 * Keeps one named section with its comment, its parameters and a set of flags. The flags live in
 * an argument builder that is made on the first addFlags call, so code that reads myFlags has to
 * allow for null. Adding and removing flags both end in rebuildFlagsText, which keeps the joined
 * text in step with the list. Copies go through copyFlags, so two sections do not share a builder.
 */
#include "RyConfigSection.h"

#include "RyArgumentBuilder.h"

#include <cstring>
#include <strings.h>

namespace
{
const size_t FLAGS_CAPACITY = 512;
const char FLAGS_SEPARATOR = '|';

const char *textOrEmpty(const char *text)
{
  return text == nullptr ? "" : text;
}
} // namespace

RyConfigSection::RyConfigSection(const char *name, const char *comment)
    : myName(textOrEmpty(name)), myComment(textOrEmpty(comment)), myFlags(nullptr)
{
  // The flags are made when the first comes: most sections have none, and
  // a robot may send a great many sections.
}

RyConfigSection::RyConfigSection(const RyConfigSection &other)
    : myName(other.myName), myComment(other.myComment), myFlags(nullptr),
      myParams(other.myParams)
{
  copyFlags(other);
}

RyConfigSection &RyConfigSection::operator=(const RyConfigSection &other)
{
  // Assigning a section to itself must stop here, because copyFlags deletes this section's builder
  // before it reads the other's.
  if (this == &other)
    return *this;
  myName = other.myName;
  myComment = other.myComment;
  myParams = other.myParams;
  copyFlags(other);
  return *this;
}

RyConfigSection::~RyConfigSection()
{
  delete myFlags;
}

void RyConfigSection::copyFlags(const RyConfigSection &other)
{
  delete myFlags;
  myFlags = nullptr;
  if (other.myFlags == nullptr || other.myFlags->getCount() == 0)
    return;
  myFlags = new RyArgumentBuilder(FLAGS_CAPACITY, FLAGS_SEPARATOR);
  myFlags->setQuiet(true);
  for (size_t i = 0; i < other.myFlags->getCount(); i++)
    myFlags->addUnsplit(other.myFlags->getArg(i));
  rebuildFlagsText();
}

void RyConfigSection::setComment(const char *comment)
{
  myComment = textOrEmpty(comment);
}

const char *RyConfigSection::getFlags() const
{
  if (myFlags == nullptr)
    return "";
  return myFlags->getFullString();
}

// myFlags must not be null here; the callers check or create it first.
void RyConfigSection::rebuildFlagsText()
{
  // The flags text is always the flags joined by "|", also after a
  // removal, so the written flags line keeps its form.
  std::string text;
  for (size_t i = 0; i < myFlags->getCount(); i++)
  {
    if (i > 0)
      text += FLAGS_SEPARATOR;
    text += myFlags->getArg(i);
  }
  myFlags->setFullString(text.c_str());
}

bool RyConfigSection::addFlags(const char *flags, bool quiet)
{
  if (myFlags == nullptr)
    myFlags = new RyArgumentBuilder(FLAGS_CAPACITY, FLAGS_SEPARATOR);
  myFlags->setQuiet(quiet);
  // A separate builder splits the text, so each word can be checked before it joins the kept list.
  // With "a" present, "a|b|b" adds one "b", since hasFlag also sees the words added earlier in
  // this loop.
  RyArgumentBuilder words(FLAGS_CAPACITY, FLAGS_SEPARATOR);
  words.setQuiet(quiet);
  words.addSplit(textOrEmpty(flags));
  for (size_t i = 0; i < words.getCount(); i++)
  {
    const char *flag = words.getArg(i);
    if (flag[0] == '\0' || hasFlag(flag))
      continue;
    myFlags->addUnsplit(flag);
  }
  rebuildFlagsText();
  return true;
}

bool RyConfigSection::removeFlag(const char *flag)
{
  if (myFlags == nullptr || flag == nullptr)
    return true;
  size_t i = 0;
  // The index stays put after a removal, since the next flag moves into the freed place.
  while (i < myFlags->getCount())
  {
    if (strcmp(myFlags->getArg(i), flag) == 0)
      myFlags->removeArg(i, false);
    else
      i++;
  }
  rebuildFlagsText();
  return true;
}

bool RyConfigSection::hasFlag(const char *flag) const
{
  if (myFlags == nullptr || flag == nullptr)
    return false;
  for (size_t i = 0; i < myFlags->getCount(); i++)
    if (strcmp(myFlags->getArg(i), flag) == 0)
      return true;
  return false;
}

size_t RyConfigSection::getFlagCount() const
{
  return myFlags != nullptr ? myFlags->getCount() : 0;
}

// Names match regardless of case. The search runs to the end, so of several parameters with one
// name the last is returned. The pointer refers to the element in myParams and is good until that
// element is erased.
RyConfigArg *RyConfigSection::findParam(const char *name)
{
  if (name == nullptr)
    return nullptr;
  RyConfigArg *found = nullptr;
  for (std::list<RyConfigArg>::iterator it = myParams.begin(); it != myParams.end(); ++it)
  {
    if (it->getType() == RyConfigArg::STRING_HOLDER)
      continue;
    if (strcasecmp(it->getName(), name) == 0)
      found = &*it;
  }
  return found;
}

bool RyConfigSection::removeStringHolder(const char *name)
{
  if (name == nullptr)
    return false;
  bool removed = false;
  for (std::list<RyConfigArg>::iterator it = myParams.begin(); it != myParams.end();)
  {
    if (it->getType() == RyConfigArg::STRING_HOLDER && strcasecmp(it->getName(), name) == 0)
    {
      it = myParams.erase(it);
      removed = true;
    }
    else
      ++it;
  }
  return removed;
}
