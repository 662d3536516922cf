/*
 * Carries tasks through drag and drop as text, using the same line builders and parsers that the
 * map sections use. The constructor encodes the tasks into the mime data, drag runs the operation,
 * and decode turns a dropped payload into new tasks. Encoding and decoding share one static
 * registry of parsers, which is pointed at a map before each use. The registry also remembers the
 * map of the last encoding, so that a drop without a map of its own can fall back on it.
 */
#include "RyQTaskDrag.h"

#include <QMimeData>
#include <QPointer>
#include <QStringDecoder>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyLog.h"
#include "RyQArgTaskBuilderSequence.h"
#include "RyQArgTaskBuilderSwitch.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQRouteInfoGoalAttr.h"
#include "RyQRouteInfoGoalTask.h"
#include "RyQRouteInfoMacroTask.h"
#include "RyQRouteInfoRobotTask.h"
#include "RyQRouteInfoRouteTask.h"
#include "RyQRouteInfoSchedTask.h"
#include "RyQRouteInfoTask.h"
#include "RyQSchedInfoSchedGroup.h"
#include "RyQTaskData.h"

const char *const RyQTaskDrag::MIME_TYPE = "application/x-ryqtask";

namespace {

/// The parsers and the writer of the payload, made on first use.
struct RyQTaskDragRegistry
{
  RyQTaskDragRegistry()
  {
    add(new RyQRouteInfoTask(nullptr, "Task", "RouteInfo"));
    add(new RyQRouteInfoRobotTask(nullptr, "RobotTask", "RouteInfo"));
    add(new RyQRouteInfoGoalTask(nullptr, "GoalTask", "RouteInfo"));
    add(new RyQRouteInfoMacroTask(nullptr, "MacroTask", "RouteInfo"));
    add(new RyQRouteInfoRouteTask(nullptr, "RouteTask", "RouteInfo"));
    add(new RyQRouteInfoSchedTask(nullptr, "SchedTask", "RouteInfo"));
    add(new RyQSchedInfoSchedGroup(nullptr, "Group", "SchedInfo"));
    for (int i = 0; i < 4; ++i)
      add(new RyQRouteInfoGoalAttr(nullptr, i, "RouteInfo"));
    // The parsers must be in the map before this point, because find returns null for a keyword
    // that has not been added. A goal task is written as a sequence: its own line first, then its
    // attribute lines for list types 0 to 3.
    mySequence.addTaskBuilder(find("GoalTask"));
    for (int i = 0; i < 4; ++i)
      mySequence.addTaskBuilder(find(RyQRouteInfoGoalAttr::keywordForTaskListType(i)));
    mySwitch.reset(new RyQArgTaskBuilderSwitch(find("Task")));
    mySwitch->addTaskBuilder(&mySequence);
    for (const char *keyword : {"Group", "RouteTask", "MacroTask", "RobotTask", "SchedTask"})
      mySwitch->addTaskBuilder(find(keyword));
  }
  // Takes ownership of the parser. A second parser with the same keyword would replace and delete
  // the first, leaving the builders below with a dangling pointer.
  void add(RyQRouteInfo *info)
  {
    myParsers[info->keyword()] = std::unique_ptr<RyQRouteInfo>(info);
  }
  RyQRouteInfo *find(const QString &keyword)
  {
    auto iter = myParsers.find(keyword);
    return (iter != myParsers.end()) ? iter->second.get() : nullptr;
  }
  /// Points every parser at the map, or at none.
  void useMap(RyQMapData *mapData) { mySwitch->setMapData(mapData); }

  // Declared before the sequence and the switch, which hold plain pointers into it, so that it is
  // destroyed after them.
  std::map<QString, std::unique_ptr<RyQRouteInfo>> myParsers;
  RyQArgTaskBuilderSequence mySequence;
  std::unique_ptr<RyQArgTaskBuilderSwitch> mySwitch;
  /// The map of the last encoding, while it exists.
  QPointer<RyQMapData> myMapData;
};

RyQTaskDragRegistry &registry()
{
  static RyQTaskDragRegistry theRegistry;
  return theRegistry;
}

// Holds the replacement for QDrag::exec. While it is empty, drag runs the real operation.
RyQTaskDrag::ExecSeam &execSeam()
{
  static RyQTaskDrag::ExecSeam seam;
  return seam;
}

} // namespace

