#ifndef RYQUMBOMAPPRODUCER_H
#define RYQUMBOMAPPRODUCER_H

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RyQMapProducer.h"

class RyArgumentBuilder;
class RyMapChangeDetails;
class RyMapObject;
class RyMapSimple;
class RyQArgInfo;
class RyQArgTaskBuilder;
class RyQCoordDataSubject;
class RyQKeptInfoLines;
class RyQMapData;
class RyQTaskData;
class RyQTaskListData;
class RyQUmboMapProducerPrivate;
class RyQUmboMapSectionFactory;

/// The bridge between a robot-library map (RyMapSimple), which reads and
/// writes map files, and the toolkit's map data (RyQMapData).
///
/// Loading: once the library map holds a file's contents, processMap()
/// copies on the GUI thread the scans, the map objects and every info
/// section into the map data, through one parser per pair of info name and
/// keyword.  Saving: startWrite() copies the map data back into the library
/// map on the GUI thread (updateUmboMap) and lets the writer thread write
/// the file; the outcome arrives as the map data's saveComplete().
///
/// The map data's lock is always taken before the library map's, on every
/// road, so a load and a save of one producer cannot deadlock.
///
/// The sections "TaskInfo", "RouteInfo", "SchedTaskInfo", "SchedInfo",
/// "MetaInfo" and "RedavUzov" are read and written by the factory
/// registered for each (setSectionFactory); the producer itself handles
/// the scans, the map objects and "MapInfo".
class RyQUmboMapProducer : public RyQMapProducer
{
  Q_OBJECT

public:
  RyQUmboMapProducer(const char *sourceName, const char *sourceFileName, bool isMapEditable);
  ~RyQUmboMapProducer() override;

  /// Registers (or with null removes) the factory of an info section's
  /// parsers and writer, for every producer of the process.
  static void setSectionFactory(const QString &infoName,
                                std::shared_ptr<RyQUmboMapSectionFactory> factory);
  static std::shared_ptr<RyQUmboMapSectionFactory> sectionFactory(const QString &infoName);

  void startProduction() override = 0;
  void saveDataAs(const QString &fileName, const QString &sourceName,
                  const QString &sourceFileName) override;

  virtual bool isMapEditable();
  /// Detaches the map data.
  void stopProduction() override;
  /// The lines of the file, info lines and map objects the last load
  /// could not use, to be shown as the file holds them (RyQ::toShownLine:
  /// UTF-8 decoded, control characters as marks).
  virtual QStringList loadErrorLines();
  /// Lists a problem that a section factory found in its section after the
  /// lines were read: the text goes to loadErrorLines() after the info name,
  /// a colon and a blank, and the section counts as failed.
  void addLoadErrorLine(const QString &infoName, const QString &text);
  /// Whether the last processMap() copied the map into the map data, even
  /// when it listed problems in loadErrorLines().  False before a load and
  /// when the load stopped short (no library map or map data, no scan
  /// type), in which case the map data is left as it was.
  bool isLoadComplete() const;
  /// Whether the last processMap() read the whole file: no line of it
  /// skipped and every data section as long as its header says.  A map
  /// read in part is saved over its file only when the user agrees.
  bool isReadWhole() const;
  /// The number of lines of the last load that the map keeps without
  /// having made anything of them: MapInfo lines whose type could not be
  /// made, object lines of the map's active objects that could not become
  /// objects, and RedavUzov lines whose values no object could take.  A
  /// save writes them back as they were read; they are not shown and
  /// cannot be edited.
  int heldLineCount() const;
  /// An info section's line that the last load kept as it was read.
  struct HeldLine
  {
    /// "MapInfo" or "RedavUzov".
    QString myInfoName;
    /// The name that places it among the written lines: the type's (for a
    /// parameter, the type's it belongs to), or the object's it names.
    QString myName;
    std::shared_ptr<RyArgumentBuilder> myLine;
    /// The object type the line defines, describes, or holds the values
    /// of an object of; empty when it names none the map knows.
    QString myType;
    /// Whether the line itself marks its type as map data ("IsData").
    bool myIsData = false;
    /// For values that the object they name could not take: that object,
    /// and its values as the load left them (as a line writes them), so
    /// that a save tells whether they were set since.
    QPointer<RyQCoordDataSubject> myObject;
    std::string myValuesAsRead;
  };
  /// The info lines heldLineCount() counts, in the order they were read.
  const std::vector<HeldLine> &heldLines() const;
  /// The type of each line heldLineCount() counts (as HeldLine::myType;
  /// for an object line, its object's type), and whether the line marks
  /// it as map data: what an insert of the map would leave out.
  std::vector<std::pair<QString, bool>> heldLineTypes() const;
  /// Replaces the robot-library map by a new, empty one.
  virtual void createUmboMap();
  /// Deletes the parsers of the info name, or of every info name for an
  /// empty name.
  virtual void removeInfoParsers(const QString &infoName);
  /// Files the parser under its info name and keyword, replacing (and
  /// deleting) one filed there before; the producer owns it.
  virtual void addInfoParser(RyQArgInfo *info);
  /// The parser of the keyword, else the section's default parser (empty
  /// keyword), else null.
  virtual RyQArgInfo *findInfoParser(const QString &infoName, const QString &keyword);
  virtual RyQArgInfo *findTaskBuilder(const QString &infoName, const QString &keyword);
  /// Copies the library map into the map data (GUI thread).  Appends
  /// messages for the sections that failed to errorText, and lists the
  /// lines the file reader skipped in loadErrorLines(); false when the
  /// map was unusable, lines of the file could not be read, or objects,
  /// MapInfo, tasks or routes had errors (isLoadComplete() tells these
  /// apart).
  virtual bool processMap(QString *errorText);
  /// Turns the library map's points into whole millimetres ahead of
  /// processMap, on the thread that read the map (it takes the map's lock);
  /// processMap then takes them over without a pass on the GUI thread.
  virtual void preparePoints();
  virtual bool processMapScanData(const char *scanType);
  virtual bool processMapObject(RyMapObject *mapObject);
  virtual bool processMapPoseObject(RyMapObject *mapObject);
  virtual bool processMapLineObject(RyMapObject *mapObject);
  virtual bool processMapRectObject(RyMapObject *mapObject);
  virtual bool processRobotHomeObject(RyMapObject *mapObject);
  /// Hands each line of a section to the parser of its keyword; false when
  /// a line failed or had no parser (every line is processed).
  virtual bool processInfoLines(const QString &infoName, std::list<RyArgumentBuilder *> *lines);

