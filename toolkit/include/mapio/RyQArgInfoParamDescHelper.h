#ifndef RYQARGINFOPARAMDESCHELPER_H
#define RYQARGINFOPARAMDESCHELPER_H

#include <QString>
#include <map>
#include <string>

#include "RyQArgInfo.h"

class RyQHasParams;

/// Reads and writes "ArgDesc" lines: each describes one typed parameter of
/// an owner (an object type or a task) by the keys "Name", "Parent",
/// "Type", "Priority", "Desc", "Value", "Min", "Max" and "Display" (and,
/// on reading only, "Length").  The class that uses the helper finds the
/// owner named by "Parent" and supplies processParams().
class RyQArgInfoParamDescHelper : public RyQArgInfo
{
public:
  static const QString DESC_KEY;
  static const QString PARENT_KEY;
  static const QString PRIORITY_KEY;
  static const QString TYPE_KEY;
  static const QString VALUE_KEY;
  static const QString LENGTH_KEY;
  static const QString MIN_KEY;
  static const QString MAX_KEY;
  static const QString DISPLAY_KEY;

  /// Priority word to parameter priority: "Important" 0, "Normal" 1,
  /// "Detailed" 2.
  static const std::map<std::string, int> ourPriorityMap;
  /// Type word to parameter type: "int" 1, "double" 2, "string" 3, "bool" 4.
  static const std::map<std::string, int> ourTypeMap;

  RyQArgInfoParamDescHelper(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQArgInfoParamDescHelper() override;

  using RyQArgInfo::addArgBuilder;

  /// False: the using class supplies its own.
  bool processParams() override;
  /// Builds the parameter that the current line describes and appends a
  /// copy to the holder.
  virtual bool parseParamDesc(RyQHasParams *holder, const QString &objectName);
  /// Appends the "ArgDesc" line of one parameter of the holder: 1 written,
  /// 2 failed (nothing appended), 0 for a missing holder or parameter.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQHasParams *holder,
                            const QString &parentName, const RyConfigArg *param);
  /// The priority named by the key's value; 1 with ok false for an unknown
  /// word.
  virtual int getParamPriority(const QString &key, bool *ok = nullptr);
  /// The type named by the key's value; 0 with ok false for an unknown word.
  virtual int getParamType(const QString &key, bool *ok = nullptr);
  /// The word of a priority, null for a priority without one.
  virtual QString priorityName(int priority);
  /// The word of a type, null for another type.
  virtual QString typeName(int type);
};

#endif // RYQARGINFOPARAMDESCHELPER_H
