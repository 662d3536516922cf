/*
 * Holds a text that may be null, with a flag beside the converted text so that null and empty stay
 * distinct.
 */
#include "RyQNullableString.h"

#include "RyQGlobal.h"

RyQNullableString::RyQNullableString()
  : myText(), myIsNull(true)
{
}

RyQNullableString::RyQNullableString(const QString &text)
  : myText(), myIsNull(text.isNull())
{
  if (!myIsNull)
    myText = RyQ::toStdPath(text);
}

QString RyQNullableString::toQString() const
{
  // fromStdPath of an empty string gives an empty QString that is not null.
  return RyQ::fromStdPath(myText);
}

bool RyQNullableString::operator==(const RyQNullableString &other) const
{
  return myIsNull == other.myIsNull && myText == other.myText;
}

bool RyQNullableString::operator<(const RyQNullableString &other) const
{
  // Null sorts before every text, even an empty one, and null against null gives false, which
  // keeps the ordering strict.
  if (myIsNull || other.myIsNull)
    return myIsNull && !other.myIsNull;
  if (myText == other.myText)
    return false;
  return toQString() < other.toQString();
}

const RyQNullableString &RyQNullableString::null()
{
  static const RyQNullableString ourNull;
  return ourNull;
}
