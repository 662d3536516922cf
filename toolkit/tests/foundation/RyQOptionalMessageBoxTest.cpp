// Messages the user can switch off: the caller's flag, the named state
// under "/Messages", the one button left usable while the check box is
// ticked.

#include <gtest/gtest.h>

#include <QSettings>
#include <memory>

#include "RyQCheckBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPushButton.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

class OptionalMessageTest : public ::testing::Test
{
protected:
  void TearDown() override { RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook()); }

  /// Answers with the button and, when asked, ticks the check box first.
  void answer(int button, bool isTick)
  {
    RyQMessageBox::setAnswerHook([this, button, isTick](RyQMessageBox *box) {
      ++myShown;
      myHadCheckBox = (box->doNotShowCheckBox() != nullptr);
      if (isTick && box->doNotShowCheckBox() != nullptr)
        box->doNotShowCheckBox()->setChecked(true);
      return button;
    });
  }

  bool storedValue(const QString &key)
  {
    std::unique_ptr<QSettings> settings(myEnv.createSettings());
    return settings->value(QStringLiteral("Messages/") + key, true).toBool();
  }

  RyQTestEnv myEnv;
  int myShown = 0;
  bool myHadCheckBox = false;
};

} // namespace

TEST_F(OptionalMessageTest, ATickedNamedMessageIsSkippedUntilReset)
{
  const QString key = QStringLiteral("uploadWarning");
  answer(1, true);
  EXPECT_EQ(1, RyQOptionalMessageBox::warning(key, nullptr, "Editor", "Uploading...",
                                              "OK", "Cancel"));
  EXPECT_EQ(1, myShown);
  EXPECT_TRUE(myHadCheckBox);
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage(key));
  EXPECT_FALSE(storedValue(key));

  // Switched off: the default button comes back at once.
  EXPECT_EQ(0, RyQOptionalMessageBox::warning(key, nullptr, "Editor", "Uploading...",
                                              "OK", "Cancel", 0));
  EXPECT_EQ(1, myShown);

  RyQOptionalMessageBox::setMessageChoice(key, 2);
  RyQOptionalMessageBox::resetShowMessages();
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage(key));
  EXPECT_EQ(2, RyQOptionalMessageBox::getMessageChoice(key)) << "choices are kept";
  answer(0, false);
  RyQOptionalMessageBox::warning(key, nullptr, "Editor", "Uploading...");
  EXPECT_EQ(2, myShown);
  EXPECT_TRUE(storedValue(key));
}

TEST_F(OptionalMessageTest, AnEmptyKeyIsAlwaysShownWithoutACheckBox)
{
  // Every kind of box; a box without a key is no fault (the editor warns
  // so of a robot that runs its central server's map).
  RyQTestWarnings warnings;
  answer(0, true);
  for (int run = 0; run < 2; ++run)
  {
    RyQOptionalMessageBox::information(QString(), nullptr, "Editor", "Hello");
    RyQOptionalMessageBox::warning(QString(), nullptr, "Editor", "Careful");
    RyQOptionalMessageBox::question(QString(), nullptr, "Editor", "Sure?", "Yes", "No");
  }
  EXPECT_EQ(6, myShown);
  EXPECT_FALSE(myHadCheckBox);
  EXPECT_EQ(warnings.assertLines(), "");
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage(QString()));
  EXPECT_EQ(-1, RyQOptionalMessageBox::getMessageChoice(QString()));
}

TEST_F(OptionalMessageTest, TheCallersFlagFollowsTheCheckBox)
{
  bool showAgain = true;
  answer(0, true);
  RyQOptionalMessageBox::information(&showAgain, nullptr, "Editor", "Note this.");
  EXPECT_EQ(1, myShown);
  EXPECT_FALSE(showAgain);
  EXPECT_EQ(2, RyQOptionalMessageBox::information(&showAgain, nullptr, "Editor",
                                                  "Note this.", "A", "B", "C", 2));
  EXPECT_EQ(1, myShown);

  // Nothing of the flag form reaches the settings store.
  std::unique_ptr<QSettings> settings(myEnv.createSettings());
  settings->beginGroup(QStringLiteral("Messages"));
  EXPECT_TRUE(settings->childKeys().isEmpty());
}

TEST_F(OptionalMessageTest, TickingLeavesOnlyTheDoNotShowButtonUsable)
{
  bool showAgain = true;
  RyQOptionalMessageBox box(&showAgain);
  box.setButtonText(0, QStringLiteral("Yes"));
  box.setButtonText(1, QStringLiteral("No"));
  box.setButtonText(2, QStringLiteral("Ask later"));
  box.setDoNotShowButton(1);
  box.show();
  ASSERT_NE(nullptr, box.doNotShowCheckBox());
  EXPECT_FALSE(box.doNotShowCheckBox()->isChecked());

  box.doNotShowCheckBox()->setChecked(true);
  EXPECT_FALSE(box.button(0)->isEnabled());
  EXPECT_TRUE(box.button(1)->isEnabled());
  EXPECT_FALSE(box.button(2)->isEnabled());
  EXPECT_FALSE(showAgain);

  box.doNotShowCheckBox()->setChecked(false);
  EXPECT_TRUE(box.button(0)->isEnabled());
  EXPECT_TRUE(box.button(2)->isEnabled());
  EXPECT_TRUE(showAgain);

  // A flag that is already false starts the box ticked.
  bool off = false;
  RyQOptionalMessageBox ticked(&off);
  EXPECT_TRUE(ticked.doNotShowCheckBox()->isChecked());
}

TEST_F(OptionalMessageTest, ANamedMessageStartingSwitchedOffIsStoredSoOnHiding)
{
  const QString key = QStringLiteral("mapCheck");
  answer(0, false);
  RyQOptionalMessageBox::question(key, nullptr, "Editor", "Check the map?", "Yes", "No",
                                  QString(), 0, 1, Qt::PlainText, false);
  EXPECT_EQ(1, myShown);
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage(key));
}
