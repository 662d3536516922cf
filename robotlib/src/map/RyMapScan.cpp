/*
 * Holds the points and line segments of one scan type, together with the header values that
 * describe them: counts, bounding boxes, sorted flags, resolution and display text. Reading takes
 * two steps: the header handlers set the counts, flags and boxes, then each data line widens a box
 * and appends to a vector. setPoints and setLines replace the data, recompute the header values
 * and can record the difference. The stored counts are separate from the vector sizes, since a
 * header comes before its data and a summary may have no data at all.
 */
#include "RyMapScan.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyMapChangedHelper.h"
#include "RyMapChangeDetails.h"
#include "RyMapFileLineSetWriter.h"
#include "RyMapInterface.h"
#include "RyUtil.h"

const char *RyMapScan::EOL_CHARS = "";

namespace
{
// An empty box is inverted: its maximum is the lowest int and its minimum the highest, so the
// first coordinate loaded replaces both. An x of 5 is above -2147483648 and below 2147483647, and
// becomes maximum and minimum at once.
const double EMPTY_MAX = -2147483648.0;
const double EMPTY_MIN = 2147483647.0;
// Upper limits on the room reserved from a header count alone: 1048576 points and 262144 lines.
// Larger data still loads, since the vectors grow as it arrives.
const int DEFAULT_MAX_RESERVE_POINTS = 1 << 20;
const int DEFAULT_MAX_RESERVE_LINES = 1 << 18;
const size_t BLOCK_SIZE = 1 << 16;

// A fixed set of characters, so the result does not depend on the locale and no library call is
// made per character.
bool isWhiteSpace(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// Parses the fields of a data line of len characters: numCount numbers
/// separated by white space, each followed by at least one more character.
/// Gives -1 on success, else the index of the field that failed (numbers at
/// even indexes, white space at odd ones) and where it started.
int parseDataFields(const char *s, size_t len, int numCount, int *values, size_t *failPos)
{
  // For two numbers, "12 34\n" passes, while "12 34" without an ending fails with index 2, because
  // a character must follow the last number. Text after that character's position is not looked
  // at.
  size_t pos = 0;
  for (int i = 0; i < numCount; i++)
  {
    if (i > 0)
    {
      size_t start = pos;
      while (pos < len && isWhiteSpace(s[pos]))
        pos++;
      // White space must be present and must not end the line. In "12x34\n" no blank stands at
      // position 2, so the result is 1 with failPos 2.
      if (pos == start || pos >= len)
      {
        *failPos = start;
        // Before number i stands white space field 2 * i - 1, which keeps the numbers on even
        // indexes. The result indexes the field name tables directly.
        return 2 * i - 1;
      }
    }
    size_t start = pos;
    bool negative = false;
    if (pos < len && s[pos] == '-')
    {
      negative = true;
      pos++;
    }
    size_t digitStart = pos;
    long long value = 0;
    while (pos < len && s[pos] >= '0' && s[pos] <= '9')
    {
      // Digits stop being added once the value is past 10000000000, so a long run of digits cannot
      // overflow. The value is by then far outside the int range and fails the test below, while
      // pos still moves over all the digits.
      if (value <= 10000000000LL)
        value = value * 10 + (s[pos] - '0');
      pos++;
    }
    // The sign is applied before the range test, so that -2147483648 is accepted although
    // 2147483648 is not.
    if (negative)
      value = -value;
    // Refuses a field without digits (such as a lone "-"), a number that ends the text, and a
    // value that does not fit an int.
    if (pos == digitStart || pos >= len || value < INT_MIN || value > INT_MAX)
    {
      *failPos = start;
      return 2 * i;
    }
    values[i] = static_cast<int>(value);
  }
  return -1;
}

// Indexed by what parseDataFields returns: 0 to 2 for a point and 0 to 6 for a line segment. A
// change in the number of fields must be made in both places.
const char *POINT_FIELD_NAMES[] = {"x", "first whitespace", "y"};
const char *LINE_FIELD_NAMES[] = {"x1", "first whitespace", "y1", "second whitespace",
                                  "x2", "third whitespace", "y2"};

/// Whether a coordinate can be written in the whole-number form.
inline bool fitsFastForm(double value)
{
  // Both limits are excluded, so the corners of an inverted empty box do not fit. A NaN fails the
  // comparisons too and is left to the rounding form.
  return value > -2147483648.0 && value < 2147483647.0;
}

/// Writes the coordinates as one data line ending in "\n" into buf (at
/// least 128 bytes); gives the end of the text.  Whole-number form when
/// allowed and every value fits, rounding form otherwise.
char *formatDataLine(char *buf, const double *values, int count, bool isFastForm)
{
  if (isFastForm)
  {
    bool fits = true;
    // Each value is tested even when the caller allows the short form, since the list being
    // written need not be the one the caller's box was computed from.
    for (int i = 0; i < count; i++)
      fits = fits && fitsFastForm(values[i]);
    if (fits)
    {
      // A number in range takes at most 11 characters ("-2147483647"), so 16 are enough for each.
      // Four of them with blanks, line end and terminator come to 49, well within the 128 bytes.
      // For whole numbers, which is what the data line readers load, both forms give the same
      // text.
      char *p = buf;
      for (int i = 0; i < count; i++)
      {
        if (i > 0)
          *p++ = ' ';
        // Data lines are the bulk of a map file: the standard integer
        // conversion, which calls nothing per number.
        p = std::to_chars(p, p + 16, static_cast<long>(values[i])).ptr;
      }
      *p++ = '\n';
      *p = '\0';
      return p;
    }
  }
  int n;
  if (count == 2)
    n = snprintf(buf, 128, "%.0f %.0f\n", values[0], values[1]);
  else
    n = snprintf(buf, 128, "%.0f %.0f %.0f %.0f\n", values[0], values[1], values[2],
                 values[3]);
  // snprintf gives a negative number on error and the untruncated length when the text does not
  // fit. Both are brought into 0 to 127, so the returned end stays inside the buffer.
  if (n < 0)
    n = 0;
  if (n > 127)
    n = 127;
  return buf + n;
}

// Tests the two corners once for a whole data section, since a box that fits covers points that
// fit.
bool boundsAllowFastForm(const RyPose &minPose, const RyPose &maxPose)
{
  return fitsFastForm(minPose.getX()) && fitsFastForm(minPose.getY()) &&
         fitsFastForm(maxPose.getX()) && fitsFastForm(maxPose.getY());
}

// The elements of a point vector are poses themselves: a direct call,
// which can be inlined.
bool poseLess(const RyPose &a, const RyPose &b) { return a.RyPose::operator<(b); }
bool segmentLess(const RyLineSegment &a, const RyLineSegment &b) { return a < b; }
}

// Asks the system to back a large block with huge pages, which saves page faults and address
// translation on big scans. Blocks under 8 MiB and null pointers are left alone.
void RyMapScan::adviseLargeData(const void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
  // Below a few huge pages the gain is too small to change the paging of
  // the memory around.
  const size_t MIN_ADVISED_BYTES = 8u << 20;
  if (data == nullptr || bytes < MIN_ADVISED_BYTES)
    return;
  // madvise wants a start on a page boundary, so the address is rounded down; with pages of 4096
  // bytes, 0x12345678 becomes 0x12345000. The mask relies on the page size being a power of two.
  // The end needs no rounding, as the kernel rounds the length up.
  const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(data) & ~(pageSize - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(data) + bytes;
  // Advice only: where huge pages are not to be had, nothing changes.
  madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// A null type makes a summary scan, whose counts may stand without data; an empty string gives the
// same keywords but an ordinary scan.
RyMapScan::RyMapScan(const char *scanType)
  : myScanType(scanType != nullptr ? scanType : ""),
    myIsSummaryScan(scanType == nullptr),
    myNumPoints(0),
    myNumLines(0),
    myResolution(0),
    myIsSortedPoints(false),
    myIsSortedLines(false),
    myMaxReservePoints(DEFAULT_MAX_RESERVE_POINTS),
    myMaxReserveLines(DEFAULT_MAX_RESERVE_LINES)
{
  // The scan type is the map file's: the prefix of every line of the scan
  // is escaped once here.
  if (!myScanType.empty())
    myLogPrefix = RyLog::escaped(myScanType) + " ";
  // The default type, compared without regard to case, uses the bare keywords. Another type, say
  // "Foo", gives "FooMinPos:" in the header, without a separator, but "Foo_DATA" and "Foo_LINES"
  // as data tags.
  bool isDefault = myScanType.empty() || strcasecmp(myScanType.c_str(), "SickLaser") == 0;
  if (isDefault)
  {
    myPointsKeyword = "DATA";
    myLinesKeyword = "LINES";
  }
  else
  {
    myKeywordPrefix = myScanType;
    myPointsKeyword = myScanType + "_DATA";
    myLinesKeyword = myScanType + "_LINES";
  }
  myDisplayString = myScanType;
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  bindHandlers();
}

// The reserve limits start from the defaults instead of the other scan's. The handlers are bound
// anew, since copied ones would load lines into the other scan.
RyMapScan::RyMapScan(const RyMapScan &other) : RyMapScanInterface(other)
{
  myMaxReservePoints = DEFAULT_MAX_RESERVE_POINTS;
  myMaxReserveLines = DEFAULT_MAX_RESERVE_LINES;
  copyFrom(other, "copy constructor");
  bindHandlers();
}

// Leaves the reserve limits and the handlers of this scan as they are; the handlers already point
// to it.
RyMapScan &RyMapScan::operator=(const RyMapScan &other)
{
  if (this != &other)
    copyFrom(other, "operator=");
  return *this;
}

RyMapScan::~RyMapScan() {}

// Each functor carries this object's address, and addToFileParser passes pointers to these
// members. A constructor must therefore call this before the scan can be registered.
void RyMapScan::bindHandlers()
{
  myMinPosCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleMinPos);
  myMaxPosCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleMaxPos);
  myIsSortedPointsCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleIsSortedPoints);
  myNumPointsCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleNumPoints);
  myLineMinPosCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleLineMinPos);
  myLineMaxPosCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleLineMaxPos);
  myIsSortedLinesCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleIsSortedLines);
  myNumLinesCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleNumLines);
  myResolutionCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleResolution);
  myDisplayStringCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleDisplayString);
  myPointCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handlePoint);
  myLineCB = RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *>(this, &RyMapScan::handleLine);
}

