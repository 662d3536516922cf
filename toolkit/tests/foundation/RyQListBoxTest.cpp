// The toolkit's list box and items: named items reloaded from a new icon
// directory, paging, the shared item margin and separators.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "RyQListBox.h"
#include "RyQListBoxPixmap.h"
#include "RyQListBoxRefreshablePixmap.h"
#include "RyQListBoxText.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestIconDirs.h"
#include "RyQTestWarnings.h"

namespace {

// Gives -1 both for a row that holds no pixmap item and for a null pixmap, so a failed load shows
// up as a wrong side in the comparison instead of a crash. Only the width is measured.
int itemSide(RyQListBox &list, int row)
{
  auto *item = dynamic_cast<RyQListBoxPixmap *>(list.item(row));
  return (item == nullptr || item->pixmap().isNull()) ? -1 : item->pixmap().width();
}

/// A list of count text items showing exactly visible of them.
void fillList(RyQListBox &list, int count, int visible)
{
  for (int i = 0; i < count; ++i)
    new RyQListBoxText(&list, QString::number(i));
  // Needs a count of at least 1, since row 0 is measured. The cast holds because the loop fills an
  // empty list with text items only.
  const int itemHeight = list.item(0)->sizeHint().isValid()
                             ? list.item(0)->sizeHint().height()
                             : static_cast<RyQListBoxText *>(list.item(0))->height(&list);
  list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // The frame takes room at the top and the bottom: six rows of 17 pixels in a frame of 1 need 6 *
  // 17 + 2 = 104.
  list.resize(120, itemHeight * visible + 2 * list.frameWidth());
  list.show();
}

} // namespace

TEST(RyQListBox, NamedItemsComeBackFromANewIconDirectoryInTheirPlaces)
{
  RyQTestEnv env;
  RyQTestIconDirs icons;
  // Set before the items are inserted, so that they first load from directory 1.
  env.setIconPath(icons.path(1));
  RyQListBox list;
  list.insertRefreshableItem(QStringLiteral("a.png"), QStringLiteral("test/"));
  new RyQListBoxText(&list, QStringLiteral("plain"));
  list.insertRefreshableItem(QStringLiteral("b.png"), QStringLiteral("test/"),
                             QStringLiteral("with text"), -1);
  // Row 2 is a named item, so the check of the current row below shows that the selection outlives
  // the item's replacement.
  list.setCurrentRow(2);
  // Kept only to compare addresses; it must not be dereferenced once the path changes, as the item
  // is replaced then.
  QListWidgetItem *oldNamed = list.item(0);
  QListWidgetItem *plain = list.item(1);

  // Nothing is called on the list itself: the change of path alone has to reach it.
  env.setIconPath(icons.path(2));
  ASSERT_EQ(3, list.count());
  EXPECT_EQ(RyQTestIconDirs::side("a", 2), itemSide(list, 0));
  EXPECT_EQ(RyQTestIconDirs::side("b", 2), itemSide(list, 2));
  EXPECT_NE(oldNamed, list.item(0)) << "a named item is replaced";
  EXPECT_EQ(plain, list.item(1)) << "other items stay";
  EXPECT_TRUE(list.item(0)->text().isEmpty());
  EXPECT_EQ(QStringLiteral("with text"), list.item(2)->text());
  EXPECT_EQ(2, list.currentRow());

  // Changing an item by name makes it current; outside the list nothing.
  list.changeRefreshableItem(QStringLiteral("b.png"), QStringLiteral("test/"), 0);
  EXPECT_EQ(0, list.currentRow());
  EXPECT_EQ(RyQTestIconDirs::side("b", 2), itemSide(list, 0));
  list.changeRefreshableItem(QStringLiteral("a.png"), QStringLiteral("test/"), 9);
  EXPECT_EQ(3, list.count());
}

