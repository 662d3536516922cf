#ifndef KWEEDITMAPWINDOW_H
#define KWEEDITMAPWINDOW_H

#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QStringList>
#include <memory>

#include "KwEEditWindow.h"
#include "KwEMapInserter.h"
#include "RyQHasMapView.h"
#include "RyQRect.h"

class KwEConfigChecker;
class KwEEditInputGuard;
class KwEEditMapWindowUserPrefs;
class RyQCoordDataSubject;
class RyQTaskData;
class KwEImageUserPrefs;
class KwELocalRobotToolkit;
class QSplitter;
class KwEMapViewModeManager;
class RyQMapData;
class RyQUmboMapFromFileProducer;
#include "RyQMap.h"
#include "RyQMapView.h"

/// The window in which one map is edited: the display's map and its view,
/// the view-mode manager, the map file's producer that reads and writes the
/// file, and the save interface of map files and pictures.
///
/// Loading starts when the window is first polished: the window takes a new
/// robot id for its own map and registers a local robot toolkit under it,
/// whose map producer reads the file (or nothing, for a new map); the
/// window shows the map data once the toolkit announces it and it has been
/// read.  Saving writes through that producer on its writer thread; the
/// outcome arrives in handleMapDataSaveComplete.  A save that fails keeps
/// the window modified and tells the user.  The toolkit is shut down when
/// the window goes.
///
/// The panes stand in a splitter, left to right: routes, robot,
/// schedules, map.  The map pane holds the map view; the route, robot and
/// schedule panes are made by createPane when they are first shown.
class KwEEditMapWindow : public KwEEditWindow, public RyQHasMapView
{
  Q_OBJECT
public:
  KwEEditMapWindow(const QString &filePathName, QWidget *parent = nullptr,
                   const char *name = nullptr, bool isNewFile = false);
  ~KwEEditMapWindow() override;

  QString getFileFormat() override;
  QString getSaveFilter() override;
  QString getSaveFileName() override;
  bool prepareSaveAs(const QString &fileName, const QString &filter) override;
  QString adjustSaveFileName(const QString &fileName, const QString &filter) override;
  int saveAs(const QString &fileName, const QString &text1, const QString &text2,
             const QString &filter) override;
  bool saveAndWait() override;
  bool saveAsAndWait(const QString &fileName, const QString &text1, const QString &text2,
                     const QString &filter) override;
  bool canCut() override;
  bool canDraw() override;
  bool canSave() override;
  /// The window's own stack, registered with the undo kit's manager for
  /// this window.
  KwEUndoStack *undoStack() override;

  virtual RyQMap *map();
  virtual RyQMapView *mapView();
  /// The same view, for those that follow the active window's view.
  RyQMapView *getMapView() override;
  /// The robot id under which the window's own map is known; 0 before the
  /// window has been polished.
  virtual int getLocalRobotId();
  /// The producer that reads and writes the window's map file (its local
  /// toolkit's); none before the window has been polished.
  virtual RyQUmboMapFromFileProducer *mapProducer();
  /// The window's own toolkit, registered under getLocalRobotId(); none
  /// before the window has been polished.
  KwELocalRobotToolkit *localToolkit();
  /// The map data shown in the window, or none.
  virtual RyQMapData *mapData();
  /// Created on the first call once the map view exists; none before.
  virtual KwEMapViewModeManager *modeManager();
  virtual bool isImageFormat(const QString &format);
  /// The file name with the width of the picture in millimetres added
  /// ("map_1010_000000.jpg"), unless it already carries it.
  virtual QString makeScaledImageName(const QString &fileName, const QString &format,
                                      const RyQRect &rect, int resolution, int margin,
                                      double ratio);
  /// Writes a picture of the whole map; the format is an image-library
  /// format name ("PNG", "JPEG", "BMP").  0 written, 1 the user chose to
  /// change the image settings, 2 failed or cancelled.
  virtual int saveImage(const QString &fileName, const QString &format);
  /// The picture of a map of that bounding rectangle turned by the degrees
  /// as a view turns it: width and height in pixels at the resolution
  /// (millimetres per pixel) with the margin (pixels) on every side; an
  /// empty size when it cannot be made.
  static QSize imageSize(const RyQRect &worldRect, double rotation, double resolution,
                         int margin);
  /// The millimetres that such a picture spans across and down.
  static QSizeF imageExtent(const RyQRect &worldRect, double rotation);
  /// The program-wide image export preferences, made on first call.
  virtual KwEImageUserPrefs *imageUserPrefs();
  /// Whether a save of the map file is under way.
  bool isSaving() const { return myIsSaving; }
  /// After a save elsewhere that did not hold (a Save on Robot whose
  /// upload failed): the window goes on with the file it had before, which
  /// is still as it was, and with its robot.  The map data is renamed back.
  void returnToFile(const QString &filePathName);
  /// Whether the map was read from its file only in part (lines of the
  /// file could not be read, or its data is shorter than its header says)
  /// and has not been saved since: saving it over that file loses what was
  /// not read, so saveAndWait asks first.
  bool isReadInPart() const { return myIsReadInPart; }

