/*
 * Builds the settings page for the output log and moves values between its widgets and a
 * RyQLogUserPrefs set. setLogUserPrefs() fills the widgets from the set, the handlers keep
 * dependent widgets in step while the user edits, and savePrefs() writes the widgets back before
 * calling the base class. Item texts are translated, so a type or level is found again by
 * comparing the shown text with typeName() or levelName(). Until savePrefs() runs, edits live only
 * in the widgets.
 */
#include "RyQLogPrefsBox.h"

#include <QDir>
#include <QGridLayout>
#include <QVBoxLayout>

#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQFileEditBox.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLabelComboBox.h"
#include "RyQLogUserPrefs.h"
#include "RyQSeparator.h"

namespace {
// The types the page offers, by LogType value; Quillet is not offered.
const RyLog::LogType OFFERED_TYPES[] = {RyLog::StdOut, RyLog::StdErr, RyLog::File, RyLog::None};
const RyLog::LogLevel LEVELS[] = {RyLog::Terse, RyLog::Normal, RyLog::Verbose};
} // namespace

RyQLogPrefsBox::RyQLogPrefsBox(RyQLogUserPrefs *prefs, QWidget *parent, const char *name)
  : RyQUserPrefsBox(prefs, parent, name)
{
  // With no set from the caller, the page edits its own copy of the environment's log preferences.
  // The copy has the page as its parent, so it is deleted along with it.
  if (prefs == nullptr)
  {
    prefs = new RyQLogUserPrefs(false, this);
    prefs->copyFrom(getPersistentPrefs());
  }
  // The two lists run in parallel: index 2 shows "1 Week" and stands for 7 days. An entry added to
  // one needs its partner in the other, and the days must stay in ascending order because
  // setLogUserPrefs() stops at the first one that is large enough.
  myCleanThresholdStrings << tr("1 Day") << tr("2 Days") << tr("1 Week") << tr("2 Weeks");
  myCleanThresholdDays << 1 << 2 << 7 << 14;

  auto *inner = new QWidget(this);
  auto *grid = new QGridLayout(inner);
  grid->setColumnStretch(1, 1);
  const int gap = 6;
  grid->addItem(new QSpacerItem(1, gap), 0, 0);

  myTypeLabel = new RyQLabel(tr("Output:"), inner);
  grid->addWidget(myTypeLabel, 1, 0);
  myTypeBox = new RyQComboBox(inner, "typeBox");
  for (RyLog::LogType type : OFFERED_TYPES)
    myTypeBox->addItem(typeName(type));
  grid->addWidget(myTypeBox, 1, 1);

  myFileNameLabel = new RyQLabel(tr("File Name:"), inner);
  grid->addWidget(myFileNameLabel, 2, 0);
  // The chooser starts in the home directory (the trailing separator
  // makes it the directory, with no file name chosen).
  myFileEditBox = new RyQFileEditBox(
    QString(), QDir::homePath() + QLatin1Char('/'), QString(), RyQFileEditBox::SAVE_MODE,
    tr("%1 - Output Log File").arg(RyQEnv::getIt()->getAppName()), inner, "fileEditBox");
  grid->addWidget(myFileEditBox, 2, 1);

  myBackupBox = new RyQCheckBox(tr("Copy previous file to .bak"), inner, "backupBox");
  grid->addWidget(myBackupBox, 3, 0, 1, 2);
  myUniqueNameBox = new RyQCheckBox(tr("Create unique log file names with a timestamp"), inner,
                                    "uniqueNameBox");
  grid->addWidget(myUniqueNameBox, 4, 0, 1, 2);
  myCleanUpBox = new RyQCheckBox(tr("Delete old log files with unique (timestamp) names"), inner,
                                 "cleanUpBox");
  grid->addWidget(myCleanUpBox, 5, 0, 1, 2);
  myDeleteAfterBox = new RyQLabelComboBox(tr("Delete after:"), inner, "deleteAfterBox");
  for (const QString &text : myCleanThresholdStrings)
    myDeleteAfterBox->insertItem(text);
  grid->addWidget(myDeleteAfterBox, 6, 1);
  grid->addItem(new QSpacerItem(1, gap), 7, 0);
  grid->addWidget(new RyQSeparator(inner), 8, 0, 1, 2);
  grid->addItem(new QSpacerItem(1, gap), 9, 0);

  myLevelLabel = new RyQLabel(tr("Level:"), inner);
  grid->addWidget(myLevelLabel, 10, 0);
  myLevelBox = new RyQComboBox(inner, "levelBox");
  for (RyLog::LogLevel level : LEVELS)
    myLevelBox->addItem(levelName(level));
  grid->addWidget(myLevelBox, 10, 1);
  grid->addItem(new QSpacerItem(1, gap), 11, 0);
  myTimestampBox = new RyQCheckBox(tr("Timestamps"), inner, "timestampBox");
  grid->addWidget(myTimestampBox, 12, 0, 1, 2);
  myIncludeGuiBox = new RyQCheckBox(tr("User Interface Messages"), inner, "includeGuiBox");
  grid->addWidget(myIncludeGuiBox, 13, 0, 1, 2);
  myTraceBox = new RyQCheckBox(tr("Command Tracing"), inner, "traceBox");
  grid->addWidget(myTraceBox, 14, 0, 1, 2);
  grid->setRowStretch(15, 1);
  myLayout->addWidget(inner);

  // textActivated fires only when the user picks an item, not on setCurrentText(), so
  // setLogUserPrefs() calls this handler itself. The toggled signals below also fire when code
  // changes a check box.
  connect(myTypeBox, &QComboBox::textActivated, this, &RyQLogPrefsBox::handleLogTypeActivated);
  connect(myBackupBox, &QCheckBox::toggled, this, &RyQLogPrefsBox::handleSaveBackupToggled);
  connect(myUniqueNameBox, &QCheckBox::toggled, this,
          &RyQLogPrefsBox::handleAppendDateTimeToggled);
  connect(myCleanUpBox, &QCheckBox::toggled, this, &RyQLogPrefsBox::handleCleanOldFilesToggled);

  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  adjustSize();
  myUserPrefs = nullptr;
  // Loading touches nearly all the widgets and relies on the toggled connections, so it has to
  // come after both are in place.
  setLogUserPrefs(prefs);
}