// Copies everything but the reserve limits and the handlers, which belong to each scan. The text
// in what names the caller in the log.
void RyMapScan::copyFrom(const RyMapScan &other, const char *what)
{
  myScanType = other.myScanType;
  myIsSummaryScan = other.myIsSummaryScan;
  myLogPrefix = other.myLogPrefix;
  myKeywordPrefix = other.myKeywordPrefix;
  myPointsKeyword = other.myPointsKeyword;
  myLinesKeyword = other.myLinesKeyword;
  myTimeChanged = other.myTimeChanged;
  myDisplayString = other.myDisplayString;
  myResolution = other.myResolution;
  myMax = other.myMax;
  myMin = other.myMin;
  myLineMax = other.myLineMax;
  myLineMin = other.myLineMin;
  myIsSortedPoints = other.myIsSortedPoints;
  myIsSortedLines = other.myIsSortedLines;
  copyData(&myPoints, other.myPoints);
  copyData(&myLines, other.myLines);
  myNumPoints = other.myNumPoints;
  myNumLines = other.myNumLines;
  // A copy was not read from a header.
  myIsNumPointsRead = false;
  myIsNumLinesRead = false;
  // In an ordinary copy the counts follow the data: if the header said 500 and 498 points were
  // loaded, the copy says 498 and logs the change. A summary scan keeps its counts, which its
  // vectors may not back.
  if (!myIsSummaryScan)
  {
    int numLines = static_cast<int>(myLines.size());
    if (numLines != myNumLines)
      RyLog::log(RyLog::Normal, "%sRyMapScan %s adjusted numLines from %i to %i",
                 myLogPrefix.c_str(), what, myNumLines, numLines);
    myNumLines = numLines;
    int numPoints = static_cast<int>(myPoints.size());
    if (numPoints != myNumPoints)
      RyLog::log(RyLog::Normal, "%sRyMapScan %s adjusted numPoints from %i to %i",
                 myLogPrefix.c_str(), what, myNumPoints, numPoints);
    myNumPoints = numPoints;
  }
}

// The unnamed parameter in these getters is ignored, because this class holds a single scan type.
const char *RyMapScan::getDisplayString(const char *) { return myDisplayString.c_str(); }
// Gives the vector itself. Changes made through it do not update the count, the box, the sorted
// flag or the change time; setPoints does that.
std::vector<RyPose> *RyMapScan::getPoints(const char *) { return &myPoints; }
RyPose RyMapScan::getMinPose(const char *) { return myMin; }
RyPose RyMapScan::getMaxPose(const char *) { return myMax; }
// The stored count, which differs from the vector's size between reading the header and the end of
// the data, and in a summary without data.
int RyMapScan::getNumPoints(const char *) { return myNumPoints; }
bool RyMapScan::isSortedPoints(const char *) { return myIsSortedPoints; }
std::vector<RyLineSegment> *RyMapScan::getLines(const char *) { return &myLines; }
RyPose RyMapScan::getLineMinPose(const char *) { return myLineMin; }
RyPose RyMapScan::getLineMaxPose(const char *) { return myLineMax; }
int RyMapScan::getNumLines(const char *) { return myNumLines; }
bool RyMapScan::isSortedLines(const char *) { return myIsSortedLines; }
int RyMapScan::getResolution(const char *) { return myResolution; }
RyTime RyMapScan::getTimeChanged() { return myTimeChanged; }
const char *RyMapScan::getScanType() { return myScanType.c_str(); }
const char *RyMapScan::getPointsKeyword() { return myPointsKeyword.c_str(); }
const char *RyMapScan::getLinesKeyword() { return myLinesKeyword.c_str(); }

