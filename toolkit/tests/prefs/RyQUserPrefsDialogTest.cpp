// The tabbed preferences dialog: its standard pages, OK, Cancel, the reset
// to defaults (which Cancel undoes), and verification when leaving a tab.

#include <gtest/gtest.h>

#include <QPushButton>
#include <functional>
#include <QTabWidget>

#include "RyQCheckBox.h"
#include "RyQClientRobotPrefsBox.h"
#include "RyQComboBox.h"
#include "RyQConfigDialog.h"
#include "RyQConfigUserPrefs.h"
#include "RyQJoystick.h"
#include "RyQJoystickPrefsBox.h"
#include "RyQLabelSlider.h"
#include "RyQLineEdit.h"
#include "RyQLocationPrefsBox.h"
#include "RyQLoginInfoBox.h"
#include "RyQJoystickUserPrefs.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPrefsPagesTestSupport.h"
#include "RyQRobotCommanderPrefsBox.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQSlider.h"
#include "RyQStringHistoryUserPrefs.h"
#include "RyQTestHistoryPage.h"
#include "RyQUserPrefsBox.h"
#include "RyQUserPrefsDialog.h"

namespace {

/// Three history pages, each with its working and persistent set.
class UserPrefsDialogTest : public RyQPrefsPagesTest
{
protected:
  // Pairs the sets by index: myWorking[i] is a clone of myPersistent[i], and both start at "saved"
  // under the groups /History0 to /History2. The value is set in memory only and never saved here,
  // so a test can expect an empty store until something is accepted.
  void SetUp() override
  {
    for (int i = 0; i < 3; ++i)
    {
      const QString group = QString("/History%1").arg(i);
      myPersistent.push_back(std::make_unique<RyQStringHistoryUserPrefs>(group, false));
      myPersistent.back()->setCurrent("saved");
      myWorking.emplace_back(static_cast<RyQStringHistoryUserPrefs *>(myPersistent.back()->clone()));
    }
  }

  /// A dialog without standard pages holding the three pages; the second
  /// has no persistent set when asked.
  std::unique_ptr<RyQUserPrefsDialog> makeDialog(bool isSecondPersistent = true)
  {
    auto dialog = std::make_unique<RyQUserPrefsDialog>("Preferences");
    for (int i = 0; i < 3; ++i)
    {
      // The pages are handed to the dialog, and myPages keeps plain pointers that the fixture
      // never deletes. A second call in the same test would append three more, while myPages[0] to
      // myPages[2] would still mean the pages of the first dialog.
      auto *page = new HistoryPage(myWorking[i].get(),
                                   i == 1 && !isSecondPersistent ? nullptr : myPersistent[i].get());
      myPages.push_back(page);
      dialog->addPrefsBox(page);
    }
    return dialog;
  }

  // The pages hold raw pointers to these sets. As fixture members the sets outlive a dialog that
  // is local to a test body.
  std::vector<std::unique_ptr<RyQStringHistoryUserPrefs>> myPersistent;
  std::vector<std::unique_ptr<RyQStringHistoryUserPrefs>> myWorking;
  std::vector<HistoryPage *> myPages;
};

} // namespace

TEST_F(UserPrefsDialogTest, AllPageFlagsMakeTheFourStandardPagesInOrder)
{
  addCurrentRobot(false);
  // The last argument is a set of page bits. PAGE_JOYSTICK, used in a later test, selects a single
  // page in the same place.
  RyQUserPrefsDialog dialog("Preferences", nullptr, nullptr, false, Qt::WindowFlags(), 255);
  QStringList titles;
  for (int i = 0; i < dialog.tabWidget()->count(); ++i)
    titles << dialog.tabWidget()->tabText(i);
  // The "&" marks the shortcut letter of a tab and remains part of the text that tabText()
  // returns.
  EXPECT_EQ(QStringList({"&Comm", "Computer ID", "&Joystick", "&Keyboard"}), titles);
  EXPECT_EQ(600, dialog.width());
  EXPECT_EQ(QString("Reset..."), dialog.resetButton()->text());
  EXPECT_EQ(dialog.prefsBoxes().first(), dialog.currentPrefsBox());
}

TEST_F(UserPrefsDialogTest, OkSavesOnlyWhenEveryPageAcceptsItsInput)
{
  auto dialog = makeDialog();
  dialog->show();
  for (auto &working : myWorking)
    working->setCurrent("edited");
  // Only the middle page refuses. The first page accepts and comes before it, so its persistent
  // set staying at "saved" shows that nothing is saved until all pages have been verified.
  myPages[1]->myIsInputOk = false;
  dialog->accept();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(myPages[1]->myWasTold) << "the page says what is wrong";
  for (auto &persistent : myPersistent)
    EXPECT_EQ(QString("saved"), persistent->getCurrent());

  myPages[1]->myIsInputOk = true;
  dialog->accept();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  for (auto &persistent : myPersistent)
    EXPECT_EQ(QString("edited"), persistent->getCurrent());
  // Looking in the store as well proves that OK wrote the set out and did not just copy it in
  // memory.
  EXPECT_EQ(QString("edited"), store()->value("History2/current").toString());
}

