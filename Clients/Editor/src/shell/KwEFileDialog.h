#ifndef KWEFILEDIALOG_H
#define KWEFILEDIALOG_H

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

/// The editor's file choosers: QFileDialog's static operations, made with
/// dialogs of this class and anchored near the main window.
///
/// Every chooser asks the answer hook, when one is set, instead of showing
/// a dialog, so that tests never block.
class KwEFileDialog : public QFileDialog
{
  Q_OBJECT
public:
  /// What a chooser was asked, for the answer hook.
  struct Request {
    enum Kind { OPEN_FILE, OPEN_FILES, SAVE_FILE, EXISTING_DIRECTORY };
    Kind kind;
    QString startWith;
    QString filter;
    QString caption;
    QString name;
  };
  /// The answer of the hook: the chosen paths (none when cancelled) and
  /// the filter the user selected.
  struct Answer {
    QStringList paths;
    QString selectedFilter;
  };
  using AnswerHook = std::function<Answer(const Request &request)>;

  KwEFileDialog(const QString &dirName, const QString &filter = QString(),
                QWidget *parent = nullptr, const char *name = nullptr, bool modal = false);
  explicit KwEFileDialog(QWidget *parent = nullptr, const char *name = nullptr,
                         bool modal = false);
  ~KwEFileDialog() override;

  /// Answers every chooser from now on; an empty hook gives them back to
  /// the user.
  static void setAnswerHook(const AnswerHook &hook);

  /// A save chooser refuses a typed name that holds a double quote, with a
  /// message, and stays open: the chooser would read the name as a list
  /// of quoted names and save under the quoted part alone, somewhere else.
  void accept() override;

  static QString getOpenFileName(const QString &startWith, const QString &filter,
                                 QWidget *parent, const char *name, const QString &caption,
                                 QString *selectedFilter = nullptr, bool resolveSymlinks = true);
  static QStringList getOpenFileNames(const QString &filter, const QString &dir,
                                      QWidget *parent, const char *name, const QString &caption,
                                      QString *selectedFilter = nullptr,
                                      bool resolveSymlinks = true);
  static QString getSaveFileName(const QString &startWith, const QString &filter,
                                 QWidget *parent, const char *name, const QString &caption,
                                 QString *selectedFilter = nullptr, bool resolveSymlinks = true);
  /// A folder that exists, starting in dir; with dirOnly only folders are
  /// shown.  Empty when cancelled.
  static QString getExistingDirectory(const QString &dir = QString(), QWidget *parent = nullptr,
                                      const char *name = nullptr,
                                      const QString &caption = QString(), bool dirOnly = true,
                                      bool resolveSymlinks = true);

  /// Opens large enough for its list: the columns beside the name fit what
  /// they show (Qt's own size cuts the date off).
  void setVisible(bool visible) override;

private:
  /// Sizes the dialog and fits the list's columns whenever a folder has
  /// been read.
  void fitContent();
  /// As QFileDialog's static choosers do, with a dialog of this class:
  /// the chosen paths, none when cancelled.
  static QStringList choose(QWidget *parent, const char *name, const QString &caption,
                            const QString &startWith, const QString &filter,
                            QString *selectedFilter, QFileDialog::Options options,
                            QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptMode);
  bool myIsListFitted = false;
  /// The anchor beside the main window when the parent is the main window,
  /// else the parent.
  static QWidget *dialogParent(QWidget *parent);
  static void releaseParent(QWidget *parent, QWidget *used);
  static bool ask(Request::Kind kind, const QString &startWith, const QString &filter,
                  const char *name, const QString &caption, Answer *answer);
};

#endif
