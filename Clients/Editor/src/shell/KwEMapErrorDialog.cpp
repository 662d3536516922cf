#include "KwEMapErrorDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>

#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPushButton.h"
#include "RyQUmboMapProducer.h"

namespace
{
/// Between the button row and the details.
const int DETAILS_GAP = 10;
} // namespace

KwEMapErrorDialog::KwEMapErrorDialog(const QString &message, RyQMapData *mapData,
                                     const QString &caption, QWidget *parent, const char *name,
                                     bool modal, Qt::WindowFlags flags)
  : QDialog(parent, flags),
    myParent(parent),
    myMessageLabel(nullptr),
    myDetailsEdit(nullptr),
    myDetailsButton(nullptr),
    myOkButton(nullptr),
    myMessagePart(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  setSizeGripEnabled(true);

  // The message and its buttons, and below them (shown on demand) the
  // details, which take whatever the dialog grows by.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(DETAILS_GAP);
  myMessagePart = new QWidget(this);
  auto *messageLayout = new QVBoxLayout(myMessagePart);
  messageLayout->setContentsMargins(0, 0, 0, 0);
  messageLayout->setSpacing(0);
  myMessageLabel = new RyQLabel(message, myMessagePart);
  myMessageLabel->setTextFormat(Qt::RichText);
  myMessageLabel->setWordWrap(true);
  messageLayout->addWidget(myMessageLabel);
  messageLayout->addSpacing(15);
  messageLayout->addStretch(3);
  auto *buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 0);
  messageLayout->addLayout(buttons);
  layout->addWidget(myMessagePart);

  myOkButton = new RyQPushButton(tr("&OK"), myMessagePart);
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
    myDetailsButton = new RyQPushButton(myMessagePart);
    myDetailsButton->setCheckable(true);
    buttons->addWidget(myDetailsButton);
    connect(myDetailsButton, &QPushButton::toggled, this, &KwEMapErrorDialog::showExtension);

    myDetailsEdit = new QPlainTextEdit(this);
    myDetailsEdit->setVisible(false);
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
    layout->addWidget(myDetailsEdit, 1);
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
  if (myDetailsEdit == nullptr || myDetailsEdit->isVisibleTo(this) == on)
    return;
  const QMargins margins = layout()->contentsMargins();
  if (!on) {
    // Folded, the dialog gives back the details' room and no more: the
    // message and its buttons stay as they were.
    const int messageHeight = myMessagePart->maximumHeight();
    myDetailsEdit->setVisible(false);
    myMessagePart->setMinimumHeight(0);
    myMessagePart->setMaximumHeight(QWIDGETSIZE_MAX);
    layout()->activate();
    resize(width(), margins.top() + messageHeight + margins.bottom());
    return;
  }
  // The message keeps the whole room it has (the dialog is folded, so the
  // message part fills it); the dialog grows below it by the box.
  const int messageHeight = height() - margins.top() - margins.bottom();
  myMessagePart->setFixedHeight(messageHeight);
  const int boxWidth = width() - margins.left() - margins.right();
  const int wanted = detailsHeight(boxWidth, MOST_DETAIL_ROWS);
  int box = wanted;
  if (const QScreen *shown = screen()) {
    // Within the screen: the box grows down into the room below the
    // dialog; where that is too little for a few rows, the dialog moves up
    // as far as it needs and can, and the box takes the rest.
    const QRect room = shown->availableGeometry();
    const QRect frame = frameGeometry();
    const int below = room.bottom() - frame.bottom() - DETAILS_GAP;
    if (box > below) {
      const int least = qMax(qMin(wanted, detailsHeight(boxWidth, LEAST_DETAIL_ROWS)),
                             myDetailsEdit->minimumSizeHint().height());
      const int up = qBound(0, least - below, qMax(0, frame.top() - room.top()));
      if (up > 0)
        move(pos().x(), pos().y() - up);
      box = qMax(below + up, least);
    }
  }
  myDetailsEdit->setVisible(true);
  layout()->activate();
  resize(width(), margins.top() + messageHeight + DETAILS_GAP + box + margins.bottom());
}

int KwEMapErrorDialog::detailsHeight(int boxWidth, int mostRows) const
{
  // The rows as the box lays its lines out: wrapped at its width, each as
  // high as its font's line with the leading.
  QTextDocument *document = myDetailsEdit->document();
  const int frame = 2 * myDetailsEdit->frameWidth();
  const qreal margin = document->documentMargin();
  const qreal lineWidth = qMax<qreal>(1, boxWidth - frame - 2 * margin);
  qreal height = 0;
  int rows = 0;
  for (QTextBlock block = document->begin(); block.isValid() && rows < mostRows;
       block = block.next()) {
    QTextLayout text(block.text(), document->defaultFont());
    text.setTextOption(document->defaultTextOption());
    text.beginLayout();
    for (QTextLine line = text.createLine(); line.isValid() && rows < mostRows;
         line = text.createLine()) {
      line.setLeadingIncluded(true);
      line.setLineWidth(lineWidth);
      height += line.height();
      ++rows;
    }
    text.endLayout();
  }
  // The box leaves a pixel below its last row before it calls it cut.
  return qCeil(height + 2 * margin) + frame + 2;
}
