/*
 * Shows preference pages as tabs over Reset, OK and Cancel buttons. When the tab changes, the page
 * noted in myCurrentPrefsBox must accept its input, or its tab is brought back. OK checks every
 * page before the first one is saved; Cancel undoes resets and then calls resetPrefs() on the
 * pages. A confirmed reset writes defaults straight into the live sets, so a clone goes into
 * myResets first, and that list lasts until the next completed OK or Cancel.
 */
#include "RyQUserPrefsDialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "RyQClientRobotPrefsBox.h"
#include "RyQConfigDialog.h"
#include "RyQConfigUserPrefs.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQJoystickPrefsBox.h"
#include "RyQLocationPrefsBox.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderPrefsBox.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQUserNameUserPrefs.h"
#include "RyQUserPrefs.h"
#include "RyQUserPrefsBox.h"

RyQUserPrefsDialog::RyQUserPrefsDialog(const QString &caption, QWidget *parent, const char *name,
                                       bool modal, Qt::WindowFlags flags, int pageFlags)
  : QDialog(parent, flags),
    myTabWidget(new QTabWidget(this)),
    myResetButton(nullptr),
    myCurrentPrefsBox(nullptr),
    myPrevPrefsBox(nullptr),
    myHasToolkitPages(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setModal(modal);
  setWindowTitle(caption);
  // The whole tab row sets the least width: no tab hides behind scroll
  // arrows or shows a cut title.
  myTabWidget->setUsesScrollButtons(false);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(myTabWidget);
  connect(myTabWidget, &QTabWidget::currentChanged, this,
          [this](int index) { handleCurrentChanged(myTabWidget->widget(index)); });

  auto *buttons = new QHBoxLayout();
  myResetButton = new QPushButton(tr("Reset..."), this);
  myResetButton->setObjectName(QStringLiteral("resetButton"));
  // A push button in a dialog is auto-default unless told otherwise, so Enter could press Reset
  // instead of OK while Reset has the focus.
  myResetButton->setAutoDefault(false);
  connect(myResetButton, &QPushButton::clicked, this,
          &RyQUserPrefsDialog::handleHelpButtonPressed);
  buttons->addWidget(myResetButton);
  buttons->addStretch(1);
  auto *okButton = new QPushButton(tr("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &RyQUserPrefsDialog::accept);
  auto *cancelButton = new QPushButton(tr("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  connect(cancelButton, &QPushButton::clicked, this, &RyQUserPrefsDialog::reject);
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);

  createToolkitPages(pageFlags);
  resize(sizeHint().expandedTo(QSize(600, 0)));
}

RyQUserPrefsDialog::~RyQUserPrefsDialog() = default;

void RyQUserPrefsDialog::createToolkitPages(int pageFlags)
{
  // The tab order follows the order of these tests, not the values of the flags. With no flag set
  // the dialog starts without pages and can be filled through addPrefsBox().
  QList<RyQUserPrefsBox *> pages;
  if ((pageFlags & PAGE_CLIENT_ROBOT) != 0)
    pages.append(new RyQClientRobotPrefsBox(nullptr, this, "clientRobotPrefsBox"));
  if ((pageFlags & PAGE_LOCATION) != 0)
    pages.append(new RyQLocationPrefsBox(nullptr, this, "locationPrefsBox"));
  if ((pageFlags & PAGE_JOYSTICK) != 0)
    pages.append(new RyQJoystickPrefsBox(nullptr, this, "joystickPrefsBox"));
  if ((pageFlags & PAGE_ROBOT_COMMANDER) != 0)
    pages.append(new RyQRobotCommanderPrefsBox(nullptr, this, "robotCommanderPrefsBox"));
  myPrefsBoxList = pages;
  myHasToolkitPages = !myPrefsBoxList.isEmpty();
  // Adding tabs reports tab changes, which must not yet count as the user
  // leaving a page.
  const QSignalBlocker blocker(myTabWidget);
  for (RyQUserPrefsBox *page : myPrefsBoxList)
    myTabWidget->addTab(page, page->getTitle());
  // The blocked signal never announced the first tab, so the current page is noted by hand.
  if (!myPrefsBoxList.isEmpty())
    myCurrentPrefsBox = myPrefsBoxList.first();
}

// Leaves myHasToolkitPages as it is, so a dialog filled only through here resets its pages' sets
// and not the shared ones.
void RyQUserPrefsDialog::addPrefsBox(RyQUserPrefsBox *prefsBox)
{
  if (!RYQ_ASSERT(prefsBox != NULL))
    return;
  myPrefsBoxList.append(prefsBox);
  const QSignalBlocker blocker(myTabWidget);
  myTabWidget->addTab(prefsBox, prefsBox->getTitle());
  // A page added after construction (a dialog built without the standard
  // pages) gets its room too: the dialog never opens smaller than its
  // largest page needs.
  resize(size().expandedTo(sizeHint()));
}

void RyQUserPrefsDialog::accept()
{
  // Checking is a pass of its own: if the third page refuses, the first two have not been saved
  // yet and the dialog stays open.
  for (RyQUserPrefsBox *page : myPrefsBoxList)
  {
    if (!page->verifyInput(true))
      return;
    page->clearFocus();
  }
  hide();
  QCoreApplication::processEvents();
  qDebug("RyQUserPrefsDialog::accept() about to savePrefs");
  for (RyQUserPrefsBox *page : myPrefsBoxList)
    page->savePrefs();
  // What was saved is final: a Cancel after the dialog is shown again must not bring back values
  // from before this OK.
  forgetResets();
  QDialog::accept();
}

// Resets are undone newest first because one set may be listed twice. A set holding 7 that is
// reset to 3, changed to 4 and reset again has the entries 7 and 4; going backwards it ends at 7,
// going forwards it would end at 4.
void RyQUserPrefsDialog::reject()
{
  // What a reset changed goes back first, so that pages without a
  // persistent set, and the shared sets without a page, end as they were.
  for (auto it = myResets.rbegin(); it != myResets.rend(); ++it)
  {
    // A set that was deleted since the reset has a null pointer here and is skipped.
    if (!it->prefs.isNull())
      it->prefs->copyFrom(it->before.get());
  }
  if (myIsShowMessagesReset)
    RyQOptionalMessageBox::restoreShowMessages(myShowMessagesBeforeReset);
  forgetResets();
  for (RyQUserPrefsBox *page : myPrefsBoxList)
    page->resetPrefs();
  QDialog::reject();
}

void RyQUserPrefsDialog::forgetResets()
{
  myResets.clear();
  myIsShowMessagesReset = false;
  myShowMessagesBeforeReset.clear();
}

// The tab widget has already switched when this runs, so a refusal means switching back. The first
// check passes false while the new page is in front; the second passes true once the refusing page
// is visible again.
void RyQUserPrefsDialog::handleCurrentChanged(QWidget *page)
{
  auto *box = dynamic_cast<RyQUserPrefsBox *>(page);
  if (box == nullptr || box == myCurrentPrefsBox)
    return;
  qDebug("RyQUserPrefsDialog::handleCurrentChanged new current = %s",
         qUtf8Printable(box->getTitle()));
  if (myCurrentPrefsBox == nullptr)
    return;
  if (myCurrentPrefsBox->verifyInput(false))
  {
    myPrevPrefsBox = myCurrentPrefsBox;
    myCurrentPrefsBox = box;
    return;
  }
  {
    // Without the blocker, switching back would report one more tab change to this handler. The
    // braces end the block before the second check.
    const QSignalBlocker blocker(myTabWidget);
    myTabWidget->setCurrentWidget(myCurrentPrefsBox);
  }
  myCurrentPrefsBox->verifyInput(true);
}

void RyQUserPrefsDialog::handleHelpButtonPressed() { resetToDefault(); }

QString RyQUserPrefsDialog::getResetText()
{
  return tr("All preferences will be reset to their default\nfactory settings.  To save these "
            "changes,\npress OK on the Preferences window.") +
         tr("\n\nContinue to reset all preferences?");
}

QString RyQUserPrefsDialog::getResetCaption()
{
  return tr("%1 - Reset Preferences").arg(RyQEnv::getIt()->getAppName());
}

// Overwrites the set in place, so pointers to it held elsewhere stay valid. The clone has to be
// taken before copyFrom(), since reject() restores from it.
void RyQUserPrefsDialog::resetToDefaults(RyQUserPrefs *prefs)
{
  std::unique_ptr<RyQUserPrefs> defaults(prefs->createDefault());
  if (!RYQ_ASSERT(defaults != NULL))
    return;
  ResetEntry entry;
  entry.prefs = prefs;
  entry.before.reset(prefs->clone());
  if (entry.before != nullptr)
    myResets.push_back(std::move(entry));
  prefs->copyFrom(defaults.get());
}

void RyQUserPrefsDialog::resetToDefault()
{
  const int answer = RyQMessageBox::question(this, getResetCaption(), getResetText(), tr("Yes"),
                                             tr("No"), QString(), 1, 1, Qt::PlainText);
  // 0 stands for the first button, Yes; with another answer nothing is touched.
  if (answer != 0)
    return;
  if (myHasToolkitPages)
    resetSharedPrefs();
  for (RyQUserPrefsBox *page : myPrefsBoxList)
  {
    // A page that shows no settings (the robot commands' page while no
    // robot gives it any) has nothing to reset.
    RyQUserPrefs *curPrefs = page->getUserPrefs();
    if (curPrefs == nullptr)
      continue;
    resetToDefaults(curPrefs);
    // The pointer is the same, but the contents behind it have changed; resetPrefs() hands a set
    // back in the same way.
    page->setUserPrefs(curPrefs);
  }
}

// The sets looked up here may be missing and are then passed over. Those found go through
// resetToDefaults(), which lets Cancel undo them.
void RyQUserPrefsDialog::resetSharedPrefs()
{
  // The choices are deleted from the store at once; Cancel writes back
  // those of the first reset since the last OK or Cancel.
  if (!myIsShowMessagesReset)
  {
    myShowMessagesBeforeReset = RyQOptionalMessageBox::getShowMessages();
    myIsShowMessagesReset = true;
  }
  RyQOptionalMessageBox::resetShowMessages();
  RyQEnv *env = RyQEnv::getIt();
  if (RyQRobotServerUserPrefs *servers = env->getRobotServerUserPrefs())
    resetToDefaults(servers);
  if (RyQUserNameUserPrefs *users = env->getUserNameUserPrefs())
    resetToDefaults(users);
  if (RyQRobotCommander::getIt(env->getCurrentRobotId()) != nullptr)
  {
    if (RyQRobotCommanderUserPrefs *commands = RyQRobotCommander::getUserPrefs(true))
      resetToDefaults(commands);
  }
  for (const char *name : {"/ConfigData", "/CentralConfig"})
  {
    if (RyQConfigUserPrefs *config = RyQConfigDialog::findUserPrefs(QString::fromLatin1(name)))
      resetToDefaults(config);
  }
}
