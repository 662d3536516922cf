// Customising tool bars: the two lists, moving buttons between them, and
// what OK and Cancel do to the tool bars and their saved state.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QSettings>
#include "RyQSignalSpy.h"
#include <QTemporaryDir>
#include <QToolButton>

#include "RyQApplication.h"
#include "RyQCheckBox.h"
#include "RyQCustomizeToolBarDialog.h"
#include "RyQListBox.h"
#include "RyQListDefnBox.h"
#include "RyQPushButton.h"
#include "RyQTestEnv.h"
#include "RyQToolBar.h"

namespace {

// Runs the dialog on a tool bar whose four buttons, Open, Save, Print and Undo, have the indexes 0
// to 3 in that order. The from list holds the buttons the user has hidden and the to list the
// others. Moves between the lists reach the tool bar and the stored HiddenButtons value on
// accept(), while reject() drops them. The tests read and select rows by text, then compare the
// tool bar's flags with a freshly opened store.
QStringList texts(QListWidget *list)
{
  QStringList result;
  for (int i = 0; i < list->count(); ++i)
    result << list->item(i)->text();
  return result;
}

// Leaves exactly the named rows selected, whatever was selected before; the add and remove actions
// work on this selection.
void select(QListWidget *list, const QStringList &names)
{
  list->clearSelection();
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

class CustomizeToolBarDialogTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (const char *text : {"Open", "Save", "Print", "Undo"})
    {
      auto *button = new QToolButton(&myToolBar);
      button->setText(text);
      myToolBar.addWidget(button);
      // addWidget() puts the button on the bar, while addButton() registers it for customising;
      // the order of these calls gives the index used in the tests.
      myToolBar.addButton(button);
    }
    myWindow.addToolBar(&myToolBar);
  }

  QSettings *store()
  {
    // Each call replaces the previous settings object, so a pointer from an earlier call must not
    // be used any more.
    mySettings.reset(new QSettings(QSettings::NativeFormat, QSettings::UserScope, "example.org",
                                   "EnvTest"));
    return mySettings.get();
  }

  // Members are destroyed in reverse order. The tool bar goes before its parent window, which
  // would otherwise delete it as a child although it is a member.
  RyQTestEnv myEnv;
  QMainWindow myWindow;
  RyQToolBar myToolBar{"/ToolBar/Test/", &myWindow, "testTools"};
  std::unique_ptr<QSettings> mySettings;
};

} // namespace

TEST_F(CustomizeToolBarDialogTest, ListsEveryCustomisableButtonByTheUsersChoice)
{
  // Three different states side by side: Save is hidden by the user, Print only by the program,
  // and Undo may not be customised and so appears in neither list.
  myToolBar.setButtonHiddenByUser(1, true);
  myToolBar.setButtonHiddenByApp(2, true);
  myToolBar.setButtonCustomizable(3, false);
  RyQCustomizeToolBarDialog dialog("Customize Toolbar", {&myToolBar}, &myWindow, nullptr, false);
  dialog.show();
  RyQListDefnBox *lists = dialog.listDefnBox();
  EXPECT_EQ(QStringList({"Save"}), texts(lists->getFromList()));
  EXPECT_EQ(QStringList({"Open", "Print"}), texts(lists->getToList()))
      << "a button only the program hides is still one of the user's";
  EXPECT_EQ(nullptr, dialog.labelsBox()) << "no main-window options were asked for";

  // OK without moving anything keeps the program's hiding its own, and
  // saves the tool bar.
  dialog.accept();
  EXPECT_FALSE(myToolBar.isButtonHiddenByUser(2));
  EXPECT_TRUE(myToolBar.isButtonHiddenByApp(2));
  // Only Save is stored. Storing Print as well would turn the program's hiding into a choice of
  // the user.
  EXPECT_EQ(QString("Save"), store()->value("ToolBar/Test/HiddenButtons").toStringList().join("|"));
}

