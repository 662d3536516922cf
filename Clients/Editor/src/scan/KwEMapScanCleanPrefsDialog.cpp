#include "KwEMapScanCleanPrefsDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "KwEMapScanCleanPrefsBox.h"

KwEMapScanCleanPrefsDialog::KwEMapScanCleanPrefsDialog(const QString &caption,
                                                       KwEMapScannerUserPrefs *prefs,
                                                       QWidget *parent, const char *name,
                                                       bool modal, Qt::WindowFlags flags)
  : QDialog(parent, flags)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setModal(modal);
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  myPage = new KwEMapScanCleanPrefsBox(prefs, this);
  layout->addWidget(myPage);
  auto *buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  auto *ok = new QPushButton(tr("&OK"), this);
  ok->setDefault(true);
  auto *cancel = new QPushButton(tr("&Cancel"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &KwEMapScanCleanPrefsDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &KwEMapScanCleanPrefsDialog::reject);
}

KwEMapScanCleanPrefsDialog::~KwEMapScanCleanPrefsDialog() = default;

void KwEMapScanCleanPrefsDialog::accept()
{
  myPage->savePrefs();
  QDialog::accept();
}

void KwEMapScanCleanPrefsDialog::reject()
{
  myPage->resetPrefs();
  QDialog::reject();
}