// Limits what the next count line may reserve; negative limits become 0. With 0, nothing is
// reserved up front and the vectors grow while loading.
void RyMapScan::setReserveLimits(int maxPoints, int maxLines)
{
  myMaxReservePoints = std::max(0, maxPoints);
  myMaxReserveLines = std::max(0, maxLines);
}

// Replaces the points and brings count, box, flag and time in line with them. A null list empties
// the scan's points. If isSortedPoints is true the order is taken as given, and both the
// differences below and the stored flag rely on it.
void RyMapScan::setPoints(const std::vector<RyPose> *points, const char *,
                          bool isSortedPoints, RyMapChangeDetails *changeDetails)
{
  // The old points are sorted too, because set_difference needs both ranges in the same order.
  if (!myIsSortedPoints)
  {
    std::sort(myPoints.begin(), myPoints.end(), poseLess);
    myIsSortedPoints = true;
  }
  // Work on a copy: the caller may hand in our own list, or an unsorted one.
  std::vector<RyPose> newPoints;
  if (points != nullptr)
  {
    copyData(&newPoints, *points);
    if (!isSortedPoints)
      std::sort(newPoints.begin(), newPoints.end(), poseLess);
  }

  // The differences must be taken before the swap below, while myPoints still holds the old
  // points. Results are appended, so entries already in the change details stay.
  if (changeDetails != nullptr)
  {
    std::vector<RyPose> *deleted =
      changeDetails->getChangedPoints(RyMapChangeDetails::DELETED_LINES, myScanType.c_str());
    std::vector<RyPose> *added =
      changeDetails->getChangedPoints(RyMapChangeDetails::ADDED_LINES, myScanType.c_str());
    if (points != nullptr)
    {
      RyTime started;
      std::vector<RyPose> deletedHere;
      std::vector<RyPose> addedHere;
      // Duplicates count one by one: with old points A, A, B and new points A, B, one A is
      // reported as deleted.
      std::set_difference(myPoints.begin(), myPoints.end(), newPoints.begin(),
                          newPoints.end(), std::back_inserter(deletedHere), poseLess);
      std::set_difference(newPoints.begin(), newPoints.end(), myPoints.begin(),
                          myPoints.end(), std::back_inserter(addedHere), poseLess);
      deleted->insert(deleted->end(), deletedHere.begin(), deletedHere.end());
      added->insert(added->end(), addedHere.begin(), addedHere.end());
      RyLog::log(RyLog::Normal, "%sRyMapScan::setPoints() %i points were deleted, %i added",
                 myLogPrefix.c_str(), static_cast<int>(deletedHere.size()),
                 static_cast<int>(addedHere.size()));
      RyLog::log(RyLog::Normal,
                 "%sRyMapScan::setPoints() took %i msecs to find changes in %i points for %s",
                 myLogPrefix.c_str(), static_cast<int>(started.msecSince()),
                 static_cast<int>(myPoints.size()), RyLog::escaped(myScanType).c_str());
    }
    else
    {
      // Without a new list every old point is a deleted one, and no comparison is needed.
      deleted->insert(deleted->end(), myPoints.begin(), myPoints.end());
    }
  }

  // The old header values are kept for the summary lines at the end, which are written after the
  // members have changed.
  int oldNumPoints = myNumPoints;
  RyPose oldMin = myMin;
  RyPose oldMax = myMax;
  myTimeChanged = RyMapChangedHelper::newChangeTime();

  // Covers both a null and an empty list. The box is inverted, so that points loaded later set it
  // afresh.
  if (newPoints.empty())
  {
    myPoints.clear();
    myMax.setPose(EMPTY_MAX, EMPTY_MAX);
    myMin.setPose(EMPTY_MIN, EMPTY_MIN);
    myNumPoints = 0;
  }
  else
  {
    RyTime started;
    // Starting from the first point avoids needing a special start value; the list is known not to
    // be empty here.
    double minX = newPoints.front().getX();
    double maxX = minX;
    double minY = newPoints.front().getY();
    double maxY = minY;
    for (const RyPose &p : newPoints)
    {
      minX = std::min(minX, p.getX());
      maxX = std::max(maxX, p.getX());
      minY = std::min(minY, p.getY());
      maxY = std::max(maxY, p.getY());
    }
    // The swap copies no points. newPoints then holds the old ones and frees them on return.
    myPoints.swap(newPoints);
    int count = static_cast<int>(myPoints.size());
    if (count != myNumPoints)
    {
      RyLog::log(RyLog::Normal, "%sRyMapScan::setPoints() point count changed from %i to %i",
                 myLogPrefix.c_str(), myNumPoints, count);
      myNumPoints = count;
    }
    myMax.setPose(maxX, maxY);
    myMin.setPose(minX, minY);
    RyLog::log(RyLog::Normal, "%sRyMapScan::setPoints() took %i msecs to find min/max of %i points",
               myLogPrefix.c_str(), static_cast<int>(started.msecSince()), count);
  }
  // True in each case: the list is empty, was sorted above, or came in as sorted.
  myIsSortedPoints = true;

  // Records the header lines that changed: the old text as deleted and the new one as added. The
  // format strings match those of writeScanToFunctor, so the recorded lines read like the map
  // file's.
  if (changeDetails != nullptr)
  {
    RyMapFileLineSet *deletedLines = changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::DELETED_LINES, myScanType.c_str());
    RyMapFileLineSet *addedLines = changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::ADDED_LINES, myScanType.c_str());
    RyMapFileLineSetWriter deletedWriter(deletedLines);
    RyMapFileLineSetWriter addedWriter(addedLines);
    if (oldNumPoints != myNumPoints)
    {
      RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sNumPoints: %d",
                                myKeywordPrefix.c_str(), oldNumPoints);
      RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sNumPoints: %d", myKeywordPrefix.c_str(),
                                myNumPoints);
    }
    if (oldMin != myMin)
    {
      // A header without points has no position lines, so there is none to delete. Going from 0 to
      // 10 points records an added MinPos line alone.
      if (oldNumPoints != 0)
        RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sMinPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), oldMin.getX(), oldMin.getY());
      // The same holds for the new side: when the last points go, the old position is deleted and
      // none is added.
      if (myNumPoints != 0)
        RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sMinPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), myMin.getX(), myMin.getY());
    }
    if (oldMax != myMax)
    {
      if (oldNumPoints != 0)
        RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sMaxPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), oldMax.getX(), oldMax.getY());
      if (myNumPoints != 0)
        RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sMaxPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), myMax.getX(), myMax.getY());
    }
  }
}