TEST_F(UserPrefsDialogTest, CancelShowsThePersistentValuesOnEveryPageAgain)
{
  auto dialog = makeDialog();
  dialog->show();
  myWorking[0]->setCurrent("edited");
  myWorking[2]->setCurrent("edited too");
  dialog->reject();
  EXPECT_EQ(QString("saved"), myWorking[0]->getCurrent());
  EXPECT_EQ(QString("saved"), myWorking[2]->getCurrent());
  // Cancel works from the persistent sets in memory, and neither showing nor rejecting the dialog
  // writes an entry.
  EXPECT_TRUE(store()->allKeys().isEmpty());
}

TEST_F(UserPrefsDialogTest, ResetPutsThePagesToTheirDefaultsAndCancelUndoesIt)
{
  // The second page has no persistent set: Cancel alone could not bring
  // its values back.
  auto dialog = makeDialog(false);
  dialog->show();
  // This text exists only in the working set, so after a reset the dialog can bring it back only
  // from a copy it took beforehand.
  myWorking[1]->setCurrent("typed");

  // Answers are given by button index. Declining comes first, to show that the question alone
  // changes no page.
  answer({1}); // "No"
  dialog->resetToDefault();
  ASSERT_EQ(1, myAsked.count());
  EXPECT_TRUE(myAsked.first().endsWith("Continue to reset all preferences?"));
  EXPECT_EQ(QString("saved"), myWorking[0]->getCurrent());

  answer({0}); // "Yes"
  dialog->resetToDefault();
  for (auto &working : myWorking)
    EXPECT_TRUE(working->getCurrent().isEmpty());
  // A count of one also shows that the declined reset did not refill the page.
  EXPECT_EQ(1, myPages[0]->myFillCount) << "the page shows the defaults";
  EXPECT_EQ(QString("saved"), myPersistent[0]->getCurrent()) << "only OK stores";

  dialog->reject();
  EXPECT_EQ(QString("saved"), myWorking[0]->getCurrent());
  // Cancel has two sources here: the first and third pages are back at their persistent value,
  // while this one gets the value it had just before the reset.
  EXPECT_EQ(QString("typed"), myWorking[1]->getCurrent());
  EXPECT_EQ(QString("saved"), myWorking[2]->getCurrent());

  // Reset and OK: the defaults are stored; a later Cancel keeps them.
  dialog->show();
  dialog->resetToDefault();
  dialog->accept();
  // OK makes the defaults persistent and ends the chance to undo. If the copy taken at the reset
  // were kept after OK, the Cancel below would bring "saved" back.
  EXPECT_TRUE(myPersistent[0]->getCurrent().isEmpty());
  dialog->show();
  dialog->reject();
  EXPECT_TRUE(myWorking[0]->getCurrent().isEmpty());
}