RyQLogPrefsBox::~RyQLogPrefsBox() = default;

QString RyQLogPrefsBox::getTitle() { return tr("Output Log"); }

RyQUserPrefs *RyQLogPrefsBox::getPersistentPrefs() { return RyQEnv::getIt()->getLogUserPrefs(); }

void RyQLogPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs)
{
  // A set of another class casts to null, which disables the page instead of keeping the previous
  // set.
  setLogUserPrefs(dynamic_cast<RyQLogUserPrefs *>(userPrefs));
}

RyQLogUserPrefs *RyQLogPrefsBox::getLogUserPrefs()
{
  return dynamic_cast<RyQLogUserPrefs *>(myUserPrefs);
}

QString RyQLogPrefsBox::typeName(RyLog::LogType type) const
{
  switch (type)
  {
  case RyLog::StdOut:
    return tr("StdOut");
  case RyLog::StdErr:
    return tr("StdErr");
  case RyLog::File:
    return tr("File");
  // Quillet also lands here, so a set with that type is shown as "None".
  default:
    return tr("None");
  }
}

QString RyQLogPrefsBox::levelName(RyLog::LogLevel level) const
{
  switch (level)
  {
  case RyLog::Terse:
    return tr("Terse");
  case RyLog::Normal:
    return tr("Normal");
  default:
    return tr("Verbose");
  }
}

void RyQLogPrefsBox::setLogUserPrefs(RyQLogUserPrefs *prefs)
{
  myUserPrefs = prefs;
  if (prefs == nullptr)
  {
    // With no set, the page shows "None" and is disabled as a whole. The other widgets keep
    // whatever they showed before.
    myTypeBox->setCurrentText(typeName(RyLog::None));
    handleLogTypeActivated(myTypeBox->currentText());
    setEnabled(false);
    return;
  }
  myTypeBox->setCurrentText(typeName(prefs->getType()));
  myFileEditBox->setFilePathName(prefs->getFileName());
  myBackupBox->setChecked(prefs->isSaveBackup());
  // setChecked() emits toggled only when the state changes, so the handlers are also called
  // directly to bring the dependent widgets in line when it does not. If the set has both backup
  // and timestamp on, checking the timestamp box clears the backup box, so the timestamp wins.
  handleSaveBackupToggled(myBackupBox->isChecked());
  myUniqueNameBox->setChecked(prefs->isAppendDateTime());
  handleAppendDateTimeToggled(myUniqueNameBox->isChecked());

  const int days = prefs->getDaysToSaveAppended();
  if (prefs->isAppendDateTime())
  {
    myCleanUpBox->setEnabled(true);
    // A count of -1 means that old files are not deleted.
    myCleanUpBox->setChecked(days != -1);
  }
  else
  {
    myCleanUpBox->setChecked(false);
    myCleanUpBox->setEnabled(false);
  }
  handleCleanOldFilesToggled(myCleanUpBox->isChecked());
  myDeleteAfterBox->setEnabled(myCleanUpBox->isChecked());
  // Finds the first threshold that is not below the stored days. For 5 days the loop passes 1 and
  // 2 and stops at 7, so "1 Week" is selected; -1 stops at index 0. For 30 days it passes all
  // four, the check fails and the selection is cleared.
  int t = 0;
  while (t < myCleanThresholdDays.count() && myCleanThresholdDays.at(t) < days)
    ++t;
  if (RYQ_ASSERT(t < myCleanThresholdStrings.count()))
    myDeleteAfterBox->setCurrentItem(t);
  else
    myDeleteAfterBox->setCurrentItem(-1);

  myLevelBox->setCurrentText(levelName(prefs->getLevel()));
  myTimestampBox->setChecked(prefs->isTimestamp());
  myIncludeGuiBox->setChecked(prefs->isIncludeGui());
  myTraceBox->setChecked(prefs->isTraceCommands());
  // Has to follow the steps above, which enable the clean-up widgets without looking at the log
  // type. With StdOut and timestamps on, for example, the clean-up box is enabled earlier and
  // disabled again here.
  handleLogTypeActivated(myTypeBox->currentText());
  setEnabled(true);
}

