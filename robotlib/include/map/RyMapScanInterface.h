/*
 * Lets code read, replace, write out and load a map's scan data without knowing the class that
 * holds it, such as RyMapSimple. Getters and setters pick a scan by its type and exchange whole
 * vectors, while the write methods push their data into functors. Loading takes another route,
 * through a file parser and calls that bring one point or segment each.
 */
#ifndef RYMAPSCANINTERFACE_H
#define RYMAPSCANINTERFACE_H

#include <vector>

#include "RyFunctor.h"
#include "RyLineSegment.h"
#include "RyPose.h"

class RyArgumentBuilder;
class RyFileParser;
class RyMapChangeDetails;

/// The scan data of a map: points, line segments, their bounds and counts,
/// the resolution.  A scan type chooses the scan; a null scan type means the
/// summary of all scans.
class RyMapScanInterface
{
public:
  virtual ~RyMapScanInterface();

  // Default arguments come from the static type of the pointer, so RyMapSimple repeats the same
  // nullptr in its override; changing it in one class only would make the same call pick different
  // scans.
  virtual const char *getDisplayString(const char *scanType = nullptr) = 0;
  // The vector is not const: an edit made through this pointer bypasses setPoints and its
  // changeDetails.
  virtual std::vector<RyPose> *getPoints(const char *scanType = nullptr) = 0;
  virtual RyPose getMinPose(const char *scanType = nullptr) = 0;
  virtual RyPose getMaxPose(const char *scanType = nullptr) = 0;
  virtual int getNumPoints(const char *scanType = nullptr) = 0;
  virtual bool isSortedPoints(const char *scanType = nullptr) = 0;
  virtual void setPoints(const std::vector<RyPose> *points,
                         const char *scanType = nullptr,
                         bool isSortedPoints = false,
                         RyMapChangeDetails *changeDetails = nullptr) = 0;

  virtual std::vector<RyLineSegment> *getLines(const char *scanType = nullptr) = 0;
  virtual RyPose getLineMinPose(const char *scanType = nullptr) = 0;
  virtual RyPose getLineMaxPose(const char *scanType = nullptr) = 0;
  virtual int getNumLines(const char *scanType = nullptr) = 0;
  virtual bool isSortedLines(const char *scanType = nullptr) = 0;
  virtual void setLines(const std::vector<RyLineSegment> *lines,
                        const char *scanType = nullptr,
                        bool isSortedLines = false,
                        RyMapChangeDetails *changeDetails = nullptr) = 0;

  virtual int getResolution(const char *scanType = nullptr) = 0;
  virtual void setResolution(int resolution, const char *scanType = nullptr,
                             RyMapChangeDetails *changeDetails = nullptr) = 0;

  virtual void writeScanToFunctor(RyFunctor1<const char *> *functor,
                                  const char *endOfLineChars,
                                  const char *scanType = nullptr) = 0;
  virtual void writePointsToFunctor(RyFunctor2<int, std::vector<RyPose> *> *functor,
                                    const char *scanType = nullptr,
                                    RyFunctor1<const char *> *keywordFunctor = nullptr) = 0;
  virtual void writeLinesToFunctor(RyFunctor2<int, std::vector<RyLineSegment> *> *functor,
                                   const char *scanType = nullptr,
                                   RyFunctor1<const char *> *keywordFunctor = nullptr) = 0;

  virtual bool addToFileParser(RyFileParser *fileParser) = 0;
  virtual bool remFromFileParser(RyFileParser *fileParser) = 0;

  // This and the next three calls name no scan, so the implementer has to keep track of which one
  // is being loaded. The read pair takes text and answers with a bool; the load pair takes numbers
  // and returns nothing.
  virtual bool readDataPoint(const char *line) = 0;
  virtual bool readLineSegment(const char *line) = 0;
  virtual void loadDataPoint(double x, double y) = 0;
  virtual void loadLineSegment(double x1, double y1, double x2, double y2) = 0;
};

#endif
