#ifndef KWEEDITWINDOW_H
#define KWEEDITWINDOW_H

#include <QPointer>
#include <QString>
#include <QWidget>

class KwEUndoStack;
class QMdiSubWindow;
class RyQRobotStatusData;

/// Base of the document windows of the main window's workspace: the file
/// path and the names shown for it, the robot that a file lives on, the
/// window's own undo stack, the caption with its modified mark, the
/// availability of cut, draw and save, the save interface that the file
/// actions drive, and the close protocol with its unsaved-changes prompt.
///
/// "Yes" in the close prompt saves and closes the window once the save has
/// succeeded, whether the save finished at once or later; a failed save
/// keeps the window open and modified.
class KwEEditWindow : public QWidget
{
  Q_OBJECT
public:
  KwEEditWindow(const QString &filePathName, QWidget *parent = nullptr,
                const char *name = nullptr, bool isNewFile = false);
  ~KwEEditWindow() override;

  virtual QString getFileFormat();
  virtual QString getFileName();
  virtual QString getDirPath();
  virtual QString getFilePathName();
  virtual bool isNewFile();
  virtual bool isRemoteFile();
  virtual QString getRobotName();
  virtual QString getRemoteFilePath();
  virtual int getRobotId();
  virtual void setSavedFilePathName(const QString &filePathName);
  virtual QString getSaveFilter();
  virtual QString getSaveFileName();
  virtual QString getSaveCaption();
  virtual bool prepareSaveAs(const QString &fileName, const QString &filter);
  virtual QString adjustSaveFileName(const QString &fileName, const QString &filter);
  virtual bool isConfirmOverwrite(const QString &fileName, const QString &filter);
  /// 0 done or started, 1 try again with other settings, 2 failed.
  virtual int saveAs(const QString &fileName, const QString &text1, const QString &text2,
                     const QString &filter);
  virtual bool saveAndWait();
  virtual bool saveAsAndWait(const QString &fileName, const QString &text1,
                             const QString &text2, const QString &filter);
  virtual bool canCut();
  virtual bool canDraw();
  virtual bool canSave();
  virtual bool hasFile();
  virtual KwEUndoStack *undoStack();
  virtual bool isCloseAfterSave();
  virtual bool isClosing();
  virtual QString getSaveFilePath();

  /// The caption name: the file name, or "robot:file" for a robot's file.
  QString getDisplayName();
  /// Whether the path lies in the file-transfer temporary directory.
  virtual bool isInTempDir(const QString &path);

public slots:
  virtual void save();
  virtual bool close();
  virtual void handleCut();
  virtual void updateContents();
  virtual void handleUndoStackCleanChanged(bool isClean);
  virtual void setInitialFocus();
  virtual void polish();
  /// Each shows the window (its frame in the workspace) so and records in
  /// the main window's preferences whether edit windows open maximised.
  virtual void showMinimized();
  virtual void showMaximized();
  virtual void showNormal();
  virtual void handleMapChangeInProgressChanged(bool isInProgress);

signals:
  void filePathNameChanged(const QString &newPath, const QString &oldPath);
  void cancellingClose(QWidget *window);
  void canCutChanged(bool canCut);
  void canDrawChanged(bool canDraw);
  void canSaveChanged(bool canSave);

protected:
  virtual void setFilePathName(const QString &filePathName);
  /// Ties the window to the robot its file lives on (0: none) and follows
  /// whether that robot is changing its map.
  virtual void setRobotId(int robotId);
  /// Whether the robot the file lives on reports a change of its map under
  /// way.
  bool isRobotMapChangeInProgress() const;
  void clearNewFile();
  void updateCaption();
  /// To be called when a save asked for by the close prompt has ended:
  /// closes the window after a success; after a failure the window stays
  /// open, and later saves no longer close it.
  void finishCloseAfterSave(bool isSaveOk);

  bool event(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

  QString myFilePathName;
  QString myFileName;
  QString myDirPath;
  QString myRobotName;
  QString myDisplayFileName;
  QString myDisplayName;
  QPointer<KwEUndoStack> myUndoStack;
  bool myIsCloseAfterSave = false;
  bool myIsClosing = false;
  bool myIsNewFile = false;
  QPointer<RyQRobotStatusData> myRobotStatusData;
  int myRobotId = 0;

private:
  void computeDisplayName();
  /// Records whether edit windows open maximised.
  static void recordEditMaximized(bool isMaximized);
  /// Follows the state of the workspace frame the window is shown in: a
  /// person maximises, minimises and restores the frame.
  void followFrame();

  QPointer<QMdiSubWindow> myFrame;
  bool myIsPolished = false;
  bool myIsInCloseEvent = false;
  bool myIsSaveDoneForClose = false;
};

#endif