  enum PaneIndex { MAP_PANE = 0, ROUTES_PANE = 1, ROBOT_PANE = 2, SCHEDULES_PANE = 3, PANE_COUNT = 4 };
  /// The map pane is never narrower than this (pixels), whatever a handle
  /// or the other panes ask.
  static constexpr int MAP_PANE_MIN_WIDTH = 100;
  /// The pane, or none when it has not been made.
  virtual QWidget *getPane(int index);
  /// Whether the pane exists and is shown within the window.
  virtual bool isPaneVisible(int index);
  /// Shows (making it when needed) or hides a pane.  The robot pane is
  /// refused for a file that does not live on a robot.
  virtual void setPaneVisible(int index, bool isVisible);
  /// Whether the robot's configuration uses this map file; false while the
  /// robot-server actions do not exist.
  virtual bool isRobotUsingMap();
  virtual int getRobotPaneRobotId();
  virtual void setRobotPaneRobotId(int robotId);
  /// Goals added to this map for the robot that the robot has not got
  /// yet: the robot is sent to such a goal's pose, not to its name.  The
  /// list only grows while the window lives.
  virtual void addLocalOnlyGoal(const QString &goalName);
  virtual bool isLocalOnlyGoal(const QString &goalName);
  /// Whether another map is being inserted into this one: the inserter
  /// exists and is not idle.
  virtual bool isInserting();
  /// The window's map inserter, made on the first call once the map view
  /// exists; none before.
  virtual KwEMapInserter *mapInserter();
  /// The preferences of this file's view, found in or added to the
  /// recent-files preferences.
  virtual KwEEditMapWindowUserPrefs *userPrefs();
  /// The subjects that may be deleted, in the given order: each one that
  /// tasks of the map refer to is asked about first, and the referring
  /// tasks of a confirmed one are removed (undoably).
  virtual QList<RyQCoordDataSubject *> confirmDeleteSubjects(
      const QList<RyQCoordDataSubject *> &subjects);
  virtual bool confirmDeleteGoal(RyQCoordDataSubject *goal);
  virtual bool confirmDeleteItems(RyQCoordDataSubject *coordData);
  /// The text that lists the task lists of the referring tasks (those of
  /// the top-level list of the index left out), and in out the tasks to
  /// remove.
  virtual QString filterReferencingTasks(const QList<RyQTaskData *> &tasks,
                                         QList<RyQTaskData *> &out, int topLevelTaskListIndex);

public slots:
  void save() override;
  /// Deletes the selected map objects as one undo step, after asking about
  /// those that tasks refer to.
  void handleCut() override;
  void polish() override;
  void updateContents() override;
  void setInitialFocus() override;
  virtual void handleMapSelectionChanged();
  virtual void handleMapDataLoaded(const QString &mapId, bool isReload);
  virtual void handleMapDataSaveComplete(bool isSuccess, const QString &errorText);
  virtual void handleMapDataReadComplete(bool isSuccess, const QString &errorText);
  /// The robot the file lives on went away: the robot pane closes and the
  /// window lets go of the robot.
  virtual void handleRobotConnectionChanged(int robotId, bool isConnected);
  /// The robot's configuration names another map: the robot pane's session
  /// ends, with a word to the user.
  virtual void handleConfigMapNameChanged(const QString &mapName);
  /// An edit, undo or redo was refused while the map is being saved: a
  /// beep, and the status bar says why.
  virtual void handleEditRefused();

protected:
  /// After a robot's map was read: the robot's task lists compared with
  /// the map's, the route actions told the active window, and a warning
  /// when the robot uses its central server's map.
  void handleRobotFileRead();
  /// The paragraphs that tell the names and descriptions of the map that
  /// a field would not take as they are (RyQMapFileText::findTextsNotKept);
  /// empty when there are none.  Rich text.
  QString textsNotKeptMessage(RyQMapData *data);

public slots:
  /// Switches the undo stack with the inserter's state and tells what the
  /// window can do now.
  virtual void handleMapInserterDataChanged();

signals:
  void paneVisibleChanged(int index, bool isVisible);
  /// The window's map file has been read: the file has opened.
  void mapFileRead();

protected:
  void setFilePathName(const QString &filePathName) override;
  /// After a Save As has written the file: the window goes on under the
  /// new path, and the old file keeps a copy of the view's preferences.
  void takeSaveAsPath(const QString &fileName);
  /// While a save runs the map stays as it is being written: the window's
  /// undo stack is locked and the window's edit input refused.
  virtual void setSaving(bool isSaving);
  virtual void createMap();
  /// The map createMap puts in the map pane: a plain map here.
  virtual RyQMap *newMap();
  virtual void createToolkit(RyQMap *map);
  virtual void createSplitter();
  /// Makes the pane of an index other than the map pane's; none here.
  virtual QWidget *createPane(int index);
  virtual void adjustPaneSizes();
  /// Gives the map's view a third of the window when the other panes have
  /// left it less: the builders' own widths can take the whole window,
  /// above all while it is small (a map opened again with its builders).
  /// The builders then share the rest; one narrower than its controls
  /// shows its scroll bar.  A builder left narrower than its controls
  /// beside a map with more than its third gets that room back, unless the
  /// user chose the widths with a handle.
  void keepMapPaneUsable();
  /// Checks the map pane's room once the splitter has laid out its panes.
  void scheduleMapPaneCheck();
  bool eventFilter(QObject *watched, QEvent *event) override;
  /// Ties the shown robot pane to its robot (map actions, tool bar,
  /// connection and configuration followed) or unties the hidden one.
  void hookUpRobotPane(bool isVisible);
  /// The splitter sizes for a main window of the given width, or an empty
  /// list when the visible panes need none.
  QList<int> computePaneSizes(int mainWidth);
  /// Sets the wait cursor and counts it, so that each one set by the window
  /// is restored exactly once.
  void setWaitCursor();
  void restoreWaitCursor();

