/*
 * Lets the user pick the configuration sections to load from or save to a file. The constructor
 * gathers names from the file, the caller's list or the server configuration, keeps the editable
 * ones, and builds either a column of check boxes or a message when nothing can be offered.
 * myValidSections and myCheckBoxes run in parallel, so one index fits both. The buttons and
 * reject() end in done() with CHOSEN, NO_CHOICE or CANCELLED; before CHOSEN, handleOk() fills
 * mySelectedSections and stores the choice in the preferences.
 */
#include "RyQConfigSectionDialog.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "RyConfig.h"
#include "RyConfigSection.h"
#include "RyLog.h"
#include "RyQCheckBox.h"
#include "RyQConfigData.h"
#include "RyQConfigUserPrefs.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQSeparator.h"

namespace {
// Counts bytes, since readLine() applies it before the text is decoded.
const int MAX_LINE_LENGTH = 512;
const QLatin1String SECTION_KEYWORD("Section ");

/// The sections named in a configuration file, in file order.
bool readFileSections(const QString &fileName, QStringList *sections)
{
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  while (!file.atEnd())
  {
    QByteArray line = file.readLine(MAX_LINE_LENGTH);
    // The rest of an overlong line is read as lines of its own, as a
    // fixed-size line buffer would.
    const QString text = QString::fromLocal8Bit(line);
    // The match is case sensitive and starts at the first column, so indented lines are passed
    // over.
    if (!text.startsWith(SECTION_KEYWORD))
      continue;
    // trimmed() also removes the line end: "Section ABC\r\n" gives "ABC". A keyword with nothing
    // behind it gives an empty name, which is still appended.
    const QString name = text.mid(SECTION_KEYWORD.size()).trimmed();
    std::string logName;
    RyQ::toStdString(&logName, name);
    qDebug("RyQConfigSectionDialog::ctor found section %s", RyLog::escaped(logName).c_str());
    sections->append(name);
  }
  return true;
}
} // namespace

