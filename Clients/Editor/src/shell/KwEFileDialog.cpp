/*
 * Runs the editor's file choosers either through an answer hook or through a modal dialog. Each
 * static chooser first calls ask(); if a hook answers, no dialog or anchor is touched. Otherwise
 * dialogParent() picks the parent, choose() blocks until the dialog closes, and releaseParent()
 * hides the anchor again. The hook is shared by the whole process, while the fitting of the list
 * is tracked for each dialog.
 */
#include "KwEFileDialog.h"

#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

#include "KwEMainWindow.h"
#include "RyQEnv.h"
#include "RyQMessageBox.h"

namespace {
/// The least room the chooser opens with, in the font's characters and
/// lines: a name, its size, type and date side by side, and a dozen files.
const int LEAST_WIDTH_CHARS = 110;
const int LEAST_HEIGHT_LINES = 28;

KwEFileDialog::AnswerHook &answerHook()
{
  // A static inside the function is built on first use, so a hook can be set even while other
  // statics are being initialised. The reference lets setAnswerHook() assign to it.
  static KwEFileDialog::AnswerHook hook;
  return hook;
}

QFileDialog::Options optionsFor(bool resolveSymlinks)
{
  return resolveSymlinks ? QFileDialog::Options() : QFileDialog::DontResolveSymlinks;
}
} // namespace

KwEFileDialog::KwEFileDialog(const QString &dirName, const QString &filter, QWidget *parent,
                             const char *name, bool modal)
  : QFileDialog(parent, QString(), dirName, filter)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
}

KwEFileDialog::KwEFileDialog(QWidget *parent, const char *name, bool modal)
  : QFileDialog(parent)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
}

KwEFileDialog::~KwEFileDialog() = default;

void KwEFileDialog::setVisible(bool visible)
{
  // The fit runs only when a hidden dialog is about to appear, and before the base class shows it.
  // Showing it again while visible keeps the size the user gave it.
  if (visible && !isVisible())
    fitContent();
  QFileDialog::setVisible(visible);
}

void KwEFileDialog::fitContent()
{
  // Qt's own chooser (a native one has no list of ours to fit).
  auto *list = findChild<QTreeView *>(QStringLiteral("treeView"));
  auto *model = list != nullptr ? qobject_cast<QFileSystemModel *>(list->model()) : nullptr;
  // The flag keeps a dialog that is shown, hidden and shown again from connecting the column fit
  // twice.
  if (model != nullptr && !myIsListFitted)
  {
    myIsListFitted = true;
    // The name takes what the other columns leave; they are fitted to what
    // they show once a folder has been read (not on every change of the
    // list, which would keep a long listing busy while the user types).
    QHeaderView *header = list->header();
    // The last section must not stretch as well, or it would compete with the name column for the
    // free width.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    const auto fitColumns = [list] {
      for (int column = 1; column < list->header()->count(); ++column)
        list->resizeColumnToContents(column);
    };
    // The list is the context object, so the connection ends with it and the captured pointer is
    // not used afterwards.
    connect(model, &QFileSystemModel::directoryLoaded, list, fitColumns);
    // A folder may have been read before the connection was made, so the columns are fitted once
    // at once.
    fitColumns();
  }
  const QFontMetrics metrics(font());
  QSize wanted = size().expandedTo(sizeHint()).expandedTo(
      QSize(metrics.averageCharWidth() * LEAST_WIDTH_CHARS, metrics.height() * LEAST_HEIGHT_LINES));
  if (QScreen *shown = screen())
    wanted = wanted.boundedTo(shown->availableGeometry().size());
  if (wanted != size())
    resize(wanted);
}

QStringList KwEFileDialog::choose(QWidget *parent, const char *name, const QString &caption,
                                  const QString &startWith, const QString &filter,
                                  QString *selectedFilter, QFileDialog::Options options,
                                  QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptMode)
{
  // The dialog lives on the stack, so it is already destroyed when the caller hides the anchor
  // that was its parent.
  KwEFileDialog dialog(startWith, filter, parent, name, true);
  dialog.setWindowTitle(caption);
  dialog.setFileMode(mode);
  dialog.setOptions(options);
  dialog.setAcceptMode(acceptMode);
  // An empty text means no preference and leaves the dialog's own first filter selected.
  if (selectedFilter != nullptr && !selectedFilter->isEmpty())
    dialog.selectNameFilter(*selectedFilter);
  if (dialog.exec() != QDialog::Accepted)
    return QStringList();
  // Reached only after acceptance, so cancelling leaves the caller's filter as it was.
  if (selectedFilter != nullptr)
    *selectedFilter = dialog.selectedNameFilter();
  return dialog.selectedFiles();
}

void KwEFileDialog::setAnswerHook(const AnswerHook &hook) { answerHook() = hook; }

void KwEFileDialog::accept()
{
  // The name field of Qt's own chooser (a native one has none, and reads
  // the name as it is).
  auto *nameEdit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  // Open choosers are let through, since there quotes are the way to type several names at once.
  if (acceptMode() == QFileDialog::AcceptSave && nameEdit != nullptr &&
      nameEdit->text().contains(QLatin1Char('"'))) {
    const QString appName = RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
    RyQMessageBox::warning(this, appName,
                           tr("A file name cannot hold a double quote (\"):\n%1\n\nPlease "
                              "choose another name.")
                               .arg(nameEdit->text()),
                           tr("OK"), QString(), QString(), 0, -1, Qt::PlainText);
    nameEdit->setFocus();
    // Returning without the base call is what keeps the dialog open, with the typed name still in
    // the field.
    return;
  }
  QFileDialog::accept();
}

