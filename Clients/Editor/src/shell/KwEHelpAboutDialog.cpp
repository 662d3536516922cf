/*
 * Builds the modal box once, in the constructor: the version text from RyQEnv, a fixed notice and
 * an OK button that closes it. The widgets and layouts end up owned by the dialog through Qt's
 * parent links, so the defaulted destructor has nothing to free.
 */
#include "KwEHelpAboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "RyQEnv.h"

KwEHelpAboutDialog::KwEHelpAboutDialog(QWidget *parent, const QString &caption)
  : QDialog(parent), myVersionLabel(nullptr)
{
  setWindowTitle(caption);
  setModal(true);
  resize(480, 300);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  myVersionLabel = new QLabel(tr("Version %1").arg(RyQEnv::getIt()->getAppVersion()), this);
  // Plain text keeps QLabel from guessing a format and reading markup into the string.
  myVersionLabel->setTextFormat(Qt::PlainText);
  myVersionLabel->setAlignment(Qt::AlignCenter);
  layout->addWidget(myVersionLabel);
  auto *notice = new QLabel(tr("A map editor for indoor mobile robots.\n"
                               "Provided as is, without warranty of any kind.\n"
                               "Icons: the Adwaita icon theme (LGPL 3 or CC-BY-SA 3.0) "
                               "and our own drawings."),
                            this);
  notice->setTextFormat(Qt::PlainText);
  notice->setAlignment(Qt::AlignCenter);
  notice->setWordWrap(true);
  layout->addWidget(notice);
  auto *buttons = new QHBoxLayout();
  // Equal stretches before and after the button keep it centred when the dialog is resized.
  buttons->addStretch();
  auto *ok = new QPushButton(tr("&OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &KwEHelpAboutDialog::accept);
  buttons->addWidget(ok);
  buttons->addStretch();
  layout->addLayout(buttons);
}

KwEHelpAboutDialog::~KwEHelpAboutDialog() = default;

void KwEHelpAboutDialog::accept() { QDialog::accept(); }
