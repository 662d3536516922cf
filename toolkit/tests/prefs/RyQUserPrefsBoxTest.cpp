// Preference pages: saving a working copy into the persistent set,
// resetting it, and the number fields.

#include <gtest/gtest.h>

#include <QLineEdit>

#include "RyQTestWarnings.h"
#include "RyQTestHistoryPage.h"

namespace {
// Exercises a preference page between two sets: the working one that its widgets edit and the
// persistent one behind it. Saving copies working to persistent and writes the store, and
// resetting copies the other way and fills the widgets again. The number field helpers are tested
// on a bare line edit, with their reports counted.
class UserPrefsBoxTest : public RyQPrefsPageTest
{
};
} // namespace


TEST_F(UserPrefsBoxTest, SavingCopiesTheWorkingSetIntoThePersistentOneAndStoresIt)
{
  HistoryPage page(myWorking.get(), myPersistent.get());
  myWorking->setCurrent("edited");
  page.savePrefs();
  EXPECT_EQ(QString("edited"), myPersistent->getCurrent());
  EXPECT_EQ(QString("edited"), store()->value("Servers/current").toString());

  myWorking->setCurrent("changed my mind");
  page.resetPrefs();
  EXPECT_EQ(QString("edited"), myWorking->getCurrent());
  // Only resetPrefs() counts here, since saving does not fill the widgets.
  EXPECT_EQ(1, page.myFillCount) << "the widgets show the values again";
  EXPECT_EQ(myWorking.get(), page.getUserPrefs());
}

TEST_F(UserPrefsBoxTest, WithoutAPersistentSetNothingIsStored)
{
  HistoryPage page(myWorking.get(), nullptr);
  myWorking->setCurrent("edited");
  page.savePrefs();
  EXPECT_TRUE(store()->allKeys().isEmpty());
  // With no persistent set there is nothing to copy back, so the edit stays, but the widgets are
  // still filled again.
  page.resetPrefs();
  EXPECT_EQ(QString("edited"), myWorking->getCurrent());
  EXPECT_EQ(1, page.myFillCount);
  EXPECT_EQ(QString("saved"), myPersistent->getCurrent());
}

TEST_F(UserPrefsBoxTest, NumberFieldsReadZeroForNothingAndReportNonsense)
{
  struct Case
  {
    const char *text;
    int intValue;
    double doubleValue;
    int reports; // of both reads together
  };
  // Both reads refuse "12a", which makes two reports. For "2.5" only the integer read fails, hence
  // 0, 2.5 and one report. Empty text counts as zero without a report.
  const Case cases[] = {
      {"", 0, 0, 0}, {"42", 42, 42, 0}, {"-7", -7, -7, 0},
      {"12a", 0, 0, 2}, {"2.5", 0, 2.5, 1},
  };
  HistoryPage page(myWorking.get(), myPersistent.get());
  QLineEdit edit;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    edit.setText(c.text);
    RyQTestWarnings messages;
    EXPECT_EQ(c.intValue, page.getLineEditInt(&edit));
    EXPECT_DOUBLE_EQ(c.doubleValue, page.getLineEditDouble(&edit));
    EXPECT_EQ(c.reports, messages.assertCount("ok"));
  }

  page.setLineEditInt(&edit, -300);
  EXPECT_EQ(QString("-300"), edit.text());
  // The text keeps six significant digits, so 0.1234567 is rounded to 0.123457.
  page.setLineEditDouble(&edit, 0.1234567);
  EXPECT_EQ(QString("0.123457"), edit.text());

  RyQTestWarnings messages;
  EXPECT_EQ(0, page.getLineEditInt(nullptr));
  EXPECT_EQ(0, page.getLineEditDouble(nullptr));
  page.setLineEditInt(nullptr, 1);
  page.setLineEditDouble(nullptr, 1);
  EXPECT_EQ(4, messages.assertCount("lineEdit != NULL"));
}