// Works as setPoints does, on the line segments and their own box, count and flag. The points are
// not touched.
void RyMapScan::setLines(const std::vector<RyLineSegment> *lines, const char *,
                         bool isSortedLines, RyMapChangeDetails *changeDetails)
{
  // As with the points, both ranges must be sorted before they can be compared.
  if (!myIsSortedLines)
  {
    std::sort(myLines.begin(), myLines.end(), segmentLess);
    myIsSortedLines = true;
  }
  std::vector<RyLineSegment> newLines;
  if (lines != nullptr)
  {
    copyData(&newLines, *lines);
    if (!isSortedLines)
      std::sort(newLines.begin(), newLines.end(), segmentLess);
  }

  // Has to run before the swap below, since the old segments are compared from myLines.
  if (changeDetails != nullptr)
  {
    std::vector<RyLineSegment> *deleted = changeDetails->getChangedLineSegments(
      RyMapChangeDetails::DELETED_LINES, myScanType.c_str());
    std::vector<RyLineSegment> *added = changeDetails->getChangedLineSegments(
      RyMapChangeDetails::ADDED_LINES, myScanType.c_str());
    if (lines != nullptr)
    {
      std::vector<RyLineSegment> deletedHere;
      std::vector<RyLineSegment> addedHere;
      std::set_difference(myLines.begin(), myLines.end(), newLines.begin(), newLines.end(),
                          std::back_inserter(deletedHere), segmentLess);
      std::set_difference(newLines.begin(), newLines.end(), myLines.begin(), myLines.end(),
                          std::back_inserter(addedHere), segmentLess);
      deleted->insert(deleted->end(), deletedHere.begin(), deletedHere.end());
      added->insert(added->end(), addedHere.begin(), addedHere.end());
      RyLog::log(RyLog::Normal, "%sRyMapScan::setLines() %i lines were deleted, %i added",
                 myLogPrefix.c_str(), static_cast<int>(deletedHere.size()),
                 static_cast<int>(addedHere.size()));
    }
    else
    {
      // A null list deletes every segment, so all old ones are reported.
      deleted->insert(deleted->end(), myLines.begin(), myLines.end());
    }
  }

  // Saved here because the summary lines below need the values from before the change.
  int oldNumLines = myNumLines;
  RyPose oldMin = myLineMin;
  RyPose oldMax = myLineMax;
  myTimeChanged = RyMapChangedHelper::newChangeTime();

  if (newLines.empty())
  {
    myLines.clear();
    myLineMax.setPose(EMPTY_MAX, EMPTY_MAX);
    myLineMin.setPose(EMPTY_MIN, EMPTY_MIN);
    myNumLines = 0;
  }
  else
  {
    RyTime started;
    double minX = newLines.front().getX1();
    double maxX = minX;
    double minY = newLines.front().getY1();
    double maxY = minY;
    // Both ends of a segment count, since either may hold the smallest or largest coordinate. A
    // segment from (10, 0) to (-5, 20) gives x from -5 to 10 and y from 0 to 20.
    for (const RyLineSegment &s : newLines)
    {
      minX = std::min(minX, std::min(s.getX1(), s.getX2()));
      maxX = std::max(maxX, std::max(s.getX1(), s.getX2()));
      minY = std::min(minY, std::min(s.getY1(), s.getY2()));
      maxY = std::max(maxY, std::max(s.getY1(), s.getY2()));
    }
    myLines.swap(newLines);
    int count = static_cast<int>(myLines.size());
    if (count != myNumLines)
    {
      RyLog::log(RyLog::Normal, "%sRyMapScan::setLines() line count changed from %i to %i",
                 myLogPrefix.c_str(), myNumLines, count);
      myNumLines = count;
    }
    myLineMax.setPose(maxX, maxY);
    myLineMin.setPose(minX, minY);
    RyLog::log(RyLog::Normal, "%sRyMapScan::setLines() took %i msecs to find min/max of %i lines",
               myLogPrefix.c_str(), static_cast<int>(started.msecSince()), count);
  }
  myIsSortedLines = true;

  if (changeDetails != nullptr)
  {
    RyMapFileLineSetWriter deletedWriter(changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::DELETED_LINES, myScanType.c_str()));
    RyMapFileLineSetWriter addedWriter(changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::ADDED_LINES, myScanType.c_str()));
    if (oldNumLines != myNumLines)
    {
      RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sNumLines: %d",
                                myKeywordPrefix.c_str(), oldNumLines);
      RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sNumLines: %d", myKeywordPrefix.c_str(),
                                myNumLines);
    }
    // Position lines are skipped on the side that has no segments, as in setPoints.
    if (oldMin != myLineMin)
    {
      if (oldNumLines != 0)
        RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sLineMinPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), oldMin.getX(), oldMin.getY());
      if (myNumLines != 0)
        RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sLineMinPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), myLineMin.getX(), myLineMin.getY());
    }
    if (oldMax != myLineMax)
    {
      if (oldNumLines != 0)
        RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sLineMaxPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), oldMax.getX(), oldMax.getY());
      if (myNumLines != 0)
        RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sLineMaxPos: %.0f %.0f",
                                  myKeywordPrefix.c_str(), myLineMax.getX(), myLineMax.getY());
    }
  }
}

// Setting the value already held changes nothing, not even the time. Otherwise the old line is
// written before the member changes and the new one after it.
void RyMapScan::setResolution(int resolution, const char *, RyMapChangeDetails *changeDetails)
{
  if (resolution == myResolution)
    return;
  if (changeDetails != nullptr)
  {
    RyMapFileLineSetWriter deletedWriter(changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::DELETED_LINES, myScanType.c_str()));
    RyMapInterface::writeLine(&deletedWriter, EOL_CHARS, "%sResolution: %d",
                              myKeywordPrefix.c_str(), myResolution);
  }
  myResolution = resolution;
  // A new resolution is a change of the map like any other: renew the time
  // so that the next change check announces it.
  myTimeChanged = RyMapChangedHelper::newChangeTime();
  if (changeDetails != nullptr)
  {
    RyMapFileLineSetWriter addedWriter(changeDetails->getChangedSummaryLines(
      RyMapChangeDetails::ADDED_LINES, myScanType.c_str()));
    RyMapInterface::writeLine(&addedWriter, EOL_CHARS, "%sResolution: %d", myKeywordPrefix.c_str(),
                              myResolution);
  }
}

