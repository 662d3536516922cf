#ifndef KWEFILETRANSFERSTATUSLOGDIALOG_H
#define KWEFILETRANSFERSTATUSLOGDIALOG_H

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <cstdint>

class RyQFileTransferMgr;
class RyQPushButton;
class RyQTable;

/// Lists every file transfer request one robot's manager knows, one row
/// per request: kind, robot file, direction, local file, status, time of
/// its last change and, for failures, the reason.  Rows are added when a
/// request is queued and updated when it starts and ends; they are found
/// again by the id in the first column, so sorting does not disturb them.
class KwEFileTransferStatusLogDialog : public QDialog
{
  Q_OBJECT
public:
  enum Column
  {
    ID_COLUMN = 0,
    TYPE_COLUMN,
    ROBOT_FILE_COLUMN,
    ARROW_COLUMN,
    LOCAL_FILE_COLUMN,
    STATUS_COLUMN,
    TIME_COLUMN,
    DETAILS_COLUMN,
    COLUMN_COUNT
  };

  KwEFileTransferStatusLogDialog(const QString &caption, int robotId, QWidget *parent = nullptr,
                                 const char *name = nullptr, bool modal = false,
                                 Qt::WindowFlags f = Qt::WindowFlags());
  ~KwEFileTransferStatusLogDialog() override;

  virtual void addRequestRow(int id);
  /// The row of the request (the one nearest the bottom), -1 when none.
  virtual int findRequestRow(int id);
  virtual void setRequestStatus(int row, int id, int status, const QDateTime &time,
                                intptr_t result);
  virtual void adjustColumns();
  RyQTable *table() const { return myTable; }
  /// The text of a cell, empty when there is none.
  QString cellText(int row, int column) const;

public slots:
  virtual void refresh();
  void accept() override;
  virtual void handleTransferPending(int id);
  virtual void handleTransferStarted(int id);
  virtual void handleTransferComplete(int id, int code);

protected:
  void setCell(int row, int column, const QString &text);
  /// Widens the columns whose cell in the row would be cut.
  void widenColumnsFor(int row);
  /// The window's width that shows the sized columns whole.
  int fittingWidth() const;

  int myRobotId;
  QPointer<RyQFileTransferMgr> myTransferMgrPtr;
  RyQTable *myTable;
  RyQPushButton *myOkButton;
};

#endif // KWEFILETRANSFERSTATUSLOGDIALOG_H
