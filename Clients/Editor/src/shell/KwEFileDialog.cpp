#include "KwEFileDialog.h"

#include "KwEMainWindow.h"

namespace {
KwEFileDialog::AnswerHook &answerHook()
{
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

void KwEFileDialog::setAnswerHook(const AnswerHook &hook) { answerHook() = hook; }

bool KwEFileDialog::ask(Request::Kind kind, const QString &startWith, const QString &filter,
                        const char *name, const QString &caption, Answer *answer)
{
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
  if (parent == nullptr || parent != mainWindow || mainWindow->dialogAnchor() == nullptr)
    return parent;
  QWidget *anchor = mainWindow->dialogAnchor();
  anchor->move(mainWindow->pos() + QPoint(40, 40));
  anchor->show();
  return anchor;
}

void KwEFileDialog::releaseParent(QWidget *parent, QWidget *used)
{
  if (used != nullptr && used != parent)
    used->hide();
}

QString KwEFileDialog::getOpenFileName(const QString &startWith, const QString &filter,
                                       QWidget *parent, const char *name, const QString &caption,
                                       QString *selectedFilter, bool resolveSymlinks)
{
  Answer answer;
  if (ask(Request::OPEN_FILE, startWith, filter, name, caption, &answer)) {
    if (selectedFilter != nullptr)
      *selectedFilter = answer.selectedFilter;
    return answer.paths.isEmpty() ? QString() : answer.paths.first();
  }
  QWidget *used = dialogParent(parent);
  const QString result = QFileDialog::getOpenFileName(
      used, caption, startWith, filter, selectedFilter, optionsFor(resolveSymlinks));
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
  const QStringList result = QFileDialog::getOpenFileNames(
      used, caption, dir, filter, selectedFilter, optionsFor(resolveSymlinks));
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
  const QString result = QFileDialog::getSaveFileName(
      used, caption, startWith, filter, selectedFilter,
      optionsFor(resolveSymlinks) | QFileDialog::DontConfirmOverwrite);
  releaseParent(parent, used);
  return result;
}

QString KwEFileDialog::getExistingDirectory(const QString &dir, QWidget *parent, const char *name,
                                            const QString &caption, bool dirOnly,
                                            bool resolveSymlinks)
{
  Answer answer;
  if (ask(Request::EXISTING_DIRECTORY, dir, QString(), name, caption, &answer))
    return answer.paths.isEmpty() ? QString() : answer.paths.first();
  QWidget *used = dialogParent(parent);
  QFileDialog::Options options = optionsFor(resolveSymlinks);
  if (dirOnly)
    options |= QFileDialog::ShowDirsOnly;
  const QString result = QFileDialog::getExistingDirectory(used, caption, dir, options);
  releaseParent(parent, used);
  return result;
}