// Writes the header lines, with the keywords that addToFileParser registers. The point lines are
// left out when the count is 0, and so are the segment lines; the values come from the stored
// header, so a summary without data is written too.
void RyMapScan::writeScanToFunctor(RyFunctor1<const char *> *functor,
                                   const char *endOfLineChars, const char *)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  const char *prefix = myKeywordPrefix.c_str();
  // The quotes let a text with blanks be read back as one argument; handleDisplayString takes them
  // off again.
  if (!myDisplayString.empty())
    RyMapInterface::writeLine(functor, eol, "%sDisplay: \"%s\"", prefix, myDisplayString.c_str());
  if (myNumPoints != 0)
  {
    RyMapInterface::writeLine(functor, eol, "%sMinPos: %.0f %.0f", prefix, myMin.getX(),
                              myMin.getY());
    RyMapInterface::writeLine(functor, eol, "%sMaxPos: %.0f %.0f", prefix, myMax.getX(),
                              myMax.getY());
    RyMapInterface::writeLine(functor, eol, "%sNumPoints: %d", prefix, myNumPoints);
    RyMapInterface::writeLine(functor, eol, "%sPointsAreSorted: %s", prefix,
                              myIsSortedPoints ? "true" : "false");
  }
  // A resolution of -1 stands for none, and no line is written for it. unite passes over that
  // value too.
  if (myResolution != -1)
    RyMapInterface::writeLine(functor, eol, "%sResolution: %d", prefix, myResolution);
  if (myNumLines != 0)
  {
    RyMapInterface::writeLine(functor, eol, "%sLineMinPos: %.0f %.0f", prefix, myLineMin.getX(),
                              myLineMin.getY());
    RyMapInterface::writeLine(functor, eol, "%sLineMaxPos: %.0f %.0f", prefix, myLineMax.getX(),
                              myLineMax.getY());
    RyMapInterface::writeLine(functor, eol, "%sNumLines: %d", prefix, myNumLines);
    RyMapInterface::writeLine(functor, eol, "%sLinesAreSorted: %s", prefix,
                              myIsSortedLines ? "true" : "false");
  }
}

// Hands over the whole vector in one call instead of text, with the keyword first so that the
// receiver knows what follows. Either functor may be null. The vector is this scan's own, not a
// copy.
void RyMapScan::writePointsToFunctor(RyFunctor2<int, std::vector<RyPose> *> *functor,
                                     const char *, RyFunctor1<const char *> *keywordFunctor)
{
  if (keywordFunctor != nullptr)
    keywordFunctor->invoke(myPointsKeyword.c_str());
  if (functor != nullptr)
    functor->invoke(myNumPoints, &myPoints);
}

void RyMapScan::writeLinesToFunctor(RyFunctor2<int, std::vector<RyLineSegment> *> *functor,
                                    const char *, RyFunctor1<const char *> *keywordFunctor)
{
  if (keywordFunctor != nullptr)
    keywordFunctor->invoke(myLinesKeyword.c_str());
  if (functor != nullptr)
    functor->invoke(myNumLines, &myLines);
}

// Makes one call per line, beginning with the tag. The tag is written even without points, whereas
// the segment writers then write nothing.
void RyMapScan::writePointsDataToFunctor(RyFunctor1<const char *> *functor,
                                         const char *endOfLineChars)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  RyMapInterface::writeLine(functor, eol, "%s", myPointsKeyword.c_str());
  // formatDataLine ends its lines in "\n", so it serves just that line ending. Any other goes
  // through writeLine.
  bool isFastForm = std::strcmp(eol, "\n") == 0 && boundsAllowFastForm(myMin, myMax);
  char buf[10000];
  for (const RyPose &p : myPoints)
  {
    if (isFastForm)
    {
      double values[2] = {p.getX(), p.getY()};
      formatDataLine(buf, values, 2, true);
      functor->invoke(buf);
    }
    else
    {
      RyMapInterface::writeLine(functor, eol, "%.0f %.0f", p.getX(), p.getY());
    }
  }
}

void RyMapScan::writeLinesDataToFunctor(RyFunctor1<const char *> *functor,
                                        const char *endOfLineChars)
{
  writeLineListToFunctor(functor, &myLines, endOfLineChars);
}

// Writes the given list under this scan's segment tag; the list need not be myLines. The own box
// decides on the short form, but formatDataLine tests each value again, so a segment outside the
// box is still written in full.
void RyMapScan::writeLineListToFunctor(RyFunctor1<const char *> *functor,
                                       const std::vector<RyLineSegment> *lines,
                                       const char *endOfLineChars)
{
  if (functor == nullptr || lines == nullptr || lines->empty())
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  RyMapInterface::writeLine(functor, eol, "%s", myLinesKeyword.c_str());
  bool isFastForm = std::strcmp(eol, "\n") == 0 && boundsAllowFastForm(myLineMin, myLineMax);
  char buf[10000];
  for (const RyLineSegment &s : *lines)
  {
    if (isFastForm)
    {
      double values[4] = {s.getX1(), s.getY1(), s.getX2(), s.getY2()};
      formatDataLine(buf, values, 4, true);
      functor->invoke(buf);
    }
    else
    {
      RyMapInterface::writeLine(functor, eol, "%.0f %.0f %.0f %.0f", s.getX1(), s.getY1(),
                                s.getX2(), s.getY2());
    }
  }
}

void RyMapScan::writePointsDataInBlocks(RyFunctor1<const char *> *functor)
{
  writeDataBlocks(functor, false);
}

void RyMapScan::writeLinesDataInBlocks(RyFunctor1<const char *> *functor)
{
  writeDataBlocks(functor, true);
}

// Gives the same text as the line by line writers with a "\n" ending, but gathers the data lines
// into blocks of about 64 KiB, which saves a functor call per line. The functor gets a pointer
// into a buffer that is reused after the call.
void RyMapScan::writeDataBlocks(RyFunctor1<const char *> *functor, bool isLineData)
{
  if (functor == nullptr)
    return;
  // No segments means no tag either; for points the tag is written all the same.
  if (isLineData && myLines.empty())
    return;
  // The extra 256 bytes take the line that crosses the limit. A line starts at offset 65535 at the
  // latest and uses at most 128 bytes with its terminator, so it ends within the 65792 bytes.
  std::vector<char> block(BLOCK_SIZE + 256);
  char *start = block.data();
  char *p = start;
  const std::string &tag = isLineData ? myLinesKeyword : myPointsKeyword;
  // The tag line goes alone, as writePointsDataToFunctor cuts it.
  RyMapInterface::writeLine(functor, "\n", "%s", tag.c_str());
  bool isFastForm = isLineData ? boundsAllowFastForm(myLineMin, myLineMax)
                               : boundsAllowFastForm(myMin, myMax);
  size_t count = isLineData ? myLines.size() : myPoints.size();
  for (size_t i = 0; i < count; i++)
  {
    if (isLineData)
    {
      const RyLineSegment &s = myLines[i];
      double values[4] = {s.getX1(), s.getY1(), s.getX2(), s.getY2()};
      p = formatDataLine(p, values, 4, isFastForm);
    }
    else
    {
      const RyPose &pose = myPoints[i];
      double values[2] = {pose.getX(), pose.getY()};
      p = formatDataLine(p, values, 2, isFastForm);
    }
    // Tested after a complete line, so a block never ends in the middle of one.
    if (static_cast<size_t>(p - start) >= BLOCK_SIZE)
    {
      *p = '\0';
      functor->invoke(start);
      p = start;
    }
  }
  // Sends what is left. Nothing is pending when there were no data lines or when the last one had
  // just filled a block.
  if (p != start)
  {
    *p = '\0';
    functor->invoke(start);
  }
}

