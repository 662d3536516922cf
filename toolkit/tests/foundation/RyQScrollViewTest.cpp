// The collapsible scroll view and the scroll label.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QResizeEvent>

#include "RyQScrollLabel.h"
#include "RyQScrollView.h"
#include "RyQTestWarnings.h"

TEST(RyQScrollView, AnnouncesCollapsingWhateverItsFlag)
{
  struct Case
  {
    bool isCollapsible;
    QSize size;
    bool isCollapsed;
  };
  // A side of 1 or 0 counts as collapsed, whichever side it is, while 2 by 2 does not. The flag
  // makes no difference to the signal.
  const Case cases[] = {
      {true, QSize(1, 50), true},   {true, QSize(50, 0), true},
      {false, QSize(1, 50), true},  {true, QSize(2, 2), false},
      {false, QSize(80, 40), false},
  };
  for (const Case &c : cases)
  {
    RyQTestWarnings warnings;
    RyQScrollView view(nullptr, nullptr, Qt::WindowFlags(), c.isCollapsible);
    int collapsed = 0;
    QObject::connect(&view, &RyQScrollView::collapsed, &view, [&collapsed]() { ++collapsed; });
    QResizeEvent resize(c.size, QSize(100, 100));
    // sendEvent() delivers the event before it returns, so the view need not be shown and the
    // counter can be read at once.
    QCoreApplication::sendEvent(&view, &resize);
    EXPECT_EQ(c.isCollapsed ? 1 : 0, collapsed) << c.size.width() << "x" << c.size.height();
    EXPECT_EQ(c.isCollapsed ? 1 : 0,
              warnings.debugCount(QStringLiteral("RyQScrollView::resizeEvent() collapsed")));
  }

  RyQScrollView collapsible(nullptr, nullptr, Qt::WindowFlags(), true);
  // A minimum of zero lets a layout shrink the collapsible view to nothing; the fixed view keeps a
  // real minimum.
  EXPECT_EQ(QSize(0, 0), collapsible.minimumSizeHint());
  RyQScrollView fixed(nullptr, nullptr, Qt::WindowFlags(), false);
  EXPECT_NE(QSize(0, 0), fixed.minimumSizeHint());
}

TEST(RyQScrollLabel, ShowsPlainReadOnlyTextInALowFramelessArea)
{
  QWidget parent;
  RyQScrollLabel label(&parent);
  // Before any text is set, the label holds two line breaks, that is, three empty lines.
  EXPECT_EQ(QStringLiteral("\n\n"), label.toPlainText());
  EXPECT_EQ(45, label.maximumHeight());
  EXPECT_TRUE(label.isReadOnly());
  EXPECT_EQ(QFrame::NoFrame, label.frameShape());

  // A server's text is never read as markup.
  label.setText(QStringLiteral("<b>stop</b> &amp; go"));
  // The tags and the entity come back unchanged. Read as markup, the text would come back as "stop
  // & go".
  EXPECT_EQ(QStringLiteral("<b>stop</b> &amp; go"), label.toPlainText());
}
