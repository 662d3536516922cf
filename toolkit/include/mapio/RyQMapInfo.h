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
/// which the objects of the type are copied.  The built-in type under the
/// parent's own name (the built-in Goal and Dock) is removed once the load
/// is over when a line of its parent was read, no line named it and the map
/// holds no object of it (releaseBuiltInTypes).  A line is refused, and
/// refusal() says why, when its type would take a name that another kind
/// already has (a built-in kind, a type of an earlier line, or either in
/// another letter case) or a name an object's line cannot carry; the
/// producer keeps a refused line as it was read.  A "GoalType" or
/// "DockType" line that names the built-in Goal or Dock and says nothing
/// else of it than the built-in kind is stands for it: the built-in kind
/// stays and the line is not refused.  One that says more defines the
/// map's own Goal or Dock type, which takes the built-in kind's place; a
/// line of another family with that name is refused.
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
  /// Once every line and object of a load is read: removes the built-in
  /// type under the name of each parent whose lines were read, unless a
  /// line named it or the map holds objects of it.
  static void releaseBuiltInTypes(RyQMapData *mapData);

  /// Why the last line was refused; null when it was not.
  QString refusal() const { return myRefusal; }

  /// Notes the parent as seen in this load (releaseBuiltInTypes), then
  /// reads the line.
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
  /// Why a type of this name cannot be registered from the line read (the
  /// reason is also the line's refusal), or null.  The built-in type of
  /// the descriptor's own parent is no reason: a line like its own stands
  /// for it (myIsBuiltInLine), another one replaces it.
  QString refusalOf(const QString &name);
  /// Whether the line read says of the type nothing else than its own
  /// line would (the keys the line gives, with the same values).
  bool isLineOf(const QString &type);
  /// A colour text as getParamColor reads it.
  static QColor colorOf(const QString &text, bool *ok);
  RyQMapPrototypeMgr *prototypeMgr();

  // What the line, pose and rectangle descriptors read and write alike.
  /// The "Name" value, or null (with the warning) when the line has none.
  QString readTypeName(const char *warning);
  /// The "Label" value, or the name when it has none.
  QString readTypeLabel(const QString &name);
  /// Gives the preferences the font of "FtFix" (0: scalable) and "FtSize"
  /// (at most MAX_FONT_SIZE).
  void readFont(RyQMapItemUserPrefs *userPrefs);
  /// The key's integer value (0 when it is not a number) within -max and
  /// max: what a type line asks for is drawn only as far as it can be.
  int boundedParamInt(const QString &key, int max);
  /// Keeps in the preferences the texts the line gave for the keys whose
  /// values were bounded or cut to what is drawn (sizes, font size,
  /// colours), so that the line is written back as it was read.
  void keepReadTexts(RyQMapInfoItemUserPrefs *userPrefs);

  /// The largest size of a point kind (millimetres on the map), of a line
  /// kind (pixels of its pen) and point size of a label font.
  static constexpr int MAX_POSE_SIZE = 100000;
  static constexpr int MAX_LINE_SIZE = 100;
  static constexpr int MAX_FONT_SIZE = 10000;
  /// Gives the shape item the type's preferences, makes the proxy that
  /// draws a copy of it for the subject on the layer and registers the
  /// type with it.  The shape item is the family's table entry for shape;
  /// an unknown shape (no entry) is drawn by the family's plain item, with
  /// a debug line from caller, and its text is kept in the preferences to
  /// be saved as read.  A type refused (no subject, no item, or a name
  /// refusalOf gives a reason for) leaves nothing behind: the proxy, the
  /// subject and the preferences are deleted.  The built-in type a line
  /// stands for stays as it is: true, and nothing is made.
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
  QString myRefusal;
  /// Whether the last line stood for the built-in type of its parent.
  bool myIsBuiltInLine = false;
  static std::list<std::string> ourSeenTypes;
  /// Built-in types that a line of this load stood for.
  static std::list<std::string> ourNamedBuiltIns;
  /// Types the lines of this load registered.
  static std::list<std::string> ourLoadTypes;
};

#endif // RYQMAPINFO_H