  // ---- Writing --------------------------------------------------------------
  virtual bool createMapObjects(RyQMapData *mapData);
  virtual bool createPoseObjects(RyQMapData *mapData, const QString &type, const char *fileType,
                                 std::list<RyMapObject *> *objects);
  virtual bool createLineObjects(RyQMapData *mapData, const QString &type, const char *fileType,
                                 std::list<RyMapObject *> *objects);
  virtual bool createRectObjects(RyQMapData *mapData, const QString &type, const char *fileType,
                                 std::list<RyMapObject *> *objects);
  /// Whether the object's name and description can be written into its
  /// line; when not, the reason becomes the update's error.
  bool checkObjectTexts(RyQCoordDataSubject *object, const QString &type);
  /// False (with the update error) when the object's line is too long for
  /// a map file or holds more words than a reader takes.
  bool checkObjectLine(const RyMapObject *mapObject, RyQCoordDataSubject *object,
                       const QString &type);
  /// While createMapObjects runs: the library map's object the subject
  /// was read from or last written to, or null.
  const RyMapObject *readObjectOf(RyQCoordDataSubject *object) const;
  /// Appends the line of one object to objects: the line it was read from,
  /// as read, when it shows what that line gave it (isShownAsRead, its
  /// texts and type also as read), else the line writeAnew makes (with the
  /// read one, if any); false when a map file cannot hold it.
  bool addObjectLine(
    RyQCoordDataSubject *object, const QString &type,
    const std::function<bool(const RyMapObject &read)> &isShownAsRead,
    const std::function<RyMapObject *(const RyMapObject *read, const std::string &description,
                                      const std::string &name)> &writeAnew,
    std::list<RyMapObject *> *objects);
  virtual bool createScanPoints(RyQMapData *mapData);
  virtual bool createScanLines(RyQMapData *mapData);
  virtual bool createMapInfo(RyQMapData *mapData);
  /// The writers of the sections handled by factories: each calls its
  /// factory's writeSection, and leaves the section as the map holds it
  /// when no factory is registered.
  virtual bool createTaskInfo(RyQMapData *mapData);
  virtual bool createRouteInfo(RyQMapData *mapData);
  virtual bool createSchedTaskInfo(RyQMapData *mapData);
  virtual bool createSchedInfo(RyQMapData *mapData);
  virtual bool createMetaInfo(RyQMapData *mapData);
  virtual bool createRedavUzov(RyQMapData *mapData);
  /// Appends the lines of a task list: the list line, then per task (in
  /// name order for a name-indexed list) its line and a line per
  /// parameter.  False when a builder failed; every task is written.
  virtual bool createTaskListInfo(RyQTaskListData *taskList, RyQArgTaskBuilder *listBuilder,
                                  RyQArgTaskBuilder *taskBuilder, RyQArgTaskBuilder *paramBuilder,
                                  std::list<RyArgumentBuilder *> *lines, bool skipMacros);
  /// Starts one save: the map data is copied into the library map now, and
  /// the writer thread writes the file.  A save asked for while one is
  /// under way is refused with saveComplete(false, "Map save already in
  /// progress").
  virtual void startWrite(const QString &fileName, const QString &sourceName,
                          const QString &sourceFileName, bool isSaveAs);
  /// Copies the map data into the library map in locked stretches, letting
  /// the GUI process events between them; false on error.
  virtual bool updateUmboMap();
  /// doWriteFile, then the map data's saveComplete().  Writer thread.
  virtual bool writeFile(const QString &fileName, const QString &sourceName,
                         const QString &sourceFileName, RyQMapData *reportTo);
  /// Writes the file.  Writer thread.
  virtual bool doWriteFile(const QString &fileName, const QString &sourceName,
                           const QString &sourceFileName, RyQMapData *reportTo);
  /// The change record of the current save, or null.
  virtual RyMapChangeDetails *mapChangeDetails();

