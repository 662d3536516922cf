#include "RyQFileEditBox.h"

#include <QFileDialog>
#include <QHBoxLayout>

#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"

namespace {
RyQFileEditBox::ChooseHook &chooseHook()
{
  static RyQFileEditBox::ChooseHook hook;
  return hook;
}
} // namespace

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
  myChooseButton->setFixedWidth(myChooseButton->fontMetrics().horizontalAdvance(
                                  myChooseButton->text()) + 14);
  myChooseButton->setToolTip(tr("Select file"));
  layout->addWidget(myChooseButton);
  setFocusProxy(myLineEdit);
  connect(myChooseButton, &QPushButton::clicked, this,
          &RyQFileEditBox::handleChooseButtonClicked);
  connect(myLineEdit, &QLineEdit::textChanged, this, &RyQFileEditBox::filePathNameChanged);
}

RyQFileEditBox::~RyQFileEditBox() = default;

void RyQFileEditBox::setChooseHook(const ChooseHook &hook) { chooseHook() = hook; }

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
  const QString start = myLineEdit->text().isEmpty() ? myDefaultPath : myLineEdit->text();
  ChooseRequest request;
  request.caption = myCaption;
  request.dirPath = RyQFileData::getDirPath(start);
  request.fileName = RyQFileData::getFileName(start);
  request.filters = myFilters;
  request.mode = myMode;
  QString chosen;
  if (chooseHook()) {
    chosen = chooseHook()(request);
  } else {
    // Qt's own dialog, so that it is driven like every other window of
    // the program (keys, clicks) on every platform.
    QFileDialog dialog(parentWidget(), myCaption, request.dirPath, myFilters);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(myMode == OPEN_MODE ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(myMode == OPEN_MODE ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, myMode == OPEN_MODE ? tr("Open") : tr("Save"));
    // Overwriting is the owner's question to ask (the log settings ask
    // whether an existing log file may be replaced).
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.fileName.isEmpty())
      dialog.selectFile(request.fileName);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().first();
  }
  if (!RyQ::isStringEmpty(chosen))
    setFilePathName(chosen);
}