// Registers the header keywords of this scan, each with the type's prefix, so that scans of
// several types can share one parser. It stops with false at the first keyword the parser refuses.
bool RyMapScan::addToFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  struct
  {
    const char *keyword;
    RyRetFunctor1C<bool, RyMapScan, RyArgumentBuilder *> *handler;
  } handlers[] = {
    {"MinPos:", &myMinPosCB},         {"MaxPos:", &myMaxPosCB},
    {"NumPoints:", &myNumPointsCB},   {"PointsAreSorted:", &myIsSortedPointsCB},
    {"LineMinPos:", &myLineMinPosCB}, {"LineMaxPos:", &myLineMaxPosCB},
    {"NumLines:", &myNumLinesCB},     {"LinesAreSorted:", &myIsSortedLinesCB},
    {"Resolution:", &myResolutionCB}, {"Display:", &myDisplayStringCB},
  };
  for (const auto &h : handlers)
  {
    std::string keyword = myKeywordPrefix + h.keyword;
    if (!fileParser->addHandler(keyword.c_str(), h.handler))
    {
      RyLog::log(RyLog::Terse, "%sRyMapScan::addToFileParser: could not add handlers",
                 myLogPrefix.c_str());
      return false;
    }
  }
  RyLog::log(RyLog::Verbose, "%sRyMapScan::addToFileParser() successfully added handlers",
             myLogPrefix.c_str());
  return true;
}

bool RyMapScan::remFromFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  // This list must name the same keywords as the table in addToFileParser; one missing here would
  // leave the parser with a handler of this scan.
  const char *keywords[] = {"MinPos:",     "MaxPos:",     "NumPoints:", "PointsAreSorted:",
                            "LineMinPos:", "LineMaxPos:", "NumLines:",  "LinesAreSorted:",
                            "Resolution:", "Display:"};
  for (const char *k : keywords)
    fileParser->removeHandler((myKeywordPrefix + k).c_str(), false);
  return true;
}

// Data lines begin with a number, not a keyword, so the handler goes in under a null keyword. The
// tag read before the data decides between points and segments, whose lines have two and four
// numbers.
bool RyMapScan::addDataToFileParser(RyFileParser *fileParser, bool isLineDataTag)
{
  if (fileParser == nullptr)
    return false;
  return fileParser->addHandler(nullptr, isLineDataTag ? &myLineCB : &myPointCB);
}

bool RyMapScan::remDataFromFileParser(RyFileParser *fileParser)
{
  if (fileParser == nullptr)
    return false;
  // Removed by functor, since there is no keyword to name them by. Both are taken out, so the
  // caller need not know which one was in use.
  fileParser->removeHandler(&myPointCB);
  fileParser->removeHandler(&myLineCB);
  return true;
}

// Shared by the four position handlers. It wants exactly two integers and leaves poseOut as it was
// when they are not there.
bool RyMapScan::parsePose(RyArgumentBuilder *arg, const char *keyword, RyPose *poseOut)
{
  if (arg->getCount() != 2 || !arg->isIntAt(0) || !arg->isIntAt(1))
  {
    RyLog::log(RyLog::Terse, "%sRyMapScan: '%s%s' bad arguments, should be two integers x y",
               myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str(),
               RyLog::escaped(keyword).c_str());
    return false;
  }
  poseOut->setPose(arg->getIntAt(0), arg->getIntAt(1));
  return true;
}

bool RyMapScan::handleMinPos(RyArgumentBuilder *arg) { return parsePose(arg, "MinPos:", &myMin); }
bool RyMapScan::handleMaxPos(RyArgumentBuilder *arg) { return parsePose(arg, "MaxPos:", &myMax); }
bool RyMapScan::handleLineMinPos(RyArgumentBuilder *arg)
{
  return parsePose(arg, "LineMinPos:", &myLineMin);
}
bool RyMapScan::handleLineMaxPos(RyArgumentBuilder *arg)
{
  return parsePose(arg, "LineMaxPos:", &myLineMax);
}

// Takes the count from the header, before any point is loaded. The number is kept as read, even if
// the data later turns out shorter or longer; listDataCountMismatches reports the difference.
bool RyMapScan::handleNumPoints(RyArgumentBuilder *arg)
{
  if (arg->getCount() < 1 || !arg->isIntAt(0))
  {
    RyLog::log(RyLog::Terse,
               "%sRyMapScan: '%sNumPoints:' bad argument, should be one integer (number of data points)",
               myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str());
    return false;
  }
  int numPoints = arg->getIntAt(0);
  RyLog::log(RyLog::Normal, "%sRyMapScan::handleNumPoints() set num points to %i",
             myLogPrefix.c_str(), numPoints);
  // Set for a count of 0 as well, so that data following such a header is noticed as a mismatch.
  myIsNumPointsRead = true;
  // The box is reset here, which also drops positions read from earlier header lines. With a
  // positive count those positions stay, and the points loaded later widen them where needed.
  if (numPoints <= 0)
  {
    // A negative count would reach a written header; no points is what it means.
    myNumPoints = 0;
    myMax.setPose(EMPTY_MAX, EMPTY_MAX);
    myMin.setPose(EMPTY_MIN, EMPTY_MIN);
  }
  else
  {
    // A count of 2000000000 is stored as such, but by default reserves room for 1048576 points.
    myNumPoints = numPoints;
    // The count only reserves room; it cannot make us reserve more than the
    // data that can follow it.
    reserveData(&myPoints, static_cast<size_t>(std::min(numPoints, myMaxReservePoints)));
  }
  return true;
}

bool RyMapScan::handleIsSortedPoints(RyArgumentBuilder *arg)
{
  if (arg->getCount() < 1 || !arg->isBoolAt(0))
  {
    RyLog::log(RyLog::Terse, "RyMapScan: 'PointsAreSorted:' bad arguments, should be a boolean");
    return false;
  }
  // The file's statement is stored as it is, and loading points does not change it. When it is
  // true, setPoints leaves out sorting the old points.
  myIsSortedPoints = arg->getBoolAt(0);
  return true;
}

// The counterpart of handleNumPoints for segments, with the same treatment of zero and negative
// counts and its own reserve limit.
bool RyMapScan::handleNumLines(RyArgumentBuilder *arg)
{
  if (arg->getCount() < 1 || !arg->isIntAt(0))
  {
    RyLog::log(RyLog::Terse,
               "%sRyMapScan: '%sNumLines:' bad argument, should be one integer (number of data points)",
               myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str());
    return false;
  }
  int numLines = arg->getIntAt(0);
  myIsNumLinesRead = true;
  if (numLines <= 0)
  {
    myNumLines = 0;
    myLineMax.setPose(EMPTY_MAX, EMPTY_MAX);
    myLineMin.setPose(EMPTY_MIN, EMPTY_MIN);
  }
  else
  {
    myNumLines = numLines;
    reserveData(&myLines, static_cast<size_t>(std::min(numLines, myMaxReserveLines)));
  }
  return true;
}

