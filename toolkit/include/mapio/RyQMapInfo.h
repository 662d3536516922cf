#ifndef RYQMAPINFO_H
#define RYQMAPINFO_H

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <map>
#include <string>

#include "RyQArgInfo.h"

class RyQCoordDataSubject;
class RyQMapCoordItem;
class RyQMapPrototypeMgr;

/// The base of the "MapInfo" descriptors that each define map object types
/// of one parent type ("Goal", "Dock", "Location", "Boundary", "Sector").
///
/// A line "<Keyword>Type Name=... Label=... Desc=... Vis=... ..." registers
/// one type in the map data's type registry, with a subject prototype from
/// which the objects of the type are copied.  The first line of a parent
/// type in a load removes the type registered under the parent's own name
/// (the built-in type).  A type whose name differs from one already
/// registered only in letter case is refused, so that a save cannot drop
/// one of the two.
///
/// The drawing arguments of a type (colours, size, font, shape) are kept
/// by the descriptor per type name as read, and written back from there.
class RyQMapInfo : public RyQArgInfo
{
public:
  /// The drawing arguments of one type, as they take effect.
  struct TypeStyle
  {
    QColor myColors[3];
    int mySize = 0;
    int myFtFix = 0;
    int myFtSize = 0;
    QString myShape;
  };

  RyQMapInfo(const char *parentType, RyQMapData *mapData, const char *keyword,
             const char *infoName);
  ~RyQMapInfo() override;

  using RyQArgInfo::addArgBuilder;

  /// Empties the list of parent types seen in the current load.
  static void clearSeenTypes();

  /// Removes the parent's built-in type on its first line of the load,
  /// then reads the line.
  int process(RyArgumentBuilder *arg) override;

  virtual QString parentType();
  virtual bool isActive();
  virtual void setActive(bool isActive);
  /// Appends the line of a registered type: 1 written, 2 when the type has
  /// no subject prototype, 0 for an empty type name.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &type);
  /// The key's value as a colour ("0x" hexadecimal, leading "0" octal,
  /// else decimal; the low 24 bits are red, green and blue); black with ok
  /// false for an empty or bad value.
  virtual QColor getParamColor(const QString &key, bool *ok = nullptr);
  virtual void setParamDefaultColor(const QString &key, const QColor &color);
  virtual QColor getParamDefaultColor(const QString &key);
  virtual int getParamVisibility(const QString &key, bool *ok = nullptr);
  /// Copies the task-list arguments of the line into a subject prototype;
  /// with classesOnly only "TaskClasses".
  virtual void setTaskListInfo(RyQCoordDataSubject *subject, bool classesOnly);
  /// Appends the drawing arguments of the type that differ from the
  /// defaults; the base only checks its arguments.
  virtual void addShapeArgs(RyArgumentBuilder *builder, const QString &type,
                            RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                            RyQCoordDataSubject *subject);
  virtual void addTaskListArgs(RyArgumentBuilder *builder, const QString &type,
                               RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                               RyQCoordDataSubject *subject);
  virtual void addTaskClassArgs(RyArgumentBuilder *builder, const QString &type,
                                RyQMapPrototypeMgr *prototypeMgr, RyQMapCoordItem *item,
                                RyQCoordDataSubject *subject);
  /// Appends colour i under keys[i] (at most three) where it differs from
  /// the key's default.
  virtual void addColorArgs(RyArgumentBuilder *builder, const QColor *colors,
                            const QStringList &keys);

  /// The drawing arguments recorded for a type, or null.
  const TypeStyle *typeStyle(const QString &type) const;
  /// "0x" and six lower-case hexadecimal digits.
  static QString colorText(const QColor &color);
  /// A list value: entries joined by "|" / split at "|" without empty ones.
  static QString listText(const QStringList &list);
  static QStringList listValue(const QString &text);

protected:
  /// Whether another registered type of the same activeness has this name
  /// in another letter case (reported as a warning).
  bool isCaseConflict(const QString &name);
  /// Registers the type; refuses a case conflict.
  bool registerType(const QString &name, RyQMapCoordItem *item, RyQCoordDataSubject *subject,
                    const QString &label, const QString &description, int visibility,
                    bool isData);
  RyQMapPrototypeMgr *prototypeMgr();

  // What the line, pose and rectangle descriptors read and write alike.
  /// Reads a type line and registers its type: the name (false, with a
  /// warning naming the owner class and the kind of type, when there is
  /// none), the label (the name when absent), the description, "Vis",
  /// "IsData", colourCount colours from "Color0" on (the others take the
  /// first), with withSizeAndFont "Size", "FtFix" and "FtSize" (else the
  /// size 1), and the shape, one of the shapes or else "Plain" (logged).
  /// The subject, made once the name is known, goes to the registry or is
  /// deleted when the type is refused.
  bool processStyledType(const char *owner, const char *kind, const QStringList &shapes,
                         int colorCount, bool withSizeAndFont,
                         const std::function<RyQCoordDataSubject *()> &makeSubject);
  /// Appends the colours under the keys, with withSizeAndFont the size and
  /// the font, then the shape, each where it differs from its default.
  void addStyleArgs(RyArgumentBuilder *builder, const TypeStyle &style,
                    const QStringList &colorKeys, bool withSizeAndFont);

  std::string myParentType;
  bool myIsActive;
  std::map<std::string, TypeStyle> myTypeStyles;
  static std::list<std::string> ourSeenTypes;
};

#endif // RYQMAPINFO_H
