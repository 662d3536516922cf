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
  /// Keeps how the object's line began in its file (line, as it came,
  /// without its line break): the white space before the keyword, the
  /// keyword in its letters and the white space after it, up to the text
  /// of the arguments, when that differs from keyword and one blank.  The
  /// object's line is then written so (lineText) for as long as the
  /// object stays as it was read.
  void keepKeywordAsRead(const char *line, const char *arguments, const char *keyword);
  /// The object's whole line in the list of keyword, without its line
  /// break: the keyword (as the file held it, for an object not changed
  /// since it was read from a line of this keyword), then toString().
  std::string lineText(const char *keyword) const
  {
    std::string line;
    lineText(keyword, &line);
    return line;
  }
  /// The same into line, whose room a writer of many lines keeps.
  void lineText(const char *keyword, std::string *line) const;
  /// A number the map's owner gives the object to find it again (the
  /// toolkit: which of its objects the line was read for or written from);
  /// 0 unless set.  Copies carry it; no line holds it.
  int getTag() const { return myTag; }
  void setTag(int tag) { myTag = tag; }

  RyPose getPose() const { return myPose; }
  bool isLineOrRegion() const { return myHasFromTo; }
  RyPose getStartPose() const { return myFromPose; }
  RyPose getEndPose() const { return myToPose; }
  double getRegionHeading() const { return myHasFromTo ? myPose.getTh() : 0; }
  RyPose getRegionCenter() const;
  /// A point given in the object's frame (as its corners are: turned by
  /// its heading about the map origin) in map coordinates, heading 0; the
  /// point itself for an object without corners.
  RyPose toMapFrame(const RyPose &point) const;
  std::list<RyLineSegment> getEdgeSegments() const { return myEdgeSegments; }

  /// The object's text as written after the keyword of its line.  Its
  /// description and name are quoted so that they read back as they are
  /// (RyMapInterface::quoteText).  An object read from a line, and not
  /// changed since (a copy of it too), gives the line's text as it was
  /// read, byte for byte, whatever form its numbers had there.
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
  /// The most words an object's description and name may give together,
  /// each at least one (an empty text is the word ""), so that its line
  /// holds no more words than a reader takes (RyMapInterface::
  /// MAX_LINE_WORDS): the type, x, y, the heading and the icon name take
  /// five of them, the corners of a line or an area four more.
  static size_t maxTextWords(bool hasFromTo);
  void log(const char *intro = nullptr) const;

  bool operator<(const RyMapObject &other) const;

protected:
  void turnCorner(double x, double y, double *xOut, double *yOut) const;
  /// The object's text made anew, its texts' fields in the form the line
  /// held them where that still reads back as the text.
  std::string formatText() const;

  std::string myType;
  std::string myBaseType;
  std::string myName;
  std::string myDescription;
  RyPose myPose;
  std::string myIconName;
  bool myHasFromTo;
  /// Where the object's text begins in myLineAsRead when that holds the
  /// whole line, its keyword's form included; 0 when it holds the text
  /// alone.  (It fills room the object has anyway.)
  unsigned short myTextStart = 0;
  int myTag = 0;
  RyPose myFromPose;
  RyPose myToPose;
  std::list<RyLineSegment> myEdgeSegments;
  std::string myDescriptionAsRead;
  std::string myNameAsRead;
  /// The text of the line the object was read from, where formatText()
  /// would not give it back (numbers in another form, other blanks), or
  /// the whole line from its first character when its keyword's form is
  /// not the keyword and one blank (myTextStart); empty otherwise, and once
  /// the object changed.
  std::string myLineAsRead;
  mutable std::string myText;
};

#endif
