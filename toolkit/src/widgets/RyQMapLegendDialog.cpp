#include "RyQMapLegendDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "RyQMapLegendBox.h"

RyQMapLegendDialog::RyQMapLegendDialog(const QString &caption, RyQHasMapView *mapViewHolder,
                                       QWidget *parent, bool isModal)
  : QDialog(parent), myLegendBox(nullptr)
{
  setWindowTitle(caption);
  setModal(isModal);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  myLegendBox = new RyQMapLegendBox(mapViewHolder, this);
  layout->addWidget(myLegendBox);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  layout->addWidget(buttons);
}

RyQMapLegendDialog::~RyQMapLegendDialog() = default;

void RyQMapLegendDialog::handleWindowActivated(QWidget *window)
{
  myLegendBox->handleWindowActivated(window);
}
