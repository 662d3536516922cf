// The configuration dialog against our own server on 127.0.0.1: read,
// edit, send and read back; cancel with and without keeping the edits;
// save to and load from a local file; reset to the server's defaults.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "RyQArgTable.h"
#include "RyQTableEditItem.h"
#include "RyQCheckBox.h"
#include "RyQConfigBox.h"
#include "RyQConfigDialog.h"
#include "RyQConfigSectionDialog.h"
#include "RyQConfigServerFixture.h"
#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQListBox.h"
#include "RyQPushButton.h"
#include "RyQSignalSpy.h"
#include "RyQUnaskedWindows.h"

namespace {

class ConfigDialogTest : public RyQConfigServerFixture
{
protected:
  void TearDown() override
  {
    RyQDirDialog::setExecHook(RyQDirDialog::ExecHook());
    RyQConfigSectionDialog::setExecHook(RyQConfigSectionDialog::ExecHook());
    dialog.reset();
    RyQConfigServerFixture::TearDown();
  }
  void openDialog()
  {
    // A file dialog that a test did not choose for is a failure, never a
    // test that waits for a hand.
    RyQDirDialog::setExecHook([](RyQDirDialog *d) {
      ADD_FAILURE() << "a file dialog came unasked: " << d->windowTitle().toStdString();
      return static_cast<int>(QDialog::Rejected);
    });
    dialog.reset(new RyQConfigDialog(robotId, nullptr, nullptr, false, Qt::WindowFlags(), false,
                                     false));
    dialog->show();
    ryqDeliverPostedEvents();
  }
  void setValue(const QString &section, const QString &param, const QString &text)
  {
    RyQArgTable *table = dialog->getConfigBox()->getTable();
    const int row = table->findRow(param, section);
    ASSERT_GE(row, 0) << param.toStdString();
    // As the cell's editor does when the user changes the value.
    auto *cell = dynamic_cast<RyQTableEditItem *>(table->item(row, RyQArgTable::VALUE_COLUMN));
    ASSERT_NE(cell, nullptr);
    cell->setText(text);
    cell->setModified(true);
    table->emitValueChanged(row, RyQArgTable::VALUE_COLUMN);
  }
  int userValue(const char *section, const char *param)
  {
    data->lock();
    const int value =
        data->config(RyQConfigData::USER_CONFIG)->findSection(section)->findParam(param)->getInt();
    data->unlock();
    return value;
  }
  /// The file dialogs choose this file in the test folder (or cancel when
  /// it is empty); counts the dialogs.
  void chooseFile(const QString &name)
  {
    RyQDirDialog::setExecHook([this, name](RyQDirDialog *d) {
      ++fileDialogs;
      if (name.isEmpty())
        return static_cast<int>(QDialog::Rejected);
      d->getDirData()->setPath(dir.path());
      d->setFileName(name);
      d->getAcceptButton()->click();
      return d->result();
    });
  }
  /// The section dialogs choose these sections (all when empty).
  void chooseSections(const QStringList &sections)
  {
    RyQConfigSectionDialog::setExecHook([sections](RyQConfigSectionDialog *d) {
      d->setAllChecked(sections.isEmpty());
      for (RyQCheckBox *box : d->getCheckBoxes())
        if (sections.contains(box->text()))
          box->setChecked(true);
      d->handleOk();
      return d->result();
    });
  }

  std::unique_ptr<RyQConfigDialog> dialog;
  int fileDialogs = 0;
};

} // namespace

