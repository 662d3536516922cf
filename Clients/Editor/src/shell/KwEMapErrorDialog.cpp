#include "KwEMapErrorDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"
#include "RyQUmboMapProducer.h"

KwEMapErrorDialog::KwEMapErrorDialog(const QString &message, RyQMapData *mapData,
                                     const QString &caption, QWidget *parent, const char *name,
                                     bool modal, Qt::WindowFlags flags)
  : QDialog(parent, flags),
    myParent(parent),
    myMessageLabel(nullptr),
    myDetailsEdit(nullptr),
    myDetailsButton(nullptr),
    myOkButton(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  setSizeGripEnabled(true);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  myMessageLabel = new RyQLabel(message, this);
  myMessageLabel->setTextFormat(Qt::RichText);
  myMessageLabel->setWordWrap(true);
  layout->addWidget(myMessageLabel);
  layout->addSpacing(15);
  layout->addStretch(3);
  auto *buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(buttons);

  myOkButton = new RyQPushButton(tr("&OK"), this);
  myOkButton->setAutoDefault(true);
  myOkButton->setDefault(true);
  myOkButton->setFocus();
  buttons->addWidget(myOkButton);
  connect(myOkButton, &QPushButton::clicked, this, &KwEMapErrorDialog::accept);

  // The lines the map kept without knowing them, and those its file
  // producer could not read or use.
  QStringList unrecognizedLines;
  QStringList unparsedLines;
  if (mapData != nullptr) {
    unrecognizedLines = mapData->remainderLines();
    auto *producer = qobject_cast<RyQUmboMapProducer *>(mapData->getMapProducer());
    if (producer != nullptr)
      unparsedLines = producer->loadErrorLines();
  }
  if (!unrecognizedLines.isEmpty() || !unparsedLines.isEmpty()) {
    myDetailsButton = new RyQPushButton(this);
    myDetailsButton->setCheckable(true);
    buttons->addWidget(myDetailsButton);
    connect(myDetailsButton, &QPushButton::toggled, this, &KwEMapErrorDialog::showExtension);

    myDetailsEdit = new QPlainTextEdit(this);
    myDetailsEdit->setReadOnly(true);
    myDetailsEdit->setMaximumBlockCount(1000);
    myDetailsEdit->setTabChangesFocus(true);
    if (!unrecognizedLines.isEmpty()) {
      myDetailsEdit->appendPlainText(tr("UNRECOGNIZED LINES:"));
      myDetailsEdit->appendPlainText(QStringLiteral(" "));
      for (const QString &line : unrecognizedLines)
        myDetailsEdit->appendPlainText(line);
      myDetailsEdit->appendPlainText(QStringLiteral(" "));
    }
    if (!unparsedLines.isEmpty()) {
      myDetailsEdit->appendPlainText(tr("UNPARSED LINES:"));
      myDetailsEdit->appendPlainText(QStringLiteral(" "));
      for (const QString &line : unparsedLines)
        myDetailsEdit->appendPlainText(line);
    }
    layout->addWidget(myDetailsEdit);
    showExtension(false);
  }
  adjustSize();
  if (width() < 300)
    resize(300, height());
}

KwEMapErrorDialog::~KwEMapErrorDialog() = default;

void KwEMapErrorDialog::show() { QDialog::show(); }

void KwEMapErrorDialog::accept() { QDialog::accept(); }

void KwEMapErrorDialog::showExtension(bool on)
{
  if (myDetailsButton != nullptr)
    myDetailsButton->setText(on ? tr("Details <<<") : tr("Details >>>"));
  if (myDetailsEdit != nullptr)
    myDetailsEdit->setVisible(on);
}