TEST_F(CustomizeToolBarDialogTest, MovingButtonsAndOkHidesAndShowsThemAndSavesTheChoice)
{
  RyQCustomizeToolBarDialog dialog("Customize Toolbar", {&myToolBar}, &myWindow);
  dialog.show();
  RyQListDefnBox *lists = dialog.listDefnBox();
  EXPECT_FALSE(lists->getAddButton()->isEnabled());
  RyQSignalSpy removed(lists, &RyQListDefnBox::itemRemoved);

  select(lists->getToList(), {"Save", "Undo"});
  EXPECT_TRUE(lists->getRemoveButton()->isEnabled());
  lists->removeButtonClicked();
  EXPECT_EQ(QStringList({"Save", "Undo"}), texts(lists->getFromList()));
  EXPECT_EQ(QStringList({"Open", "Print"}), texts(lists->getToList()));
  EXPECT_EQ(2, removed.size());
  EXPECT_TRUE(lists->getAddButton()->isEnabled());
  EXPECT_FALSE(lists->getRemoveButton()->isEnabled());

  // Cancel leaves every button and the store as they were; the next
  // showing lists them afresh.
  dialog.reject();
  EXPECT_TRUE(myToolBar.isButtonVisible(1));
  EXPECT_FALSE(store()->contains("ToolBar/Test/HiddenButtons"));
  dialog.show();
  // All four buttons are back in the to list, which is list 1, so the move before the cancel has
  // left nothing behind.
  EXPECT_EQ(4, lists->count(1));

  select(lists->getToList(), {"Save", "Undo"});
  lists->removeButtonClicked();
  RyQSignalSpy added(lists, &RyQListDefnBox::itemAdded);
  // The to list holds Open and Print at this point, so Undo comes back at index 2 and only Save
  // stays hidden.
  select(lists->getFromList(), {"Undo"});
  lists->addButtonClicked();
  ASSERT_EQ(1, added.size());
  EXPECT_EQ(2, added[0].at(0).toInt()) << "kept order puts it back after Print";
  dialog.accept();
  EXPECT_FALSE(myToolBar.isButtonVisible(1));
  EXPECT_TRUE(myToolBar.isButtonHiddenByUser(1));
  EXPECT_TRUE(myToolBar.isButtonVisible(3));
  EXPECT_EQ(QStringList({"Save"}), store()->value("ToolBar/Test/HiddenButtons").toStringList());

  // A new run reads the choice back.
  QMainWindow window;
  // The same settings path as the fixture's tool bar lets this one find the stored choice. The
  // store holds button texts, so the buttons need the same texts and are added before readState().
  RyQToolBar again("/ToolBar/Test/", &window, "testTools");
  for (const char *text : {"Open", "Save", "Print", "Undo"})
  {
    auto *button = new QToolButton(&again);
    button->setText(text);
    again.addWidget(button);
    again.addButton(button);
  }
  again.readState();
  EXPECT_TRUE(again.isButtonHiddenByUser(1));
  EXPECT_FALSE(again.isButtonHiddenByUser(3));
}

TEST_F(CustomizeToolBarDialogTest, WithoutKeptOrderMovedItemsArriveAtTheEndLowerOneFirst)
{
  RyQListDefnBox lists("from", "to");
  for (const char *text : {"a", "b", "c"})
    lists.insertItem(0, text);
  lists.insertItem(1, "x");
  // Of the selected rows 0 and 2, the lower one, c, is moved first, so x is followed by c and then
  // a.
  select(lists.getFromList(), {"a", "c"});
  lists.addButtonClicked();
  EXPECT_EQ(QStringList({"x", "c", "a"}), texts(lists.getToList()));
  EXPECT_EQ(QStringList({"b"}), texts(lists.getFromList()));
}

TEST_F(CustomizeToolBarDialogTest, MainWindowOptionsFollowAndSetTheWindow)
{
  auto *app = qobject_cast<RyQApplication *>(QCoreApplication::instance());
  if (app == nullptr)
    GTEST_SKIP() << "needs the toolkit's application object";
  app->setMainWidget(&myWindow);
  myWindow.setToolButtonStyle(Qt::ToolButtonIconOnly);
  RyQCustomizeToolBarDialog dialog("Customize Toolbar", {&myToolBar}, &myWindow);
  ASSERT_NE(nullptr, dialog.labelsBox());
  EXPECT_FALSE(dialog.labelsBox()->isChecked());
  // The dialog has not been shown yet, but its box already follows the window's style.
  myWindow.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  EXPECT_TRUE(dialog.labelsBox()->isChecked()) << "follows the window";
  dialog.show();
  dialog.largeIconsBox()->setChecked(true);
  dialog.labelsBox()->setChecked(false);
  // The window still shows text under its icons here, so the icon-only style afterwards comes from
  // the unchecked box.
  dialog.accept();
  EXPECT_EQ(Qt::ToolButtonIconOnly, myWindow.toolButtonStyle());
  EXPECT_TRUE(RyQCustomizeToolBarDialog::usesBigPixmaps(&myWindow));
  // The application object outlives the fixture's window, so it must not keep it as main widget.
  app->setMainWidget(nullptr);
}