TEST_F(ConfigDialogTest, ReadEditSendAndReadBack)
{
  start();
  openDialog();
  EXPECT_EQ(dialog->windowTitle(), QString("%1 - Robot Kara Configuration")
                                       .arg(RyQEnv::getIt()->getAppName()));
  EXPECT_GE(dialog->width(), 600);
  EXPECT_GE(dialog->height(), 450);
  EXPECT_TRUE(data->isEditInProgress());
  EXPECT_FALSE(dialog->getApplyButton()->isEnabled());
  EXPECT_TRUE(dialog->getResetButton()->isVisibleTo(dialog.get()));

  setValue("Speed", "MaxSpeed", "1500");
  EXPECT_TRUE(dialog->getApplyButton()->isEnabled());
  RyQSignalSpy successes(data.get(), &RyQConfigData::saveSuccess);
  dialog->getOkButton()->click();
  ASSERT_TRUE(ryqWaitUntil([&] { return successes.size() == 1; }));
  ryqDeliverPostedEvents();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(serverValue(&maxSpeed), 1500);
  EXPECT_FALSE(data->isEditInProgress());

  // Read back: the server's own values come again.
  data->resetToCurrent();
  ASSERT_TRUE(ryqWaitUntil([&] { return !data->isConfigModified(RyQConfigData::USER_CONFIG); }));
  EXPECT_EQ(userValue("Speed", "MaxSpeed"), 1500);
  EXPECT_TRUE(boxTexts.isEmpty());
}

TEST_F(ConfigDialogTest, CancelKeepsOrDiscardsTheEditsAsAnswered)
{
  start();
  openDialog();
  setValue("Speed", "Accel", "900");
  // "Cancel" in the question keeps the dialog and the edits.
  answerBoxes(2);
  dialog->getCancelButton()->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->getConfigBox()->isConfigModified());
  ASSERT_EQ(boxTexts.size(), 1);
  EXPECT_EQ(boxTexts[0], "The robot configuration has been modified.\n\nDo you want to save the "
                         "changes on robot Kara?");

  // "No" discards them by taking the server's values again; they come
  // before anything is edited again (else a late copy would meet the next
  // edit and ask about it).  The server's copy is told after the user's
  // copy made of it, from the network thread: both are waited for.
  RyQSignalSpy changed(data.get(), &RyQConfigData::configChanged);
  answerBoxes(1);
  dialog->reject();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->getConfigBox()->isConfigModified());
  ASSERT_TRUE(ryqWaitUntil([&] {
    bool isUserTold = false;
    bool isServerTold = false;
    for (int i = 0; i < changed.size(); ++i)
    {
      isUserTold = isUserTold || changed[i][0].toInt() == RyQConfigData::USER_CONFIG;
      isServerTold = isServerTold || changed[i][0].toInt() == RyQConfigData::SERVER_CONFIG;
    }
    return isUserTold && isServerTold;
  }));
  EXPECT_EQ(serverValue(&accel), 500);
  EXPECT_EQ(userValue("Speed", "Accel"), 500);

  // A refused value keeps the dialog open on OK.
  dialog->show();
  answerBoxes(0);
  boxTexts.clear();
  setValue("Speed", "Accel", "-5");
  dialog->handleOk();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->isSwitchBlocked());
  ASSERT_EQ(boxTexts.size(), 1);
  EXPECT_FALSE(dialog->isSaving());
  ryqDeliverPostedEvents();
}

