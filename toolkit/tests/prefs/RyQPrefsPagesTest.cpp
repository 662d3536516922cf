// The preference pages load their group from the settings store, show it,
// and write what the user changed back into it when saved.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQDirBox.h"
#include "RyQDirData.h"
#include "RyQDirDialog.h"
#include "RyQFileEditBox.h"
#include "RyQJoystick.h"
#include "RyQJoystickPrefsBox.h"
#include "RyQJoystickUserPrefs.h"
#include "RyQLabel.h"
#include "RyQLabelComboBox.h"
#include "RyQLabelSlider.h"
#include "RyQLineEdit.h"
#include "RyQLocationPrefsBox.h"
#include "RyQLocationUserPrefs.h"
#include "RyQLogPrefsBox.h"
#include "RyQLogPrefsDialog.h"
#include "RyQLogUserPrefs.h"
#include "RyQPushButton.h"
#include "RyQPrefsPagesTestSupport.h"
#include "RyQRobotCommanderPrefsBox.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQSlider.h"
#include "RyQTestWarnings.h"

namespace {

class PrefsPagesTest : public RyQPrefsPagesTest
{
};

// Returns null when the page has no such labelled slider. The keyboard page builds different
// sliders for different robots, so the tests use the null result to see which set was built.
RyQSlider *slider(QWidget *page, const char *name)
{
  auto *labelSlider = page->findChild<RyQLabelSlider *>(name);
  return labelSlider != nullptr ? labelSlider->getSlider() : nullptr;
}

} // namespace

TEST_F(PrefsPagesTest, LogPageShowsTheStoredGroupAndSavesWhatTheUserChanged)
{
  // The entries must be in the store before the page is made, as the page loads them while it is
  // constructed.
  storeEntries({{"Logging/type", "File"},
                {"Logging/level", "Normal"},
                {"Logging/fileName", "/nonexistent/dir/run.log"},
                {"Logging/isSaveBackup", false},
                {"Logging/isAppendDateTime", true},
                {"Logging/daysToSaveAppended", 3},
                {"Logging/isTimestamp", false},
                {"Logging/isIncludeGui", false},
                {"Logging/isTraceCmd", true}});
  RyQLogPrefsBox page;
  EXPECT_EQ(QString("File"), page.typeBox()->currentText());
  EXPECT_EQ(QString("/nonexistent/dir/run.log"), page.fileEditBox()->getFilePathName());
  EXPECT_FALSE(page.backupBox()->isChecked());
  EXPECT_TRUE(page.uniqueNameBox()->isChecked());
  EXPECT_TRUE(page.cleanUpBox()->isChecked());
  // The box offers fixed periods only. Three days is not among them, and the next longer one is
  // shown, so that files are not deleted earlier than was set.
  EXPECT_EQ(QString("1 Week"), page.deleteAfterBox()->currentText()) << "3 days round up";
  EXPECT_EQ(QString("Normal"), page.levelBox()->currentText());
  EXPECT_FALSE(page.timestampBox()->isChecked());
  EXPECT_FALSE(page.includeGuiBox()->isChecked());
  EXPECT_TRUE(page.traceBox()->isChecked());

  page.levelBox()->setCurrentText("Terse");
  page.timestampBox()->setChecked(true);
  // The fourth entry of the box, which is saved as 14 days.
  page.deleteAfterBox()->setCurrentItem(3);
  page.fileEditBox()->setFilePathName("/nonexistent/dir/other.log");
  page.savePrefs();

  auto settings = store();
  // Values are compared as text, because an INI file gives back strings whatever type was written.
  // Entries the user did not touch are listed too, to show that a save keeps them.
  const std::pair<const char *, QVariant> expected[] = {
      {"Logging/type", "File"},
      {"Logging/level", "Terse"},
      {"Logging/fileName", "/nonexistent/dir/other.log"},
      {"Logging/isSaveBackup", false},
      {"Logging/isAppendDateTime", true},
      {"Logging/daysToSaveAppended", 14},
      {"Logging/isTimestamp", true},
      {"Logging/isIncludeGui", false},
      {"Logging/isTraceCmd", true},
  };
  for (const auto &entry : expected)
    EXPECT_EQ(entry.second.toString(), settings->value(entry.first).toString()) << entry.first;
  // Saving updates the shared log preferences in memory as well as the store, so the rest of the
  // program sees the new level at once.
  EXPECT_EQ(RyLog::Terse, myEnv.getLogUserPrefs()->getLevel());
}

