#ifndef RYMAPSIMPLE_H
#define RYMAPSIMPLE_H

#include <cstdio>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyMapFileIdentity.h"
#include "RyMapInfo.h"
#include "RyMapInterface.h"
#include "RyMutex.h"
#include "RyTime.h"

class RyFileParser;
class RyMapChangedHelper;
class RyMapObjects;
class RyMapScan;
class RyMapSupplement;
class RyMD5Calculator;

/// The in-memory robot map.  Reading, writing, checksum, clear, set and
/// assignment take the map's lock; every other operation expects the caller
/// to hold it (lock() / unlock()) when the map is shared between threads.
class RyMapSimple : public RyMapInterface
{
public:
  RyMapSimple(const char *baseDirectory = "./", const char *tempDirectory = nullptr,
              const char *overrideMutexName = nullptr);
  RyMapSimple(const RyMapSimple &other);
  RyMapSimple &operator=(const RyMapSimple &other);
  /// As assignment, but the content (scans, objects, info, supplement,
  /// inactive parts, remainder lines and the category) is taken over from
  /// the other map instead of copied; the other map is left holding this
  /// map's former content.
  RyMapSimple &operator=(RyMapSimple &&other);
  ~RyMapSimple() override;

  // RyMapInfoInterface
  int getInfoCount() override;
  std::list<std::string> getInfoNames() override;
  std::list<RyArgumentBuilder *> *getInfo(const char *infoName) override;
  std::list<RyArgumentBuilder *> *getInfo(int infoType) override;
  std::list<RyArgumentBuilder *> *getMapInfo() override;
  bool setInfo(const char *infoName, const std::list<RyArgumentBuilder *> *infoList,
               RyMapChangeDetails *changeDetails = nullptr) override;
  bool setInfo(int infoType, const std::list<RyArgumentBuilder *> *infoList,
               RyMapChangeDetails *changeDetails = nullptr) override;
  bool setMapInfo(const std::list<RyArgumentBuilder *> *mapInfo,
                  RyMapChangeDetails *changeDetails = nullptr) override;
  void writeInfoToFunctor(RyFunctor1<const char *> *functor,
                          const char *endOfLineChars) override;
  const char *getInfoName(int infoType) override;

  /// Deletes up to count of the objects and lines the map holds (its
  /// objects, its inactive objects, the lines of its info sections and
  /// those of its inactive ones, its remainder lines, in that order) and
  /// answers whether it holds none of them any more: a map that holds many
  /// and is about to go is so let go of in parts, by a program whose loop
  /// may not be held for long.  The map stays whole, holding fewer.
  bool deleteSomeContent(size_t count);

