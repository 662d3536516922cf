#ifndef RYQDOWNLOADSTATUSDATA_H
#define RYQDOWNLOADSTATUSDATA_H

#include <QString>
#include <QStringList>

#include "RyQDataSubject.h"

/// A time-stamped log of download messages about one robot, with the
/// number of downloads in progress and whether the user has acknowledged
/// them.  Messages may come from any thread: each is posted to the event
/// queue and taken in on the GUI thread, even while nobody listens.
class RyQDownloadStatusData : public RyQDataSubject
{
  Q_OBJECT

public:
  enum AddType
  {
    ADD_START_WITH_ACK = 0,
    ADD_START = 1,
    ADD_END = 2,
    ADD_INFO = 3
  };
  enum DownloadSignalId
  {
    DOWNLOAD_INFO_SIGNAL_ID = 79592
  };

  explicit RyQDownloadStatusData(int robotId);
  ~RyQDownloadStatusData() override;

  int robotId() override;
  /// The kept lines, oldest first.
  virtual QStringList getDownloadInfo();
  virtual bool isHistoryEmpty();
  virtual bool isDownloadInProgress();
  virtual bool isKeepHistory();
  virtual bool isAcked();

public slots:
  virtual void addDownloadInfo(const QString &text);
  virtual void addDownloadInfo(const QString &text, RyQDownloadStatusData::AddType type);
  virtual void clear();
  virtual void setKeepHistory(bool isKeepHistory);
  virtual void setAcked(bool isAcked);

signals:
  void downloadInfoAdded(const QString &line, int type);

protected:
  void customEvent(QEvent *event) override;

  int myRobotId;
  int myDownloadsInProgress;
  bool myIsAckRequired;
  QStringList myDownloadInfo;
  bool myIsKeepHistory;
  bool myIsAcked;
};

#endif // RYQDOWNLOADSTATUSDATA_H