TEST_F(UserPrefsDialogTest, ResetWithStandardPagesResetsTheSharedSetsUntilCancel)
{
  addCurrentRobot(false);
  // These sets are fetched from the environment and from static calls, not from the dialog. A
  // reset changes them at once for whoever else holds them, so Cancel has to put the old values
  // back. The values set here differ from the defaults, so that both steps can be seen.
  RyQRobotServerUserPrefs *servers = myEnv.getRobotServerUserPrefs();
  servers->setCurrent("robot7");
  servers->setShowAndLogUserDetails(true);
  RyQRobotCommanderUserPrefs *commands = RyQRobotCommander::getUserPrefs(true);
  commands->setConfirmCommand(18, false);
  RyQConfigUserPrefs *config = RyQConfigDialog::findUserPrefs("/CentralConfig");
  config->setSections(RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY, {"Robot"});
  // Two messages the user switched off, one left on.
  storeEntries({{"Messages/downloadRobotTasks", false},
                {"Messages/uploadWarning", false},
                {"Messages/shownStill", true}});

  RyQUserPrefsDialog dialog("Preferences", nullptr, nullptr, false, Qt::WindowFlags(), 255);
  dialog.show();
  answer({0});
  dialog.resetToDefault();
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage("/downloadRobotTasks"));
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage("/uploadWarning"));
  EXPECT_FALSE(servers->isShowAndLogUserDetails());
  // The reset is selective within one set: the logging choice returns to its default while the
  // server history is kept.
  EXPECT_EQ(QString("robot7"), servers->getCurrent()) << "the servers used stay";
  EXPECT_TRUE(commands->isConfirmCommand(18));
  // The flag is off after the reset and on again after Cancel, so the test relies on it being on
  // beforehand.
  EXPECT_FALSE(config->isRestoreDialogSettings());
  EXPECT_TRUE(config->getSections(RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY).isEmpty());
  EXPECT_FALSE(RyQConfigDialog::findUserPrefs("/ConfigData")->isRestoreDialogSettings());

  // A message switched off again between the reset and Cancel keeps that
  // newer choice.
  storeEntries({{"Messages/shownStill", false}});
  dialog.reject();
  EXPECT_TRUE(servers->isShowAndLogUserDetails());
  EXPECT_FALSE(commands->isConfirmCommand(18));
  EXPECT_TRUE(config->isRestoreDialogSettings());
  EXPECT_EQ(QStringList({"Robot"}), config->getSections(RyQConfigUserPrefs::SECTIONS_TO_LOAD_KEY));
  // Cancel brings back the two choices that the reset had forgotten. "shownStill" was on at the
  // time of the reset and was switched off afterwards, so restoring it blindly to its old state
  // would lose the newer choice.
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage("/downloadRobotTasks"));
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage("/uploadWarning"));
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage("/shownStill"));

  // Reset twice, then OK: the choices stay forgotten, and a later Cancel
  // does not bring back those of the first reset.
  dialog.show();
  dialog.resetToDefault();
  // By the second reset the message choices are already gone. OK must still drop what the first
  // reset remembered, or the Cancel further down would switch the messages off again.
  dialog.resetToDefault();
  dialog.accept();
  EXPECT_FALSE(servers->isShowAndLogUserDetails());
  EXPECT_TRUE(commands->isConfirmCommand(18));
  dialog.show();
  dialog.reject();
  EXPECT_TRUE(RyQOptionalMessageBox::isShowMessage("/downloadRobotTasks"));
  // The entry is removed and not stored as true; a message without an entry counts as shown.
  EXPECT_FALSE(store()->contains("Messages/downloadRobotTasks"));
  // The command set comes from a static call and may be used again in the same process, so its
  // confirmation choices are cleared before the test ends.
  commands->resetAllConfirmCommands();
}

TEST_F(UserPrefsDialogTest, LeavingAStandardPageVerifiesItButAddedPagesAreNotTracked)
{
  {
    // The block destroys this dialog and its pages before the second dialog puts a new page over
    // the same sets.
    auto dialog = makeDialog();
    dialog->show();
    myPages[0]->myIsInputOk = false;
    dialog->tabWidget()->setCurrentIndex(1);
    // A dialog made only of added pages starts without a tracked page, so leaving the first tab
    // verifies nothing and the switch goes through although that page would refuse.
    EXPECT_EQ(1, dialog->tabWidget()->currentIndex()) << "no page is tracked";
    EXPECT_FALSE(myPages[0]->myWasTold);
  }

  addCurrentRobot(false);
  RyQUserPrefsDialog dialog("Preferences", nullptr, nullptr, false, Qt::WindowFlags(),
                            RyQUserPrefsDialog::PAGE_JOYSTICK);
  auto *page = new HistoryPage(myWorking[0].get(), myPersistent[0].get());
  dialog.addPrefsBox(page);
  dialog.show();
  EXPECT_EQ(dialog.prefsBoxes().first(), dialog.currentPrefsBox());
  // Leaving the joystick page, which accepts its input, makes the added page the current one. From
  // here on it is tracked like a standard page.
  dialog.tabWidget()->setCurrentIndex(1);
  EXPECT_EQ(page, dialog.currentPrefsBox());

  page->myIsInputOk = false;
  // The added page now refuses, so the move from tab 1 to tab 0 is turned back and the index reads
  // 1 again.
  dialog.tabWidget()->setCurrentIndex(0);
  EXPECT_EQ(1, dialog.tabWidget()->currentIndex()) << "the tab switch is undone";
  EXPECT_TRUE(page->myWasTold);
  EXPECT_EQ(page, dialog.currentPrefsBox());
}