TEST_F(PrefsPagesTest, LogPageChoicesEnableAndExcludeEachOther)
{
  RyQLogPrefsBox page;
  page.typeBox()->setCurrentText("File");
  // Setting the text of a combo box from code does not send its activated signal, so the handler
  // has to be called by hand, as a user's choice would do.
  page.handleLogTypeActivated("File");
  EXPECT_TRUE(page.fileEditBox()->isEnabled());

  // A unique file name and a backup copy exclude each other; the boxes below depend in a chain:
  // unique name enables clean-up, and clean-up enables the period.
  page.uniqueNameBox()->setChecked(true);
  EXPECT_FALSE(page.backupBox()->isChecked());
  EXPECT_TRUE(page.cleanUpBox()->isEnabled());
  page.cleanUpBox()->setChecked(true);
  EXPECT_TRUE(page.deleteAfterBox()->isEnabled());
  // Ticking the backup unticks the unique name, and with it the whole chain is disabled, including
  // the period two steps down.
  page.backupBox()->setChecked(true);
  EXPECT_FALSE(page.uniqueNameBox()->isChecked());
  EXPECT_FALSE(page.cleanUpBox()->isEnabled());
  EXPECT_FALSE(page.deleteAfterBox()->isEnabled());

  // "None" leaves only the "Output:" row usable; saving stores None.
  page.typeBox()->setCurrentText("None");
  page.handleLogTypeActivated("None");
  // The object name is printed on failure, since the loop alone would not tell which widget stayed
  // enabled.
  for (QWidget *widget : std::initializer_list<QWidget *>{
           page.fileEditBox(), page.backupBox(), page.uniqueNameBox(), page.levelBox(),
           page.timestampBox(), page.includeGuiBox(), page.traceBox()})
    EXPECT_FALSE(widget->isEnabled()) << qPrintable(widget->objectName());
  EXPECT_TRUE(page.typeBox()->isEnabled());
  page.savePrefs();
  EXPECT_EQ(QString("None"), store()->value("Logging/type").toString());
  // False because ticking the backup has unticked the unique name above; "None" disables the boxes
  // but does not stop their state from being saved.
  EXPECT_FALSE(store()->value("Logging/isAppendDateTime").toBool());
}

TEST_F(PrefsPagesTest, LogPageChoosesTheFileWithAFileChooserInTheHomeFolder)
{
  struct Asked
  {
    QString caption;
    QString dirPath;
    QString fileName;
    int mode;
  };
  QList<Asked> asked;
  QString answer = "chosen.log";
  // The hook stands in for the modal loop, which would otherwise wait for a user. It captures by
  // reference, so changing the answer later in the test changes what the next chooser does.
  RyQDirDialog::setExecHook([&](RyQDirDialog *dialog) {
    asked.append({dialog->windowTitle(), dialog->getDirData()->path(),
                  dialog->getDirBox()->fileNameEdit()->text(), dialog->getMode()});
    // A null answer plays a user who cancels; any other is entered as the file name.
    if (answer.isNull())
      return static_cast<int>(QDialog::Rejected);
    dialog->setFileName(answer);
    // Clicking the real button runs the dialog's own acceptance, and the returned result is
    // whatever that left behind.
    dialog->getAcceptButton()->click();
    return dialog->result();
  });
  RyQLogPrefsBox page;
  page.typeBox()->setCurrentText("File");
  page.handleLogTypeActivated("File");
  page.fileEditBox()->chooseButton()->click();
  ASSERT_EQ(asked.size(), 1);
  // Both sides are compared as absolute paths, since the dialog may hold its folder in another
  // form.
  EXPECT_EQ(QDir(asked[0].dirPath).absolutePath(), QDir::homePath());
  EXPECT_TRUE(asked[0].fileName.isEmpty());
  EXPECT_EQ(asked[0].mode, RyQDirDialog::SAVE_MODE);
  EXPECT_EQ(asked[0].caption, RyQEnv::getIt()->getAppName() + " - Output Log File");
  const QString chosen = QDir::home().filePath("chosen.log");
  // The chooser is given a bare name, and the page must show it with the full path of the home
  // folder.
  EXPECT_EQ(page.fileEditBox()->getFilePathName(), chosen);

  // A cancelled chooser keeps the name; the page saves what it shows.
  answer = QString();
  page.fileEditBox()->chooseButton()->click();
  // The hook refers to local variables of this test, so it must be removed before they go out of
  // scope.
  RyQDirDialog::setExecHook(RyQDirDialog::ExecHook());
  page.savePrefs();
  EXPECT_EQ(chosen, store()->value("Logging/fileName").toString());
}

