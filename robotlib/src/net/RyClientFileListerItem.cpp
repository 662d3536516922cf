/*
 * Stores a file's name, two times and size as given; a null name becomes empty.
 */
#include "RyClientFileListerItem.h"

RyClientFileListerItem::RyClientFileListerItem(const char *name, uint32_t lastModified,
                                               uint32_t lastAccessed, uint32_t bytes)
  : myName(name != nullptr ? name : ""), myLastModified(lastModified),
    myLastAccessed(lastAccessed), myBytes(bytes)
{
}
