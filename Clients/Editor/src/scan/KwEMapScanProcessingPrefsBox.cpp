/*
 * Lays out the choices for automatic steps, batch mode and batch file names, and ties them to a
 * settings set. Tied controls call the set's setters directly through their toggled signals, and
 * fillControls() shows the set's values in return. The label and radio buttons for batch names are
 * enabled along with the batch mode box, by its signal when the user toggles it and directly in
 * fillControls(), where that signal is blocked.
 */
#include "KwEMapScanProcessingPrefsBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include "KwEMapScannerUserPrefs.h"

KwEMapScanProcessingPrefsBox::KwEMapScanProcessingPrefsBox(KwEMapScannerUserPrefs *prefs,
                                                           QWidget *parent, const char *name)
  : KwEMapScanPrefsBox(prefs, parent, name)
{
  QGridLayout *grid = createGrid();
  // A narrow empty first column indents the choices under their headings.
  grid->setColumnMinimumWidth(0, 15);
  // createGrid() gives the spare width to column 2; this page uses only columns 0 and 1, so the
  // stretch moves to column 1.
  grid->setColumnStretch(2, 0);
  grid->setColumnStretch(1, 1);
  grid->addWidget(new QLabel(tr("Automatically..."), this), 0, 0, 1, 2);
  myAutoStartBox = new QCheckBox(tr("Start scan when file opened"), this);
  myAutoCleanBox = new QCheckBox(tr("Clean after scans registered"), this);
  myAutoSaveBox = new QCheckBox(tr("Prompt to save after scan complete"), this);
  grid->addWidget(myAutoStartBox, 1, 1);
  grid->addWidget(myAutoCleanBox, 2, 1);
  grid->addWidget(myAutoSaveBox, 3, 1);
  grid->setRowMinimumHeight(4, 6);
  grid->addWidget(new QLabel(tr("When multiple scan files are open..."), this), 5, 0, 1, 2);
  myBatchModeBox = new QCheckBox(tr("Run in batch mode"), this);
  grid->addWidget(myBatchModeBox, 6, 1);
  myBatchNameLabel =
    new QLabel(tr("In batch mode, save the map file from each <fileName>.2d as..."), this);
  // Keeps the angle brackets in the text from being read as markup.
  myBatchNameLabel->setTextFormat(Qt::PlainText);
  grid->addWidget(myBatchNameLabel, 7, 0, 1, 2);
  myOverwriteButton =
    new QRadioButton(tr("<fileName>.map, overwriting any existing files"), this);
  myAppendDateTimeButton =
    new QRadioButton(tr("<fileName>_<currentDateTime>.map, less risk of overwrite"), this);
  grid->addWidget(myOverwriteButton, 8, 1);
  grid->addWidget(myAppendDateTimeButton, 9, 1);
  // The group makes the two choices exclusive: checking one unchecks the other, whose toggled
  // signal then fires too.
  auto *group = new QButtonGroup(this);
  group->addButton(myOverwriteButton);
  group->addButton(myAppendDateTimeButton);
  for (QWidget *batchOnly : {static_cast<QWidget *>(myBatchNameLabel),
                             static_cast<QWidget *>(myOverwriteButton),
                             static_cast<QWidget *>(myAppendDateTimeButton)})
  {
    // Matches the unchecked batch box at the start, since toggled is sent only on a change.
    batchOnly->setEnabled(false);
    connect(myBatchModeBox, &QCheckBox::toggled, batchOnly, &QWidget::setEnabled);
  }
  // The label is left out because it never changes the set. Blocking the batch mode box also
  // silences its links to the three widgets above.
  for (QWidget *control : {static_cast<QWidget *>(myAutoStartBox),
                           static_cast<QWidget *>(myAutoCleanBox),
                           static_cast<QWidget *>(myAutoSaveBox),
                           static_cast<QWidget *>(myBatchModeBox),
                           static_cast<QWidget *>(myOverwriteButton),
                           static_cast<QWidget *>(myAppendDateTimeButton)})
    addControl(control);
  // Comes last because it connects and fills the controls built above.
  attachInitialPrefs(prefs);
}

KwEMapScanProcessingPrefsBox::~KwEMapScanProcessingPrefsBox() = default;

QString KwEMapScanProcessingPrefsBox::getTitle() { return tr("&Processing"); }

void KwEMapScanProcessingPrefsBox::connectControls(KwEMapScannerUserPrefs *prefs)
{
  // The set is the receiver of these connections, which lets setScannerUserPrefs() drop them by
  // disconnecting each registered control from the old set.
  connect(myAutoStartBox, &QCheckBox::toggled, prefs, &KwEMapScannerUserPrefs::setAutoStart);
  connect(myAutoCleanBox, &QCheckBox::toggled, prefs, &KwEMapScannerUserPrefs::setAutoClean);
  connect(myAutoSaveBox, &QCheckBox::toggled, prefs, &KwEMapScannerUserPrefs::setAutoSave);
  connect(myBatchModeBox, &QCheckBox::toggled, prefs, &KwEMapScannerUserPrefs::setBatchMode);
  // Only the second choice is tied to the set: choosing the first clears
  // the flag through the second's toggle.
  connect(myAppendDateTimeButton, &QRadioButton::toggled, prefs,
          &KwEMapScannerUserPrefs::setAppendDateTimeInBatchMode);
}

void KwEMapScanProcessingPrefsBox::fillControls(KwEMapScannerUserPrefs *prefs)
{
  myAutoStartBox->setChecked(prefs->isAutoStart());
  myAutoCleanBox->setChecked(prefs->isAutoClean());
  myAutoSaveBox->setChecked(prefs->isAutoSave());
  myBatchModeBox->setChecked(prefs->isBatchMode());
  // A checked button of an exclusive group cannot be unchecked directly. When the flag goes from
  // false to true, this line therefore changes nothing, and the next one checks its own button and
  // thereby unchecks this one.
  myOverwriteButton->setChecked(!prefs->isAppendDateTimeInBatchMode());
  myAppendDateTimeButton->setChecked(prefs->isAppendDateTimeInBatchMode());
  for (QWidget *batchOnly : {static_cast<QWidget *>(myBatchNameLabel),
                             static_cast<QWidget *>(myOverwriteButton),
                             static_cast<QWidget *>(myAppendDateTimeButton)})
    batchOnly->setEnabled(prefs->isBatchMode());
}
