#ifndef RYQREDAVUZOV_H
#define RYQREDAVUZOV_H

#include <QPointer>
#include <QString>
#include <string>

#include "RyQArgInfo.h"
#include "RyQArgInfoHasParamsHelper.h"

class RyQCoordDataSubject;

/// "Params" of the "RedavUzov:" section: the parameter values of one map
/// object, by position in the order its type declares them.
class RyQRedavUzov : public RyQArgInfo
{
public:
  RyQRedavUzov(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRedavUzov() override;

  /// 1 when the named object took the line's values, 2 otherwise.  An
  /// object takes them all or none: a line that names no object, gives
  /// more values than the object has parameters, or a value one of them
  /// refuses, leaves the object's values as they were, and refusal()
  /// says why.
  int process(RyArgumentBuilder *args) override;
  /// False; never reached.
  bool processParams() override;
  using RyQArgInfo::addArgBuilder;
  /// 0 without object or map data, 1 for a line appended, 2 when the
  /// values cannot be written.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQCoordDataSubject *coordData);
  /// The object's values as a line writes them (after its name).
  std::string valuesText(RyQCoordDataSubject *coordData);
  /// The key of the object's line (RyQKeptInfoLines), the same on the
  /// line read for it and on the line a save writes.
  static std::string objectLineKey(RyQCoordDataSubject *coordData);

  /// Why the last line was refused; empty when it was read.
  QString refusal() const { return myRefusal; }
  /// The object that the last refused line named, when there is one, and
  /// its values (valuesText) as the refusal left them.
  RyQCoordDataSubject *refusedObject() const { return myRefusedObject.data(); }
  std::string refusedValues() const { return myRefusedValues; }
  /// Why the refused object did not take the values (a parameter's
  /// refusal of one); empty for another refusal.
  QString refusalReason() const { return myRefusalReason; }
  /// The object that took the last line's values, until the next line;
  /// null when refused.
  RyQCoordDataSubject *takenObject() const { return myTakenObject; }

private:
  RyQArgInfoHasParamsHelper myParamsHelper;
  QString myRefusal;
  QPointer<RyQCoordDataSubject> myRefusedObject;
  std::string myRefusedValues;
  QString myRefusalReason;
  RyQCoordDataSubject *myTakenObject = nullptr;
};

#endif // RYQREDAVUZOV_H
