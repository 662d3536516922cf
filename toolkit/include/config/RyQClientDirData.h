#ifndef RYQCLIENTDIRDATA_H
#define RYQCLIENTDIRDATA_H

#include <QList>
#include <QVariant>
#include <QString>

#include <cstdint>
#include <deque>

#include "RyFunctor.h"
#include "RyQDirData.h"

class RyClientBase;
class RyClientFileLister;
class RyClientFileListerItem;
class RyNetPacket;

/// A robot's directories, listed over its connection.  Navigation goes to
/// the server at once; its answer comes back as cdComplete (or
/// refreshComplete while a refresh waits) on the GUI thread.  Only the
/// newest request's end is told: one replaced by a newer request before
/// its end reached the GUI thread (the default folder's own listing, a
/// refresh) is dropped there, so it never passes for the newer one's end.
/// The data is initialized once the server's default directory is known
/// (or the server has none) and one listing has succeeded.
class RyQClientDirData : public RyQDirData
{
  Q_OBJECT

public:
  /// Signal ids of the events the data posts to itself.
  enum SignalId
  {
    CD_COMPLETE_SIGNAL_ID = 83543,
    REFRESH_COMPLETE_SIGNAL_ID = 83544
  };

  RyQClientDirData(int robotId, RyClientBase *client, QObject *parent = nullptr,
                   const char *name = nullptr);
  ~RyQClientDirData() override;

  int robotId() override;
  void destroy() override;

  QString path() override;
  QList<RyQFileData *> fileList() override;
  bool contains(const QString &name, bool caseSensitive = true) override;
  bool isRoot(const char *path = nullptr) override;
  QList<RyQFileData *> rootList() override;
  bool isListingUnderway() override;

  /// The server's default directory; "." until it is known.
  QString getDefaultDir();
  QString listingError() override;
  /// The lister's limits of one listing (tests; 0 keeps a limit).
  void setListingLimits(size_t maxEntries, size_t maxBytes);

public slots:
  void setPath(const QString &path) override;
  void cd(const QString &name) override;
  void cdUp() override;
  void refresh() override;

protected:
  /// The lister's update callback (network thread).
  virtual void handleUpdated(int returnCode);
  /// The default directory's reply (network thread).
  virtual void handleDefaultDirPacket(RyNetPacket *packet);
  virtual void addFileItems(const std::list<RyClientFileListerItem> &items, bool isDir);
  virtual void clearFileList();
  /// A new folder is asked for: its listing is awaited, and no refresh
  /// any more.
  void startFolderChange();

  void customEvent(QEvent *event) override;
  /// For the end of a listing reaching the GUI thread: whether a newer
  /// request replaced the one it answers (the end is then dropped); when
  /// not, no listing is awaited any more.
  bool isReplacedListingEnd();
  /// GUI thread: the error of the listing whose end is told now (the text
  /// its end carries; empty or none: no error).
  void takeListingError(const QVariant *refusal);
  void setReady(int stage);
  void deleteEntries(QList<RyQFileData *> *list);

  int myRobotId;
  RyClientBase *myClientBase;
  RyClientFileLister *myFileLister;
  RyFunctor1C<RyQClientDirData, int> myUpdateCB;
  RyFunctor1C<RyQClientDirData, RyNetPacket *> *myDefaultDirCB;
  bool myIsFileListValid;
  QList<RyQFileData *> myFileList;
  QList<RyQFileData *> myRootList;
  QString myDefaultDir;
  bool myIsRefreshPending;
  bool myIsReady[2];
  /// A listing has been asked for and its end (or failure) not yet told
  /// on the GUI thread.
  bool myIsListingAwaited = false;
  /// Per end posted to the GUI thread and not yet handled there: the
  /// number of the lister's request it answers.
  std::deque<uint64_t> myAnsweredRequests;
  /// What listingError() answers (GUI thread).
  QString myListingError;
};

#endif // RYQCLIENTDIRDATA_H
