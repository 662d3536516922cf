#ifndef RYMAPSCAN_H
#define RYMAPSCAN_H

#include <list>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyMapScanInterface.h"
#include "RyTime.h"

/// The scan data of one scan type of a map.  A scan made without a scan type
/// is the summary scan of a map with several scan types: it unites the
/// others' header values and holds no points or lines.
class RyMapScan : public RyMapScanInterface
{
public:
  /// End of line of the header lines that go into change details.
  static const char *EOL_CHARS;

  /// Makes room for count values in a vector of scan data.  Filling a
  /// fresh vector of millions of points otherwise costs a page fault every
  /// 4 KiB, more than reading the points: a large one is advised onto huge
  /// pages before it is touched.
  template <class T>
  static void reserveData(std::vector<T> *values, size_t count)
  {
    if (values->capacity() >= count)
      return;
    std::vector<T> room;
    room.reserve(count);
    adviseLargeData(room.data(), room.capacity() * sizeof(T));
    room.insert(room.end(), values->begin(), values->end());
    values->swap(room);
  }
  /// Replaces the values by a copy of the source's, in room reserved so.
  template <class T>
  static void copyData(std::vector<T> *values, const std::vector<T> &source)
  {
    if (values == &source)
      return;
    values->clear();
    reserveData(values, source.size());
    values->insert(values->end(), source.begin(), source.end());
  }
  /// Asks the system for huge pages under memory that is not yet touched,
  /// when it is large enough to gain from them; does nothing otherwise.
  static void adviseLargeData(const void *data, size_t bytes);

  RyMapScan(const char *scanType = nullptr);
  RyMapScan(const RyMapScan &other);
  RyMapScan &operator=(const RyMapScan &other);
  ~RyMapScan() override;

  // RyMapScanInterface; a single scan ignores the scan type argument.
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

  // RyMapScan's own operations.
  virtual void clear();
  virtual bool unite(RyMapScan *other, bool isIncludeDataPointsAndLines = false);
  virtual RyTime getTimeChanged();
  virtual const char *getScanType();
  virtual const char *getPointsKeyword();
  virtual const char *getLinesKeyword();
  virtual void writePointsDataToFunctor(RyFunctor1<const char *> *functor,
                                        const char *endOfLineChars);
  virtual void writeLinesDataToFunctor(RyFunctor1<const char *> *functor,
                                       const char *endOfLineChars);
  virtual bool addDataToFileParser(RyFileParser *fileParser, bool isLineDataTag);
  virtual bool remDataFromFileParser(RyFileParser *fileParser);
  virtual void writeLineListToFunctor(RyFunctor1<const char *> *functor,
                                      const std::vector<RyLineSegment> *lines,
                                      const char *endOfLineChars);

  /// Writes the points section as the byte stream of a file ("\n" line
  /// ends), many lines per call of the functor.  The bytes are exactly
  /// those of writePointsDataToFunctor with "\n".
  void writePointsDataInBlocks(RyFunctor1<const char *> *functor);
  /// The same for the line-segment section.
  void writeLinesDataInBlocks(RyFunctor1<const char *> *functor);

  /// Upper bounds of what a header count ("NumPoints:", "NumLines:") may
  /// reserve, so that a count nothing backs cannot allocate without limit.
  void setReserveLimits(int maxPoints, int maxLines);

  /// Reads one data line of known length (its line break included, if any)
  /// without logging, for bulk loading; the result is as for readDataPoint
  /// or readLineSegment.
  bool loadDataLine(const char *line, size_t lineLen, bool isLineData);

  bool isSummaryScan() const { return myIsSummaryScan; }

  /// Whether the header read since the last clear() gave the count of the
  /// points ("NumPoints:") or of the line segments ("NumLines:").
  bool isDataCountRead(bool isLineData) const
  {
    return isLineData ? myIsNumLinesRead : myIsNumPointsRead;
  }
  /// Whether one more data line would make the section hold exactly the
  /// count its header gave (false when the header gave none).
  bool isOneShortOfDataCount(bool isLineData) const;
  /// Appends a text for each section whose header gave another count than
  /// the data read holds, as "NumPoints: 12855 in the header, 22 in the
  /// data" (the keyword with its scan type prefix).
  void listDataCountMismatches(std::list<std::string> *problems) const;

protected:
  bool handleMinPos(RyArgumentBuilder *arg);
  bool handleMaxPos(RyArgumentBuilder *arg);
  bool handleNumPoints(RyArgumentBuilder *arg);
  bool handleIsSortedPoints(RyArgumentBuilder *arg);
  bool handleLineMinPos(RyArgumentBuilder *arg);
  bool handleLineMaxPos(RyArgumentBuilder *arg);
  bool handleNumLines(RyArgumentBuilder *arg);
  bool handleIsSortedLines(RyArgumentBuilder *arg);
  bool handleResolution(RyArgumentBuilder *arg);
  bool handleDisplayString(RyArgumentBuilder *arg);
  bool handlePoint(RyArgumentBuilder *arg);
  bool handleLine(RyArgumentBuilder *arg);

  bool parsePose(RyArgumentBuilder *arg, const char *keyword, RyPose *poseOut);
  void copyFrom(const RyMapScan &other, const char *what);
  void bindHandlers();
  bool readData(const char *line, bool isLineData, const char *function);
  void writeDataBlocks(RyFunctor1<const char *> *functor, bool isLineData);

  std::string myScanType;
  bool myIsSummaryScan;
  std::string myLogPrefix;
  std::string myKeywordPrefix;
  std::string myPointsKeyword;
  std::string myLinesKeyword;
  RyTime myTimeChanged;
  std::string myDisplayString;
  int myNumPoints;
  int myNumLines;
  int myResolution;
  RyPose myMax;
  RyPose myMin;
  RyPose myLineMax;
  RyPose myLineMin;
  bool myIsSortedPoints;
  bool myIsSortedLines;
  std::vector<RyPose> myPoints;
  std::vector<RyLineSegment> myLines;
  int myMaxReservePoints;
  int myMaxReserveLines;
  /// Whether the header gave "NumPoints:" and "NumLines:".
  bool myIsNumPointsRead = false;
  bool myIsNumLinesRead = false;

  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myMinPosCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myMaxPosCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myIsSortedPointsCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myNumPointsCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myLineMinPosCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myLineMaxPosCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myIsSortedLinesCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myNumLinesCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myResolutionCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myDisplayStringCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myPointCB;
  RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> myLineCB;
};

#endif
