#ifndef RYQCLIENTDATATYPES_H
#define RYQCLIENTDATATYPES_H

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class RyQClientDataTypesPrivate;

/// The process-wide registry of the data-type keys ("robotData",
/// "mapData" ...) by which a robot toolkit asks a robot server for data.
///
/// For each key it gives a display name and whether the type takes a
/// request interval that the user sets; it lists the standard keys in a
/// fixed order and tells them from any other (custom) key, such as the
/// name of a drawing that a server announces.  Its tables never change
/// after construction, so lookups take no lock.
class RyQClientDataTypes : public QObject
{
  Q_OBJECT

public:
  /// The registry, made on the first call (from any thread).
  static RyQClientDataTypes *getIt();

  ~RyQClientDataTypes() override;

  /// The standard keys, in their fixed order.
  virtual QStringList getDataTypes();
  /// The key's display name; a null text for an empty key, the key itself
  /// for a key the registry does not know.
  virtual QString getDisplayName(const QString &dataType);
  /// True when the type takes no user-set request interval: an empty key,
  /// or a known key so marked.  False for a key the registry does not know.
  virtual bool isIntervalIgnored(const QString &dataType);
  /// True for a non-empty key that is not a standard key.
  virtual bool isCustomType(const QString &dataType);

protected:
  RyQClientDataTypes();

private:
  static void deleteIt();

  std::unique_ptr<RyQClientDataTypesPrivate> myImpl;
};

#endif // RYQCLIENTDATATYPES_H
