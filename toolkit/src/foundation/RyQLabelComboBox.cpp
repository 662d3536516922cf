#include "RyQLabelComboBox.h"

#include <QApplication>
#include <QBoxLayout>

#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"

RyQLabelComboBox::RyQLabelComboBox(const QString &text, QWidget *parent, const char *name,
                                   bool isHorizontal)
  : QWidget(parent), myLabel(nullptr), myComboBox(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  init(text, false, isHorizontal);
}

RyQLabelComboBox::RyQLabelComboBox(const QString &text, bool isReadWrite, QWidget *parent,
                                   const char *name, bool isHorizontal)
  : QWidget(parent), myLabel(nullptr), myComboBox(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  init(text, isReadWrite, isHorizontal);
}

RyQLabelComboBox::~RyQLabelComboBox()
{
  delete myLabel;
  delete myComboBox;
}

void RyQLabelComboBox::init(const QString &text, bool isReadWrite, bool isHorizontal)
{
  auto *layout = new QBoxLayout(isHorizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom,
                                this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (QApplication::isRightToLeft() && isHorizontal)
    setLayoutDirection(Qt::RightToLeft);
  myLabel = new RyQLabel(text, this, "lbl");
  myComboBox = new RyQComboBox(isReadWrite, this, "cb");
  myLabel->setBuddy(myComboBox);
  layout->addWidget(myLabel);
  layout->addWidget(myComboBox);
  layout->setSpacing(getSpacing());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  adjustSize();
}

int RyQLabelComboBox::getSpacing() { return fontMetrics().horizontalAdvance(tr(" ")); }

void RyQLabelComboBox::insertIconItem(const QString &fileName, const QString &relPathName)
{
  myComboBox->insertIconItem(fileName, relPathName);
}

void RyQLabelComboBox::insertIconItem(const QString &fileName, const QString &relPathName,
                                      const QString &text)
{
  myComboBox->insertIconItem(fileName, relPathName, text);
}

void RyQLabelComboBox::setCurrentItem(int index) { myComboBox->setCurrentIndex(index); }

void RyQLabelComboBox::setCurrentText(const QString &text) { myComboBox->setCurrentText(text); }

void RyQLabelComboBox::setLineEdit(QLineEdit *lineEdit) { myComboBox->setLineEdit(lineEdit); }

void RyQLabelComboBox::insertItem(const QString &text, int index)
{
  myComboBox->insertItem(index < 0 ? myComboBox->count() : index, text);
}

void RyQLabelComboBox::insertItem(const QPixmap &pixmap, int index)
{
  myComboBox->insertItem(index < 0 ? myComboBox->count() : index, QIcon(pixmap), QString());
}

void RyQLabelComboBox::insertItem(const QPixmap &pixmap, const QString &text, int index)
{
  myComboBox->insertItem(index < 0 ? myComboBox->count() : index, QIcon(pixmap), text);
}

void RyQLabelComboBox::removeItem(int index) { myComboBox->removeItem(index); }

int RyQLabelComboBox::currentItem() const { return myComboBox->currentIndex(); }

QString RyQLabelComboBox::currentText() const { return myComboBox->currentText(); }

QString RyQLabelComboBox::text(int index) const { return myComboBox->itemText(index); }

QLineEdit *RyQLabelComboBox::lineEdit() const { return myComboBox->lineEdit(); }

bool RyQLabelComboBox::editable() const { return myComboBox->isEditable(); }

void RyQLabelComboBox::setEditable(bool isEditable) { myComboBox->setEditable(isEditable); }
