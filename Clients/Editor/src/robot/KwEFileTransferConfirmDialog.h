#ifndef KWEFILETRANSFERCONFIRMDIALOG_H
#define KWEFILETRANSFERCONFIRMDIALOG_H

#include <QDialog>
#include <QList>

class RyQDirData;
class RyQFileData;
class RyQLabel;
class RyQListBox;
class RyQPushButton;

/// Asks, before transfer requests are queued, whether files that exist on
/// the other side may be overwritten, or whether robot files may be
/// deleted.  The answer is all or nothing: "&Yes" lets every file go,
/// "&Cancel" (the default, so Return cancels) stops them all.  A dialog
/// with nothing to confirm rejects itself at once.
class KwEFileTransferConfirmDialog : public QDialog
{
  Q_OBJECT
public:
  enum Mode { CONFIRM_OVERWRITE = 0, CONFIRM_DELETE = 1 };

  /// The caller keeps the marks and the entries alive while the dialog
  /// exists.
  KwEFileTransferConfirmDialog(const QString &caption, RyQDirData *dirData,
                               const QList<RyQFileData *> &files, bool *marks, int mode,
                               QWidget *parent = nullptr, const char *name = nullptr,
                               bool modal = false, Qt::WindowFlags f = Qt::WindowFlags());
  ~KwEFileTransferConfirmDialog() override;

  /// The files to go ahead with.
  virtual QList<RyQFileData *> getSelectedFiles();
  virtual QString getDirectoryText();
  RyQLabel *label() const { return myLabel; }
  RyQListBox *listBox() const { return myListBox; }
  RyQPushButton *yesButton() const { return myYesBtn; }
  RyQPushButton *cancelButton() const { return myCancelBtn; }

public slots:
  void accept() override;
  void reject() override;

protected:
  RyQDirData *myDirData;
  QList<RyQFileData *> myFiles;
  bool *myMarks;
  QList<RyQFileData *> myAcceptedFiles;
  QList<RyQFileData *> myMarkedFiles;
  RyQLabel *myLabel;
  RyQListBox *myListBox;
  RyQPushButton *myYesBtn;
  RyQPushButton *myCancelBtn;
};

#endif // KWEFILETRANSFERCONFIRMDIALOG_H
