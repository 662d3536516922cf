#ifndef RYMAPOBJECTS_H
#define RYMAPOBJECTS_H

#include <string>

#include "RyFunctor.h"
#include "RyMapObjectsInterface.h"
#include "RyTime.h"

class RyArgumentBuilder;
class RyFileParser;

/// The objects of one object keyword of a map ("Vizev:" or "_Vizev:").
class RyMapObjects : public RyMapObjectsInterface
{
public:
  static const char *DEFAULT_KEYWORD;
  /// The keyword of a map's inactive objects.
  static const char *INACTIVE_KEYWORD;

  RyMapObjects(const char *keyword = "Vizev:");
  RyMapObjects(const RyMapObjects &other);
  RyMapObjects &operator=(const RyMapObjects &other);
  ~RyMapObjects() override;

  RyMapObject *findFirstMapObject(const char *name, const char *type,
                                  bool isIncludeWithHeading = false) override;
  RyMapObject *findMapObject(const char *name, const char *type = nullptr,
                             bool isIncludeWithHeading = false) override;
  std::list<RyMapObject *> findMapObjectsOfType(const char *type,
                                                bool isIncludeWithHeading = false) override;
  std::list<RyMapObject *> *getMapObjects() override;
  void setMapObjects(const std::list<RyMapObject *> *mapObjects, bool isSortedObjects = false,
                     RyMapChangeDetails *changeDetails = nullptr) override;
  void writeObjectListToFunctor(RyFunctor1<const char *> *functor,
                                const char *endOfLineChars) override;

  virtual void clear();
  virtual bool addToFileParser(RyFileParser *fileParser);
  virtual bool remFromFileParser(RyFileParser *fileParser);
  virtual RyTime getTimeChanged();

  /// Handles one object line of the keyword.
  bool handleMapObject(RyArgumentBuilder *arg);
  /// Where an object line goes that gives more words than its parser
  /// takes (RyMapInterface::MAX_LINE_WORDS after the keyword): the words
  /// the parser took, the keyword first, while the parser still tells the
  /// whole line (RyFileParser::getCurrentLine), which the builder keeps
  /// as read.  An object made of the words taken would lack the rest, and
  /// a map that refused the line would not open: the map keeps it whole
  /// among the lines it does not know instead.  Null (not owned, not
  /// copied): such a line is refused, as any line that makes no object.
  void setUncutLineHandler(RyRetFunctor1<bool, RyArgumentBuilder *> *handler)
  {
    myUncutLineHandler = handler;
  }

  /// Deletes up to count of the objects, first to last; how many it
  /// deleted.
  size_t deleteSomeObjects(size_t count);

protected:
  /// Hands an object line the parser took only in part (taken: its words
  /// after the keyword) to the uncut-line handler, whole.
  bool handOnUncut(const RyArgumentBuilder &taken);
  void sortMapObjects(std::list<RyMapObject *> *mapObjects);
  void copyObjectsFrom(const RyMapObjects &other);
  void deleteObjects();

  RyTime myTimeChanged;
  bool myIsSortedObjects;
  std::string myKeyword;
  std::list<RyMapObject *> myMapObjects;
  RyRetFunctor1C<bool, RyMapObjects, RyArgumentBuilder *> myKeywordHandler;
  /// The parser the handler was last added to (not owned, not copied): the
  /// one that calls it, whose line text goes with each object read.
  RyFileParser *myFileParser = nullptr;
  RyRetFunctor1<bool, RyArgumentBuilder *> *myUncutLineHandler = nullptr;
};

#endif