bool KwEFileDialog::ask(Request::Kind kind, const QString &startWith, const QString &filter,
                        const char *name, const QString &caption, Answer *answer)
{
  // False tells the chooser to show a real dialog, and *answer is then untouched. True means the
  // hook has answered, even if its list of paths is empty.
  if (!answerHook())
    return false;
  Request request{kind, startWith, filter, caption,
                  name != nullptr ? QString::fromLatin1(name) : QString()};
  *answer = answerHook()(request);
  return true;
}

QWidget *KwEFileDialog::dialogParent(QWidget *parent)
{
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  // The order of the tests matters: a parent that is not null and equals mainWindow proves that
  // there is a main window before dialogAnchor() is called on it.
  if (parent == nullptr || parent != mainWindow || mainWindow->dialogAnchor() == nullptr)
    return parent;
  QWidget *anchor = mainWindow->dialogAnchor();
  // The anchor is placed anew for each chooser, as the window may have moved: a main window at
  // (100, 50) puts it at (140, 90).
  anchor->move(mainWindow->pos() + QPoint(40, 40));
  anchor->show();
  return anchor;
}

void KwEFileDialog::releaseParent(QWidget *parent, QWidget *used)
{
  // Only an anchor put in by dialogParent() differs from the parent. The caller's own widget is
  // never hidden here.
  if (used != nullptr && used != parent)
    used->hide();
}

QString KwEFileDialog::getOpenFileName(const QString &startWith, const QString &filter,
                                       QWidget *parent, const char *name, const QString &caption,
                                       QString *selectedFilter, bool resolveSymlinks)
{
  Answer answer;
  if (ask(Request::OPEN_FILE, startWith, filter, name, caption, &answer)) {
    // With a hook the filter is overwritten even when the answer holds no paths, unlike a
    // cancelled dialog, which leaves it alone.
    if (selectedFilter != nullptr)
      *selectedFilter = answer.selectedFilter;
    return answer.paths.isEmpty() ? QString() : answer.paths.first();
  }
  QWidget *used = dialogParent(parent);
  const QString result = choose(used, name, caption, startWith, filter, selectedFilter,
                                optionsFor(resolveSymlinks), ExistingFile, AcceptOpen)
                             .value(0);
  // value(0) above turns the empty list of a cancelled dialog into an empty string, so this line
  // is reached on either outcome and the anchor does not stay on screen.
  releaseParent(parent, used);
  return result;
}

QStringList KwEFileDialog::getOpenFileNames(const QString &filter, const QString &dir,
                                            QWidget *parent, const char *name,
                                            const QString &caption, QString *selectedFilter,
                                            bool resolveSymlinks)
{
  Answer answer;
  if (ask(Request::OPEN_FILES, dir, filter, name, caption, &answer)) {
    if (selectedFilter != nullptr)
      *selectedFilter = answer.selectedFilter;
    return answer.paths;
  }
  QWidget *used = dialogParent(parent);
  // The dialog's whole list is passed on, and a cancelled one arrives as an empty list.
  const QStringList result = choose(used, name, caption, dir, filter, selectedFilter,
                                    optionsFor(resolveSymlinks), ExistingFiles, AcceptOpen);
  releaseParent(parent, used);
  return result;
}

QString KwEFileDialog::getSaveFileName(const QString &startWith, const QString &filter,
                                       QWidget *parent, const char *name, const QString &caption,
                                       QString *selectedFilter, bool resolveSymlinks)
{
  Answer answer;
  if (ask(Request::SAVE_FILE, startWith, filter, name, caption, &answer)) {
    if (selectedFilter != nullptr)
      *selectedFilter = answer.selectedFilter;
    return answer.paths.isEmpty() ? QString() : answer.paths.first();
  }
  QWidget *used = dialogParent(parent);
  // Overwriting is asked by the caller, which knows the file's format.
  const QString result =
      choose(used, name, caption, startWith, filter, selectedFilter,
             optionsFor(resolveSymlinks) | QFileDialog::DontConfirmOverwrite, AnyFile, AcceptSave)
          .value(0);
  releaseParent(parent, used);
  return result;
}

QString KwEFileDialog::getExistingDirectory(const QString &dir, QWidget *parent, const char *name,
                                            const QString &caption, bool dirOnly,
                                            bool resolveSymlinks)
{
  Answer answer;
  // There is no filter to hand back for folders, so only the first path of the answer is used.
  if (ask(Request::EXISTING_DIRECTORY, dir, QString(), name, caption, &answer))
    return answer.paths.isEmpty() ? QString() : answer.paths.first();
  QWidget *used = dialogParent(parent);
  QFileDialog::Options options = optionsFor(resolveSymlinks);
  // Added to the symlink option rather than replacing it, so both choices reach the dialog.
  if (dirOnly)
    options |= QFileDialog::ShowDirsOnly;
  const QString result =
      choose(used, name, caption, dir, QString(), nullptr, options, Directory, AcceptOpen).value(0);
  releaseParent(parent, used);
  return result;
}
