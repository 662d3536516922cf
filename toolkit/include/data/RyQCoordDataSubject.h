#ifndef RYQCOORDDATASUBJECT_H
#define RYQCOORDDATASUBJECT_H

#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QString>
#include <QStringList>
#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "RyConfigArg.h"
#include "RyQDataSubject.h"
#include "RyQHasParams.h"
#include "RyQHasReferencingTasks.h"
#include "RyQHasTaskList.h"
#include "RyQRect.h"
#include "RyQWMatrix.h"

class RyQCoordTaskInfo;

/// The data subject of one map object placed by coordinates: the base of
/// poses, goals, lines, rectangles and polygons.
///
/// It keeps the object's identity (type, name, description, object number,
/// robot id), its points in map units (millimetres), its typed parameters,
/// and the task lists that the object's type attaches to each object,
/// together with the tasks elsewhere that refer to the object.  Texts are
/// 8-bit (Latin-1) and compare byte for byte.
///
/// Setters change the data under the lock and post a coalesced data-changed
/// notice; translateNow is for interactive dragging on the GUI thread and
/// emits at once.  The task lists it creates are its Qt children.
class RyQCoordDataSubject : public RyQDataSubject,
                            public RyQHasTaskList,
                            public RyQHasReferencingTasks,
                            public RyQHasParams
{
  Q_OBJECT

public:
  /// An object without points (polygons fill theirs later).
  RyQCoordDataSubject(int robotId, bool nameRequired, QObject *parent = nullptr,
                      const char *name = nullptr, RyQDataProducer *producer = nullptr,
                      bool pauseProducerWithoutListeners = false);
  /// An object of pointCount points, all at (0, 0).
  RyQCoordDataSubject(int pointCount, int robotId, bool nameRequired, QObject *parent,
                      const char *name = nullptr, RyQDataProducer *producer = nullptr,
                      bool pauseProducerWithoutListeners = false);
  ~RyQCoordDataSubject() override;

  int robotId() override;

  /// A number unique among all coordinate subjects made in this process;
  /// read without the lock.
  virtual int getObjectNumber();
  virtual QString getType();
  virtual QString getMapObjectName();
  virtual bool isNameRequired();
  virtual QString getDescription();
  virtual QPolygon getPoints();
  virtual void getPoints(QPolygon &points);
  /// The point at index; (0, 0) with an assertion report for a bad index.
  virtual QPoint getPoint(int index);
  virtual int getPointCount();
  /// Renames the object and every task list of it that exists.
  virtual void setMapObjectName(const QString &name);
  /// Sets the description and posts a notice, also when unchanged.
  virtual void setDescription(const QString &description);
  virtual void translate(int dx, int dy);
  /// Moves the points without locking and emits dataChanged() at once:
  /// for dragging on the GUI thread, where the item follows the mouse.
  virtual void translateNow(int dx, int dy);
  /// Maps every point through the matrix, truncating toward zero.
  virtual void transform(const RyQWMatrix &matrix, bool notify);
  /// The normalised bounding rectangle of the integer points.
  virtual RyQRect getBoundingRect();
  virtual void setObjectNumber(int number);
  /// Which object line of its map file the object was read from or last
  /// written to (RyMapObject::getTag); 0 for one the file never held.  A
  /// copy (copyDataTo) carries it, so that it keeps what of that line the
  /// editor does not show, such as the icon name.  Read without the lock.
  int getMapLineTag() const { return myMapLineTag; }
  void setMapLineTag(int tag) { myMapLineTag = tag; }
  /// A new subject of the same class with a copy of this one's data,
  /// initialized without announcing it.
  virtual RyQCoordDataSubject *clone() = 0;

  // RyQHasTaskList
  int taskListCount() override;
  /// Created on first request, named after the object, a Qt child of it.
  RyQTaskListData *taskList(int index) override;
  bool isTaskListEmpty(int index) override;
  bool isTaskAllowed(RyQTaskData *task) override;
  QStringList getAllowedTaskClasses() override;

  // RyQHasReferencingTasks
  QList<RyQTaskData *> getReferencingTasks() override;

  // RyQHasParams
  /// Read without the lock: callers lock the subject around its use.
  std::list<RyConfigArg> *params() override;
  bool isParamsInitialized() override;
  /// Posts a data-changed notice, whatever the argument.
  void paramsChanged(bool emitSignal) override;
  void setParamsInitialized(bool isInitialized) override;
  bool addParam(const RyConfigArg &param) override;

  /// The first parameter of that type whose name matches ignoring case;
  /// copied into out when given.
  virtual bool findParam(const QString &name, int type, RyConfigArg *out);
  /// Replaces the parameters by copies of the given ones (none for null);
  /// emits paramsReset() at once when the subject is initialized.
  virtual bool setParams(const std::list<RyConfigArg> *params);
  virtual void setNameRequired(bool isNameRequired);
  virtual void addReferencingTask(RyQTaskData *task);
  virtual void removeReferencingTask(RyQTaskData *task);
  /// The name a copy made by copyDataTo receives.
  virtual QString copyName(const QString &name);
  /// Copies everything that makes the object what it is into the target
  /// and marks it initialized; referencing tasks, the object number, the
  /// parameters-read flag and the producer are not copied.
  virtual void copyDataTo(RyQCoordDataSubject *target);
  /// Defines the object's task lists; false, changing nothing, when the
  /// numbers of ids or labels differ from count.
  virtual bool setTaskListInfo(int count, const QStringList &ids, const QStringList &labels,
                               const QStringList &classes);

  /// Sets the type and posts a notice when it differs.
  void setType(const QString &type);
  QStringList getTaskListIds();
  QStringList getTaskListLabels();
  QStringList getTaskClasses();
  /// Null for a negative index or one past the end.
  QString getTaskListId(int index);
  /// Position of the id (exact comparison), -1 when absent.
  int findTaskListIndex(const QString &id);
  /// Replaces the allowed classes; false without task-list information.
  bool setTaskClasses(const QStringList &classes);

  /// The heading in degrees after the matrix turned it: unchanged when the
  /// matrix only translates; otherwise the direction of the mapped unit
  /// vector, between -90 and 270 (not normalised).
  static double mapAngle(double heading, const RyQWMatrix &matrix);
  static void printObjectCount();
  /// A count that grows whenever an object held by a parent (a map data
  /// holds its objects as its children) changes its name: a look-up by
  /// name kept aside stays good while this count is what it was.
  static unsigned int nameGeneration();

signals:
  void rotationChanged(double rotation);
  void taskListsReset();
  void paramsReset();

protected:
  /// A point mapped as doubles, truncated toward zero (held in int range).
  static QPoint truncatePoint(const QPointF &point);

  int myObjectNumber;
  int myRobotId;
  std::string myType;
  std::string myName;
  bool myIsNameRequired;
  int myMapLineTag = 0;
  std::string myDescription;
  std::vector<QPoint> myPoints;
  std::unique_ptr<RyQCoordTaskInfo> myTaskInfo;
  std::unique_ptr<std::list<RyConfigArg>> myParams;
  bool myIsParamsInitialized;

  static std::atomic<int> ourNextObjectNumber;
  static std::atomic<int> ourObjectCount;
  static std::atomic<unsigned int> ourNameGeneration;
};

#endif // RYQCOORDDATASUBJECT_H
