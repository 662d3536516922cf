/*
 * Combines a line edit for a file path with a button that opens a file dialog. The line edit's
 * text is the only place where the path is kept: getFilePathName() reads it, and both
 * setFilePathName() and an accepted dialog write it. Changes to the text are passed on through the
 * filePathNameChanged() signal.
 */
#include "RyQFileEditBox.h"

#include <QHBoxLayout>
#include <QRegularExpression>

#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"

RyQFileEditBox::RyQFileEditBox(const QString &filePathName, const QString &defaultPath,
                               const QString &filters, int mode, const QString &caption,
                               QWidget *parent, const char *name, int widthInChars)
  : QWidget(parent),
    myDefaultPath(defaultPath),
    myFilters(filters),
    myMode(mode),
    myCaption(caption)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  myLineEdit = new RyQLineEdit(filePathName, this, "filePathEdit", widthInChars);
  layout->addWidget(myLineEdit, 1);
  myChooseButton = new RyQPushButton(QStringLiteral("..."), this, "chooseButton");
  // The button is only as wide as its text plus 14 pixels, leaving the remaining width to the line
  // edit.
  myChooseButton->setFixedWidth(myChooseButton->fontMetrics().horizontalAdvance(
                                  myChooseButton->text()) + 14);
  myChooseButton->setToolTip(tr("Select file"));
  layout->addWidget(myChooseButton);
  // Focus given to this box goes to the line edit, so callers need not know about the inner
  // widgets.
  setFocusProxy(myLineEdit);
  connect(myChooseButton, &QPushButton::clicked, this,
          &RyQFileEditBox::handleChooseButtonClicked);
  // Connected after the line edit got its initial text, so that text is not announced. Later
  // edits, typed or set, are.
  connect(myLineEdit, &QLineEdit::textChanged, this, &RyQFileEditBox::filePathNameChanged);
}

RyQFileEditBox::~RyQFileEditBox() = default;

QString RyQFileEditBox::filterPatterns(const QString &filters)
{
  static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)"));
  QStringList patterns;
  for (const QString &filter : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts))
  {
    const QRegularExpressionMatch match = inParentheses.match(filter);
    patterns << (match.hasMatch() ? match.captured(1).trimmed() : filter.trimmed());
  }
  return patterns.join(QStringLiteral(";;"));
}

void RyQFileEditBox::splitPath(const QString &path, QString *dirPath, QString *fileName)
{
  *dirPath = RyQFileData::getDirPath(path);
  *fileName = RyQFileData::getFileName(path);
}

QString RyQFileEditBox::getFilePathName()
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return QStringLiteral("");
  return myLineEdit->text();
}

void RyQFileEditBox::setFilePathName(const QString &filePathName)
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return;
  myLineEdit->setText(filePathName);
  emit filePathNameChanged(filePathName);
}

void RyQFileEditBox::handleChooseButtonClicked()
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return;
  // The default path only matters while the line edit is empty; otherwise the dialog starts from
  // the current path.
  const QString start = myLineEdit->text().isEmpty() ? myDefaultPath : myLineEdit->text();
  QString dirPath;
  QString fileName;
  splitPath(start, &dirPath, &fileName);
  auto *dialog = new RyQDirDialog(myCaption, 0, myMode == OPEN_MODE ? tr("Open") : tr("Save"),
                                  QString(), parentWidget(), nullptr, false);
  if (!myFilters.isEmpty())
  {
    dialog->setFilters(myFilters, filterPatterns(myFilters));
    // Preselects the first filter, the part before the first ";;".
    dialog->setSelectedFilter(myFilters.section(QStringLiteral(";;"), 0, 0));
  }
  if (RyQDirData *dirData = dialog->getDirData())
    dirData->setPath(dirPath);
  dialog->setFileName(fileName);
  // An existing file to open; any name to save.
  if (myMode == OPEN_MODE)
    dialog->setMode(RyQDirDialog::OPEN_MODE);
  else if (myMode == SAVE_MODE)
    dialog->setMode(RyQDirDialog::SAVE_MODE);
  dialog->setModal(true);
  const bool isAccepted = dialog->exec() == QDialog::Accepted;
  // Cancelling leaves this a null string, so the check below keeps the current path. The selection
  // is read while the dialog still exists.
  const QString chosen = isAccepted ? dialog->getSelectedFile() : QString();
  dialog->deleteLater();
  if (!RyQ::isStringEmpty(chosen))
    setFilePathName(chosen);
}