  /// Whether a save is being prepared or written.
  bool isSaving();
  /// Why the last copy of the map data into the library map failed, when
  /// it can tell; empty otherwise.
  QString updateError() const;
  /// False (with the update error) when one of the lines of an info
  /// section (its keyword given) is too long for a map file, where it
  /// would be cut, or holds more words than a reader takes.
  bool checkInfoLines(const char *keyword, const std::list<RyArgumentBuilder *> &lines);
  bool checkInfoLine(const char *keyword, const RyArgumentBuilder *line);
  /// Names what a line being written for an info section stands for (the
  /// key its parser gave the line read for it, RyQArgInfo::readLineKey),
  /// and the task it was written for, if any; setInfoLines then writes it
  /// as the file held it while nobody edited it.  Heeded only while a
  /// section is being written.
  void keyWrittenLine(const RyArgumentBuilder *line, const std::string &key,
                      RyQTaskData *task = nullptr);
  /// Hands the lines written for the info section (its name without the
  /// colon) to the library map: a line written for what a line of the
  /// file made, as the load left it, goes back as the file held it; an
  /// edited one keeps the keys and words of the line read that the editor
  /// does not use.  A line of the load that made nothing the editor
  /// writes goes back as read after the line it followed (see
  /// insertUnreadLines).  The list's lines may be replaced and added to
  /// (the list owns them still).  False (with the update error) when an
  /// edited or new line is more than a map file's line holds.
  bool setInfoLines(const char *infoName, std::list<RyArgumentBuilder *> *lines);
  /// The info lines of the last load kept as the file held them.
  const RyQKeptInfoLines &keptInfoLines() const;
  /// Takes over the lines another map's file held for a type that comes
  /// from that map into this one (an insert): the type's line and those
  /// of its parameters go into this map's file as that one held them
  /// while nobody edits them.
  void keepTypeLinesOf(const RyQUmboMapProducer &other, const QString &type);
  /// The most characters the name and the description of an object of
  /// the type (the object, or its kind's prototype, tells its shape) may
  /// hold together so that its line fits a map file wherever it lies and
  /// however it is turned (RyMapObject::maxTextLength).
  static int maxObjectTextLength(RyQCoordDataSubject *object, const QString &type);
  /// The most words the name and the description of the object may give
  /// together (RyMapObject::maxTextWords), an empty one counting one.
  static int maxObjectTextWords(RyQCoordDataSubject *object);
  /// Waits until a running writer thread has finished its job.
  void waitForWriter();
  /// The robot-library map (owned), or null.
  RyMapSimple *getUmboMap() { return myUmboMap; }

signals:
  void mapDataLoaded(bool isLoaded);

protected slots:
  /// Keeps the map data alive while the writer thread uses it.
  void handleAboutToDeleteMapData(const QString &mapName);

protected:
  /// Creates the seven "MapInfo" parsers under the info name.
  virtual void createMapInfoParsers(const char *infoName);
  /// Creates a section's parsers through its factory.
  virtual void createSectionParsers(const char *infoName);
  /// Keeps a MapInfo line that failed as it was read, to be written back
  /// (heldLineCount), and lists why its parser refused it.
  void holdInfoLine(const QString &infoName, RyArgumentBuilder *line, RyQArgInfo *parser);
  /// Keeps a RedavUzov line that gives no object its values as it was
  /// read, and lists why; object is the one it names, if any.  When that
  /// object took no other line's values (isStandIn), the line stands for
  /// the object's own line until its values are set (valuesAsRead: how
  /// the read left them).
  void holdValuesLine(RyArgumentBuilder *line, RyQCoordDataSubject *object, bool isStandIn,
                      const std::string &valuesAsRead, const QString &refusal);
  /// Processes one factory section; true when its lines all parsed.
  bool processSection(const char *infoName, const QString &message, QString *errorText);
  /// Writes every section of lines kept as read once, without handing
  /// them to the library map, to learn what the editor writes for each
  /// right after the load (RyQKeptInfoLines::learnWritten).
  void learnWrittenLines(RyQMapData *mapData);
  bool writeSection(const char *infoName, RyQMapData *mapData);
  /// Puts the section's lines of the load that made nothing into the lines
  /// written (lineKeys: what each stands for), as they were read, each
  /// after the nearest line before it in the file that is written, or
  /// where it was when nothing before it is: first, or last; one that
  /// stood in a list whose lines all went goes with them.
  void insertUnreadLines(const std::string &section, const std::vector<std::string> &lineKeys,
                         std::list<RyArgumentBuilder *> *lines);

  std::string mySourceName;
  std::string mySourceFileName;
  RyMapSimple *myUmboMap;
  /// Why the library map's last write in doWriteFile failed (errno), or 0;
  /// the writer thread's own.
  int myLastWriteError = 0;
  std::unique_ptr<RyQUmboMapProducerPrivate> myImpl;
};

#endif // RYQUMBOMAPPRODUCER_H
