#ifndef RYQMAPINFO_H
#define RYQMAPINFO_H

#include <QColor>
#include <QString>
#include <QStringList>
#include <list>
#include <string>

#include "RyQArgInfo.h"

class RyQCoordDataSubject;
class RyQMapCoordItem;
class RyQMapInfoItemUserPrefs;
class RyQMapItemUserPrefs;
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
/// The drawing arguments of a type (colours, size, font, shape) become the
/// type's item preferences and the item class that draws its objects (the
/// pose, line and rectangle descriptors); they are written back from the
/// registered item prototype.
class RyQMapInfo : public RyQArgInfo
{
public:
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
  /// no item or no subject prototype, 0 for an empty type name.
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
  /// Appends colour i of the preferences under keys[i] (at most three)
  /// where it differs from the key's default.
  virtual void addColorArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                            const QStringList &keys);
  /// "0x" and six lower-case hexadecimal digits.
  static QString colorText(const QColor &color);
  /// A list value: entries joined by "|" / split at "|" without empty ones.
  static QString listText(const QStringList &list);
  static QStringList listValue(const QString &text);

protected:
  /// Whether another registered type of the same activeness has this name
  /// in another letter case (reported as a warning).
  bool isCaseConflict(const QString &name);
  RyQMapPrototypeMgr *prototypeMgr();

  // What the line, pose and rectangle descriptors read and write alike.
  /// The "Name" value, or null (with the warning) when the line has none.
  QString readTypeName(const char *warning);
  /// The "Label" value, or the name when it has none.
  QString readTypeLabel(const QString &name);
  /// Gives the preferences the font of "FtFix" (0: scalable) and "FtSize".
  void readFont(RyQMapItemUserPrefs *userPrefs);
  /// Gives the shape item the type's preferences, makes the proxy that
  /// draws a copy of it for the subject on the layer and registers the
  /// type with it.  The shape item is the family's table entry for shape;
  /// an unknown shape (no entry) is drawn by the family's plain item, with
  /// a debug line from caller, and its text is kept in the preferences to
  /// be saved as read.  A type refused (no subject, no item, or a name that
  /// differs from a registered one only in letter case) leaves nothing
  /// behind: the proxy, the subject and the preferences are deleted.
  bool registerShapedType(const char *caller, const QString &name, const QString &label,
                          const QString &shape, RyQMapInfoItemUserPrefs *userPrefs,
                          RyQCoordDataSubject *subject, RyQMapCoordItem *shapeItem,
                          RyQMapCoordItem *plainItem, int layer);
  /// Appends "Size" when the preferences' dimension differs from its
  /// default, then "FtFix" and "FtSize" together when either differs from
  /// its default: the font as the line asked for it, so that a font the
  /// machine draws otherwise is written back as it was read.
  void addSizeAndFontArgs(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs);
  /// Appends "Shape" when the shape differs from the default: the shape
  /// the type's line named when no item draws it, else the drawn one.
  void addShapeArg(RyArgumentBuilder *builder, RyQMapItemUserPrefs *userPrefs,
                   const QString &shapeId);

  std::string myParentType;
  bool myIsActive;
  static std::list<std::string> ourSeenTypes;
};

#endif // RYQMAPINFO_H
