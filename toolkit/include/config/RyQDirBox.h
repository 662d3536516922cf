#ifndef RYQDIRBOX_H
#define RYQDIRBOX_H

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class RyQDirData;
class RyQFileData;

/// The toolkit's file browser: a "Look in" list of the current directory
/// and its ancestors, a button to go up, an optional delete button, a
/// sortable table of the entries (name, size, date), an optional file name
/// field and an optional file type filter, over one RyQDirData (a robot's
/// directories or the local disk alike).
class RyQDirBox : public QWidget
{
  Q_OBJECT

public:
  enum Flags
  {
    LOOK_IN = 1,
    CD_UP = 2,
    FILE_TABLE = 4,
    FILE_NAME = 8,
    FILE_FILTER = 16,
    DELETE_BUTTON = 32
  };
  enum Column
  {
    NAME_COLUMN = 0,
    SIZE_COLUMN = 1,
    DATE_COLUMN = 2,
    IS_DIR_COLUMN = 3
  };

  RyQDirBox(RyQDirData *dirData, bool isMultiSelection, int flags, QWidget *parent = nullptr,
            const char *name = nullptr);
  ~RyQDirBox() override;

  virtual RyQDirData *getDirData();
  virtual void setDirData(RyQDirData *dirData, bool refresh);
  virtual int numSelections();
  virtual bool hasSelectedFile();
  virtual bool hasSelectedDir();
  /// Clones of the selected entries, top to bottom; the caller owns them.
  virtual QList<RyQFileData *> getSelectedFiles();
  virtual QString getEditedFileName();

  /// The size column's text: whole kilobytes, rounded up (0 bytes is
  /// "0 KB", 1 to 1024 bytes "1 KB").
  static QString sizeText(unsigned int bytes);
  /// The root label of a path: "/" unless it names a drive ("C:").
  static QString getRootLabel(const QString &path);

  QTableWidget *fileTable() const { return myFileTable; }
  QComboBox *dirComboBox() const { return myDirComboBox; }
  QComboBox *filterComboBox() const { return myFilterComboBox; }
  QLineEdit *fileNameEdit() const { return myFileNameEdit; }
  QToolButton *cdUpButton() const { return myCdUpButton; }
  QToolButton *deleteButton() const { return myDeleteButton; }
  QStringList dirPathList() const { return myDirPathList; }
  /// The filter chosen in the box (one of those given to setFilters());
  /// null when none is.
  QString selectedFilter() const { return myFilterList.value(myCurrentFilter); }

public slots:
  virtual void clear();
  virtual void setFilters(const QString &filters, const QString &strippedFilters);
  virtual void setSelectedFilter(const QString &filter);
  virtual void setLookInLabel(const QString &text);
  virtual void setFileNameLabel(const QString &text);
  virtual void activateTableRow(int row);
  virtual void setFileNameEdit(const QString &text);
  virtual void setAllSelected(bool select, bool includeDirs = false);
  virtual void handleInitialized();
  virtual void handleDataChanged();
  virtual void handleDataDestroyed();
  virtual void handleCdComplete(bool success);
  virtual void handleRefreshComplete();
  /// A listing ended before the data was initialized: only its error, if
  /// it has one, is shown.
  virtual void handleListingEndedBeforeInit();
  virtual void handleDirComboBoxActivated(int index);
  virtual void handleFilterComboBoxActivated(int index);
  virtual void handleCdUp();
  virtual void handleTableSelectionChanged();
  virtual void handleFileNameEditReturnPressed();

signals:
  void selectionChanged();
  void editedFileNameChanged(const QString &text);
  void fileSelected(const QString &path);
  void deleteButtonClicked();

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  virtual void connectDirData(bool refresh);
  virtual void clearTable();
  virtual void createTableRows();
  virtual void updateDirList();
  virtual void fillDirList();
  virtual void changeDir(const QString &name);
  virtual bool isFileShown(RyQFileData *fileData);
  /// Shows why the data's last listing failed on this side, when it did
  /// and the box is visible; true when something was shown.
  bool showListingError();
  /// Fills the folder list and the table from the data again.
  void rebuildTable();
  /// The entry of a row; null when the row has none (any more).
  RyQFileData *rowFileData(int row);
  QList<int> selectedRows();
  void ensureFilters();

  QString myCurrentPath;
  QStringList myRootLabels;
  int myCurrentRoot;
  QStringList myDirPathList;
  int myCurrentFilter;
  QStringList myFilterList;
  QStringList myStrippedFilterList;
  QPointer<RyQDirData> myDirData;
  QGridLayout *myLayout;
  QLabel *myLookInLabel;
  QComboBox *myDirComboBox;
  QToolButton *myCdUpButton;
  QToolButton *myDeleteButton;
  QTableWidget *myFileTable;
  QLabel *myFileNameLabel;
  QLineEdit *myFileNameEdit;
  QComboBox *myFilterComboBox;
  bool myIsFirstShow;
  QString myPendingPath;
  QString myLastGoodPath;
};

#endif // RYQDIRBOX_H