  // RyMapInterface's own
  void clear() override;
  bool set(RyMapInterface *other) override;
  RyMapInterface *clone() override;
  std::list<std::string> getScanTypes() override;
  bool setScanTypes(const std::list<std::string> &scanTypeList) override;
  int lock() override;
  int tryLock() override;
  int unlock() override;
  void mapChanged() override;
  void addMapChangedCB(RyFunctor *functor, int position = 2) override;
  void remMapChangedCB(RyFunctor *functor) override;
  void addPreMapChangedCB(RyFunctor *functor, int position = 2) override;
  void remPreMapChangedCB(RyFunctor *functor) override;
  void setMapChangedLogLevel(RyLog::LogLevel level) override;
  RyLog::LogLevel getMapChangedLogLevel() override;
  void writeToFunctor(RyFunctor1<const char *> *functor, const char *endOfLineChars) override;
  void writeHeaderToFunctor(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                            bool isOverrideAsSingleScan = false,
                            const char *maxCategory = nullptr) override;
  void addPreWriteFileCB(RyFunctor *functor, int position = 2) override;
  void remPreWriteFileCB(RyFunctor *functor) override;
  void addPostWriteFileCB(RyFunctor *functor, int position = 2) override;
  void remPostWriteFileCB(RyFunctor *functor) override;
  bool readFile(const char *fileName, char *errorBuffer = nullptr, size_t errorBufferLen = 0,
                unsigned char *md5DigestBuffer = nullptr,
                size_t md5DigestBufferLen = 0) override;
  bool writeFile(const char *fileName, bool isInternalCall = false,
                 unsigned char *md5DigestBuffer = nullptr, size_t md5DigestBufferLen = 0,
                 time_t fileTimestamp = -1) override;
  /// The status of the file last read (taken from the descriptor read,
  /// also when its text was no map) or written; all zero after a read that
  /// could not open its file.
  struct stat getReadFileStat() override;
  bool getMapId(RyMapFileIdentity *mapIdOut, bool isInternalCall = false) override;
  bool calculateChecksum(unsigned char *md5DigestBuffer, size_t md5DigestBufferLen) override;
  /// Writes the file that writeFile of the name would write now to a
  /// temporary file beside it, with its checksum (as calculateChecksum
  /// gives it), and keeps it for a writeRenderedFile of the same name soon
  /// after: a check of the checksum just before a save then costs no
  /// second pass over the map.  False when the file cannot be written.
  bool renderFile(const char *fileName, unsigned char *md5DigestBuffer,
                  size_t md5DigestBufferLen);
  /// Asked with the identity the file written will have (the map's source
  /// and name, the file's checksum, size and time) just before the file
  /// takes the target's name: false leaves the target as it was.
  typedef std::function<bool(const RyMapFileIdentity &toBeWritten)> FileCheck;
  /// As writeFile, but when the map has not changed since renderFile of the
  /// same name (as its setters, the write's own category update and the
  /// pre-write callbacks change it), the file renderFile wrote is put in
  /// place; otherwise the file is written as writeFile writes it.  Either
  /// way the rendered file is let go.  With a check, the file is put in
  /// place only when the check accepts it (the write fails otherwise,
  /// getLastWriteError() 0).
  bool writeRenderedFile(const char *fileName, bool isInternalCall, time_t fileTimestamp,
                         const FileCheck &check = nullptr);
  /// Why the last write of a map file failed: the system's error number
  /// (errno), or 0 after a write that succeeded or failed for no reason
  /// the system gave.
  int getLastWriteError() const { return myLastWriteError; }
  const char *getBaseDirectory() override;
  /// Where the map's file lies, for a map whose file must be reached from
  /// an open folder rather than by its path (a server's map, in a folder
  /// others may put links in): given the file name, the locator gives a
  /// descriptor of the folder that holds the file (the caller's to close)
  /// and the file's bare name there, or -1 when the file may not be reached.
  /// The file is then read, written beside and renamed in that folder only,
  /// with the *at calls and never through a link. Without one (the
  /// default) paths are used. A copy of the map (a clone, an assignment)
  /// reaches its file the same way, as it takes the file's other settings.
  typedef std::function<int(const char *fileName, std::string *entryName)> FolderLocator;
  void setFolderLocator(FolderLocator locator);
  void setBaseDirectory(const char *baseDirectory) override;
  const char *getTempDirectory() override;
  void setTempDirectory(const char *tempDirectory) override;
  std::string createRealFileName(const char *fileName) override;
  const char *getFileName() override;
  void setSourceFileName(const char *sourceName, const char *fileName,
                         bool isInternalCall = false) override;
  bool refresh() override;
  void setStoredFlag(bool isStored) override;
  bool getStoredFlag() override;
  void setIgnoreCase(bool isIgnoreCase) override;
  bool getIgnoreCase() override;
  RyMapInfoInterface *getInactiveInfo() override;
  RyMapObjectsInterface *getInactiveObjects() override;
  std::list<RyArgumentBuilder *> *getRemainder() override;
  void setQuiet(bool isQuiet) override;
  bool parseLine(char *line) override;
  void parsingComplete() override;
  bool isPointsSectionRead() override;
  bool isLinesSectionRead() override;

