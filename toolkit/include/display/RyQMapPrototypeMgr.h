#ifndef RYQMAPPROTOTYPEMGR_H
#define RYQMAPPROTOTYPEMGR_H

#include <QBitmap>
#include <QObject>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RyQDestroyable.h"

class RyQCoordDataSubject;
class RyQMapCoordItem;

/// The registry of map object types: for each type name the prototypes
/// that objects of the type are copied from (a map item that draws it and
/// a coordinate data subject that holds its data), its display name, its
/// parent type, its description and its default visibility.
///
/// Every map data subject holds one for the map's own types; robot
/// toolkits and the editor's draw actions hold others.  All operations
/// lock the registry, so it can be read from any thread; the change signal
/// is emitted on the GUI thread through an event the registry posts to
/// itself.
///
/// A record replaced by a second registration of the same type is no longer
/// handed out, but its prototypes stay alive with the registry, because a
/// caller may still hold one it obtained before.
class RyQMapPrototypeMgr : public QObject, public RyQDestroyable
{
  Q_OBJECT

public:
  /// How the objects of a type are shown.
  enum Visibility
  {
    AlwaysOn = 0,   ///< always shown
    DefaultOn = 1,  ///< shown unless the user hides the type
    DefaultOff = 2, ///< hidden unless the user shows the type
    AlwaysOff = 3   ///< never shown
  };

  /// Signal ids of the events the registry posts to itself.
  enum
  {
    PIXMAP_SIZE = 20,
    ICON_SIZE = 14
  };

  enum SignalId
  {
    TYPE_CHANGE_SIGNAL_ID = 87324,
    DESTROY_SIGNAL_ID = 87325,
    /// The end of a batch held with beginTypeChanges().
    TYPE_BATCH_END_SIGNAL_ID = 87326
  };

  RyQMapPrototypeMgr();
  ~RyQMapPrototypeMgr() override;

  RyQMapPrototypeMgr(const RyQMapPrototypeMgr &) = delete;
  RyQMapPrototypeMgr &operator=(const RyQMapPrototypeMgr &) = delete;

  /// The visibility whose text ("AlwaysOn" ...) equals the text without
  /// regard to case; DefaultOn (with a debug message) for any other text.
  static Visibility toVisibility(const QString &text);
  /// The text of a visibility value; empty outside 0 to 3.
  static QString toVisibilityText(int visibility);

