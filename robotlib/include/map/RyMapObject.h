#ifndef RYMAPOBJECT_H
#define RYMAPOBJECT_H

#include <list>
#include <string>

#include "RyLineSegment.h"
#include "RyPose.h"

class RyArgumentBuilder;

/// A typed, named item of a map: a pose (a goal, a dock ...) or a line or
/// rectangle given by two corners in a frame turned by the object's heading.
class RyMapObject
{
public:
  /// Builds an object from the arguments of an object line (the words after
  /// the keyword); null when the line is not an object.  With lineText, the
  /// text those arguments were split from, the object keeps its name and
  /// description in the form the line held them (setTextsAsRead).
  static RyMapObject *createFromArgs(RyArgumentBuilder *arg, const char *lineText = nullptr);

  RyMapObject(const char *type, RyPose pose, const char *description,
              const char *iconName, const char *name, bool hasFromTo,
              RyPose fromPose, RyPose toPose);
  RyMapObject(const RyMapObject &other);
  RyMapObject &operator=(const RyMapObject &other);
  virtual ~RyMapObject();

  const char *getType() const { return myType.c_str(); }
  /// The type without "WithHeading" when the type has that suffix, else the type.
  const char *getBaseType() const
  { return myBaseType.empty() ? myType.c_str() : myBaseType.c_str(); }
  const char *getName() const { return myName.c_str(); }
  const char *getIconName() const { return myIconName.c_str(); }
  const char *getDescription() const { return myDescription.c_str(); }
  const char *getFileName() const { return myDescription.c_str(); }
  void setDescription(const char *description);
  /// The description's and the name's quoted fields as a file held them
  /// (quotes included), when that differs from how toString would write
  /// them anew (runs of blanks or other escapes than its own); empty
  /// otherwise.  toString writes such a field as it was read as long as it
  /// reads back as the text, so a text that did not change keeps its form.
  const std::string &getDescriptionAsRead() const { return myDescriptionAsRead; }
  const std::string &getNameAsRead() const { return myNameAsRead; }
  void setTextsAsRead(const std::string &description, const std::string &name);
  /// Takes over the form in which a file held the line of read, an object
  /// this one is written in place of: its texts' fields, and its whole
  /// line, which toString gives back as long as this object would be
  /// written anew as read would (numbers, texts and all).  A line or an
  /// area whose pose is its centre (getRegionCenter, with its own heading)
  /// counts as written as read too, whatever pose the line gave it: its
  /// writers give it that pose, and its corners and heading alone place it.
  void setFormAsRead(const RyMapObject &read);

  RyPose getPose() const { return myPose; }
  bool isLineOrRegion() const { return myHasFromTo; }
  RyPose getStartPose() const { return myFromPose; }
  RyPose getEndPose() const { return myToPose; }
  double getRegionHeading() const { return myHasFromTo ? myPose.getTh() : 0; }
  RyPose getRegionCenter() const;
  std::list<RyLineSegment> getEdgeSegments() const { return myEdgeSegments; }

  /// The object's text as written after the keyword of its line.  Its
  /// description and name are quoted so that they read back as they are
  /// (RyMapInterface::quoteText).  An object read from a line, and not
  /// changed since, gives the line's text as it was read.
  const char *toString() const;

  /// Widest text of a coordinate in an object line: a sign and ten digits,
  /// which every coordinate below 10^10 in size takes ("%.0f").  Map
  /// coordinates are whole numbers within an int, and an area's corners
  /// and centre turned about the origin stay within twice that.
  static constexpr size_t MAX_COORD_TEXT = 11;
  /// Widest text of a heading (RyUtil::fixedRealText of an angle between
  /// -180 and 180 degrees): a sign, 17 digits, the point and an exponent
  /// such as "e-308".
  static constexpr size_t MAX_HEADING_TEXT = 24;
  /// The most characters an object's description and name may hold
  /// together so that its line, "<keyword> <type> <x> <y> <heading>
  /// "<description>" <iconName> "<name>"" and for a line or an area
  /// " <x1> <y1> <x2> <y2>" after it, fits a map file line wherever the
  /// object lies and however it is turned: every number taken at its
  /// widest, the texts in their plain quoted form.
  static size_t maxTextLength(const char *keyword, const char *type, const char *iconName,
                              bool hasFromTo);
  void log(const char *intro = nullptr) const;

  bool operator<(const RyMapObject &other) const;

protected:
  void turnCorner(double x, double y, double *xOut, double *yOut) const;
  /// The object's text made anew, its texts' fields as read when
  /// isTextsAsRead, else in the writer's own form; with pose, at that pose.
  std::string formatText(bool isTextsAsRead, const RyPose *pose = nullptr) const;
  /// Whether the object is still as its line was read, which toString then
  /// gives (see setFormAsRead).
  bool isAsRead() const;

  std::string myType;
  std::string myBaseType;
  std::string myName;
  std::string myDescription;
  RyPose myPose;
  std::string myIconName;
  bool myHasFromTo;
  RyPose myFromPose;
  RyPose myToPose;
  std::list<RyLineSegment> myEdgeSegments;
  std::string myDescriptionAsRead;
  std::string myNameAsRead;
  /// The text of the line the object was read from, when it differs from
  /// formatText(false) or the object is a line or an area off its centre,
  /// and formatText(false) of the object as read where that differs from
  /// the line (empty where it is the line).
  std::string myLineAsRead;
  std::string myLineAnewAsRead;
  /// The pose the line gave, kept with myLineAsRead.
  RyPose myPoseAsRead;
  mutable std::string myText;
};

#endif
