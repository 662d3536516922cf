#ifndef RYQRELEASEINPARTS_H
#define RYQRELEASEINPARTS_H

#include <QDeadlineTimer>
#include <functional>

class QObject;

/// Lets go of what takes long to let go of (a map of a hundred thousand
/// objects) in parts, one part on each pass of the event loop, so that the
/// loop is never held for long.
///
/// A part runs as a deferred deletion would: on a pass after it was asked
/// for, never inside an event loop begun since (a dialog's), so it never
/// pulls an object away from under a call that waits in such a loop.  After
/// each part, and within it as it goes (isPartOver), the C library's
/// allocator is made to fold the small blocks the part freed: it keeps them
/// aside and folds them all at its next request for a larger block, which
/// after many parts would hold whatever step asked next far longer than a
/// part may take.
///
/// GUI thread only; asked for on another thread, or with no application
/// object, a release runs to its end at once.
class RyQReleaseInParts
{
public:
  /// Lets go of what it can before the deadline of its part and answers
  /// true once all is gone.
  using Part = std::function<bool(const QDeadlineTimer &deadline)>;

  /// Runs the release from the event loop, part by part from the next
  /// pass on, after those asked for before.
  static void later(Part release);
  /// Runs one part of the release now, as later() runs each (the fold
  /// included); true when nothing is left.
  static bool now(const Part &release);
  /// Lets go of what the object holds by the release, then of the object:
  /// the first part now; when more is left, the rest from the event loop
  /// and then the object's deletion.  True when nothing was left, for the
  /// caller to delete the object as it was about to; an object deleted
  /// meanwhile by other hands ends its release.
  static bool releaseThenDelete(QObject *object, const Part &release);
  /// Runs every release still waiting to its end at once: at exit, when no
  /// event loop runs them any more.
  static void finishAll();
  /// Whether a release waits for its next part.
  static bool isPending();
  /// Whether the part of that deadline is over; a release asks after each
  /// thing it let go of.  Every so often it has the allocator fold what
  /// was freed, so that the fold falls within the part that freed it and
  /// is counted there: folding blocks scattered over the memory costs
  /// several times their freeing.
  static bool isPartOver(const QDeadlineTimer &deadline);
  /// Deletes the children of the parent that isPicked picks, first to
  /// last, until the deadline has passed; true once none is left.  Each is
  /// the first such child when it goes, so none is searched for among the
  /// others (QObject finds a child that goes by a walk from the first).
  /// isReady, when given, lets a child finish first what it must before it
  /// goes; false ends the part with the child still there.
  static bool deleteChildrenUntil(QObject *parent, const QDeadlineTimer &deadline,
                                  const std::function<bool(QObject *)> &isPicked,
                                  const std::function<bool(QObject *)> &isReady = nullptr);

  /// How long one part may take, in milliseconds (10 unless set); at 0
  /// each part lets go of one thing.
  static void setPartMs(int ms);
  static int partMs();
};

#endif // RYQRELEASEINPARTS_H
