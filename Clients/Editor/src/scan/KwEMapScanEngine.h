#ifndef KWEMAPSCANENGINE_H
#define KWEMAPSCANENGINE_H

#include <QString>

/// What the scan controller asks of a scan-processing engine, the program
/// that turns a laser-scan log into a map.  The engine is not part of this
/// program; without one the controller uses KwEMapScanAbsentEngine, which
/// refuses every request.
///
/// Each request is answered at once: accepted (true), then carried out on
/// the engine's own thread, or refused (false, errorText() says why).
/// While it works an engine reports through the controller only:
///  - it takes the controller's lock (KwEMapScanner::lock/unlock) around
///    each scan it adds, so that pausing and stepping hold it;
///  - it posts the scans it added with KwEMapScanner::postRedrawEvent;
///  - it posts KwEMapScanner::postSignal with REGISTERING_SCANS when all
///    scans are added, REGISTRATION_COMPLETE when registration ends and
///    SAVE_SUCCEEDED (with the file name) after a save; and
///    KwEMapScanner::postWaitCursor around work that needs the wait cursor;
///  - when a request ends it calls KwEMapScanner::setRequestInProgress
///    with false and the request type, then
///    KwEMapScanner::postRequestComplete with the outcome.
class KwEMapScanEngine
{
public:
  /// The processing parameters of one scan (the scan settings).
  struct Params
  {
    double minLoopProbability = 0.8;
    double maxRange = 16000.0;
    double rangeError = 10.0;
    double angleError = 2.0;
    double driftError = 1.0;
    double maxScanMatchError = 75.0;
    double maxScanDistance = 2000.0;
    int cleanGridSize = 50;
  };

  virtual ~KwEMapScanEngine() = default;

  /// Set-up for a newly accepted scan.
  virtual void setUp(const Params &params) = 0;
  /// Makes a map from the scan file.
  virtual bool makeMap(const QString &scanFileName) = 0;
  virtual bool clean(int cleanGridSize) = 0;
  /// Undoes the cleaning.
  virtual bool unClean() = 0;
  /// Saves the result in a format of KwEMapScanner::SaveFormat.
  virtual bool saveAs(const QString &fileName, int format) = 0;
  /// Why the last request was refused.
  virtual QString errorText() = 0;
  /// Whether the engine can do any work at all; false for the stand-in
  /// that refuses every request.
  virtual bool isAvailable() const { return true; }
};

#endif // KWEMAPSCANENGINE_H