RyQTaskDrag::RyQTaskDrag(Qt::DropAction mode, const QList<RyQTaskData *> &tasks,
                         QObject *dragSource, const char *name)
    : QDrag(dragSource), myMode(mode)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setMimeData(new QMimeData);
  setTasks(tasks);
}

RyQTaskDrag::~RyQTaskDrag() = default;

void RyQTaskDrag::setExecSeam(ExecSeam seam) { execSeam() = std::move(seam); }

// The QPointer turns null if the source object is destroyed during the drag, so currentSource does
// not return a dangling pointer.
QPointer<QObject> &RyQTaskDrag::currentSourceRef()
{
  static QPointer<QObject> theSource;
  return theSource;
}

QObject *RyQTaskDrag::currentSource() { return currentSourceRef(); }

// Returns true only when the drop ended as a move. IgnoreAction selects the mode given at
// construction. Copy is offered in every case, so a move drag offers move and copy, and a target
// that copies makes this return false.
bool RyQTaskDrag::drag(Qt::DropAction mode)
{
  if (mode == Qt::IgnoreAction)
    mode = myMode;
  const Qt::DropActions supported = mode | Qt::CopyAction;
  // Drop handlers that get no source from the window system (a drag run
  // through the seam) ask currentSource() instead.
  QPointer<QObject> previous = currentSourceRef();
  currentSourceRef() = source();
  const Qt::DropAction result = execSeam() ? execSeam()(this, mode) : exec(supported, mode);
  // The earlier source is put back rather than cleared, so a drag started inside another one does
  // not lose the outer source.
  currentSourceRef() = previous;
  return result == Qt::MoveAction;
}

// An empty payload sets no data. A new drag whose tasks could not be encoded thus lacks the
// format, and canDecode turns it down.
void RyQTaskDrag::setTasks(const QList<RyQTaskData *> &tasks)
{
  const QByteArray payload = encode(tasks);
  if (!payload.isEmpty() && (mimeData() != nullptr))
    mimeData()->setData(QString::fromLatin1(MIME_TYPE), payload);
}

RyQRouteInfo *RyQTaskDrag::findTaskInfo(const QString &keyword)
{
  return registry().find(keyword);
}

RyQArgTaskBuilder *RyQTaskDrag::taskBuilder()
{
  RyQArgTaskBuilder *builder = registry().mySwitch.get();
  RYQ_ASSERT(builder != NULL);
  return builder;
}

// Writes each line followed by a semicolon and ends the payload with a null byte, so lines A and B
// become "A;B;" and the null. It is all or nothing: one failed task or one line holding a
// semicolon gives an empty payload.
QByteArray RyQTaskDrag::encode(const QList<RyQTaskData *> &tasks)
{
  if (!RYQ_ASSERT(!tasks.isEmpty()))
    return QByteArray();
  RyQArgTaskBuilder *builder = taskBuilder();
  if (!RYQ_ASSERT(builder != NULL) || (tasks.first() == nullptr))
    return QByteArray();
  // The first task's map serves for the whole selection, so the tasks should come from the same
  // map.
  RyQMapData *mapData = tasks.first()->mapData();
  registry().myMapData = mapData;
  registry().useMap(mapData);
  std::list<RyArgumentBuilder *> lines;
  int result = RyQArgTaskBuilder::NOT_HANDLED;
  for (RyQTaskData *task : tasks)
  {
    if (result == RyQArgTaskBuilder::FAILED)
      break;
    result = builder->addArgBuilder(&lines, nullptr, task, nullptr);
  }
  QString text;
  bool isOk = result != RyQArgTaskBuilder::FAILED;
  // The loop runs to its end even after a failure, because it also frees the lines.
  for (RyArgumentBuilder *line : lines)
  {
    const QString lineText = RyQ::toQString(line->getFullString());
    // The line separator cannot stand inside a line.
    if (lineText.contains(QChar(';')))
    {
      qWarning("RyQTaskDrag::setTasks() cannot drag \"%s\": it holds a \";\"",
               RyLog::escaped(qPrintable(lineText)).c_str());
      isOk = false;
    }
    text += lineText;
    text += QChar(';');
    delete line;
  }
  if (!isOk || text.isEmpty())
    return QByteArray();
  QByteArray payload = text.toUtf8();
  payload.append('\0');
  return payload;
}

