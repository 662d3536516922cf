#ifndef KWEFILETRANSFERUSERPREFS_H
#define KWEFILETRANSFERUSERPREFS_H

#include <QString>

#include "RyQUserPrefs.h"

/// The editor's settings for file transfers with robots, in the group
/// "/FileTransfers": the local folder the transfer dialog opens on, the
/// folder of the local copies of robot files, whether the progress dialog
/// closes by itself when its transfers are done, and whether to confirm a
/// disconnection.
class KwEFileTransferUserPrefs : public RyQUserPrefs
{
  Q_OBJECT
public:
  /// With isReadNow the set reads its group at once and saves it when the
  /// application is about to quit.
  explicit KwEFileTransferUserPrefs(bool isReadNow = false, QObject *parent = nullptr,
                                    const char *name = nullptr);
  ~KwEFileTransferUserPrefs() override;

  bool copyFrom(RyQUserPrefs *other) override;
  RyQUserPrefs *clone() override;
  RyQUserPrefs *createDefault() override;
  QString getGroup() override;

  virtual QString getLocalPathName();
  virtual QString getTempPathName();
  virtual bool isAutoCloseProgressDialog();
  virtual bool isShowConfirmDisconnect();

public slots:
  virtual void setLocalPathName(const QString &path);
  virtual void setTempPathName(const QString &path);
  virtual void setAutoCloseProgressDialog(bool isAutoClose);
  virtual void setShowConfirmDisconnect(bool isShown);

protected:
  void doSaveState(QSettings *settings) override;
  void doReadState(QSettings *settings) override;

  QString myLocalPathName;
  QString myTempPathName;
  bool myIsAutoCloseProgressDialog;
  bool myIsShowConfirmDisconnect;
};

#endif // KWEFILETRANSFERUSERPREFS_H
