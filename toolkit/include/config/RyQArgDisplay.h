#ifndef RYQARGDISPLAY_H
#define RYQARGDISPLAY_H

#include <QObject>
#include <QString>
#include <map>
#include <string>

/// The words shown for the type and the priority of a typed parameter,
/// and the numbers read back from those words.  The words are translated
/// once, when the object is made.
class RyQArgDisplay : public QObject
{
  Q_OBJECT

public:
  /// The one object, made on first use and deleted when the application
  /// ends (a later call makes a fresh one).
  static RyQArgDisplay *getIt();

  /// The type number of a type name; 0 (invalid) for an empty or unknown
  /// name.
  virtual int getTypeFromName(const QString &name);
  /// The priority level of a priority name; 4 (the last level) for an
  /// empty or unknown name.
  virtual int getPriorityFromName(const QString &name);
  /// The name of a type; empty for a type that has none.
  virtual QString getTypeName(int type);
  /// The name of a priority level; empty for a level that has none.
  virtual QString getPriorityName(int priority);

protected:
  RyQArgDisplay();
  ~RyQArgDisplay() override;

  static void destroyIt();

  std::map<int, std::string> myTypeNames;
  std::map<int, std::string> myPriorityNames;

  static RyQArgDisplay *ourIt;
};

#endif // RYQARGDISPLAY_H