// The robot's copy comes while the user has edited (its configuration
// changed on the server): the question whether to keep a local copy comes
// unasked, so it is no modal box that would take the keys typed in the
// dialog or elsewhere; it waits for a click, the edits stay until it is
// answered, and No takes the robot's copy.
TEST_F(ConfigDialogTest, TheRobotsChangeAsksWithoutTakingTheKeysAndWaitsForAClick)
{
  start();
  openDialog();
  setValue("Speed", "Accel", "900");
  RyQMessageBox *asked = nullptr;
  const QString caption = RyQEnv::getIt()->getAppName() + " - Configuration Changed";
  data->resetToCurrent();
  ASSERT_TRUE(ryqWaitUntil([&] {
    ryqDeliverPostedEvents();
    for (QWidget *top : QApplication::topLevelWidgets())
      if (auto *box = qobject_cast<RyQMessageBox *>(top);
          box != nullptr && box->isVisible() && box->windowTitle() == caption)
        asked = box;
    return asked != nullptr;
  }));
  EXPECT_TRUE(RyQUnaskedWindows::isUnasked(asked));
  EXPECT_FALSE(asked->isModal());
  EXPECT_EQ(nullptr, QApplication::activeModalWidget());
  EXPECT_TRUE(dialog->getConfigBox()->isConfigModified()) << "the edits went before the answer";

  // A second change while it waits asks no second time.
  RyQSignalSpy changed(data.get(), &RyQConfigData::configChanged);
  data->resetToCurrent();
  QPointer<RyQMessageBox> guard(asked);
  ASSERT_TRUE(ryqWaitUntil([&] {
    ryqDeliverPostedEvents();
    for (int i = 0; i < changed.size(); ++i)
      if (changed[i][0].toInt() == RyQConfigData::SERVER_CONFIG)
        return true;
    return false;
  }));
  ryqDeliverPostedEvents();
  int questions = 0;
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle() == caption)
      ++questions;
  EXPECT_EQ(1, questions);

  ASSERT_TRUE(guard);
  ASSERT_NE(nullptr, asked->button(1));
  asked->button(1)->click();
  ASSERT_TRUE(ryqWaitUntil([&] {
    ryqDeliverPostedEvents();
    return !dialog->getConfigBox()->isConfigModified();
  }));
  EXPECT_EQ(userValue("Speed", "Accel"), 500);
  EXPECT_TRUE(ryqWaitUntil([&] {
    ryqDeliverPostedEvents();
    return guard.isNull();
  })) << "the answered question stays";
  EXPECT_EQ(0, fileDialogs);
}

TEST_F(ConfigDialogTest, SavesToAndLoadsFromALocalFile)
{
  start();
  openDialog();
  answerBoxes(1);
  // Saving needs no send first: the edit goes into the file.
  setValue("Speed", "MaxSpeed", "1234");
  chooseFile("robot.cfg");
  chooseSections({});
  RyQSignalSpy saved(data.get(), &RyQConfigData::saveToFileComplete);
  dialog->handleFileActivated(RyQConfigDialog::SAVE_ITEM);
  ASSERT_TRUE(ryqWaitUntil([&] { return saved.size() == 1; }));
  EXPECT_TRUE(saved[0][0].toBool());
  const QByteArray text = ryqReadFile(dir.filePath("robot.cfg"));
  EXPECT_TRUE(text.contains("Section Speed")) << text.toStdString();
  EXPECT_TRUE(text.contains("MaxSpeed 1234")) << text.toStdString();
  EXPECT_FALSE(text.contains("Central")) << text.toStdString();
  EXPECT_EQ(serverValue(&maxSpeed), 1000);
  EXPECT_TRUE(dialog->getOkButton()->isEnabled());

  // The file exists now: "No" to overwriting asks for a file again.
  fileDialogs = 0;
  boxTexts.clear();
  RyQDirDialog::setExecHook([this](RyQDirDialog *d) {
    if (++fileDialogs > 1)
      return static_cast<int>(QDialog::Rejected);
    d->getDirData()->setPath(dir.path());
    d->setFileName("robot.cfg");
    d->getAcceptButton()->click();
    return d->result();
  });
  dialog->handleFileActivated(RyQConfigDialog::SAVE_ITEM);
  EXPECT_EQ(fileDialogs, 2);
  ASSERT_EQ(boxTexts.size(), 1);
  EXPECT_EQ(boxTexts[0],
            QString("%1 already exists.\n\nOverwrite the file?\n").arg(dir.filePath("robot.cfg")));
  EXPECT_EQ(saved.size(), 1);

  // Loading over edits asks first: "No" opens no file dialog.
  ASSERT_TRUE(dialog->getConfigBox()->isConfigModified());
  fileDialogs = 0;
  boxTexts.clear();
  answerBoxes(1);
  dialog->handleFileActivated(RyQConfigDialog::LOAD_ITEM);
  EXPECT_EQ(fileDialogs, 0);
  ASSERT_EQ(boxTexts.size(), 1);
  EXPECT_EQ(boxTexts[0], "The configuration data has been edited.\n\nLoading the data from a "
                         "file may overwrite\nyour changes.\n\nContinue to load the file?");

  // Loading only the chosen section into the user copy.
  ryqWriteFile(dir.path(), "robot.cfg",
               "Section Speed\nMaxSpeed 1777\nAccel 555\nSection Maps\nMap other.map\n");
  dialog->getConfigBox()->resetConfigModified();
  chooseFile("robot.cfg");
  chooseSections({"Speed"});
  answerBoxes(0);
  boxTexts.clear();
  RyQSignalSpy loaded(data.get(), &RyQConfigData::loadFromFileComplete);
  dialog->handleFileActivated(RyQConfigDialog::LOAD_ITEM);
  ASSERT_TRUE(ryqWaitUntil([&] { return loaded.size() == 1; }));
  ryqDeliverPostedEvents();
  EXPECT_TRUE(loaded[0][0].toBool());
  EXPECT_EQ(userValue("Speed", "MaxSpeed"), 1777);
  EXPECT_EQ(userValue("Speed", "Accel"), 555);
  data->lock();
  EXPECT_STREQ(data->config(RyQConfigData::USER_CONFIG)
                   ->findSection("Maps")
                   ->findParam("Map")
                   ->getString(),
               "office.map");
  data->unlock();
  EXPECT_TRUE(dialog->getConfigBox()->isConfigModified());
  EXPECT_TRUE(dialog->getApplyButton()->isEnabled());

  // A file gone before it is read is reported.
  RyQSignalSpy loadedAgain(data.get(), &RyQConfigData::loadFromFileComplete);
  const QString gone = dir.filePath("robot.cfg");
  RyQConfigSectionDialog::setExecHook([gone](RyQConfigSectionDialog *) {
    QFile::remove(gone);
    return static_cast<int>(RyQConfigSectionDialog::NO_CHOICE);
  });
  chooseFile("robot.cfg");
  boxTexts.clear();
  dialog->getConfigBox()->resetConfigModified();
  dialog->handleFileActivated(RyQConfigDialog::LOAD_ITEM);
  ASSERT_TRUE(ryqWaitUntil([&] { return loadedAgain.size() == 1; }));
  ryqDeliverPostedEvents();
  EXPECT_FALSE(loadedAgain[0][0].toBool());
  ASSERT_FALSE(boxTexts.isEmpty());
  EXPECT_TRUE(boxTexts.last().startsWith("Error loading file.\n")) << boxTexts.last().toStdString();
}

