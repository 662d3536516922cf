// The labelled slider (ends written under it, the value above the handle)
// and the labelled combo box.

#include <gtest/gtest.h>

#include <QApplication>

#include "RyQComboBox.h"
#include "RyQLabel.h"
#include "RyQLabelComboBox.h"
#include "RyQLabelSlider.h"
#include "RyQSlider.h"
#include "RyQWidgetTestInput.h"

using namespace RyQWidgetTestInput;

TEST(RyQLabelSlider, TheCurrentValueMovesWithTheHandle)
{
  // The inner slider is expected to be horizontal even though Qt::Vertical is passed here.
  RyQLabelSlider slider(0, 100, 10, 0, Qt::Vertical);
  slider.resize(300, 60);
  slider.show();
  pump();
  EXPECT_EQ(slider.getSlider()->orientation(), Qt::Horizontal);
  EXPECT_EQ(slider.getMinText(), "0");
  EXPECT_EQ(slider.getMaxText(), "100");
  EXPECT_EQ(slider.currentLabel()->text(), "0");
  // The label follows the handle through its indent, so a higher value must give a larger indent.
  // The slider is sized and shown first because the handle's position depends on its width.
  const int leftIndent = slider.currentLabel()->indent();
  slider.getSlider()->setValue(80);
  EXPECT_EQ(slider.currentLabel()->text(), "80");
  EXPECT_GT(slider.currentLabel()->indent(), leftIndent);

  slider.setCurrentVisible(false);
  slider.getSlider()->setValue(30);
  EXPECT_EQ(slider.currentLabel()->text(), "80") << "a hidden value is left alone";
  // Showing the value again must fetch it from the slider: the change to 30 was not written while
  // the label was hidden, and no further valueChanged signal arrives.
  slider.setCurrentVisible(true);
  EXPECT_EQ(slider.currentLabel()->text(), "30");

  slider.setMinMaxText(QStringLiteral("slow"), QStringLiteral("fast"));
  EXPECT_EQ(slider.getMinText(), "slow");
  EXPECT_EQ(slider.getMaxText(), "fast");
  EXPECT_TRUE(slider.isMinMaxVisible());
  EXPECT_TRUE(slider.isCurrentVisible());
}

TEST(RyQLabelComboBox, ForwardsToItsComboBoxAndFollowsTheLayoutDirection)
{
  RyQLabelComboBox box(QStringLiteral("&Mode:"));
  // The buddy is what makes the label's Alt+M shortcut move the focus to the combo box.
  EXPECT_EQ(box.label()->buddy(), box.comboBox());
  EXPECT_FALSE(box.editable());
  box.insertItem(QStringLiteral("a"));
  box.insertItem(QStringLiteral("c"));
  // Inserting at index 1 turns a, c into a, b, c, so index 2 below is c; once item 0 is removed, b
  // moves up to index 0.
  box.insertItem(QStringLiteral("b"), 1);
  EXPECT_EQ(box.text(1), "b");
  box.setCurrentItem(2);
  EXPECT_EQ(box.currentText(), "c");
  box.setCurrentText(QStringLiteral("a"));
  EXPECT_EQ(box.currentItem(), 0);
  box.removeItem(0);
  EXPECT_EQ(box.text(0), "b");
  EXPECT_EQ(box.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

  RyQLabelComboBox editable(QStringLiteral("Name"), true);
  EXPECT_TRUE(editable.editable());
  EXPECT_NE(editable.lineEdit(), nullptr);

  // The direction holds for the whole application and is set before the box is built. It must be
  // put back at the end, or widgets in later tests would be mirrored too. The check in between is
  // an EXPECT, which does not leave the test early.
  QApplication::setLayoutDirection(Qt::RightToLeft);
  RyQLabelComboBox rightToLeft(QStringLiteral("Label"));
  rightToLeft.show();
  pump();
  EXPECT_GT(rightToLeft.label()->x(), rightToLeft.comboBox()->x());
  QApplication::setLayoutDirection(Qt::LeftToRight);
}