bool RyQTaskDrag::canDecode(const QMimeData *source)
{
  return (source != nullptr) && source->hasFormat(QString::fromLatin1(MIME_TYPE));
}

// Makes new tasks from the payload and hands them to the caller in payload order. Pieces with an
// unknown keyword or that no parser handles are skipped, while an oversized payload or one that is
// not UTF-8 gives an empty list.
QList<RyQTaskData *> RyQTaskDrag::decode(const QMimeData *source, RyQMapData *dropMap)
{
  QList<RyQTaskData *> result;
  if (!canDecode(source))
    return result;
  QByteArray bytes = source->data(QString::fromLatin1(MIME_TYPE));
  if (bytes.size() > MAX_PAYLOAD_BYTES)
  {
    qWarning("RyQTaskDrag::decode() refused a payload of %lld bytes",
             static_cast<long long>(bytes.size()));
    return result;
  }
  const qsizetype end = bytes.indexOf('\0');
  if (end >= 0)
    bytes.truncate(end);
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  if (decoder.hasError())
  {
    qWarning("RyQTaskDrag::decode() refused a payload that is not UTF-8 text");
    return result;
  }
  // The drop target's map wins. The map of the last encoding is used only if no target map is
  // given and it still exists.
  RyQMapData *mapData = (dropMap != nullptr) ? dropMap : registry().myMapData.data();
  if (mapData == nullptr)
    return result;
  registry().useMap(mapData);
  RyQRouteInfo::clearCurrent();
  const QStringList pieces = text.split(QChar(';'), Qt::SkipEmptyParts);
  RyQTaskData *lastAppended = nullptr;
  for (const QString &piece : pieces)
  {
    std::string bytesOfPiece;
    RyQ::toStdString(&bytesOfPiece, piece);
    RyArgumentBuilder args(512, '\0');
    args.addSplit(bytesOfPiece.c_str());
    if (args.getCount() == 0)
      continue;
    args.joinQuoted(false);
    RyQRouteInfo *taskInfo = findTaskInfo(RyQ::toQString(args.getArg(0)));
    if (!RYQ_ASSERT(taskInfo != NULL))
      continue;
    const bool isSuccess = taskInfo->process(&args) != RyQArgTaskBuilder::NOT_HANDLED;
    if (!RYQ_ASSERT(isSuccess))
      continue;
    RyQTaskData *task = RyQRouteInfo::currentTask();
    // A goal task spans several lines that all leave the same current task. With one goal task
    // line and two attribute lines, the first piece appends the task and the next two only add to
    // it.
    if ((task != nullptr) && (task != lastAppended))
    {
      // Taking the task out of the shared state keeps clearCurrent from dealing with it below. If
      // something other than the current task comes out, it is not part of the result and is
      // deleted.
      RyQTaskData *taken = RyQRouteInfo::takeOrphanTask();
      if (taken == task)
      {
        result.append(task);
        lastAppended = task;
      }
      else
        delete taken;
    }
  }
  // Nothing of this payload may reach the next section or drop.
  RyQRouteInfo::clearCurrent();
  // The parsers must not keep pointing at the drop target's map, which may be destroyed before the
  // next use.
  registry().useMap(registry().myMapData.data());
  return result;
}
