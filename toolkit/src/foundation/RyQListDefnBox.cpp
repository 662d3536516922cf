#include "RyQListDefnBox.h"

#include <QGridLayout>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQListBox.h"
#include "RyQListBoxPixmap.h"
#include "RyQListBoxRefreshablePixmap.h"
#include "RyQPushButton.h"

RyQListDefnBox::RyQListDefnBox(const QString &fromLabelText, const QString &toLabelText,
                               QWidget *parent, const char *name, Qt::WindowFlags flags,
                               bool isKeepOrder)
  : QWidget(parent, flags),
    myIsKeepOrder(isKeepOrder),
    myFromLabelText(fromLabelText),
    myToLabelText(toLabelText),
    myIsWatchingIconPath(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  resize(300, 300);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(5, 5, 5, 5);
  myFromLabel = new RyQLabel(fromLabelText, this, "fromLabel");
  myFromLabel->adjustSize();
  grid->addWidget(myFromLabel, 0, 0);
  myToLabel = new RyQLabel(toLabelText, this, "toLabel");
  myToLabel->adjustSize();
  grid->addWidget(myToLabel, 0, 4);
  myFromList = new RyQListBox(this, "fromList");
  myFromList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(myFromList, 1, 0, 5, 1);
  myToList = new RyQListBox(this, "toList");
  myToList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(myToList, 1, 4, 5, 1);
  myAddButton = new RyQPushButton(tr("&Add ->"), this, "addBtn");
  myRemoveButton = new RyQPushButton(tr("<- &Remove"), this, "removeBtn");
  const int width = std::max(myAddButton->sizeHint().width(), myRemoveButton->sizeHint().width());
  myAddButton->setMinimumWidth(width);
  myRemoveButton->setMinimumWidth(width);
  myAddButton->setEnabled(false);
  myRemoveButton->setEnabled(false);
  grid->addWidget(myAddButton, 2, 2);
  grid->addWidget(myRemoveButton, 4, 2);
  for (int row : {1, 3, 5})
    grid->addItem(new QSpacerItem(1, 10), row, 2);
  for (int column : {1, 3})
    grid->addItem(new QSpacerItem(10, 1), 0, column);
  grid->setRowStretch(1, 3);
  grid->setRowStretch(5, 3);
  adjustSize();

  connect(myFromList, &QListWidget::itemSelectionChanged, this,
          &RyQListDefnBox::fromSelectionChanged);
  connect(myToList, &QListWidget::itemSelectionChanged, this,
          &RyQListDefnBox::toSelectionChanged);
  connect(myAddButton, &QPushButton::clicked, this, &RyQListDefnBox::addButtonClicked);
  connect(myRemoveButton, &QPushButton::clicked, this, &RyQListDefnBox::removeButtonClicked);
}

RyQListDefnBox::~RyQListDefnBox() = default;

QListWidget *RyQListDefnBox::getListBox(int which)
{
  if (which == 0)
    return myFromList;
  if (which == 1)
    return myToList;
  return nullptr;
}

void RyQListDefnBox::insertInto(QListWidget *box, QListWidgetItem *item, int index)
{
  if (index < 0 || index > box->count())
    index = box->count();
  box->insertItem(index, item);
}

void RyQListDefnBox::insertItem(int which, QListWidgetItem *lbi, int index)
{
  if (!RYQ_ASSERT(lbi != NULL))
    return;
  QListWidget *box = getListBox(which);
  if (!RYQ_ASSERT(box != NULL))
  {
    delete lbi;
    return;
  }
  if (myIsKeepOrder)
  {
    myItemOrder.append(lbi);
    index = -1;
  }
  insertInto(box, lbi, index);
}

void RyQListDefnBox::insertItem(int which, const QString &text, int index)
{
  insertItem(which, new QListWidgetItem(text), index);
}

void RyQListDefnBox::insertItem(int which, const QPixmap &pixmap, int index)
{
  insertItem(which, new RyQListBoxPixmap(pixmap), index);
}

void RyQListDefnBox::insertItem(int which, const QPixmap &pixmap, const QString &text, int index)
{
  insertItem(which, new RyQListBoxPixmap(pixmap, text), index);
}

void RyQListDefnBox::insertIconItem(int which, const QString &iconFileName,
                                    const QString &relIconPath, int index)
{
  insertIconItem(which, iconFileName, relIconPath, QString(), index);
}

void RyQListDefnBox::insertIconItem(int which, const QString &iconFileName,
                                    const QString &relIconPath, const QString &text, int index)
{
  watchIconPath();
  const QPixmap pixmap = RyQEnv::getIt()->getPixmap(iconFileName, relIconPath);
  insertItem(which, new RyQListBoxRefreshablePixmap(pixmap, iconFileName, relIconPath, text),
             index);
}

