// The single-page dialog: one page, OK only for verified input, Cancel
// shows the saved values again.

#include <gtest/gtest.h>

#include "RyQTestWarnings.h"
#include "RyQTestHistoryPage.h"
#include "RyQUserPrefsSingleDialog.h"

namespace {
// Follows one page through the single-page dialog: it is handed over once, verified on OK, and
// refilled from the persistent set on Cancel. A refused page leaves the dialog open and both the
// persistent set and the store untouched. The fixture supplies a working and a persistent set that
// start equal at "saved".
class UserPrefsSingleDialogTest : public RyQPrefsPageTest
{
};
} // namespace

TEST_F(UserPrefsSingleDialogTest, TheDialogTakesOnePage)
{
  RyQUserPrefsSingleDialog dialog("Advanced");
  EXPECT_EQ(QString("Advanced"), dialog.windowTitle());
  auto *page = new HistoryPage(myWorking.get(), myPersistent.get());
  EXPECT_TRUE(dialog.setPrefsBox(page));
  // The dialog becomes the page's parent, so Qt deletes the page with it and the test must not.
  EXPECT_EQ(&dialog, page->parentWidget());

  RyQTestWarnings messages;
  // This page can live on the stack because the dialog refuses it and does not take it over.
  HistoryPage second(myWorking.get(), myPersistent.get());
  EXPECT_FALSE(dialog.setPrefsBox(&second));
  RyQUserPrefsSingleDialog empty("Empty");
  EXPECT_FALSE(empty.setPrefsBox(nullptr));
  // Two refusals, one for a second page and one for a null page, report the same condition.
  EXPECT_EQ(2, messages.assertCount(
                   "(myLayout != NULL) && (myPrefsBox == NULL) && (box != NULL)"));
}

TEST_F(UserPrefsSingleDialogTest, OkSavesOnlyVerifiedInputAndCancelShowsTheSavedValues)
{
  RyQUserPrefsSingleDialog dialog("Advanced");
  auto *page = new HistoryPage(myWorking.get(), myPersistent.get());
  dialog.setPrefsBox(page);
  dialog.show();

  myWorking->setCurrent("edited");
  page->myIsInputOk = false;
  dialog.accept();
  EXPECT_TRUE(page->myWasTold);
  EXPECT_TRUE(dialog.isVisible()) << "refused input keeps the dialog open";
  EXPECT_EQ(QString("saved"), myPersistent->getCurrent());
  EXPECT_TRUE(store()->allKeys().isEmpty());

  page->myIsInputOk = true;
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ(QString("edited"), myPersistent->getCurrent());
  EXPECT_EQ(QString("edited"), store()->value("Servers/current").toString());

  dialog.show();
  myWorking->setCurrent("abandoned");
  dialog.reject();
  EXPECT_EQ(QDialog::Rejected, dialog.result());
  // Cancel returns to "edited", the value accepted last, and not to the "saved" of the start.
  EXPECT_EQ(QString("edited"), myWorking->getCurrent());
}
