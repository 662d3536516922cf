#ifndef KWEMAINWINDOW_H
#define KWEMAINWINDOW_H

#include <QHash>
#include <QMainWindow>
#include <QString>

class QMdiArea;
class KwEEditWindow;

/// The editor's main window: a workspace with one sub-window per open
/// document, and the record of which local files are copies of files on a
/// robot.  This is the part the edit windows and undo stacks rely on.
class KwEMainWindow : public QMainWindow
{
  Q_OBJECT
public:
  explicit KwEMainWindow(QWidget *parent = nullptr);
  ~KwEMainWindow() override;

  /// The main window, or none while there is none.
  static KwEMainWindow *getIt();

  /// Shows the edit window in the workspace and makes it current.
  virtual void addEditWindow(KwEEditWindow *window);
  /// The workspace's current window as an edit window, or none.
  virtual KwEEditWindow *activeEditWindow() const;

  /// Records that the local file is a copy of remotePath on the robot.
  virtual void setRemoteFile(const QString &localPath, const QString &robotName,
                             const QString &remotePath);
  virtual bool isRemoteFile(const QString &localPath) const;
  virtual QString getRobotName(const QString &localPath) const;
  virtual QString getRemoteFilePath(const QString &localPath) const;
  /// The file name less the suffix that generated names of new maps carry.
  static QString stripNameSuffix(const QString &fileName);
  /// Emits editWindowActivated with the active edit window.
  virtual void notifyActiveWindowObservers();

  QMdiArea *workspace() const { return myWorkspace; }

signals:
  void editWindowActivated(QWidget *window);

protected:
  void customEvent(QEvent *event) override;

private:
  struct RemoteFile {
    QString robotName;
    QString remotePath;
  };
  static KwEMainWindow *ourIt;
  QMdiArea *myWorkspace;
  QHash<QString, RemoteFile> myRemoteFiles;
};

#endif