TEST_F(ConfigDialogTest, ResetsASectionToTheServersDefaults)
{
  start();
  openDialog();
  RyQConfigBox *box = dialog->getConfigBox();
  box->getSectionListBox()->setCurrentRow(1);
  ASSERT_EQ(box->getSectionName(), "Speed");
  dialog->handleResetAboutToShow();
  EXPECT_EQ(dialog->getResetMenu()->actions()[0]->text(), "Section \"Speed\"");

  setValue("Speed", "MaxSpeed", "1600");
  // "No" to overwriting the edits stops the reset.
  answerBoxes(1);
  dialog->handleResetActivated(RyQConfigDialog::THIS_SECTION_ITEM);
  ASSERT_EQ(boxTexts.size(), 1);
  EXPECT_TRUE(box->isConfigModified());

  answerBoxes(0);
  RyQSignalSpy resets(data.get(), &RyQConfigData::resetToDefaultComplete);
  dialog->handleResetActivated(RyQConfigDialog::THIS_SECTION_ITEM);
  EXPECT_FALSE(dialog->getOkButton()->isEnabled());
  ASSERT_TRUE(ryqWaitUntil([&] { return resets.size() == 1; }));
  ryqDeliverPostedEvents();
  EXPECT_TRUE(resets[0][0].toBool());
  EXPECT_EQ(userValue("Speed", "MaxSpeed"), 750);
  EXPECT_EQ(userValue("Speed", "Accel"), 300);
  EXPECT_TRUE(dialog->getOkButton()->isEnabled());
  EXPECT_TRUE(box->isConfigModified());
  // Nothing is sent until OK or Apply.
  EXPECT_EQ(serverValue(&maxSpeed), 1000);
}