// Both pointers may be null. Without configData no section counts as valid, so only a message
// appears; without prefs, or with an empty settingsKey, no choice is read or stored.
RyQConfigSectionDialog::RyQConfigSectionDialog(
    const QString &caption, const QString &fileName, bool isLoad, const QString &label,
    const QString &question, RyQConfigData *configData, RyQConfigUserPrefs *prefs,
    const QString &settingsKey, const QStringList &allSections,
    const QStringList &groupStartSections, QWidget *parent)
  : QDialog(parent), myConfigDataPtr(configData), myPrefsPtr(prefs), mySettingsKey(settingsKey),
    myOkButton(nullptr), myIsSettingAll(false)
{
  setWindowTitle(caption);
  QGridLayout *layout = new QGridLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);

  // The sections the file (or the configuration) holds.
  QStringList fileSections;
  // isOk decides between check boxes and a message; isFileOpened then decides between a Yes/No
  // question and a single OK button.
  bool isOk = true;
  bool isFileOpened = true;
  const QString shortName = RyQFileData::getFileName(fileName);
  if (isLoad)
  {
    if (readFileSections(fileName, &fileSections))
    {
      if (fileSections.isEmpty())
      {
        isOk = false;
        myMessage = tr("File %1 does not appear to be a valid configuration file.\n  No sections "
                       "were found.\n\n  %2\n\n")
                        .arg(shortName, question);
      }
    }
    else
    {
      isFileOpened = false;
      isOk = false;
      myMessage = tr("File %1 could not be opened.").arg(shortName);
    }
  }
  else if (!allSections.isEmpty())
    fileSections = allSections;
  else if (myConfigDataPtr)
  {
    // The lock spans the whole walk, because the section list is reached through a pointer into
    // the configuration.
    myConfigDataPtr->lock("RyQConfigSectionDialog");
    RyConfig *server = myConfigDataPtr->config(RyQConfigData::SERVER_CONFIG);
    if (server != nullptr)
      for (RyConfigSection *section : *server->getSections())
        if (RYQ_ASSERT(section != NULL))
          fileSections.append(RyQ::toQString(section->getName()));
    myConfigDataPtr->unlock("RyQConfigSectionDialog");
  }

  // The sections offered: editable ones, in the box's order when known.
  QStringList groupStarts;
  if (myConfigDataPtr)
  {
    myConfigDataPtr->lock("RyQConfigSectionDialog");
    if (!allSections.isEmpty())
    {
      // Carries a group start over to the next section that is kept. With A, B, C, D and a group
      // start at C, leaving out C makes D begin the group; if D is left out too, the flag stays
      // set for the section after it. Without it the separator would vanish along with C.
      bool isGroupStartDropped = false;
      for (const QString &name : allSections)
      {
        const bool isGroupStart = groupStartSections.contains(name);
        if (fileSections.contains(name, Qt::CaseSensitive) &&
            myConfigDataPtr->isSectionEditable(name))
        {
          myValidSections.append(name);
          if (isGroupStart || isGroupStartDropped)
            groupStarts.append(name);
          isGroupStartDropped = false;
        }
        else if (isGroupStart)
          isGroupStartDropped = true;
      }
    }
    else if (myConfigDataPtr->config(RyQConfigData::SERVER_CONFIG) != nullptr)
    {
      // Without a caller's list the sections keep the order of fileSections, and groupStarts stays
      // empty, so no separators are drawn.
      for (const QString &name : fileSections)
        if (myConfigDataPtr->isSectionEditable(name))
          myValidSections.append(name);
    }
    myConfigDataPtr->unlock("RyQConfigSectionDialog");
  }
  // Testing isOk first keeps an earlier message, such as the one for a file that could not be
  // opened, from being overwritten.
  if (isOk && myValidSections.isEmpty())
  {
    isOk = false;
    myMessage = tr("File %1 does not contain any sections that\nare valid for this robot "
                   "configuration.\n\n%2\n\n")
                    .arg(shortName, question);
  }

  if (!isOk)
  {
    QLabel *messageLabel = new QLabel(myMessage, this);
    messageLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(messageLabel, 0, 0);
    layout->setRowStretch(0, 3);
    // No is the default and has the focus, so Enter declines. Yes goes to handleOk(), which ends
    // with NO_CHOICE because myValidSections is empty whenever this branch runs.
    if (isFileOpened)
    {
      QWidget *row = new QWidget(this);
      QHBoxLayout *rowLayout = new QHBoxLayout(row);
      rowLayout->setContentsMargins(0, 0, 0, 0);
      myOkButton = new QPushButton(tr("Yes"), row);
      myOkButton->setDefault(false);
      // Push buttons in a dialog are autoDefault unless told otherwise, which would make Yes the
      // default as soon as it gets the focus.
      myOkButton->setAutoDefault(false);
      connect(myOkButton, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleOk);
      QPushButton *no = new QPushButton(tr("No"), row);
      no->setDefault(true);
      no->setAutoDefault(true);
      connect(no, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleCancel);
      rowLayout->addWidget(myOkButton);
      rowLayout->addWidget(no);
      layout->addWidget(row, 1, 0);
      no->setFocus();
    }
    else
    {
      // An unopened file leaves no question to answer, so this button ends with CANCELLED despite
      // its label.
      myOkButton = new QPushButton(tr("OK"), this);
      myOkButton->setDefault(true);
      connect(myOkButton, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleCancel);
      layout->addWidget(myOkButton, 1, 0, Qt::AlignHCenter);
    }
    return;
  }

  QLabel *title = new QLabel(label, this);
  layout->addWidget(title, 0, 0, 1, 3);
  QScrollArea *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  QWidget *boxes = new QWidget(scroll);
  QVBoxLayout *boxLayout = new QVBoxLayout(boxes);
  // An empty list covers both nothing stored and everything chosen last time; either way all boxes
  // start checked.
  const QStringList remembered = (myPrefsPtr && !mySettingsKey.isEmpty())
                                     ? myPrefsPtr->getSections(mySettingsKey)
                                     : QStringList();
  bool isAnyChecked = false;
  for (const QString &name : myValidSections)
  {
    // The first box gets no separator above it, even if it begins a group.
    if (!myCheckBoxes.isEmpty() && groupStarts.contains(name))
    {
      boxLayout->addWidget(new RyQSeparator(boxes, nullptr, Qt::WindowFlags(), 3));
      mySeparatedSections.append(name);
    }
    RyQCheckBox *box = new RyQCheckBox(name, boxes);
    const bool isChecked = remembered.isEmpty() || remembered.contains(name);
    box->setChecked(isChecked);
    isAnyChecked = isAnyChecked || isChecked;
    connect(box, &QCheckBox::toggled, this, &RyQConfigSectionDialog::handleSectionToggled);
    boxLayout->addWidget(box);
    myCheckBoxes.append(box);
  }
  // Happens when none of the remembered sections is on offer: with X remembered and A and B
  // offered, both get checked. The toggles reach handleSectionToggled() while myOkButton is still
  // null, so it returns at once.
  if (!isAnyChecked)
    for (RyQCheckBox *box : myCheckBoxes)
      box->setChecked(true);
  // The empty label takes all the stretch, which keeps the boxes together at the top.
  boxLayout->addWidget(new QLabel(boxes), 1);
  scroll->setWidget(boxes);
  layout->addWidget(scroll, 1, 0, 1, 3);
  layout->setRowStretch(1, 3);
  layout->setColumnStretch(1, 3);
  layout->setColumnMinimumWidth(0, 50);

  QWidget *allRow = new QWidget(this);
  QHBoxLayout *allLayout = new QHBoxLayout(allRow);
  allLayout->setContentsMargins(0, 0, 0, 0);
  allLayout->setSpacing(12);
  QPushButton *selectAll = new QPushButton(tr("Select All"), allRow);
  QPushButton *clearAll = new QPushButton(tr("Clear All"), allRow);
  connect(selectAll, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleSelectAll);
  connect(clearAll, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleClearAll);
  allLayout->addWidget(selectAll);
  allLayout->addWidget(clearAll);
  layout->addWidget(allRow, 2, 0, 1, 2, Qt::AlignLeft | Qt::AlignTop);
  layout->setRowMinimumHeight(3, 10);

  QWidget *okRow = new QWidget(this);
  QHBoxLayout *okLayout = new QHBoxLayout(okRow);
  okLayout->setContentsMargins(0, 0, 0, 0);
  okLayout->setSpacing(12);
  myOkButton = new QPushButton(tr("OK"), okRow);
  myOkButton->setDefault(true);
  QPushButton *cancel = new QPushButton(tr("Cancel"), okRow);
  connect(myOkButton, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleOk);
  connect(cancel, &QPushButton::clicked, this, &RyQConfigSectionDialog::handleCancel);
  okLayout->addWidget(myOkButton);
  okLayout->addWidget(cancel);
  layout->addWidget(okRow, 4, 1, 1, 2, Qt::AlignRight | Qt::AlignTop);
}

