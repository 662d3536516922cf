#ifndef RYQDIRDIALOG_H
#define RYQDIRDIALOG_H

#include <QDialog>
#include <QString>
#include <functional>

class RyQDirBox;
class RyQDirData;
class RyQLabel;
class RyQPushButton;

/// The toolkit's file chooser: a dialog around one directory box that lets
/// the user pick one file, on a robot (robot id other than 0) or on the
/// local disk (robot id 0), to open an existing file or to name a file to
/// save.  After exec() the caller reads getSelectedFile().
///
/// Results: Accepted (1) after a successful accept, Rejected (0) after
/// cancel, SPECIAL_RESULT (101) after the optional special button.
class RyQDirDialog : public QDialog
{
  Q_OBJECT

public:
  enum Mode
  {
    SAVE_MODE = 0,
    OPEN_MODE = 1
  };
  enum
  {
    SPECIAL_RESULT = 101
  };

  /// Runs a dialog in place of the user: it may navigate, type a name,
  /// select and press buttons, and returns the dialog's result.
  using ExecHook = std::function<int(RyQDirDialog *dialog)>;

  /// An empty specialText gives no special button.
  RyQDirDialog(const QString &caption, int robotId, const QString &acceptText,
               const QString &specialText, QWidget *parent = nullptr, const char *name = nullptr,
               bool modal = false, Qt::WindowFlags f = Qt::WindowFlags());
  ~RyQDirDialog() override;

  /// The full path chosen by the last successful accept; null before.
  virtual QString getSelectedFile();
  /// The box's directory data (the robot's, or the dialog's own local one).
  virtual RyQDirData *getDirData();
  virtual void setMode(int mode);
  virtual int getMode();
  /// Proposes a name in the file name field.
  virtual void setFileName(const QString &name);

  /// Every exec() from now on asks the hook instead of the user; an empty
  /// hook gives the dialogs back to the user.
  static void setExecHook(const ExecHook &hook);
  /// Runs the dialog modally, or through the hook when one is set.
  int exec() override;

  RyQPushButton *getSpecialButton() const { return mySpecialButton; }
  RyQPushButton *getAcceptButton() const { return myAcceptButton; }
  RyQPushButton *getCancelButton() const { return myCancelButton; }
  RyQDirBox *getDirBox() const { return myDirBox; }
  RyQLabel *getHeaderLabel() const { return myHeaderLabel; }
  int robotId() const { return myRobotId; }

public slots:
  /// Accepts only when a file could be chosen; otherwise stays open.
  void accept() override;
  void reject() override;
  virtual void setFilters(const QString &filters, const QString &strippedFilters);
  virtual void setSelectedFilter(const QString &filter);
  /// The line under the box; hidden while the text is empty.
  virtual void setHeaderText(const QString &text);
  virtual void handleFileSelected(const QString &path);
  virtual void handleSpecial();

protected:
  /// Chooses the file from the typed name and the selection; false when
  /// nothing usable is there.
  virtual bool updateSelectedFile();

  int myMode;
  int myRobotId;
  QString mySelectedFile;
  RyQLabel *myHeaderLabel;
  RyQDirBox *myDirBox;
  RyQPushButton *mySpecialButton;
  RyQPushButton *myAcceptButton;
  RyQPushButton *myCancelButton;

  static ExecHook ourExecHook;
};

#endif // RYQDIRDIALOG_H