TEST_F(PrefsPagesTest, LogDialogRefusesAFileWithoutNameAndAsksBeforeOverwriting)
{
  QTemporaryDir dir;
  const QString existing = dir.filePath("run.log");
  // Differs from the first name only in case. On a case-sensitive file system this is another
  // file, and choosing it must be treated as overwriting.
  const QString otherCase = dir.filePath("RUN.log");
  for (const QString &name : {existing, otherCase})
  {
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me\n");
  }
  storeEntries({{"Logging/type", "File"},
                {"Logging/fileName", existing},
                {"Logging/isSaveBackup", false},
                {"Logging/isAppendDateTime", false}});
  RyQLogPrefsDialog dialog("Output Log Settings");
  RyQLogPrefsBox *page = dialog.prefsBox();
  dialog.show();

  struct Case
  {
    QString fileName;
    // The queued replies are button indexes: 0 is "Yes", 1 is "No".
    std::deque<int> answers;
    int questions;
    bool isSaved;
  };
  // The order matters. After "No" the saved name is still run.log, so the same choice is asked
  // about again in the fourth case; only "Yes" saves RUN.log, and the last case starts from there.
  const Case cases[] = {
      {QString(), {}, 1, false},               // no name
      {existing, {}, 0, true},                 // unchanged: no question
      {otherCase, {1}, 1, false},              // another file: asked, "No"
      {otherCase, {0}, 1, true},               // "Yes"
      {dir.filePath("new.log"), {}, 0, true},  // nothing to overwrite
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(qPrintable(c.fileName));
    // Puts the last saved state back on the page, so that a refused name does not carry over into
    // the next case.
    page->resetPrefs();
    // An accepted dialog has closed itself, so it is shown again; otherwise the visibility check
    // below could not tell a refusal from a save.
    dialog.show();
    page->fileEditBox()->setFilePathName(c.fileName);
    myAsked.clear();
    answer(c.answers);
    dialog.accept();
    EXPECT_EQ(c.questions, myAsked.count());
    // A refused save must leave the dialog open for the user to correct the name.
    EXPECT_EQ(!c.isSaved, dialog.isVisible());
    if (c.isSaved)
    {
      EXPECT_EQ(c.fileName, myEnv.getLogUserPrefs()->getFileName());
    }
  }
  // Saving the settings only records a name; it does not remove the log file used before.
  EXPECT_TRUE(QFile::exists(existing));
}

TEST_F(PrefsPagesTest, LocationPageSavesTheNamesAndMarksTheUserAsAsked)
{
  storeEntries({{"Location/computerName", "Lab PC"}, {"Location/nearestGoalName", "Dock 2"}});
  RyQLocationPrefsBox page;
  EXPECT_EQ(QString("Lab PC"), page.computerNameEdit()->text());
  EXPECT_EQ(QString("Dock 2"), page.nearestGoalBox()->currentText())
      << "a goal not in the list still shows";
  EXPECT_TRUE(page.introLabel()->text().startsWith("The robot server uses"));

  page.savePrefs();
  auto settings = store();
  EXPECT_EQ(QString("Lab PC"), settings->value("Location/computerName").toString());
  // The flag records that the user has seen the page, so it is set by any save, whether or not a
  // name was edited.
  EXPECT_TRUE(settings->value("Location/isUserPrompted").toBool()) << "even unchanged";

  page.computerNameEdit()->setText("John's Laptop");
  // The goal box takes free text, so a goal that is not in its list can be typed and saved.
  page.nearestGoalBox()->setEditText("Kitchen");
  page.savePrefs();
  EXPECT_EQ(QString("John's Laptop"), store()->value("Location/computerName").toString());
  EXPECT_EQ(QString("Kitchen"), store()->value("Location/nearestGoalName").toString());
}

TEST_F(PrefsPagesTest, JoystickPageTicksTheWorkingGroupAndSavesIt)
{
  RyQJoystickUserPrefs *persistent = RyQJoystick::getIt()->getUserPrefs(true);
  // The object is shared by the whole process, so its starting value is set here and not taken for
  // granted.
  persistent->setCameraFlip(false);
  RyQJoystickPrefsBox page;
  ASSERT_NE(nullptr, page.getJoystickUserPrefs());
  // The page edits a working group of its own. Ticking a box changes that group at once, and only
  // savePrefs() carries the value to the shared group and the store.
  EXPECT_NE(persistent, page.getJoystickUserPrefs());
  page.flipCheckBox()->setChecked(true);
  EXPECT_TRUE(page.getJoystickUserPrefs()->isCameraFlip());
  EXPECT_FALSE(persistent->isCameraFlip()) << "only the working group until saved";
  page.savePrefs();
  EXPECT_TRUE(persistent->isCameraFlip());
  EXPECT_TRUE(store()->value("JoystickPrefs/isCameraFlip").toBool());

  page.flipCheckBox()->setChecked(false);
  // The untick was not saved, so a reset drops it and the box shows the saved true again.
  page.resetPrefs();
  EXPECT_TRUE(page.flipCheckBox()->isChecked());
  // Undoes the saved change in the shared object, which later tests would otherwise find.
  persistent->setCameraFlip(false);
}