int RyQListDefnBox::count(int which)
{
  QListWidget *box = getListBox(which);
  if (!RYQ_ASSERT(box != NULL))
    return 0;
  return box->count();
}

QListWidgetItem *RyQListDefnBox::item(int which, int index)
{
  QListWidget *box = getListBox(which);
  if (!RYQ_ASSERT(box != NULL))
    return nullptr;
  return box->item(index);
}

void RyQListDefnBox::clear()
{
  myFromList->clear();
  myToList->clear();
  myItemOrder.clear();
  myAddButton->setEnabled(false);
  myRemoveButton->setEnabled(false);
}

int RyQListDefnBox::getSelectedCount(int which)
{
  QListWidget *box = getListBox(which);
  return box != nullptr ? static_cast<int>(box->selectedItems().count()) : 0;
}

void RyQListDefnBox::addButtonClicked() { moveSelectedItems(0, 1); }

void RyQListDefnBox::removeButtonClicked() { moveSelectedItems(1, 0); }

void RyQListDefnBox::fromSelectionChanged() { myAddButton->setEnabled(getSelectedCount(0) > 0); }

void RyQListDefnBox::toSelectionChanged() { myRemoveButton->setEnabled(getSelectedCount(1) > 0); }

void RyQListDefnBox::watchIconPath()
{
  if (myIsWatchingIconPath)
    return;
  myIsWatchingIconPath = true;
  connect(RyQEnv::getIt(), &RyQEnv::iconPathChanged, this, &RyQListDefnBox::refreshPixmaps);
}

QListWidgetItem *RyQListDefnBox::findPrecedingItem(int which, QListWidgetItem *lbi)
{
  QListWidget *box = getListBox(which);
  const int at = static_cast<int>(myItemOrder.indexOf(lbi));
  if (box == nullptr || at < 0)
    return nullptr;
  for (int i = at - 1; i >= 0; --i)
  {
    QListWidgetItem *candidate = myItemOrder.at(i);
    if (!RYQ_ASSERT(candidate != NULL))
      continue;
    if (candidate->listWidget() == box)
      return candidate;
  }
  return nullptr;
}

void RyQListDefnBox::moveSelectedItems(int source, int destination)
{
  QListWidget *srcBox = getListBox(source);
  QListWidget *destBox = getListBox(destination);
  if (!RYQ_ASSERT(srcBox != NULL) || !RYQ_ASSERT(destBox != NULL))
    return;
  destBox->clearSelection();
  bool isMoved = false;
  // Signals of the lists would re-enable the buttons half way.
  for (int row = srcBox->count() - 1; row >= 0; --row)
  {
    QListWidgetItem *lbi = srcBox->item(row);
    if (!RYQ_ASSERT(lbi != NULL) || !lbi->isSelected())
      continue;
    srcBox->takeItem(row);
    if (myIsKeepOrder)
    {
      QListWidgetItem *preceding = findPrecedingItem(destination, lbi);
      destBox->insertItem(preceding != nullptr ? destBox->row(preceding) + 1 : 0, lbi);
    }
    else
    {
      destBox->addItem(lbi);
    }
    const int index = destBox->row(lbi);
    if (index >= 0)
    {
      lbi->setSelected(true);
      destBox->setCurrentItem(lbi, QItemSelectionModel::Current);
      isMoved = true;
      if (destBox == myToList)
      {
        myRemoveButton->setEnabled(true);
        myAddButton->setEnabled(false);
        emit itemAdded(index);
      }
      else
      {
        myAddButton->setEnabled(true);
        myRemoveButton->setEnabled(false);
        emit itemRemoved(index);
      }
    }
  }
  if (isMoved && destBox->currentItem() != nullptr)
    destBox->scrollToItem(destBox->currentItem());
}

void RyQListDefnBox::refreshPixmaps()
{
  RyQEnv *env = RyQEnv::getIt();
  for (QListWidget *box : {static_cast<QListWidget *>(myFromList),
                           static_cast<QListWidget *>(myToList)})
  {
    for (int row = 0; row < box->count(); ++row)
    {
      auto *old = dynamic_cast<RyQListBoxRefreshablePixmap *>(box->item(row));
      if (old == nullptr)
        continue;
      const int orderAt = myIsKeepOrder ? static_cast<int>(myItemOrder.indexOf(old)) : -1;
      auto *fresh = new RyQListBoxRefreshablePixmap(
          env->getPixmap(old->getFileName(), old->getRelPathName()), old->getFileName(),
          old->getRelPathName(), old->text());
      const bool isSelected = old->isSelected();
      delete box->takeItem(row);
      box->insertItem(row, fresh);
      fresh->setSelected(isSelected);
      if (orderAt >= 0)
        myItemOrder[orderAt] = fresh;
    }
  }
}