  /// How many unread lines getUnreadLines() lists at most.
  static const int MAX_UNREAD_LINES = 100;
  /// The lines that the last readFile() skipped because it could not read
  /// them (malformed data lines, lines too long for the line buffer), as
  /// "Line N: text" with the text cut at 200 characters (a few less
  /// rather than inside a UTF-8 letter); the first
  /// MAX_UNREAD_LINES of them.  Empty after a clean read.
  std::list<std::string> getUnreadLines();
  /// How many lines the last readFile() skipped, also beyond those listed.
  int getUnreadLineCount();
  /// The sections of the last readFile() whose data did not meet the count
  /// their header gave, one text each (see
  /// RyMapScan::listDataCountMismatches).  A file cut off inside its data
  /// shows here; its last line, when the file ends inside it, is not read
  /// but listed by getUnreadLines().  Empty after a clean read.
  std::list<std::string> getDataCountMismatches();

  // RyMapObjectsInterface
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

  // RyMapSupplementInterface
  bool hasOriginLatLongAlt() override;
  RyPose getOriginLatLong() override;
  double getOriginAltitude() override;
  void setOriginLatLongAlt(bool hasOriginLatLong, const RyPose &originLatLong, double altitude,
                           RyMapChangeDetails *changeDetails = nullptr) override;
  void writeSupplementToFunctor(RyFunctor1<const char *> *functor,
                                const char *endOfLineChars) override;

  // RyMapScanInterface
  const char *getDisplayString(const char *scanType = nullptr) override;
  std::vector<RyPose> *getPoints(const char *scanType = nullptr) override;
  RyPose getMinPose(const char *scanType = nullptr) override;
  RyPose getMaxPose(const char *scanType = nullptr) override;
  int getNumPoints(const char *scanType = nullptr) override;
  bool isSortedPoints(const char *scanType = nullptr) override;
  void setPoints(const std::vector<RyPose> *points, const char *scanType = nullptr,
                 bool isSortedPoints = false,
                 RyMapChangeDetails *changeDetails = nullptr) override;
  std::vector<RyLineSegment> *getLines(const char *scanType = nullptr) override;
  RyPose getLineMinPose(const char *scanType = nullptr) override;
  RyPose getLineMaxPose(const char *scanType = nullptr) override;
  int getNumLines(const char *scanType = nullptr) override;
  bool isSortedLines(const char *scanType = nullptr) override;
  void setLines(const std::vector<RyLineSegment> *lines, const char *scanType = nullptr,
                bool isSortedLines = false,
                RyMapChangeDetails *changeDetails = nullptr) override;
  int getResolution(const char *scanType = nullptr) override;
  void setResolution(int resolution, const char *scanType = nullptr,
                     RyMapChangeDetails *changeDetails = nullptr) override;
  void writeScanToFunctor(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                          const char *scanType = nullptr) override;
  void writePointsToFunctor(RyFunctor2<int, std::vector<RyPose> *> *functor,
                            const char *scanType = nullptr,
                            RyFunctor1<const char *> *keywordFunctor = nullptr) override;
  void writeLinesToFunctor(RyFunctor2<int, std::vector<RyLineSegment> *> *functor,
                           const char *scanType = nullptr,
                           RyFunctor1<const char *> *keywordFunctor = nullptr) override;
  bool addToFileParser(RyFileParser *fileParser) override;
  bool remFromFileParser(RyFileParser *fileParser) override;
  bool readDataPoint(const char *line) override;
  bool readLineSegment(const char *line) override;
  void loadDataPoint(double x, double y) override;
  void loadLineSegment(double x1, double y1, double x2, double y2) override;

  // RyMapSimple's own
  virtual RyMapScan *findScan(const char *scanType);
  virtual const char *getMapCategory();
  virtual void updateMapCategory(const char *updatedInfoName = nullptr);

protected:
  /// Orders texts without regard to case.
  struct NoCaseLess
  {
    bool operator()(const std::string &a, const std::string &b) const;
  };