TEST_F(PrefsPagesTest, KeyboardPageFollowsTheRobotsWayOfDriving)
{
  {
    RyQRobotCommanderPrefsBox page;
    EXPECT_EQ(nullptr, page.getCommanderUserPrefs()) << "no robot, no commander";
    EXPECT_EQ(nullptr, slider(&page, "ForVelSlider"));
  }

  // The argument selects the way of driving: false gives a page with velocity sliders, true one
  // with a throttle slider.
  addCurrentRobot(false);
  RyQRobotCommanderUserPrefs *shared = RyQRobotCommander::getUserPrefs(true);
  shared->setForwardKeyVelocity(500);
  {
    RyQRobotCommanderPrefsBox page;
    ASSERT_NE(nullptr, slider(&page, "ForVelSlider"));
    EXPECT_EQ(nullptr, slider(&page, "ThrottleSlider"));
    EXPECT_EQ(500, slider(&page, "ForVelSlider")->value());
    slider(&page, "ForVelSlider")->setValue(300);
    // Moving the slider reaches the working group immediately, while the shared group keeps 500
    // until the page is saved.
    EXPECT_EQ(300, page.getCommanderUserPrefs()->getForwardKeyVelocity());
    EXPECT_EQ(500, shared->getForwardKeyVelocity());
    page.savePrefs();
    EXPECT_EQ(300, shared->getForwardKeyVelocity());
    EXPECT_EQ(300, store()->value("RobotCmdPrefs/forwardVel").toInt());
  }

  addCurrentRobot(true);
  // The earlier page is not reused: a new one is built after the robot has changed, and its
  // sliders fit the current robot.
  RyQRobotCommanderPrefsBox page;
  EXPECT_EQ(nullptr, slider(&page, "ForVelSlider"));
  ASSERT_NE(nullptr, slider(&page, "ThrottleSlider"));
  slider(&page, "ThrottleSlider")->setValue(80);
  page.savePrefs();
  EXPECT_EQ(80, store()->value("RobotCmdPrefs/keyThrottle").toInt());
  // Puts the shared group back to its defaults for later tests. The temporary unique_ptr lives
  // until the end of the full statement, so copyFrom() still reads a live object and the defaults
  // are deleted afterwards.
  shared->copyFrom(std::unique_ptr<RyQUserPrefs>(shared->createDefault()).get());
}

TEST_F(PrefsPagesTest, ABrokenSettingsFileGivesTheDefaultsAndAWarning)
{
  const QString fileName = store()->fileName();
  // The settings folder may not exist before the first save, and opening the file for writing
  // would not create it.
  QDir().mkpath(QFileInfo(fileName).path());
  {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Logging\x00\xff=\n\x01level=[[[\n=====\n[RobotCmdPrefs]\nkeyThrottle=@Variant(garbage\n");
  }
  // Held by pointer so that collecting can stop before the page is built. The warnings kept then
  // come from the read of the commander group alone.
  auto messages = std::make_unique<RyQTestWarnings>();
  RyQRobotCommanderUserPrefs commands(true);
  const QStringList warnings = messages->warnings();
  messages.reset();
  RyQLogPrefsBox page;
  // An unreadable file must leave usable values: the throttle ratio at 50, the level at Verbose
  // and the output at "None".
  EXPECT_EQ(50, commands.getKeyThrottleRatio());
  EXPECT_EQ(RyLog::Verbose, page.getLogUserPrefs()->getLevel());
  EXPECT_EQ(QString("None"), page.typeBox()->currentText());
  // Qt reads what it can of the file; when it calls the file broken, the
  // read says so.
  if (store()->status() != QSettings::NoError)
  {
    // Exactly one warning: a broken file is reported once for the read of the group, not once for
    // each of its values.
    EXPECT_TRUE(warnings.filter("RyQUserPrefs::readState() error reading").size() == 1)
        << qPrintable(warnings.join("\n"));
  }
}