RyQConfigSectionDialog::~RyQConfigSectionDialog() = default;

// Shared by all dialogs of this class; while it is empty, exec() runs the normal modal loop.
RyQConfigSectionDialog::ExecHook RyQConfigSectionDialog::ourExecHook;

void RyQConfigSectionDialog::setExecHook(const ExecHook &hook) { ourExecHook = hook; }

int RyQConfigSectionDialog::exec()
{
  if (!ourExecHook)
    return QDialog::exec();
  // Preset so that result() reads as a cancel until the hook closes the dialog in another way.
  setResult(CANCELLED);
  const int result = ourExecHook(this);
  hide();
  return result;
}

void RyQConfigSectionDialog::setAllChecked(bool isChecked)
{
  // Mutes handleSectionToggled() while the boxes change one by one; otherwise each toggle would
  // scan all boxes again. The OK button is set once at the end instead.
  myIsSettingAll = true;
  for (RyQCheckBox *box : myCheckBoxes)
    if (RYQ_ASSERT(box != NULL))
      box->setChecked(isChecked);
  myIsSettingAll = false;
  if (myOkButton != nullptr)
    myOkButton->setEnabled(isChecked);
}

void RyQConfigSectionDialog::handleSelectAll() { setAllChecked(true); }

void RyQConfigSectionDialog::handleClearAll() { setAllChecked(false); }

void RyQConfigSectionDialog::handleSectionToggled(bool /*isChecked*/)
{
  if (myIsSettingAll || myOkButton == nullptr)
    return;
  // OK stays enabled only while at least one box is checked, so the button cannot confirm an empty
  // selection.
  bool isAnyChecked = false;
  for (RyQCheckBox *box : myCheckBoxes)
    isAnyChecked = isAnyChecked || box->isChecked();
  myOkButton->setEnabled(isAnyChecked);
}

void RyQConfigSectionDialog::handleOk()
{
  if (myValidSections.isEmpty())
  {
    done(NO_CHOICE);
    return;
  }
  // Emptied first so that a dialog run twice does not add to its earlier selection.
  mySelectedSections.clear();
  // Decides what is remembered, not what is returned. With A and B offered and only A checked, A
  // is stored; with both checked an empty list is stored, while mySelectedSections still names
  // both.
  bool isAllChecked = true;
  for (int i = 0; i < myCheckBoxes.size(); ++i)
  {
    if (myCheckBoxes[i]->isChecked())
      mySelectedSections.append(myValidSections[i]);
    else
      isAllChecked = false;
  }
  if (myPrefsPtr && !mySettingsKey.isEmpty())
    // An empty list means "all", also sections not offered this time.
    myPrefsPtr->setSections(mySettingsKey, isAllChecked ? QStringList() : mySelectedSections);
  done(CHOSEN);
}

void RyQConfigSectionDialog::handleCancel() { done(CANCELLED); }

void RyQConfigSectionDialog::done(int result) { QDialog::done(result); }

// Escape and closing the window arrive here, so they give the same result as the Cancel button and
// not QDialog's own code.
void RyQConfigSectionDialog::reject() { done(CANCELLED); }