  /// Disconnects every receiver from the item preferences of the
  /// registered types' item prototypes.
  virtual void disconnectAll();
  void destroy() override;
  /// Registers (or registers again) a type.  At least one prototype must be
  /// given; the subject prototype takes the type name.  An active type with
  /// a parent joins the parent's sub-types and is announced by
  /// registeredTypeChange(type, true).
  virtual bool registerType(const QString &type, RyQMapCoordItem *itemPrototype,
                            RyQCoordDataSubject *subjectPrototype,
                            const QString &display, const QString &parentType,
                            const QString &description, int visibility,
                            bool isMapDataItem, bool isActive);
  /// Removes a type with its prototypes; false when it is not registered.
  virtual bool unregisterType(const QString &type);
  /// Holds the announcement of a batch of registrations: the changes made
  /// until the matching endTypeChanges() (from any thread; holds nest) are
  /// announced by one registeredTypesChanged(), after their
  /// registeredTypeChange signals.  A map read holds its registrations so.
  void beginTypeChanges();
  void endTypeChanges();
  /// The active types, in order of first registration.
  virtual QStringList registeredTypes();
  /// The inactive types, in order of first registration.
  virtual QStringList inactiveTypes();
  /// A type, active or inactive as asked, whose name differs from the name
  /// only in letter case; null when there is none.  Found without a walk
  /// over every type, so that a map of many kinds checks each of its own in
  /// about the same time.
  virtual QString typeDifferingInCase(const QString &name, bool isActive);
  virtual RyQMapCoordItem *itemPrototype(const QString &type);
  virtual RyQCoordDataSubject *subjectPrototype(const QString &type);
  /// The display name; empty for an unregistered type.
  virtual QString toDisplay(const QString &type);
  virtual QString description(const QString &type);
  /// DefaultOn for an unregistered type.
  virtual Visibility visibility(const QString &type);
  virtual bool isMapDataItem(const QString &type);
  virtual bool isActive(const QString &type);
  /// The active types registered with the parent, in order of first
  /// registration.
  virtual QStringList subTypes(const QString &parentType);
  /// Empty for a type without parent and for an unregistered type.
  virtual QString parentType(const QString &type);
  /// Whether the type's parent has more than one sub-type.
  virtual bool hasSiblings(const QString &type);
  /// The sub-types of the type's parent; empty when the type has no parent
  /// or is its parent's only sub-type.
  virtual QStringList siblings(const QString &type);
  /// Sets the display names of a parent type; false for an empty name.
  virtual bool registerParentType(const QString &parentType, const QString &display,
                                  const QString &pluralDisplay);
  virtual QString parentDisplay(const QString &parentType);
  virtual QString parentPluralDisplay(const QString &parentType);
  /// Every distinct non-empty task-list id of the subject prototypes, in
  /// the order of the type table and of each prototype's lists.
  virtual QStringList registeredTaskListIds();
  /// Appends a feedback type name (repeats are kept).
  virtual void registerFeedbackType(const QString &type);
  virtual QStringList registeredFeedbackTypes();
  /// The type's 20 x 20 icon, made on the first request; a null pixmap
  /// for an unregistered type and on any thread but the GUI thread.
  virtual QPixmap pixmap(const QString &type);
  /// A copy of the pixmap with the check mark painted over it.
  static QPixmap checkedPixmap(const QPixmap &pixmap);
  /// A new icon drawn by the type's item prototype, or null.
  virtual QPixmap *createPixmap(const QString &type);
  /// The mask every icon shares: a 17 x 17 square at (2, 1).
  static QBitmap pixmapMask();
  void lock(const char *caller = nullptr);
  void unlock(const char *caller = nullptr);

signals:
  /// A type was registered (true) or unregistered (false).
  void registeredTypeChange(const QString &type, bool isRegistered);
  /// Types were registered or unregistered: once for a batch of
  /// registeredTypeChange signals, after the last of them.  A batch is
  /// what was changed before its announcements came through the event loop
  /// (a burst of registrations on the GUI thread: an insert, an undo), or
  /// between beginTypeChanges() and endTypeChanges().  Whoever shows every
  /// type follows this one, so that N registrations cost one rebuild of N
  /// entries, not N of them.
  void registeredTypesChanged();

protected:
  void customEvent(QEvent *event) override;

private:
  struct TypeRecord;
  struct ParentRecord
  {
    std::string myDisplay;
    std::string myPluralDisplay;
  };

  /// The record of the type, or null; lock held.
  TypeRecord *findRecord(const QString &type) const;
  /// Lock held.
  void postTypeChange(const QString &type, bool isRegistered);
  /// Adds the type to the active or the inactive types unless it is there;
  /// takes it out.  Lock held.
  void listType(bool isActive, const std::string &key);
  void unlistType(bool isActive, const std::string &key);
  /// One posted event of a batch has been handled: the last of them
  /// announces the batch.
  void finishBatchEvent();

  QRecursiveMutex myMutex;
  std::map<std::string, std::unique_ptr<TypeRecord>> myTypes;
  std::vector<std::string> myRegisteredTypes;
  std::vector<std::string> myInactiveTypes;
  /// The names of myRegisteredTypes (index 1) and myInactiveTypes (0) by
  /// their case-folded form.
  std::map<QString, std::vector<std::string>> myFoldedTypes[2];
  std::map<std::string, std::vector<std::string>> mySubTypes;
  std::map<std::string, ParentRecord> myParents;
  std::vector<std::string> myFeedbackTypes;
  /// Records replaced by a later registration of their type.
  std::vector<std::unique_ptr<TypeRecord>> myReplacedRecords;
  /// Posted events of type changes (and ends of held batches) not yet
  /// handled; the open holds of beginTypeChanges(); whether a change was
  /// made that registeredTypesChanged() has not announced yet.  Lock held.
  int myPendingBatchEvents = 0;
  int myBatchHolds = 0;
  bool myIsBatchChanged = false;
};

#endif // RYQMAPPROTOTYPEMGR_H