TEST_F(UserPrefsDialogTest, CancelLeavesEveryStandardFieldAndTheStoreAsTheyWere)
{
  addCurrentRobot(false);
  RyQRobotServerUserPrefs *servers = myEnv.getRobotServerUserPrefs();
  storeEntries({{"Location/computerName", "Lab PC"}, {"Location/nearestGoalName", "Dock 2"}});
  // One round runs without a stored server and one with a server and port, since Cancel must
  // restore an empty field as well as a filled one.
  for (const QString &stored : {QString(), QString("robot7:7272")})
  {
    SCOPED_TRACE(stored.toStdString());
    // Set and saved before the dialog is built, so the shared set and the store agree when the
    // fields are first filled.
    servers->setCurrent(stored);
    servers->saveState();
    RyQUserPrefsDialog dialog("Preferences", nullptr, nullptr, false, Qt::WindowFlags(), 255);
    auto *comm = dialog.findChild<RyQClientRobotPrefsBox *>("clientRobotPrefsBox");
    auto *location = dialog.findChild<RyQLocationPrefsBox *>("locationPrefsBox");
    auto *joystick = dialog.findChild<RyQJoystickPrefsBox *>("joystickPrefsBox");
    auto *keys = dialog.findChild<RyQRobotCommanderPrefsBox *>("robotCommanderPrefsBox");
    // findChild() gives null when no child has both the name and the type. The assertion ends the
    // test before one of these pointers is used.
    ASSERT_TRUE(comm && location && joystick && keys);
    RyQComboBox *server = comm->loginInfoBox()->serverBox();
    auto *forward = keys->findChild<RyQLabelSlider *>("ForVelSlider");
    ASSERT_TRUE(server && forward);
    dialog.show();
    // Measured after show(), when the layout has given the box its size, to compare with the width
    // after all the cancelled edits.
    const int serverWidth = server->width();
    // Turns the whole store into "key=value" texts, so that an entry added, removed or changed
    // anywhere shows up in a comparison and not only the one behind the edited field.
    auto storedValues = [this] {
      QStringList values;
      auto settings = store();
      for (const QString &key : settings->allKeys())
        values << key + "=" + settings->value(key).toString();
      return values;
    };

    // What each field shows now, and a way a person changes it.
    struct Field
    {
      const char *name;
      std::function<QString()> shown;
      std::function<void()> edit;
    };
    // The lambdas capture the widget pointers of this round by reference, so the list must not
    // outlive the round. Check boxes are compared as "0" or "1", and toggling one always changes
    // that text.
    const std::vector<Field> fields = {
        {"Robot Server", [&] { return server->currentText(); },
         [&] { server->setEditText("badhost:1"); }},
        {"TCP/IP only", [&] { return QString::number(comm->tcpOnlyCheckBox()->isChecked()); },
         [&] { comm->tcpOnlyCheckBox()->toggle(); }},
        {"Retry", [&] { return QString::number(comm->retryConnectCheckBox()->isChecked()); },
         [&] { comm->retryConnectCheckBox()->toggle(); }},
        {"Computer name", [&] { return location->computerNameEdit()->text(); },
         [&] { location->computerNameEdit()->setText("Other PC"); }},
        {"Nearest goal", [&] { return location->nearestGoalBox()->currentText(); },
         [&] { location->nearestGoalBox()->setEditText("Kitchen"); }},
        {"Camera flip", [&] { return QString::number(joystick->flipCheckBox()->isChecked()); },
         [&] { joystick->flipCheckBox()->toggle(); }},
        {"Forward speed", [&] { return QString::number(forward->getSlider()->value()); },
         [&] {
           RyQSlider *slider = forward->getSlider();
           // Jumps to the far end of the range: a slider at its maximum goes to the minimum, and
           // one at any other value goes to the maximum. The edit therefore changes the value
           // wherever it started, as long as the range is not empty.
           slider->setValue(slider->value() == slider->maximum() ? slider->minimum()
                                                                 : slider->maximum());
         }},
    };
    for (const Field &field : fields)
    {
      SCOPED_TRACE(field.name);
      const QString before = field.shown();
      // Taken anew for each field, because the OK at the end of the previous pass may have written
      // entries that were not there before.
      const QStringList valuesBefore = storedValues();
      field.edit();
      // Without this check an edit that had no effect would let the Cancel checks below pass for
      // nothing.
      ASSERT_NE(before, field.shown()) << "the edit changed nothing";
      dialog.reject();
      // Cancel has closed the dialog. It is shown again so that the field is read as a person
      // would find it on reopening.
      dialog.show();
      EXPECT_EQ(before, field.shown()) << "Cancel shows the stored value again";
      EXPECT_EQ(valuesBefore, storedValues());
      // OK after the Cancel stores nothing that was cancelled.
      dialog.accept();
      EXPECT_EQ(before, field.shown());
      EXPECT_EQ(stored, servers->getCurrent());
      // Checked after each field and not just after the server field, so a cancelled host name
      // that lingers and is stored by a later OK is caught too.
      EXPECT_FALSE(storedValues().join("|").contains("badhost"))
        << storedValues().join("|").toStdString();
      // OK has hidden the dialog, and the next field needs it open.
      dialog.show();
    }
    EXPECT_GE(server->width(), serverWidth) << "the server box keeps its width";
    dialog.reject();
  }
}
