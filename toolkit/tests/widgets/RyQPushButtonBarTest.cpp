// The push-button bar: buttons laid out in creation order, at the right end
// when the bar stretches first, all of one size that only grows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QVBoxLayout>

#include "RyQTestWarnings.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

namespace {

// Posted events, such as the layout requests a widget posts to itself, go out first; then the rest
// of the queue is handled. Sizes and positions are only worth reading after this has run.
void pump()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

/// A dialog-like window holding only the bar, 400 pixels wide.
struct Window
{
  // The bar is a child of the window and also sits in its layout. With margins of 0, the bar takes
  // the whole width, so a button's x counts from the window's left edge too.
  explicit Window(bool isHorizontal = true, bool isStretchFirst = true)
  {
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    bar = new RyQPushButtonBar(&window, nullptr, isHorizontal, isStretchFirst);
    layout->addWidget(bar);
  }
  void show()
  {
    // The height follows the contents but the width does not, which leaves spare room for the
    // stretch to take up.
    window.resize(400, window.sizeHint().height());
    window.show();
    pump();
  }
  QWidget window;
  // Owned by the window as its child, so it goes when the window does.
  RyQPushButtonBar *bar;
};

} // namespace

TEST(RyQPushButtonBar, PutsItsButtonsAtTheRightEndAllOfOneSize)
{
  Window w;
  auto *ok = new RyQPushButton(QStringLiteral("OK"), w.bar);
  auto *cancel = new RyQPushButton(QStringLiteral("Cancel and forget"), w.bar);
  w.show();

  EXPECT_EQ(ok->size(), cancel->size());
  // The common width comes from the widest size hint, here that of the long text.
  EXPECT_GE(ok->width(), cancel->sizeHint().width());
  // The gap runs from the right edge of the first button to the left edge of the second.
  EXPECT_EQ(12, cancel->x() - (ok->x() + ok->width()));
  // A margin of 6 stays free on the right: in a bar 400 wide the last button ends at 394.
  EXPECT_EQ(w.bar->width() - 6, cancel->x() + cancel->width());
  EXPECT_EQ(6, ok->y());
  EXPECT_EQ(QSizePolicy::Minimum, ok->sizePolicy().horizontalPolicy());
  EXPECT_EQ(QSizePolicy::Fixed, ok->sizePolicy().verticalPolicy());
  EXPECT_EQ(QSizePolicy::Fixed, w.bar->sizePolicy().verticalPolicy());
}

TEST(RyQPushButtonBar, WithoutStretchTheFirstButtonLeads)
{
  Window w(true, false);
  auto *ok = new RyQPushButton(QStringLiteral("OK"), w.bar);
  w.show();
  // A stretch would be a layout item of its own, so a count of 1 rules it out.
  ASSERT_EQ(1, w.bar->layout()->count());
  EXPECT_EQ(ok, w.bar->layout()->itemAt(0)->widget());
}

TEST(RyQPushButtonBar, AVerticalBarNeverStretches)
{
  // The stretch is asked for here, yet the layout below holds just the two buttons.
  RyQPushButtonBar bar(nullptr, nullptr, false, true);
  new RyQPushButton(QStringLiteral("Up"), &bar);
  new RyQPushButton(QStringLiteral("Down"), &bar);
  bar.adjustSize();
  ASSERT_NE(nullptr, bar.layout());
  EXPECT_EQ(2, bar.layout()->count());
  EXPECT_EQ(QSizePolicy::Fixed, bar.sizePolicy().horizontalPolicy());
  EXPECT_EQ(QSizePolicy::Preferred, bar.sizePolicy().verticalPolicy());
}

