#ifndef RYQNULLABLESTRING_H
#define RYQNULLABLESTRING_H

#include <QString>
#include <string>

/// A text that keeps Qt's distinction between a null and an empty string
/// inside standard containers: map ids are held in it, so that the absence
/// of a map id (null) differs from a map whose id is the empty text.
///
/// Map ids are usually file names, so the text is kept in the local 8-bit
/// encoding, like every file path crossing into the library: two names
/// outside Latin-1 must never collapse into one key.
class RyQNullableString
{
public:
  /// The null value.
  RyQNullableString();
  /// Null when the string is null; otherwise its text (possibly empty).
  RyQNullableString(const QString &text);

  /// The text as a QString.  The flag is not consulted, so a null value
  /// gives an empty, not null, QString.
  QString toQString() const;
  bool isNull() const { return myIsNull; }

  /// Same map id: equal texts and equal flags.
  bool operator==(const RyQNullableString &other) const;
  bool operator!=(const RyQNullableString &other) const { return !(*this == other); }
  /// Key order: a null value before every other; others by their texts.
  bool operator<(const RyQNullableString &other) const;

  /// The process-wide null value.
  static const RyQNullableString &null();

private:
  std::string myText;
  bool myIsNull;
};

#endif // RYQNULLABLESTRING_H
