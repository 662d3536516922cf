#ifndef KWECMDMAPDATALINESREPLACE_H
#define KWECMDMAPDATALINESREPLACE_H

#include <QList>

#include "KwECmdMapDataLines.h"

class RyQLineData;

/// Takes some data lines out of the map and puts others in, as the eraser
/// cuts lines into pieces.  The replacements of one stroke merge into one
/// command that takes out the lines present before the stroke and puts in
/// the pieces present after it.
///
/// The command owns the lines that are not in the map: the old lines while
/// done, the new lines while undone; it deletes them when it goes.
class KwECmdMapDataLinesReplace : public KwECmdMapDataLines
{
  Q_OBJECT
public:
  /// The lists are copied, the lines are not.
  KwECmdMapDataLinesReplace(RyQMap *map, const QList<RyQLineData *> &oldLines,
                            const QList<RyQLineData *> &newLines);
  ~KwECmdMapDataLinesReplace() override;

  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;

  const QList<RyQLineData *> &oldLines() const { return myOldLines; }
  const QList<RyQLineData *> &newLines() const { return myNewLines; }
  bool isDone() const { return myIsDone; }

private:
  bool replace(const QList<RyQLineData *> &out, const QList<RyQLineData *> &in);

  QList<RyQLineData *> myOldLines;
  QList<RyQLineData *> myNewLines;
  bool myIsDone = false;
};

#endif