RyLog::LogType RyQLogPrefsBox::getSelectedType()
{
  const QString text = myTypeBox->currentText();
  for (RyLog::LogType type : OFFERED_TYPES)
  {
    if (text == typeName(type))
      return type;
  }
  // Reached when the box shows no text that belongs to an offered type.
  return RyLog::None;
}

QString RyQLogPrefsBox::getSelectedFileName()
{
  // The file box keeps its path while another type is selected, so the path counts only for File.
  return getSelectedType() == RyLog::File ? myFileEditBox->getFilePathName() : QString();
}

bool RyQLogPrefsBox::isFileNameChanged()
{
  RyQLogUserPrefs *prefs = getLogUserPrefs();
  const QString shown = myFileEditBox->getFilePathName();
  // Without a set the stored name counts as empty, so a name in the file box is then a change.
  const QString stored = prefs != nullptr ? prefs->getFileName() : QString();
  if (RyQ::isStringEmpty(shown) && RyQ::isStringEmpty(stored))
    return false;
  // Exactly: on this system "RUN.log" and "run.log" are two files, and
  // taking one for the other would overwrite it without asking.
  return shown != stored;
}

bool RyQLogPrefsBox::isOverwritingFile()
{
  // Looks only at the chosen options, not at the disk: a backup copy or a timestamped name means
  // the old file is not simply replaced. The caller has to test whether the file exists.
  return getLogUserPrefs() != nullptr && !myBackupBox->isChecked() &&
         !myUniqueNameBox->isChecked();
}

void RyQLogPrefsBox::handleLogTypeActivated(const QString &typeName)
{
  // The parameter hides the method of the same name, hence the explicit this->.
  const bool isNone = (typeName == this->typeName(RyLog::None));
  const bool isFile = (typeName == this->typeName(RyLog::File));
  myLevelLabel->setEnabled(!isNone);
  myLevelBox->setEnabled(!isNone);
  myTimestampBox->setEnabled(!isNone);
  myIncludeGuiBox->setEnabled(!isNone);
  myTraceBox->setEnabled(!isNone);
  myFileNameLabel->setEnabled(isFile);
  myFileEditBox->setEnabled(isFile);
  myBackupBox->setEnabled(isFile);
  myUniqueNameBox->setEnabled(isFile);
  // Clean-up applies only to timestamped files, so it needs both the File type and the unique name
  // box. The list of days depends on the clean-up box in turn and must be updated after it.
  myCleanUpBox->setEnabled(isFile && myUniqueNameBox->isChecked());
  myDeleteAfterBox->setEnabled(myCleanUpBox->isEnabled() && myCleanUpBox->isChecked());
}

void RyQLogPrefsBox::handleSaveBackupToggled(bool isOn)
{
  // Backup and unique names exclude each other, though both may be off. Clearing the other box
  // runs its handler with false, which clears nothing, so the two handlers do not call each other
  // endlessly.
  if (isOn)
    myUniqueNameBox->setChecked(false);
}

void RyQLogPrefsBox::handleAppendDateTimeToggled(bool isOn)
{
  if (isOn)
    myBackupBox->setChecked(false);
  myCleanUpBox->setEnabled(isOn);
  myDeleteAfterBox->setEnabled(myCleanUpBox->isEnabled() && myCleanUpBox->isChecked());
}

void RyQLogPrefsBox::handleCleanOldFilesToggled(bool isOn) { myDeleteAfterBox->setEnabled(isOn); }

void RyQLogPrefsBox::savePrefs()
{
  if (RyQLogUserPrefs *prefs = getLogUserPrefs())
  {
    // Some of these setters emit prefsChanged() as soon as they change a value, so a listener can
    // see the set half updated until the last one has run.
    prefs->setType(getSelectedType());
    prefs->setFileName(myFileEditBox->getFilePathName());
    prefs->setSaveBackup(myBackupBox->isChecked());
    prefs->setAppendDateTime(myUniqueNameBox->isChecked());
    const int index = myDeleteAfterBox->currentItem();
    // Days are stored only if clean-up is checked and the list has a valid selection: index 1
    // gives 2 days, a cleared selection gives -1.
    prefs->setDaysToSaveAppended(myCleanUpBox->isChecked() && index >= 0 &&
                                         index < myCleanThresholdDays.count()
                                     ? myCleanThresholdDays.at(index)
                                     : -1);
    // Stays Verbose if the shown text matches no known level.
    RyLog::LogLevel level = RyLog::Verbose;
    for (RyLog::LogLevel candidate : LEVELS)
    {
      if (myLevelBox->currentText() == levelName(candidate))
        level = candidate;
    }
    prefs->setLevel(level);
    prefs->setTimestamp(myTimestampBox->isChecked());
    prefs->setIncludeGui(myIncludeGuiBox->isChecked());
    prefs->setTraceCommands(myTraceBox->isChecked());
  }
  // Called last so that the base class works with the values just written; it is called even when
  // there is no set.
  RyQUserPrefsBox::savePrefs();
}