TEST(RyQListBox, PagesByTheItemsInView)
{
  RyQListBox list;
  fillList(list, 20, 6);
  ASSERT_EQ(6, list.numItemsVisible());
  EXPECT_EQ(0, list.topItem());

  list.pageDown();
  // A page is one row less than the six in view, so the last row seen becomes the first: 0, 5, 10.
  EXPECT_EQ(5, list.topItem());
  list.pageDown();
  EXPECT_EQ(10, list.topItem());
  // A full page up from row 2 would end at -3; the view stops at 0.
  list.setTopItem(2);
  list.pageUp();
  EXPECT_EQ(0, list.topItem());
  EXPECT_EQ(-1, list.currentRow()) << "paging moves the view, not the current item";
}

TEST(RyQListBox, RefreshHighlightedAnnouncesTheCurrentItemAgain)
{
  RyQListBox list;
  new RyQListBoxText(&list, QStringLiteral("one"));
  new RyQListBoxText(&list, QStringLiteral("two"));
  // Done before the spies exist, so they count only what refreshHighlighted() emits.
  list.setCurrentRow(1);
  RyQSignalSpy byIndex(&list, qOverload<int>(&RyQListBox::highlighted));
  RyQSignalSpy byItem(&list, qOverload<QListWidgetItem *>(&RyQListBox::highlighted));
  list.refreshHighlighted();
  ASSERT_EQ(1, byIndex.size());
  EXPECT_EQ(1, byIndex[0][0].toInt());
  ASSERT_EQ(1, byItem.size());
  EXPECT_EQ(list.item(1), byItem[0][0].value<QListWidgetItem *>());
}

TEST(RyQListBoxItems, TheSharedMarginMakesEveryItemTaller)
{
  RyQTestWarnings warnings;
  RyQListBox list;
  auto *text = new RyQListBoxText(&list, QStringLiteral("text"));
  QPixmap pixmap(20, 9);
  pixmap.fill(Qt::red);
  auto *withPixmap = new RyQListBoxPixmap(&list, pixmap, QStringLiteral("label"));
  const QFontMetrics metrics(list.font());
  EXPECT_EQ(metrics.lineSpacing() + 2, text->height(&list));
  EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("text")) + 6, text->width(&list));
  EXPECT_EQ(20 + metrics.horizontalAdvance(QStringLiteral("label")) + 6, withPixmap->width(&list));
  const int textHeight = text->height(&list);
  const int pixmapHeight = withPixmap->height(&list);

  RyQListBoxText::setItemMargin(4);
  // The margin counts above and below the content, so 4 adds 8.
  EXPECT_EQ(textHeight + 8, text->height(&list));
  EXPECT_EQ(pixmapHeight + 8, withPixmap->height(&list));
  // A negative margin is reported once and leaves the 4 in place.
  RyQListBoxText::setItemMargin(-1);
  EXPECT_EQ(4, RyQListBoxText::getItemMargin());
  EXPECT_EQ(1, warnings.assertCount("margin >= 0"));
  // The margin is static and would otherwise carry over into later tests.
  RyQListBoxText::setItemMargin(0);

  EXPECT_EQ(RyQListBoxText::RTTI, text->type());
  EXPECT_EQ(RyQListBoxPixmap::RTTI, withPixmap->type());
}

TEST(RyQListBoxItems, SeparatorsAreDrawnAlongTheBottomEdgeWhenAskedFor)
{
  RyQListBox list;
  list.resize(100, 100);
  // An empty text leaves no glyphs that could colour the sampled pixels.
  auto *text = new RyQListBoxText(&list, QString());
  const int height = text->height(&list);
  // Each call paints the item on a fresh white image of its own height and samples the middle
  // column.
  auto rowColor = [&](int y) {
    QImage image(100, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text->paint(&painter);
    painter.end();
    return QColor(image.pixel(50, y));
  };
  EXPECT_EQ(QColor(Qt::white), rowColor(height - 1));
  RyQListBoxText::setDrawSeparators(true);
  EXPECT_NE(QColor(Qt::white), rowColor(height - 1));
  // The separator is one pixel thick: at a height of 17, row 16 is coloured and row 15 stays
  // white.
  EXPECT_EQ(QColor(Qt::white), rowColor(height - 2));
  RyQListBoxText::setDrawSeparators(false);
}