bool RyMapScan::handleIsSortedLines(RyArgumentBuilder *arg)
{
  if (arg->getCount() < 1 || !arg->isBoolAt(0))
  {
    RyLog::log(RyLog::Terse, "%sRyMapScan: '%sLinesAreSorted' bad arguments, should be a boolean",
               myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str());
    return false;
  }
  myIsSortedLines = arg->getBoolAt(0);
  return true;
}

// Wants exactly one integer. Unlike setResolution, this stores the value without renewing the
// change time.
bool RyMapScan::handleResolution(RyArgumentBuilder *arg)
{
  if (arg->getCount() != 1 || !arg->isIntAt(0))
  {
    RyLog::log(RyLog::Terse,
               "RyMapScan: 'Resolution:' bad argument, should be one integer (resolution in mm)");
    return false;
  }
  myResolution = arg->getIntAt(0);
  return true;
}

bool RyMapScan::handleDisplayString(RyArgumentBuilder *arg)
{
  // Joins the words of a quoted text first, so that a display text with blanks arrives as argument
  // 0.
  arg->joinQuoted(false);
  if (arg->getCount() < 1)
  {
    RyLog::log(RyLog::Terse, "%sRyMapScan: '%sDisplay:' insufficient args '%s'",
               myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str(),
               RyLog::escaped(arg->getFullString()).c_str());
    return false;
  }
  const char *text = arg->getArg(0);
  size_t len = std::strlen(text);
  // For "My Map" in quotes the length is 8, and the 6 characters from index 1 are kept. The test
  // for more than one character matters for a lone quote, which is its own first and last
  // character and would make len - 2 wrap around.
  if (len > 1 && text[0] == '"' && text[len - 1] == '"')
    myDisplayString.assign(text + 1, len - 2);
  else
    myDisplayString = text;
  RyLog::log(RyLog::Normal, "%sRyMapScan: '%sDisplay' setting display '%s'",
             myLogPrefix.c_str(), RyLog::escaped(myKeywordPrefix).c_str(),
             RyLog::escaped(myDisplayString).c_str());
  return true;
}

// The parser's way in for a point line, after the words have been split. readDataPoint and
// loadDataLine lead to the same loadDataPoint from unsplit text.
bool RyMapScan::handlePoint(RyArgumentBuilder *arg)
{
  if (arg->getCount() != 2 || !arg->isIntAt(0) || !arg->isIntAt(1))
  {
    RyLog::log(RyLog::Terse,
               "RyMapScan::handlePoint: map point wrong, should be x and y int coords (in mm) but is %s",
               RyLog::escaped(arg->getFullString()).c_str());
    return false;
  }
  loadDataPoint(arg->getIntAt(0), arg->getIntAt(1));
  return true;
}

// Takes exactly four integers, the two ends of a segment. A refusal is logged at the Verbose
// level, lower than for a point, and the line is answered with false.
bool RyMapScan::handleLine(RyArgumentBuilder *arg)
{
  if (arg->getCount() != 4 || !arg->isIntAt(0) || !arg->isIntAt(1) || !arg->isIntAt(2) ||
      !arg->isIntAt(3))
  {
    RyLog::log(RyLog::Verbose,
               "RyMapScan::handleLine: line wrong, should be 2 x, y points (in mm) but is %s",
               RyLog::escaped(arg->getFullString()).c_str());
    return false;
  }
  loadLineSegment(arg->getIntAt(0), arg->getIntAt(1), arg->getIntAt(2), arg->getIntAt(3));
  return true;
}

// Reads an unsplit data line and logs which field is wrong. The line must keep its line ending or
// some other character after the last number, since parseDataFields wants one there. Nothing is
// loaded unless all fields are good.
bool RyMapScan::readData(const char *line, bool isLineData, const char *function)
{
  if (line == nullptr)
    return false;
  size_t len = std::strlen(line);
  int values[4];
  size_t failPos = 0;
  int numCount = isLineData ? 4 : 2;
  int failed = parseDataFields(line, len, numCount, values, &failPos);
  if (failed >= 0)
  {
    // The index fits the table: a point fails at 2 at most and a segment at 6, the last entry of
    // each.
    const char *field = isLineData ? LINE_FIELD_NAMES[failed] : POINT_FIELD_NAMES[failed];
    RyLog::log(RyLog::Normal,
               "%sRyMapScan::%s error parsing %s (startIndex = %i, lineLen = %i) in '%s'",
               myLogPrefix.c_str(), function, field, static_cast<int>(failPos),
               static_cast<int>(len + 1 - failPos), RyLog::escaped(line).c_str());
    return false;
  }
  if (isLineData)
    loadLineSegment(values[0], values[1], values[2], values[3]);
  else
    loadDataPoint(values[0], values[1]);
  return true;
}

bool RyMapScan::readDataPoint(const char *line) { return readData(line, false, "readDataPoint"); }

bool RyMapScan::readLineSegment(const char *line)
{
  return readData(line, true, "readLineSegment");
}

// The quick way in for bulk reading: the line is given by its length and needs no terminator, so
// it can lie in the middle of a larger buffer. The length must include a character after the last
// number.
bool RyMapScan::loadDataLine(const char *line, size_t lineLen, bool isLineData)
{
  int values[4];
  size_t failPos = 0;
  if (parseDataFields(line, lineLen, isLineData ? 4 : 2, values, &failPos) >= 0)
  {
    // Rare: let the logging reader say what is wrong with the line.
    std::string copy(line, lineLen);
    // Parses the same text a second time, now as a terminated string, in order to log the failing
    // field. The good lines never pay for the copy.
    return readData(copy.c_str(), isLineData,
                    isLineData ? "readLineSegment" : "readDataPoint");
  }
  if (isLineData)
    loadLineSegment(values[0], values[1], values[2], values[3]);
  else
    loadDataPoint(values[0], values[1]);
  return true;
}

// Widens the box and appends the point. It leaves myNumPoints alone, which holds the header's
// count until the data is compared with it.
void RyMapScan::loadDataPoint(double x, double y)
{
  // The tests for maximum and minimum are independent, without an else, because the first point in
  // an inverted box has to set both.
  if (myMax.getX() < x)
    myMax.setX(x);
  if (myMax.getY() < y)
    myMax.setY(y);
  if (myMin.getX() > x)
    myMin.setX(x);
  if (myMin.getY() > y)
    myMin.setY(y);
  // Grown here rather than by the vector, so that new room is advised
  // before the points fill it (a header without a count reserves none).
  if (myPoints.size() == myPoints.capacity())
    reserveData(&myPoints, std::max<size_t>(1024, 2 * myPoints.capacity()));
  myPoints.emplace_back(x, y, 0);
}

