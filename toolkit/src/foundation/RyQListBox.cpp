#include "RyQListBox.h"

#include <QScrollBar>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQListBoxItemDelegate.h"
#include "RyQListBoxRefreshablePixmap.h"

RyQListBox::RyQListBox(QWidget *parent, const char *name, Qt::WindowFlags flags)
  : QListWidget(parent), myIsRefreshConnected(false)
{
  if (flags != Qt::WindowFlags())
    setWindowFlags(flags);
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setItemDelegate(new RyQListBoxItemDelegate(this));
  connect(this, &QListWidget::currentRowChanged, this,
          [this](int row) { emit highlighted(row); });
  connect(this, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem *current, QListWidgetItem *) { emit highlighted(current); });
}

RyQListBox::~RyQListBox() = default;

void RyQListBox::connectRefreshPixmaps()
{
  if (myIsRefreshConnected)
    return;
  connect(RyQEnv::getIt(), &RyQEnv::iconPathChanged, this, &RyQListBox::refreshPixmaps);
  myIsRefreshConnected = true;
}

void RyQListBox::insertRefreshableItem(const QString &fileName,
                                       const QString &relPathName, int index)
{
  connectRefreshPixmaps();
  const QPixmap pixmap = RyQEnv::getIt()->getPixmap(fileName, relPathName);
  auto *item = new RyQListBoxRefreshablePixmap(pixmap, fileName, relPathName);
  insertItem(index < 0 ? count() : index, item);
}

void RyQListBox::insertRefreshableItem(const QString &fileName,
                                       const QString &relPathName,
                                       const QString &text, int index)
{
  connectRefreshPixmaps();
  const QPixmap pixmap = RyQEnv::getIt()->getPixmap(fileName, relPathName);
  auto *item = new RyQListBoxRefreshablePixmap(pixmap, fileName, relPathName, text);
  insertItem(index < 0 ? count() : index, item);
}

void RyQListBox::changeRefreshableItem(const QString &fileName,
                                       const QString &relPathName, int index)
{
  changeRefreshableItem(fileName, relPathName, QString(), index);
}

void RyQListBox::changeRefreshableItem(const QString &fileName,
                                       const QString &relPathName,
                                       const QString &text, int index)
{
  if (index < 0 || index >= count())
    return;
  connectRefreshPixmaps();
  const QPixmap pixmap = RyQEnv::getIt()->getPixmap(fileName, relPathName);
  auto *item = text.isEmpty()
                   ? new RyQListBoxRefreshablePixmap(pixmap, fileName, relPathName)
                   : new RyQListBoxRefreshablePixmap(pixmap, fileName, relPathName, text);
  const bool wasSelected = QListWidget::item(index)->isSelected();
  delete takeItem(index);
  insertItem(index, item);
  item->setSelected(wasSelected);
  setCurrentRow(index);
}

void RyQListBox::updateItem(QListWidgetItem *item)
{
  if (item != nullptr && item->listWidget() == this)
    viewport()->update(visualItemRect(item));
}

void RyQListBox::refreshPixmaps()
{
  const int current = currentRow();
  for (int i = 0; i < count(); ++i)
  {
    auto *named = dynamic_cast<RyQListBoxRefreshablePixmap *>(QListWidget::item(i));
    if (named == nullptr)
      continue;
    // Copies: the item is deleted on the way.
    const QString fileName = named->getFileName();
    const QString relPathName = named->getRelPathName();
    const QString text = named->text();
    changeRefreshableItem(fileName, relPathName, text, i);
  }
  setCurrentRow(current);
}

void RyQListBox::refreshHighlighted()
{
  emit highlighted(currentRow());
  emit highlighted(currentItem());
}

int RyQListBox::topItem() const
{
  if (count() == 0)
    return -1;
  for (int i = 0; i < count(); ++i)
  {
    const QRect rect = visualItemRect(QListWidget::item(i));
    if (rect.bottom() >= 0)
      return i;
  }
  return count() - 1;
}

int RyQListBox::numItemsVisible() const
{
  const QRect view = viewport()->rect();
  int visible = 0;
  for (int i = 0; i < count(); ++i)
  {
    const QListWidgetItem *it = QListWidget::item(i);
    if (!it->isHidden() && visualItemRect(it).intersects(view))
      ++visible;
  }
  return visible;
}

void RyQListBox::setTopItem(int index)
{
  if (index < 0 || index >= count())
    return;
  scrollToItem(QListWidget::item(index), QAbstractItemView::PositionAtTop);
}

void RyQListBox::pageDown()
{
  if (count() == 0)
    return;
  int target = topItem() + numItemsVisible() - 1;
  if (target >= count())
    target = count() - 1;
  setTopItem(target);
}

void RyQListBox::pageUp()
{
  if (count() == 0)
    return;
  int target = topItem() - numItemsVisible() + 1;
  if (target < 0)
    target = 0;
  setTopItem(target);
}
