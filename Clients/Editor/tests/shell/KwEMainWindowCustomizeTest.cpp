// Customising the main window's tool bars (the dialog offers the docked
// tool bars, and what the user hides there is gone from the tool bar and
// stored), and the Tools menu's preferences entries.

#include <gtest/gtest.h>

#include <QAction>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "KwEMapEditSupport.h"
#include "KwEMenuTools.h"
#include "RyQCustomizeToolBarDialog.h"
#include "RyQLogPrefsDialog.h"
#include "RyQEnv.h"
#include "RyQListBox.h"
#include "RyQListDefnBox.h"
#include "RyQUserPrefsDialog.h"
#include "RyQToolBar.h"

namespace {
class KwEMainWindowCustomizeTest : public KwEMapEditTest
{
};
} // namespace

TEST_F(KwEMainWindowCustomizeTest, HidingAButtonInTheDialogHidesItAndStoresTheChoice)
{
  auto *fileTools = qobject_cast<RyQToolBar *>(myMain->getToolBar(0));
  ASSERT_NE(nullptr, fileTools);
  // A button of our own, whatever the tool bar holds already.
  auto *probe = new QToolButton(fileTools);
  probe->setText("Probe");
  fileTools->addWidget(probe);
  fileTools->addButton(probe);
  const int index = fileTools->indexOfButton(probe);
  const QString first = fileTools->getButtonText(index);

  RyQCustomizeToolBarDialog *dialog = nullptr;
  QTimer::singleShot(0, [&] {
    dialog = myMain->findChild<RyQCustomizeToolBarDialog *>("customizeDialog");
    ASSERT_NE(nullptr, dialog);
    QListWidget *current = dialog->listDefnBox()->getToList();
    for (int i = 0; i < current->count(); ++i)
      current->item(i)->setSelected(current->item(i)->text() == first);
    dialog->listDefnBox()->removeButtonClicked();
    dialog->accept();
  });
  myMain->customize();
  ASSERT_NE(nullptr, dialog);
  EXPECT_EQ(QString("Customize Toolbar"), dialog->windowTitle());
  EXPECT_TRUE(fileTools->isButtonHiddenByUser(index));
  EXPECT_FALSE(fileTools->isButtonVisible(index));

  std::unique_ptr<QSettings> settings(RyQEnv::getIt()->createSettings());
  const QString hidden = settings->value("ToolBar/File/HiddenButtons").toString();
  EXPECT_TRUE(hidden.contains(first)) << qPrintable(hidden);

  // The same dialog serves again.
  QTimer::singleShot(0, [&] { dialog->reject(); });
  myMain->customize();
  EXPECT_EQ(dialog, myMain->findChild<RyQCustomizeToolBarDialog *>("customizeDialog"));
}

// The Tools menu opens the log settings and the preferences, each dialog
// made once and shown again on later requests, and the tool bar
// customisation.
TEST_F(KwEMainWindowCustomizeTest, TheToolsMenuOpensEveryPreferencesDialog)
{
  auto *tools = qobject_cast<KwEMenuTools *>(myMain->getMenu(5));
  ASSERT_NE(nullptr, tools);
  tools->logSettingsItem()->trigger();
  RyQLogPrefsDialog *log = tools->logPrefsDialog();
  ASSERT_NE(nullptr, log);
  EXPECT_TRUE(log->isVisible());
  EXPECT_EQ(QString("Output Log Settings"), log->windowTitle());
  EXPECT_FALSE(log->isModal());
  log->reject();
  tools->logSettingsItem()->trigger();
  EXPECT_EQ(log, tools->logPrefsDialog());
  EXPECT_TRUE(log->isVisible());

  tools->preferencesItem()->trigger();
  RyQUserPrefsDialog *prefs = tools->prefsDialog();
  ASSERT_NE(nullptr, prefs);
  EXPECT_TRUE(prefs->isVisible());
  EXPECT_EQ(4, prefs->tabWidget()->count()) << "every standard page";
  prefs->reject();

  RyQCustomizeToolBarDialog *dialog = nullptr;
  QTimer::singleShot(0, [&] {
    dialog = myMain->findChild<RyQCustomizeToolBarDialog *>("customizeDialog");
    if (dialog != nullptr)
      dialog->reject();
  });
  tools->customizeItem()->trigger();
  EXPECT_NE(nullptr, dialog);
}
