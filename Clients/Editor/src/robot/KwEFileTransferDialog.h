#ifndef KWEFILETRANSFERDIALOG_H
#define KWEFILETRANSFERDIALOG_H

#include <QDialog>
#include <QIcon>
#include <QPointer>

#include "RyQLabel.h"

class KwEFileTransferConfirmDialog;
class KwEFileTransferProgressDialog;
class KwEFileTransferStatusLogDialog;
class KwEFileTransferUserPrefs;
class QGridLayout;
class RyQDirBox;
class RyQFileTransferMgr;
class RyQLocalDirData;
class RyQPushButton;

/// A picture that shows its icon's normal or disabled form as the label is
/// enabled or not.
class KwEIconLabel : public RyQLabel
{
public:
  KwEIconLabel(const QIcon &iconSet, QWidget *parent = nullptr);
  void setEnabled(bool isEnabled);

protected:
  QIcon myIconSet;
};

/// The window for moving files between one robot server and the local
/// disk: the robot's folders on the left, the computer's on the right, the
/// transfer buttons between them.  Files are downloaded and uploaded as
/// queued requests of the robot's transfer manager, after asking before
/// anything on the other side is overwritten; robot files are deleted after
/// a confirmation.  Folders are never queued for a transfer or a delete.
class KwEFileTransferDialog : public QDialog
{
  Q_OBJECT
public:
  KwEFileTransferDialog(const QString &caption, int robotId, QWidget *parent = nullptr,
                        const char *name = nullptr, bool modal = false,
                        Qt::WindowFlags f = Qt::WindowFlags());
  ~KwEFileTransferDialog() override;

  RyQDirBox *dirBox(int index) const { return index >= 0 && index < 2 ? myDirBoxes[index] : nullptr; }
  RyQPushButton *transferButton(int index) const
  {
    return index >= 0 && index < 2 ? myTransferBtns[index] : nullptr;
  }
  RyQPushButton *selectAllButton(int index) const { return mySelectAllBtns[index]; }
  RyQPushButton *clearAllButton(int index) const { return myClearAllBtns[index]; }
  KwEFileTransferProgressDialog *progressDialog() const { return myProgressDlgPtr.data(); }
  KwEFileTransferStatusLogDialog *statusLogDialog() const { return myStatusLogDlg; }
  KwEFileTransferConfirmDialog *confirmDialog() const { return myConfirmDlg; }
  bool isDisconnected() const { return myIsDisconnected; }

public slots:
  virtual void handleDownload();
  virtual void handleUpload();
  virtual void handleDelete();
  virtual void handleRefresh();
  virtual void handleViewLog();
  virtual void handleDisconnect();
  void reject() override;
  virtual void handleConnectionChanged(bool connected);
  virtual void handleTransferComplete(int id, int code);
  virtual void handleRobotSelectionChanged();
  virtual void handleLocalSelectionChanged();
  virtual void handleLocalCdComplete(bool success);
  virtual void handleSelectAllClicked();
  virtual void handleClearAllClicked();
  virtual void updateSelectClearButtons();

protected:
  virtual void updateTransferButton(int box, int button);
  virtual void transferFiles(int type, int sourceBox, int targetBox);
  RyQFileTransferMgr *transferMgr();
  void makeProgressDialog();
  KwEIconLabel *createIconLabel(const QString &text, const QIcon &iconSet, QGridLayout *grid,
                                int row, int column);
  void createSelectClearButtons(int index, QGridLayout *grid, int row, int column);

  int myRobotId;
  RyQDirBox *myDirBoxes[2];
  QIcon myIconSets[2];
  KwEIconLabel *myIconLabels[2];
  RyQPushButton *mySelectAllBtns[2];
  RyQPushButton *myClearAllBtns[2];
  RyQPushButton *myTransferBtns[2];
  RyQPushButton *myRefreshBtn;
  RyQPushButton *myViewLogBtn;
  RyQPushButton *myCloseBtn;
  KwEFileTransferConfirmDialog *myConfirmDlg;
  QPointer<KwEFileTransferProgressDialog> myProgressDlgPtr;
  KwEFileTransferStatusLogDialog *myStatusLogDlg;
  QPointer<KwEFileTransferUserPrefs> myUserPrefsPtr;
  RyQLocalDirData *myLocalDirData;
  bool myIsDisconnected;
};

#endif // KWEFILETRANSFERDIALOG_H