// Both ends widen the segment box, as in setLines. The header's segment count is not changed here.
void RyMapScan::loadLineSegment(double x1, double y1, double x2, double y2)
{
  const double xs[2] = {x1, x2};
  const double ys[2] = {y1, y2};
  for (int i = 0; i < 2; i++)
  {
    if (myLineMax.getX() < xs[i])
      myLineMax.setX(xs[i]);
    if (myLineMax.getY() < ys[i])
      myLineMax.setY(ys[i]);
    if (myLineMin.getX() > xs[i])
      myLineMin.setX(xs[i]);
    if (myLineMin.getY() > ys[i])
      myLineMin.setY(ys[i]);
  }
  // Room starts at 1024 segments and doubles from there, so the cost of moving them stays small
  // per segment.
  if (myLines.size() == myLines.capacity())
    reserveData(&myLines, std::max<size_t>(1024, 2 * myLines.capacity()));
  myLines.emplace_back(x1, y1, x2, y2);
}

// Tells whether exactly one entry is missing: with 500 in the header, it is true at 499 loaded and
// false at 498 or 500. Without a count from a header the answer is false.
bool RyMapScan::isOneShortOfDataCount(bool isLineData) const
{
  if (!isDataCountRead(isLineData))
    return false;
  const size_t have = isLineData ? myLines.size() : myPoints.size();
  const int count = isLineData ? myNumLines : myNumPoints;
  // The count is tested for being positive before the cast, so no negative number is turned into a
  // huge size.
  return count > 0 && have + 1 == static_cast<size_t>(count);
}

// Adds one text per kind of data whose header count and loaded number differ, such as "NumPoints:
// 500 in the header, 498 in the data". Kinds for which no header count was read are passed over,
// and entries already in the list stay.
void RyMapScan::listDataCountMismatches(std::list<std::string> *problems) const
{
  if (problems == nullptr)
    return;
  for (bool isLineData : {false, true})
  {
    if (!isDataCountRead(isLineData))
      continue;
    const size_t have = isLineData ? myLines.size() : myPoints.size();
    const int count = isLineData ? myNumLines : myNumPoints;
    if (have == static_cast<size_t>(count))
      continue;
    problems->push_back(myKeywordPrefix + (isLineData ? "NumLines: " : "NumPoints: ") +
                        std::to_string(count) + " in the header, " + std::to_string(have) +
                        " in the data");
  }
}

// Drops the data and the header values but keeps what identifies the scan: type, keywords, display
// text, handlers and reserve limits. A parser registration therefore remains in effect.
void RyMapScan::clear()
{
  myPoints.clear();
  myLines.clear();
  myNumPoints = 0;
  myNumLines = 0;
  myIsNumPointsRead = false;
  myIsNumLinesRead = false;
  myResolution = 0;
  myMax.setPose(0, 0, 0);
  myMin.setPose(0, 0, 0);
  myLineMax.setPose(0, 0, 0);
  myLineMin.setPose(0, 0, 0);
  myIsSortedPoints = false;
  myIsSortedLines = false;
  myTimeChanged = RyMapChangedHelper::newChangeTime();
}

// Merges the other scan into this one. With isIncludeDataPointsAndLines false, just the header
// values are combined, which is how a summary gets counts without data. A null scan is refused;
// the other scan is not changed.
bool RyMapScan::unite(RyMapScan *other, bool isIncludeDataPointsAndLines)
{
  if (other == nullptr)
    return false;

  if (myNumPoints > 0 || myNumLines > 0)
  {
    if (other->myTimeChanged.msecTo(myTimeChanged) > 0)
      myTimeChanged = other->myTimeChanged;
    // The larger resolution number of the two wins, and a -1 in the other scan is no value to
    // take.
    if (other->myResolution != -1 && other->myResolution > myResolution)
      myResolution = other->myResolution;
  }
  else
  {
    myTimeChanged = other->myTimeChanged;
    myResolution = other->myResolution;
  }

  // Without points of its own, this scan's box says nothing and is replaced. After clear it is all
  // zeros, and a minimum taken against it would turn the other's 500 into 0.
  if (myNumPoints <= 0)
  {
    myMin = other->myMin;
    myMax = other->myMax;
    myIsSortedPoints = other->myIsSortedPoints;
  }
  else
  {
    myMax.setX(std::max(myMax.getX(), other->myMax.getX()));
    myMax.setY(std::max(myMax.getY(), other->myMax.getY()));
    myMin.setX(std::min(myMin.getX(), other->myMin.getX()));
    myMin.setY(std::min(myMin.getY(), other->myMin.getY()));
    // The result counts as sorted only if both parts were; the data is put in order further down
    // to make that true.
    myIsSortedPoints = myIsSortedPoints && other->myIsSortedPoints;
  }
  // Added after the box has been merged, because the branch above depends on the count from
  // before.
  myNumPoints += other->myNumPoints;

  // Segments are merged apart from points, since either scan may have one kind and not the other.
  if (myNumLines <= 0)
  {
    myLineMin = other->myLineMin;
    myLineMax = other->myLineMax;
    myIsSortedLines = other->myIsSortedLines;
  }
  else
  {
    myLineMax.setX(std::max(myLineMax.getX(), other->myLineMax.getX()));
    myLineMax.setY(std::max(myLineMax.getY(), other->myLineMax.getY()));
    myLineMin.setX(std::min(myLineMin.getX(), other->myLineMin.getX()));
    myLineMin.setY(std::min(myLineMin.getY(), other->myLineMin.getY()));
    myIsSortedLines = myIsSortedLines && other->myIsSortedLines;
  }
  myNumLines += other->myNumLines;

  if (isIncludeDataPointsAndLines)
  {
    if (!other->myPoints.empty())
    {
      // Reserving the final size first lets the insert run without moving the points a second
      // time.
      myPoints.reserve(myPoints.size() + other->myPoints.size());
      myPoints.insert(myPoints.end(), other->myPoints.begin(), other->myPoints.end());
      // Two sorted lists placed one after the other are not sorted as a whole: 1, 5 followed by 2,
      // 3 needs sorting again. If the flag is false, the order of appending stays.
      if (myIsSortedPoints)
        std::sort(myPoints.begin(), myPoints.end(), poseLess);
    }
    // The segments follow the same steps as the points, under their own flag.
    if (!other->myLines.empty())
    {
      myLines.reserve(myLines.size() + other->myLines.size());
      myLines.insert(myLines.end(), other->myLines.begin(), other->myLines.end());
      if (myIsSortedLines)
        std::sort(myLines.begin(), myLines.end(), segmentLess);
    }
  }
  return true;
}