  void reset();
  bool createScans(const std::list<std::string> &scanTypeList);
  void deleteScans();
  void copyScansFrom(const RyMapSimple &other);
  /// Assignment's share that is not content: file, directories, identity,
  /// flags; a fresh checksum calculator.
  void copyFileSettingsFrom(const RyMapSimple &other);
  void deleteRemainder();
  bool addScansToParser();
  void remScansFromParser(bool isRemoveTags);
  RyMapScan *findScanWithDataKeyword(const char *line, size_t lineLen, bool *isLineDataOut);
  void updateSummaryScan();
  /// Renews the file identity from the file's status and the digest.
  void updateMapFileInfo(const char *realFileName, const unsigned char *digest);
  /// The same from a status already taken (null: none to be had).
  void updateMapFileInfo(const struct stat *fileStat, const unsigned char *digest);
  /// Parses the header lines up to the first data tag; a line too long
  /// for the line buffer is reported and skipped whole.
  bool parseHeader(FILE *file, const char *fileName, char *errorBuffer, size_t errorBufferLen);
  /// Puts text of the given length, which ends in a writable byte, into the
  /// checksum as the line reader would have handed it over.
  void appendToDigest(char *text, size_t length);
  bool readDataSections(FILE *file);
  /// Notes a line that the read skips: its number and its text (without
  /// its line break).
  void noteUnreadLine(int lineNumber, const char *text, size_t length,
                      const char *note = nullptr);
  /// Whether a data line is the file's last and the file ends inside it
  /// (no line break after it).
  static bool isLastLineCut(const char *line, size_t lineLen, bool isLastInFile);
  /// Writes every line of the file under the given category text.
  void writeLines(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                  bool isDataInBlocks, const char *category);
  /// The category the category rule gives for the sections named (all for
  /// null), without changing the map; reasonOut gets the why of a change.
  const char *findUpdatedCategory(const char *updatedInfoName, std::string *reasonOut);
  /// The category a file written now would name: the rule, then the fall
  /// back of a lone default scan type to "2D-Map".
  const char *findCategoryToWrite();
  void writeCategoryAndSources(RyFunctor1<const char *> *functor, const char *eol,
                               const char *category, bool isSingleScan);
  void invokeCallbacks(std::list<RyFunctor *> *cbList);
  void addToCallbackList(std::list<RyFunctor *> *cbList, RyFunctor *functor, int position);
  void remFromCallbackList(std::list<RyFunctor *> *cbList, RyFunctor *functor);
  bool isDefaultScanType(const char *scanType) const;

  bool handleMapCategory(RyArgumentBuilder *arg);
  bool handleSources(RyArgumentBuilder *arg);
  bool handleDataIntro(RyArgumentBuilder *arg);
  bool handleRemainder(RyArgumentBuilder *arg);
  /// Sees every header line as read: into the digest, and remembered so
  /// that a refused line can be named.
  void handleHeaderLine(const char *line);

