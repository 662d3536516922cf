#ifndef RYQFILEEDITBOX_H
#define RYQFILEEDITBOX_H

#include <QString>
#include <QWidget>
#include <functional>

class RyQLineEdit;
class RyQPushButton;

/// A file path on the local disk, edited as a line of text with a "..."
/// button beside it that opens a file chooser.  Every change of the text
/// is announced by filePathNameChanged().
///
/// The chooser starts in the directory of the text (of the default path
/// while the text is empty) with its file name chosen.  In mode 0 it
/// accepts only an existing file ("Open"); in mode 1 any name ("Save").
/// Tests answer it through setChooseHook instead of a dialog.
class RyQFileEditBox : public QWidget
{
  Q_OBJECT

public:
  enum Mode { OPEN_MODE = 0, SAVE_MODE = 1 };

  /// What a chooser was asked, for the hook.
  struct ChooseRequest
  {
    QString caption;
    QString dirPath;
    QString fileName;
    QString filters;
    int mode = OPEN_MODE;
  };
  /// The chosen path; an empty text stands for a cancelled chooser.
  using ChooseHook = std::function<QString(const ChooseRequest &request)>;

  RyQFileEditBox(const QString &filePathName, const QString &defaultPath,
                 const QString &filters, int mode, const QString &caption,
                 QWidget *parent = nullptr, const char *name = nullptr, int widthInChars = 0);
  ~RyQFileEditBox() override;

  virtual QString getFilePathName();

  /// Answers every chooser from now on; an empty hook gives them back to
  /// the user.
  static void setChooseHook(const ChooseHook &hook);

  RyQLineEdit *lineEdit() const { return myLineEdit; }
  RyQPushButton *chooseButton() const { return myChooseButton; }

signals:
  void filePathNameChanged(const QString &filePathName);

public slots:
  virtual void setFilePathName(const QString &filePathName);
  virtual void handleChooseButtonClicked();

protected:
  QString myDefaultPath;
  QString myFilters;
  int myMode;
  QString myCaption;
  RyQLineEdit *myLineEdit = nullptr;
  RyQPushButton *myChooseButton = nullptr;
};

#endif // RYQFILEEDITBOX_H
