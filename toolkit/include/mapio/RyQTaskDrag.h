#ifndef RYQTASKDRAG_H
#define RYQTASKDRAG_H

#include <QByteArray>
#include <QDrag>
#include <QPointer>
#include <QList>
#include <functional>

class QMimeData;
class RyQArgTaskBuilder;
class RyQMapData;
class RyQRouteInfo;
class RyQTaskData;

/// A drag of tasks between the editor's views, as "application/x-ryqtask"
/// data: the tasks written as "RouteInfo" task lines (goal tasks with their
/// goal-list switches), each line ending with ";", then one zero byte.
///
/// Lines are written and read by one process-wide set of parsers.  The map
/// data they use is set for each encoding and each drop, and the map of
/// the last encoding is held through a guarded pointer: a drop decodes
/// against the map it is dropped on, else against the map the tasks came
/// from while it still exists, else not at all.
///
/// The data may come from any program: a payload over MAX_PAYLOAD_BYTES
/// or not valid UTF-8 is refused, and a line without a parser is skipped.
class RyQTaskDrag : public QDrag
{
  Q_OBJECT

public:
  static const char *const MIME_TYPE;
  /// Largest payload a drop accepts.
  static constexpr int MAX_PAYLOAD_BYTES = 1 << 20;

  /// The drag of a list of tasks from dragSource; mode is the action used
  /// when drag() is asked for the default one (Qt::IgnoreAction).
  RyQTaskDrag(Qt::DropAction mode, const QList<RyQTaskData *> &tasks, QObject *dragSource,
              const char *name = nullptr);
  ~RyQTaskDrag() override;

  /// Runs the drag; true when the tasks were moved.
  virtual bool drag(Qt::DropAction mode = Qt::IgnoreAction);
  /// Encodes the tasks as this drag's data; a list that cannot be written
  /// whole leaves the drag without data.
  virtual void setTasks(const QList<RyQTaskData *> &tasks);

  /// The payload of the tasks; empty when one cannot be written.
  static QByteArray encode(const QList<RyQTaskData *> &tasks);
  /// Whether the source offers task data (of any program).
  static bool canDecode(const QMimeData *source);
  /// New tasks read from the source, owned by the caller.  dropMap is the
  /// map the tasks are dropped on; without one the map of the last
  /// encoding is used.
  static QList<RyQTaskData *> decode(const QMimeData *source, RyQMapData *dropMap = nullptr);
  /// The parser of a payload keyword, or null.
  static RyQRouteInfo *findTaskInfo(const QString &keyword);
  /// The writer of the payload lines.
  static RyQArgTaskBuilder *taskBuilder();

  /// Runs QDrag::exec in place of the window system (tests).
  using ExecSeam = std::function<Qt::DropAction(RyQTaskDrag *, Qt::DropAction)>;
  static void setExecSeam(ExecSeam seam);
  /// The source of the task drag running in this program, or null.
  static QObject *currentSource();

private:
  static QPointer<QObject> &currentSourceRef();
  Qt::DropAction myMode;
};

#endif // RYQTASKDRAG_H
