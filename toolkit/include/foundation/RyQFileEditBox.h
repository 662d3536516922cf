#ifndef RYQFILEEDITBOX_H
#define RYQFILEEDITBOX_H

#include <QString>
#include <QWidget>

class RyQLineEdit;
class RyQPushButton;

/// A file path on the local disk, edited as a line of text with a "..."
/// button beside it that opens a file chooser.  Every change of the text
/// is announced by filePathNameChanged().
///
/// The chooser is the toolkit's RyQDirDialog over the local disk.  It
/// starts in the directory of the text (of the default path while the text
/// is empty) with its file name filled in.  In mode 0 it accepts only an
/// existing file ("Open"); in mode 1 any name ("Save").  Tests answer it
/// through RyQDirDialog::setExecHook.
class RyQFileEditBox : public QWidget
{
  Q_OBJECT

public:
  enum Mode { OPEN_MODE = 0, SAVE_MODE = 1 };

  RyQFileEditBox(const QString &filePathName, const QString &defaultPath,
                 const QString &filters, int mode, const QString &caption,
                 QWidget *parent = nullptr, const char *name = nullptr, int widthInChars = 0);
  ~RyQFileEditBox() override;

  virtual QString getFilePathName();

  /// The patterns of a filter list for the chooser: "Maps (*.map);;All (*)"
  /// gives "*.map;;*"; a filter without parentheses is its own pattern.
  static QString filterPatterns(const QString &filters);

  RyQLineEdit *lineEdit() const { return myLineEdit; }
  RyQPushButton *chooseButton() const { return myChooseButton; }

signals:
  void filePathNameChanged(const QString &filePathName);

public slots:
  virtual void setFilePathName(const QString &filePathName);
  virtual void handleChooseButtonClicked();

protected:
  /// The start path split for the chooser.
  static void splitPath(const QString &path, QString *dirPath, QString *fileName);

  QString myDefaultPath;
  QString myFilters;
  int myMode;
  QString myCaption;
  RyQLineEdit *myLineEdit = nullptr;
  RyQPushButton *myChooseButton = nullptr;
};

#endif // RYQFILEEDITBOX_H
