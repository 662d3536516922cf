#include "KwEImagePrefsDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "KwEImageUserPrefs.h"
#include "RyQPushButton.h"

KwEImagePrefsDialog::ExecHook KwEImagePrefsDialog::ourExecHook;

KwEImagePrefsDialog::KwEImagePrefsDialog(const QString &caption, KwEImageUserPrefs *prefs,
                                         QWidget *parent, const char *name,
                                         Qt::WindowFlags flags)
  : QDialog(parent, flags), myPrefs(prefs)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(true);
  setWindowTitle(caption);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  auto *grid = new QGridLayout();
  layout->addLayout(grid);

  myResolutionField = new QSpinBox(this);
  myResolutionField->setRange(1, 9999);
  myResolutionField->setSingleStep(10);
  myResolutionField->setSuffix(tr(" mm/pixel"));
  grid->addWidget(new QLabel(tr("Map Resolution:"), this), 0, 0);
  grid->addWidget(myResolutionField, 0, 1);

  myQualityField = new QSpinBox(this);
  myQualityField->setRange(10, 100);
  myQualityField->setSingleStep(10);
  myQualityField->setSuffix(tr(" %"));
  grid->addWidget(new QLabel(tr("Image Quality:"), this), 1, 0);
  grid->addWidget(myQualityField, 1, 1);

  myScaleInNameCheckBox =
      new QCheckBox(tr("Automatically append scale information to file name"), this);
  grid->addWidget(myScaleInNameCheckBox, 2, 0, 1, 2);

  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  layout->addLayout(buttons);
  auto *okButton = new RyQPushButton(tr("&OK"), this);
  okButton->setDefault(true);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), this);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  connect(okButton, &QPushButton::clicked, this, &KwEImagePrefsDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &KwEImagePrefsDialog::reject);

  if (myPrefs) {
    myResolutionField->setValue(myPrefs->getJpegResolution());
    myQualityField->setValue(myPrefs->getJpegQuality());
    myScaleInNameCheckBox->setChecked(myPrefs->isIncludeScaleInName());
  } else {
    setEnabled(false);
  }
}

KwEImagePrefsDialog::~KwEImagePrefsDialog() = default;

void KwEImagePrefsDialog::setExecHook(const ExecHook &hook) { ourExecHook = hook; }

int KwEImagePrefsDialog::exec()
{
  if (!ourExecHook)
    return QDialog::exec();
  const int result = ourExecHook(this);
  if (result == QDialog::Accepted)
    accept();
  else
    reject();
  return result;
}

void KwEImagePrefsDialog::accept()
{
  if (myPrefs) {
    myPrefs->setJpegResolution(myResolutionField->value());
    myPrefs->setJpegQuality(myQualityField->value());
    myPrefs->setIncludeScaleInName(myScaleInNameCheckBox->isChecked());
  }
  QDialog::accept();
}

void KwEImagePrefsDialog::reject() { QDialog::reject(); }