  RyMutex myMutex;
  std::list<std::string> myMapCategoryList;
  std::string myMapCategory;
  RyMD5Calculator *myChecksumCalculator;
  std::string myBaseDirectory;
  std::string myFileName;
  struct stat myReadFileStat;
  std::list<RyFunctor *> myPreWriteCBList;
  std::list<RyFunctor *> myPostWriteCBList;
  bool myIsWriteToTempFile;
  std::string myTempDirectory;
  RyMapFileIdentity myMapId;
  RyFileParser *myLoadingParser;
  bool myIsStoredFlag;
  bool myIsIgnoreCase;
  RyMapChangedHelper *myMapChangedHelper;
  bool myIsReadCategory;
  bool myIsReadPoints;
  bool myIsReadLines;
  RyMapInfo *myMapInfo;
  RyMapObjects *myMapObjects;
  RyMapSupplement *myMapSupplement;
  std::list<std::string> myScanTypeList;
  std::map<std::string, RyMapScan *, NoCaseLess> myTypeToScanMap;
  RyMapScan *mySummaryScan;
  std::map<std::string, std::string, NoCaseLess> myDataTagToScanTypeMap;
  std::string myLoadingDataTag;
  RyMapScan *myLoadingScan;
  bool myIsLoadingLines;
  /// While a file is read: how many points and lines its size can hold
  /// (-1 otherwise), so that header counts reserve no more.
  int myReserveLimitPoints;
  int myReserveLimitLines;
  RyMapInfo *myInactiveInfo;
  RyMapObjects *myInactiveObjects;
  std::list<RyArgumentBuilder *> myRemainderList;
  RyTime myTimeOfMapInfoNotify;
  RyTime myTimeOfObjectsNotify;
  RyTime myTimeOfScansNotify;
  RyTime myTimeOfSupplementNotify;
  RyRetFunctor1C<bool, RyMapSimple, RyArgumentBuilder *> myMapCategoryCB;
  RyRetFunctor1C<bool, RyMapSimple, RyArgumentBuilder *> mySourcesCB;
  RyRetFunctor1C<bool, RyMapSimple, RyArgumentBuilder *> myDataIntroCB;
  RyRetFunctor1C<bool, RyMapSimple, RyArgumentBuilder *> myRemCB;
  bool myIsQuiet;
  RyFunctor1C<RyMapSimple, const char *> myHeaderLineCB;
  int myHeaderLineNum;
  std::string myLastHeaderLine;
  /// A map file being written: the temporary file beside its target and
  /// the checksum of what went in; for a rendered file also the category
  /// and the content it was written from.
  struct PendingFile
  {
    std::string realFileName;
    std::string targetName;
    std::string directory;
    std::string tempName;
    // With a folder locator: the folder (owned) and the target's and the
    // temporary file's bare names in it.
    int folderFd = -1;
    FILE *file = nullptr;
    int error = 0;
    unsigned char digest[16] = {0};
    std::vector<long long> contentStamp;
    std::string category;
  };
  PendingFile *myRenderedFile;
  FolderLocator myFolderLocator;
  int myLastWriteError = 0;
  /// What tells one content of the map from another: the change times of
  /// its parts, where its points and lines lie and how many there are.
  std::vector<long long> makeContentStamp();
  bool isRenderedFileCurrent(const char *fileName, const char *category);
  void dropRenderedFile();
  bool writeMapFile(const char *fileName, bool isInternalCall, unsigned char *md5DigestBuffer,
                    size_t md5DigestBufferLen, time_t fileTimestamp, bool isRenderedFileWanted,
                    const FileCheck &check = nullptr);
  /// Creates the temporary file beside the target of the name.
  bool openPendingFile(const char *fileName, PendingFile *pending);
  /// Writes every line of the map into the pending file, with its checksum.
  void writePendingFile(PendingFile *pending, const char *category);
  /// Flushes the pending file to the disk, closes it, gives it the time
  /// (unless -1), asks the check (when there is one) and renames it onto
  /// its target; on failure the temporary file is gone and the target
  /// untouched.
  bool finishPendingFile(const char *fileName, PendingFile *pending, time_t fileTimestamp,
                         const FileCheck &check);
  /// finishPendingFile's rename and the rest in the folder of a locator.
  bool finishPendingFileAt(const char *fileName, PendingFile *pending);
  /// The identity of a file of the map with that status (null: none to be
  /// had) and checksum.
  RyMapFileIdentity identityOfFile(const struct stat *fileStat, const unsigned char *digest);
  /// Removes the file of that name: in the folder when one is open, else
  /// by its path.
  static void unlinkAt(int folderFd, const std::string &name);
  /// Opens the map's file for reading in the folder its locator finds, not
  /// through a link and only a regular file; null when it cannot.
  FILE *openInFolder(const char *fileName);
  /// Closes and removes what is left of a pending file, and frees it.
  static void discardPendingFile(PendingFile *pending);
  /// What the last read skipped (see getUnreadLines()).
  std::list<std::string> myUnreadLines;
  int myUnreadLineCount = 0;
  /// What the last read found missing against the header's counts.
  std::list<std::string> myDataCountMismatches;

};

#endif
