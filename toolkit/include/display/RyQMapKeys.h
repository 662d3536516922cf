#ifndef RYQMAPKEYS_H
#define RYQMAPKEYS_H

#include <QString>

/// Turns the name of a map item type or scan type into a settings key and
/// back.  A process-wide object, made on first use and deleted when the
/// application object goes away.
class RyQMapKeys
{
public:
  /// The singleton, made on the first call.
  static RyQMapKeys *getIt();

  virtual ~RyQMapKeys();

  /// "/" followed by the name.
  virtual QString toKey(const QString &name);
  /// The key without its first character.
  virtual QString fromKey(const QString &key);

protected:
  RyQMapKeys();

private:
  static void deleteIt();
  static RyQMapKeys *ourIt;
};

#endif // RYQMAPKEYS_H
