#ifndef KWEMAPSCANNERPROCESSUSERPREFS_H
#define KWEMAPSCANNERPROCESSUSERPREFS_H

#include "RyQUserPrefs.h"

/// How the scan controller redraws the scan window's map while the
/// processing engine reports scans, and how fast the engine may report
/// them ("/2dScanProcess").  No page edits it: the values come from the
/// settings store and go back there when the application is about to quit.
/// The timer flags take effect when the controller is made.
class KwEMapScannerProcessUserPrefs : public RyQUserPrefs
{
  Q_OBJECT

public:
  explicit KwEMapScannerProcessUserPrefs(bool isReadNow = false, QObject *parent = nullptr,
                                         const char *name = nullptr);
  ~KwEMapScannerProcessUserPrefs() override;

  /// Repaint on the redraw timer instead of after every redrawInterval-th
  /// scan that may be drawn.
  bool isRedrawOnTimer() const { return myIsRedrawOnTimer; }
  bool isRedrawAllOnTimer() const { return myIsRedrawAllOnTimer; }
  int redrawInterval() const { return myRedrawInterval; }
  /// Read by the engine side only.
  int redrawAllThreshold() const { return myRedrawAllThreshold; }
  /// Milliseconds.
  int redrawPeriod() const { return myRedrawPeriod; }
  int redrawAllPeriod() const { return myRedrawAllPeriod; }
  int maxPendingCount() const { return myMaxPendingCount; }
  int maxSkipCount() const { return myMaxSkipCount; }
  bool isFlushX() const { return myIsFlushX; }
  bool isSyncX() const { return myIsSyncX; }
  bool isWakeupGuiThread() const { return myIsWakeupGuiThread; }

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  bool myIsRedrawOnTimer = false;
  bool myIsRedrawAllOnTimer = true;
  int myRedrawInterval = 2;
  int myRedrawAllThreshold = 20;
  int myRedrawPeriod = 200;
  int myRedrawAllPeriod = 20000;
  int myMaxPendingCount = 2;
  int myMaxSkipCount = 1000;
  bool myIsFlushX = true;
  bool myIsSyncX = false;
  bool myIsWakeupGuiThread = true;
};

#endif // KWEMAPSCANNERPROCESSUSERPREFS_H