  QPointer<RyQMap> myMap;
  QPointer<RyQMapView> myMapViewPtr;
  std::unique_ptr<KwEMapViewModeManager> myModeManager;
  int myLocalRobotId = 0;
  int myRobotPaneRobotId = 0;
  QStringList myLocalOnlyGoals;
  /// The configuration checker followed while the robot pane is shown.
  QPointer<KwEConfigChecker> myRobotPaneChecker;
  /// Which stack the undo manager holds for this window: -1 none yet, 0 the
  /// window's own, 1 the map inserter's.
  int myStackOwner = -1;
  QPointer<KwEMapInserter> myMapInserter;
  QSplitter *mySplitter = nullptr;
  QPointer<QWidget> myPanes[PANE_COUNT];
  bool myIsMapPaneCheckPending = false;
  /// The user has moved a handle of the splitter since a pane was last
  /// shown or hidden: the widths are the user's, as long as the map keeps
  /// its third.
  bool myIsSplitChosen = false;
  QPointer<KwEEditMapWindowUserPrefs> myUserPrefs;
  bool myIsSaving = false;
  bool myLastSaveOk = true;
  bool myIsReadInPart = false;
  /// The path of a Save As under way: the window takes it only once the
  /// file has been written there.
  QString mySaveAsPath;
  int myWaitCursorCount = 0;
  KwEEditInputGuard *myInputGuard = nullptr;

private:
  static void deleteImageUserPrefs();
  /// What the picture of the map takes in: every item and every scan
  /// point the view shows (millimetres).
  RyQRect pictureRect();
  /// A bounding rectangle without width or height (no map to fit).
  static bool isEmptyExtent(const RyQRect &worldRect);
  static KwEImageUserPrefs *ourImageUserPrefs;
};

#endif