TEST(RyQPushButtonBar, SizesNestedButtonsTooButOnlyGivesDirectOnesTheirPolicy)
{
  Window w;
  auto *direct = new RyQPushButton(QStringLiteral("A very long label indeed"), w.bar);
  auto *box = new QWidget(w.bar);
  new QHBoxLayout(box);
  auto *nested = new RyQPushButton(QStringLiteral("X"), box);
  // A plain QWidget does not gather its children into its layout, so the nested button is added by
  // hand.
  box->layout()->addWidget(nested);
  w.show();

  EXPECT_EQ(direct->width(), nested->width());
  // The nested button gets the common size but keeps a Fixed policy, while the direct child is
  // given Minimum.
  EXPECT_EQ(QSizePolicy::Fixed, nested->sizePolicy().horizontalPolicy());
  EXPECT_EQ(QSizePolicy::Minimum, direct->sizePolicy().horizontalPolicy());
}

TEST(RyQPushButtonBar, TheCommonSizeOnlyGrows)
{
  Window w;
  auto *ok = new RyQPushButton(QStringLiteral("OK"), w.bar);
  auto *cancel = new RyQPushButton(QStringLiteral("Cancel"), w.bar);
  w.show();
  const QSize common = ok->size();

  // A new text changes no size.
  cancel->setText(QStringLiteral("Cancel everything that was ever started"));
  // Calling show() on a visible window does nothing. Hiding it first makes the next show a real
  // one, which is when the bar compares its buttons again.
  w.window.hide();
  w.show();
  EXPECT_EQ(common, cancel->size());

  // A wider button added later raises the size of all at the next show.
  auto *wide = new RyQPushButton(QStringLiteral("A much wider button than the others"), w.bar);
  w.window.hide();
  w.show();
  EXPECT_GT(ok->width(), common.width());
  EXPECT_EQ(wide->size(), ok->size());
  EXPECT_EQ(wide->size(), cancel->size());

  // Taking it away again shrinks nothing.
  const QSize grown = ok->size();
  // Deleting a child widget also takes it out of its parent and layout, so the bar holds two
  // buttons at the next show.
  delete wide;
  w.window.hide();
  w.show();
  EXPECT_EQ(grown, ok->size());
}

TEST(RyQPushButtonBar, NegativeDefaultsAreRefused)
{
  RyQTestWarnings warnings;
  // The defaults are static and shared by all bars, so their values are read first, both to
  // compare with and to put back later.
  const int spacing = RyQPushButtonBar::getDefaultSpacing();
  const int margin = RyQPushButtonBar::getDefaultMargin();
  RyQPushButtonBar::setDefaultSpacing(-1);
  RyQPushButtonBar::setDefaultMargin(-3);
  EXPECT_EQ(spacing, RyQPushButtonBar::getDefaultSpacing());
  EXPECT_EQ(margin, RyQPushButtonBar::getDefaultMargin());
  EXPECT_EQ(1, warnings.assertCount("spacing >= 0"));
  EXPECT_EQ(1, warnings.assertCount("margin >= 0"));

  // A new default reaches only bars made afterwards.
  RyQPushButtonBar before;
  RyQPushButtonBar::setDefaultSpacing(20);
  RyQPushButtonBar after;
  // Put back at once, so that later tests find the usual default. The second bar still has 20
  // below, which shows that a bar takes its spacing when it is made.
  RyQPushButtonBar::setDefaultSpacing(spacing);
  EXPECT_EQ(spacing, before.layout()->spacing());
  EXPECT_EQ(20, after.layout()->spacing());
}

TEST(RyQPushButtonBar, ASpacingGoesAfterTheButtonsMadeSoFar)
{
  RyQPushButtonBar bar(nullptr, nullptr, true, false);
  new RyQPushButton(QStringLiteral("One"), &bar);
  bar.addSpacing(30);
  new RyQPushButton(QStringLiteral("Two"), &bar);
  bar.adjustSize();
  ASSERT_EQ(3, bar.layout()->count());
  // A spacing item has no widget. Without a leading stretch the items are One, the spacing and
  // Two, so the spacing has index 1.
  EXPECT_EQ(nullptr, bar.layout()->itemAt(1)->widget());
  EXPECT_EQ(30, bar.layout()->itemAt(1)->sizeHint().width());
}
