/*
 * Shows a robot's configuration for editing: a priority combo and a section list choose which rows
 * of one parameter table are visible. mySections owns the section items, and the list box borrows
 * those the chosen priority allows. myPriority and mySectionName are the shared state; after
 * changing them the code calls myTable->setPriority to filter the rows by both. Data arrives
 * through setConfigData and handleInitialized, edits stay in the table until updateConfigFromTable
 * writes them into the user configuration, and handleSaveFailure leads the user back to a
 * parameter the server refused.
 */
#include "RyQConfigBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyLog.h"
#include "RyQArgDisplay.h"
#include "RyQArgTable.h"
#include "RyQComboBox.h"
#include "RyQConfigData.h"
#include "RyQConfigUserPrefs.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQLabelComboBox.h"
#include "RyQListBox.h"
#include "RyQScrollLabel.h"

namespace {
// A priority level is an index from 0 to 4 used alike for these icons, for myPriorityPixmaps and
// for the combo's entries, so the order of the icons must follow the order of the levels.
const int PRIORITY_COUNT = 5;
const char *const PRIORITY_ICONS[PRIORITY_COUNT] = {"important.png", "normal.png", "detailed.png",
                                                    "expert.png", "factory.png"};

QLabel *boldLabel(const QString &text, QWidget *parent)
{
  QLabel *label = new QLabel(text, parent);
  QFont font = label->font();
  font.setWeight(QFont::Bold);
  label->setFont(font);
  return label;
}
} // namespace

// --- RyQListBoxSection -------------------------------------------------

RyQListBoxSection::RyQListBoxSection(const QPixmap &pixmap, const QString &text,
                                     const QString &sectionName, const QString &comment,
                                     int minPriority, int maxPriority)
  : RyQListBoxPixmap(pixmap, text), mySectionName(sectionName), myComment(comment),
    myMinPriority(minPriority), myMaxPriority(maxPriority), myIsGroupStart(false)
{
}

// The minimum priority decides from which level on the section is listed, the maximum how many
// levels the priority combo has to offer. A section with 1 and 3 is listed from level 1 and keeps
// levels 0 to 3 in the combo.
RyQListBoxSection::RyQListBoxSection(QListWidget *listBox, const QPixmap &pixmap,
                                     const QString &text, const QString &sectionName,
                                     const QString &comment, int minPriority, int maxPriority)
  : RyQListBoxPixmap(listBox, pixmap, text), mySectionName(sectionName), myComment(comment),
    myMinPriority(minPriority), myMaxPriority(maxPriority), myIsGroupStart(false)
{
}

RyQListBoxSection::~RyQListBoxSection() = default;

void RyQListBoxSection::setGroupStart(bool isGroupStart)
{
  if (myIsGroupStart != isGroupStart)
    myIsGroupStart = isGroupStart;
}

// The icon and the separating line belong to the first row of a priority group; the other rows
// show text alone. The text starts at iconWidth + 5 in both cases, so rows with and without a
// drawn icon line up.
void RyQListBoxSection::paint(QPainter *painter)
{
  if (painter == nullptr)
    return;
  QListWidget *box = listWidget();
  const int itemHeight = height(box);
  const int iconWidth = myPixmap.isNull() ? 0 : myPixmap.width();
  if (myIsGroupStart)
  {
    int lineY = 0;
    if (iconWidth > 0)
    {
      // The icon's top edge is also the height of the line: a row of 20 pixels and an icon of 16
      // give (20 - 16) / 2 = 2. Without an icon the line runs along the row's top, at 0.
      lineY = (itemHeight - myPixmap.height()) / 2;
      painter->drawPixmap(3, lineY, myPixmap);
    }
    if (box != nullptr && box->row(this) != 0)
    {
      const QPen pen = painter->pen();
      painter->setPen(QColor(160, 160, 164));
      painter->drawLine(iconWidth > 0 ? 3 : 0, lineY, box->viewport()->width(), lineY);
      painter->setPen(pen);
    }
  }
  if (!text().isEmpty())
  {
    const QFontMetrics metrics = painter->fontMetrics();
    painter->drawText(iconWidth + 5, (itemHeight - metrics.height()) / 2 + metrics.ascent(),
                      text());
  }
}

// --- RyQConfigBox ------------------------------------------------------

RyQConfigBox::RyQConfigBox(RyQConfigData * /*configData*/, RyQConfigUserPrefs *prefs,
                           QWidget *parent, const char *name)
  : QWidget(parent), myPrefs(prefs), myPriority(0), myLayout(nullptr),
    mySectionDescLabel(nullptr), myPriorityCombo(nullptr), mySectionListBox(nullptr),
    myIsUpdatingSections(false), mySectionDescText(nullptr), myTable(nullptr),
    myParamNameLabel(nullptr), myParamDescText(nullptr), myStatusLabel(nullptr),
    myMessageBox(nullptr)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myUnnamedSectionText = tr("<Unnamed>");
  for (int level = 0; level < PRIORITY_COUNT; ++level)
    myPriorityPixmaps[level] =
        RyQEnv::getIt()->getPixmap(PRIORITY_ICONS[level], QStringLiteral("priority/"));

  // Column 0 holds the section list, column 1 is a gap of at least 10 pixels, and columns 2 and 3
  // share the descriptions and the table. Spare width goes to column 3 and spare height to row 6,
  // the table's row.
  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(2, 2, 2, 2);
  myLayout->setSpacing(6);
  myLayout->setColumnStretch(3, 3);
  myLayout->setRowStretch(6, 3);
  myLayout->setRowStretch(0, 0);
  myLayout->setColumnMinimumWidth(1, 10);
  myLayout->setRowMinimumHeight(1, 10);
  myLayout->setRowMinimumHeight(4, 2);

  RyQLabelComboBox *priorityBox = new RyQLabelComboBox(tr("Parameter Priority: "), this);
  myPriorityCombo = priorityBox->comboBox();
  myLayout->addWidget(priorityBox, 0, 0, 1, 4, Qt::AlignLeft);
  fillPriorityCombo();
  // activated is emitted for a choice made by the user, not for setCurrentIndex, so the code can
  // move the combo without entering the handler again.
  connect(myPriorityCombo, qOverload<int>(&QComboBox::activated), this,
          &RyQConfigBox::handlePriorityActivated);

  myLayout->addWidget(boldLabel(tr("Sections:"), this), 2, 0);
  mySectionListBox = new RyQListBox(this, "sectionListBox");
  mySectionListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  myLayout->addWidget(mySectionListBox, 3, 0, 5, 1);
  connect(mySectionListBox, qOverload<int>(&RyQListBox::highlighted), this,
          &RyQConfigBox::handleSectionHighlighted);

  mySectionDescLabel = boldLabel(tr("Section Description:"), this);
  myLayout->addWidget(mySectionDescLabel, 2, 2, 1, 2);
  mySectionDescText = new RyQScrollLabel(this);
  myLayout->addWidget(mySectionDescText, 3, 2, 1, 2);

  myLayout->addWidget(boldLabel(tr("Parameters:"), this), 5, 2, 1, 2);
  QWidget *tableBox = new QWidget(this);
  QHBoxLayout *tableLayout = new QHBoxLayout(tableBox);
  tableLayout->setContentsMargins(0, 0, 0, 0);
  myTable = new RyQArgTable(tableBox, "argTable");
  tableLayout->addWidget(myTable);
  myLayout->addWidget(tableBox, 6, 2, 1, 2);
  connect(myTable, &RyQArgTable::modificationChanged, this, &RyQConfigBox::modificationChanged);
  connect(myTable, &RyQArgTable::argSelected, this, &RyQConfigBox::handleArgSelected);
  connect(myTable, &RyQArgTable::argSelectionCleared, this,
          &RyQConfigBox::handleArgSelectionCleared);

  QFrame *paramFrame = new QFrame(this);
  paramFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  QHBoxLayout *paramLayout = new QHBoxLayout(paramFrame);
  paramLayout->setContentsMargins(4, 4, 4, 4);
  paramLayout->setSpacing(4);
  myParamNameLabel = boldLabel(QString(), paramFrame);
  // Parameter names come from the configuration and are shown literally, even where they look like
  // markup. getParamName reads this label back, so its text is also the record of the selected
  // parameter.
  myParamNameLabel->setTextFormat(Qt::PlainText);
  myParamDescText = new RyQScrollLabel(paramFrame);
  paramLayout->addWidget(myParamNameLabel);
  paramLayout->addWidget(myParamDescText, 1);
  myLayout->addWidget(paramFrame, 7, 2, 1, 2);

  myStatusLabel = new RyQLabel(this);
  myStatusLabel->setTextFormat(Qt::PlainText);
  myLayout->addWidget(myStatusLabel, 9, 0, 1, 5);
  adjustSize();
}

// The list box is still alive in the destructor's body, so the items can be taken out of it before
// they are deleted; as a child widget it goes later.
RyQConfigBox::~RyQConfigBox() { clearSections(); }

void RyQConfigBox::takeListItems()
{
  // Taking the current item moves the current row: no section change.
  const QSignalBlocker blocker(mySectionListBox);
  while (mySectionListBox->count() > 0)
    mySectionListBox->takeItem(0);
}

void RyQConfigBox::clearSections()
{
  // The items are ours, not the list box's.
  if (mySectionListBox != nullptr)
    takeListItems();
  qDeleteAll(mySections);
  mySections.clear();
}

bool RyQConfigBox::isShownVisible() const { return isVisible(); }

QString RyQConfigBox::listText(const QString &sectionName) const
{
  return sectionName.isEmpty() ? myUnnamedSectionText : sectionName;
}

RyQConfigData *RyQConfigBox::getConfigData() { return myConfigDataPtr.data(); }

void RyQConfigBox::setConfigData(RyQConfigData *configData)
{
  if (configData == myConfigDataPtr.data())
    return;
  // Only the new data's signals may reach this box, so the old data is disconnected before the
  // pointer changes. A null pointer leaves an empty table.
  if (myConfigDataPtr)
    disconnect(myConfigDataPtr.data(), nullptr, this, nullptr);
  myConfigDataPtr = configData;
  if (configData == nullptr)
  {
    refreshTable();
    return;
  }
  // A true result means that the data is already initialized and there is no signal to wait for,
  // so the handler is called directly.
  if (configData->connectInitialized(this, SLOT(handleInitialized())))
    handleInitialized();
}

QString RyQConfigBox::getSectionName() { return mySectionName; }

int RyQConfigBox::getPriority() { return myPriority; }

QString RyQConfigBox::getParamName()
{
  return myParamNameLabel != nullptr ? myParamNameLabel->text() : QString();
}

bool RyQConfigBox::isConfigModified() { return myTable != nullptr && myTable->isModified(); }

QStringList RyQConfigBox::getSectionNames()
{
  QStringList names;
  for (RyQListBoxSection *item : mySections)
    names.append(item->getSectionName());
  return names;
}

QStringList RyQConfigBox::getGroupStartSectionNames()
{
  QStringList names;
  for (RyQListBoxSection *item : mySections)
    if (item->isGroupStart())
      names.append(item->getSectionName());
  return names;
}

QList<RyQListBoxSection *> RyQConfigBox::shownSections()
{
  QList<RyQListBoxSection *> shown;
  if (mySectionListBox != nullptr)
    for (int i = 0; i < mySectionListBox->count(); ++i)
      if (auto *item = dynamic_cast<RyQListBoxSection *>(mySectionListBox->item(i)))
        shown.append(item);
  return shown;
}

void RyQConfigBox::setEditable(bool isEditable)
{
  if (RYQ_ASSERT(myTable != NULL))
    myTable->setEditable(isEditable);
}

void RyQConfigBox::setStatus(const QString &text) { myStatusLabel->setText(text); }

void RyQConfigBox::clearStatus() { myStatusLabel->setText(QString()); }

void RyQConfigBox::setConfigModified()
{
  if (RYQ_ASSERT(myTable != NULL))
    myTable->setModified(true);
}

void RyQConfigBox::resetConfigModified()
{
  if (RYQ_ASSERT(myTable != NULL))
    myTable->setModified(false);
}

void RyQConfigBox::handleInitialized()
{
  if (!RYQ_ASSERT(myConfigDataPtr))
    return;
  RyQConfigData *data = myConfigDataPtr.data();
  // The handler may run more than once for the same data; a unique connection keeps a signal from
  // being delivered twice.
  connect(data, &RyQConfigData::configChanged, this, &RyQConfigBox::handleConfigChanged,
          Qt::UniqueConnection);
  connect(data, &RyQConfigData::saveFailure, this, &RyQConfigBox::handleSaveFailure,
          Qt::UniqueConnection);
  myTable->setRobotId(data->robotId());
  myTable->beginUpdate();
  myTable->setColumnVisible(RyQArgTable::ICON_COLUMN, true);
  myTable->setColumnVisible(RyQArgTable::DEFAULT_COLUMN,
                            data->config(RyQConfigData::DEFAULT_CONFIG) != nullptr);
  myTable->endUpdate();

  // The saved priority is kept only together with a saved section that the server configuration
  // still has. With no saved section, or one that is gone, the priority read here goes back to 0.
  bool isRestored = false;
  if (myPrefs && myPrefs->isRestoreDialogSettings())
  {
    myPriority = myPrefs->getPriority();
    const QString section = myPrefs->getSection();
    if (!section.isEmpty())
    {
      std::string name;
      RyQ::toStdString(&name, section);
      data->lock("RyQConfigBox::handleInitialized");
      RyConfig *server = data->config(RyQConfigData::SERVER_CONFIG);
      if (server != nullptr && server->findSection(name.c_str()) != nullptr)
      {
        mySectionName = section;
        isRestored = true;
      }
      data->unlock("RyQConfigBox::handleInitialized");
    }
  }
  if (!isRestored)
    myPriority = 0;
  // The priority and section have to be settled first, because the rebuild started here filters by
  // them. Filling the table must not count as an edit, so the modified state is cleared
  // afterwards.
  handleConfigChanged(RyQConfigData::USER_CONFIG);
  resetConfigModified();
  setEnabled(true);
}

void RyQConfigBox::handleConfigChanged(int type)
{
  std::string name;
  RyQ::toStdString(&name, RyQConfigData::configTypeName(type));
  qDebug("RyQConfigBox::handleConfigChanged(%s)", RyLog::escaped(name).c_str());
  // A new user configuration rebuilds the whole table, while new defaults only touch the default
  // column, so the rows are not removed for them. Other types are just logged.
  if (type == RyQConfigData::USER_CONFIG)
    refreshTable();
  else if (type == RyQConfigData::DEFAULT_CONFIG && myConfigDataPtr)
  {
    const bool hasDefaults = myConfigDataPtr->config(RyQConfigData::DEFAULT_CONFIG) != nullptr;
    myTable->setColumnVisible(RyQArgTable::DEFAULT_COLUMN, hasDefaults);
    if (hasDefaults)
      updateDefaults();
  }
}

void RyQConfigBox::handleArgSelected(const QString &name, const QString &description,
                                     const QString &type, const QString & /*priority*/,
                                     const QString & /*section*/)
{
  myParamNameLabel->setText(name);
  // Both arguments go into one arg call: with two chained calls a %2 inside the description would
  // be replaced by the type.
  myParamDescText->setText(tr("%1 (%2)").arg(description, type));
}

void RyQConfigBox::handleArgSelectionCleared()
{
  myParamNameLabel->setText(QString());
  myParamDescText->setText(QString());
}

// Builds list and table anew from the user configuration, so edits not yet written by
// updateConfigFromTable are lost. The data lock is released before updateEnabledSections is
// called, which takes it itself.
void RyQConfigBox::refreshTable()
{
  myParamNameLabel->setText(QString());
  myParamDescText->setText(QString());
  mySectionDescText->setText(QString());
  clearSections();

  myTable->beginUpdate();
  myTable->removeAllRows();
  RyQConfigData *data = myConfigDataPtr.data();
  if (data == nullptr)
  {
    myTable->endUpdate();
    fillPriorityCombo();
    return;
  }
  data->lock("RyQConfigBox::refreshTable");
  RyConfig *user = data->config(RyQConfigData::USER_CONFIG);
  RyConfig *defaults = data->config(RyQConfigData::DEFAULT_CONFIG);
  if (user != nullptr)
  {
    for (RyConfigSection *section : *user->getSections())
    {
      if (!RYQ_ASSERT(section != NULL))
        continue;
      const QString sectionName = RyQ::toQString(section->getName());
      if (!data->isSectionEditable(sectionName))
        continue;
      addSection(section);
      RyConfigSection *defaultSection =
          (defaults != nullptr) ? defaults->findSection(section->getName()) : nullptr;
      myTable->addArgs(section->getParams(), sectionName,
                       defaultSection != nullptr ? defaultSection->getParams() : nullptr);
    }
  }
  data->unlock("RyQConfigBox::refreshTable");
  myTable->adjustColumns();
  sortSections();

  fillPriorityCombo();
  // The combo may offer fewer levels than the remembered priority: with myPriority 4 and entries 0
  // to 2 it shows 2, while myPriority stays 4.
  myPriorityCombo->setCurrentIndex(qMin(myPriority, myPriorityCombo->count() - 1));

  if (!mySections.isEmpty())
  {
    int widest = 0;
    for (RyQListBoxSection *item : mySections)
      widest = qMax(widest, item->width(mySectionListBox));
    const int frame = 2 * mySectionListBox->frameWidth() + 4;
    mySectionListBox->setMinimumWidth(widest + frame);
    // The list shows only the sections of the chosen priority.
    takeListItems();
    updateEnabledSections();
  }
  myTable->setPriority(myPriority, mySectionName, true);
  myTable->endUpdate();
  update();
}

// Returns the section's lowest parameter priority. A section holding nothing but separators gets
// no list item, and 4 is returned for it.
int RyQConfigBox::addSection(RyConfigSection *section)
{
  if (!RYQ_ASSERT(mySectionListBox != NULL))
    return 2;
  // The limits start at the opposite ends so that the first parameter sets both. Priorities 1 and
  // 3 give lowest 1 and highest 3.
  int lowest = 4;
  int highest = 0;
  bool hasArgs = false;
  for (const RyConfigArg &arg : *section->getParams())
  {
    if (arg.getType() == RyConfigArg::SEPARATOR)
      continue;
    hasArgs = true;
    lowest = qMin(lowest, arg.getPriority());
    highest = qMax(highest, arg.getPriority());
  }
  if (!hasArgs)
    return lowest;
  // A priority outside 0 to 4 would index past myPriorityPixmaps, so both limits are clamped: a
  // highest of 7 becomes 4 and a lowest of -1 becomes 0.
  lowest = qBound(0, lowest, PRIORITY_COUNT - 1);
  highest = qBound(0, highest, PRIORITY_COUNT - 1);
  const QString sectionName = RyQ::toQString(section->getName());
  RyQListBoxSection *item =
      new RyQListBoxSection(mySectionListBox, myPriorityPixmaps[lowest], listText(sectionName),
                            sectionName, RyQ::toQString(section->getComment()), lowest, highest);
  mySections.append(item);
  return lowest;
}

// Orders by minimum priority, then by name with case counting; on a tie the earlier section stays
// first, because only a strictly smaller one replaces best. Sections Map (1), Arm (1) and Base (0)
// become Base, Arm, Map, with groups starting at Base and Arm.
void RyQConfigBox::sortSections()
{
  QList<RyQListBoxSection *> left = mySections;
  QList<RyQListBoxSection *> sorted;
  while (!left.isEmpty())
  {
    int best = 0;
    for (int i = 1; i < left.size(); ++i)
    {
      RyQListBoxSection *a = left[i];
      RyQListBoxSection *b = left[best];
      if (a->getMinPriority() < b->getMinPriority() ||
          (a->getMinPriority() == b->getMinPriority() &&
           a->getSectionName().compare(b->getSectionName(), Qt::CaseSensitive) < 0))
        best = i;
    }
    sorted.append(left.takeAt(best));
  }
  int previous = 0;
  for (RyQListBoxSection *item : sorted)
  {
    item->setGroupStart(item->getMinPriority() != previous);
    previous = item->getMinPriority();
  }
  // previous starts at 0, so a first section of priority 0 would not be marked by the loop.
  if (!sorted.isEmpty())
    sorted.first()->setGroupStart(true);
  mySections = sorted;
}

// Puts into the list the editable sections whose minimum priority is at most myPriority, in the
// order of mySections. mySectionName is kept if its section is still listed; otherwise the first
// row takes over, or the name becomes empty when the list is. Callers then pass the result to
// myTable->setPriority.
void RyQConfigBox::updateEnabledSections()
{
  RyQConfigData *data = myConfigDataPtr.data();
  if (!RYQ_ASSERT((data != NULL) && (data->config(RyQConfigData::USER_CONFIG) != NULL)))
    return;
  data->lock("RyQConfigBox::updateEnabledSections");
  myIsUpdatingSections = true;
  mySectionListBox->setUpdatesEnabled(false);
  takeListItems();
  const QSignalBlocker blocker(mySectionListBox);
  RyQListBoxSection *remembered = nullptr;
  for (RyQListBoxSection *item : mySections)
  {
    if (!data->isSectionEditable(item->getSectionName()) || item->getMinPriority() > myPriority)
      continue;
    mySectionListBox->addItem(item);
    if (item->getSectionName() == mySectionName)
      remembered = item;
  }
  if (remembered != nullptr)
    mySectionListBox->setCurrentItem(remembered);
  else
  {
    if (mySectionListBox->count() > 0)
    {
      mySectionListBox->setCurrentRow(0);
      mySectionName =
          static_cast<RyQListBoxSection *>(mySectionListBox->item(0))->getSectionName();
    }
    else
      mySectionName = QString();
    std::string name;
    RyQ::toStdString(&name, mySectionName);
    qDebug("RyQConfigBox::updateEnabledSections() section = %s", RyLog::escaped(name).c_str());
  }
  // The list's signals are blocked here, so handleSectionHighlighted does not run and the
  // description has to be set by hand.
  if (auto *current = dynamic_cast<RyQListBoxSection *>(mySectionListBox->currentItem()))
    mySectionDescText->setText(current->getComment());
  mySectionListBox->setUpdatesEnabled(true);
  myIsUpdatingSections = false;
  data->unlock("RyQConfigBox::updateEnabledSections");
  mySectionListBox->viewport()->update();
}

void RyQConfigBox::fillPriorityCombo()
{
  if (!RYQ_ASSERT(myPriorityCombo != NULL))
    return;
  myPriorityCombo->clear();
  for (int level = 0; level < PRIORITY_COUNT; ++level)
  {
    const QString priorityText = RyQArgDisplay::getIt()->getPriorityName(level);
    if (!RYQ_ASSERT(!RyQ::isStringEmpty(priorityText)))
      continue;
    myPriorityCombo->addItem(QIcon(myPriorityPixmaps[level]), priorityText);
  }
  if (!mySections.isEmpty())
  {
    // Levels that no section reaches are cut from the top, stopping at the first one that is
    // reached, so the cut leaves no gap in the indices. With 2 as the highest maximum, levels 4
    // and 3 go and 0 to 2 stay; level 0 is never removed.
    for (int level = PRIORITY_COUNT - 1; level >= 1; --level)
    {
      bool isReached = false;
      for (RyQListBoxSection *item : mySections)
        isReached = isReached || item->getMaxPriority() >= level;
      if (isReached)
        break;
      if (level < myPriorityCombo->count())
        myPriorityCombo->removeItem(level);
    }
  }
  myPriorityCombo->adjustSize();
  myPriorityCombo->setMinimumWidth(myPriorityCombo->sizeHint().width() + 5);
}

void RyQConfigBox::handlePriorityActivated(int index)
{
  if (index > PRIORITY_COUNT - 1)
    index = myPriority;
  if (index == myPriority)
    return;
  // The row being edited must be valid before the filter changes, as the change may hide it. If it
  // is not, the combo goes back to myPriority and the focus to the table.
  if (myTable->validateCurrentRow())
  {
    myPriority = index;
    updateEnabledSections();
    myTable->setPriority(myPriority, mySectionName, false);
    if (isShownVisible())
      myPriorityCombo->setFocus();
    myTable->viewport()->update();
  }
  else
  {
    myPriorityCombo->setCurrentIndex(myPriority);
    if (isShownVisible())
      myTable->setFocus();
  }
}

void RyQConfigBox::handleSectionHighlighted(int index)
{
  if (!RYQ_ASSERT(myConfigDataPtr))
    return;
  auto *item = dynamic_cast<RyQListBoxSection *>(mySectionListBox->item(index));
  if (!RYQ_ASSERT(item != NULL))
    return;
  mySectionDescText->setText(item->getComment());
  if (item->getSectionName() == mySectionName || myIsUpdatingSections)
    return;
  if (myTable->validateCurrentRow())
  {
    mySectionName = item->getSectionName();
    myTable->setPriority(myPriority, mySectionName, false);
    if (isShownVisible())
      mySectionListBox->setFocus();
    myTable->viewport()->update();
  }
  else
  {
    // The refused selection is undone: the old row is made current with signals blocked, so the
    // handler is not entered again and the description is restored by hand.
    const int previous = findListIndex(mySectionName);
    if (previous >= 0)
    {
      const QSignalBlocker blocker(mySectionListBox);
      mySectionListBox->setCurrentRow(previous);
      if (auto *back = dynamic_cast<RyQListBoxSection *>(mySectionListBox->item(previous)))
        mySectionDescText->setText(back->getComment());
    }
    if (isShownVisible())
      myTable->setFocus();
  }
}

// Compares the shown text without regard to case, so the unnamed section is found by its
// substitute text. -1 means that the section is not in the list now, for example because its
// minimum priority lies above myPriority.
int RyQConfigBox::findListIndex(const QString &sectionName)
{
  const QString text = listText(sectionName);
  for (int i = 0; i < mySectionListBox->count(); ++i)
    if (mySectionListBox->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

bool RyQConfigBox::updateConfigFromTable()
{
  bool isChanged = false;
  return updateConfigFromTable(&isChanged);
}

// Writes the modified rows into the user configuration and stops at the first row whose value
// cannot be read. Rows written before that stay written, so isChanged can be true although the
// result is false. isChanged may be null, and it is left untouched when there is no user
// configuration.
bool RyQConfigBox::updateConfigFromTable(bool *isChanged)
{
  RyQConfigData *data = myConfigDataPtr.data();
  if (!RYQ_ASSERT((data != NULL) && (data->config(RyQConfigData::USER_CONFIG) != NULL)))
    return false;
  if (isChanged != nullptr)
    *isChanged = false;
  bool isOk = true;
  data->lock("RyQConfigBox::updateConfigFromTable");
  RyConfig *user = data->config(RyQConfigData::USER_CONFIG);
  for (int row = 0; row < myTable->rowCount() && isOk; ++row)
  {
    if (!myTable->isRowModified(row))
      continue;
    std::string sectionName;
    std::string paramName;
    RyQ::toStdString(&sectionName, myTable->sectionName(row));
    RyQ::toStdString(&paramName, myTable->paramName(row));
    // A row whose section or parameter is not found in the configuration is logged and passed
    // over; it does not make the result false.
    RyConfigSection *section = user->findSection(sectionName.c_str());
    if (section == nullptr)
    {
      qDebug("RyQConfigBox::updateConfigFromTable() could not find section row = %i name = %s",
             row, RyLog::escaped(sectionName).c_str());
      continue;
    }
    RyConfigArg *arg = section->findParam(paramName.c_str());
    if (arg == nullptr)
    {
      qDebug("RyQConfigBox::updateConfigFromTable() could not find param row = %i section = %s "
             "name = %s",
             row, RyLog::escaped(sectionName).c_str(), RyLog::escaped(paramName).c_str());
      continue;
    }
    if (myTable->readValue(row, arg->getType(), arg, true))
    {
      if (isChanged != nullptr)
        *isChanged = true;
    }
    else
      isOk = false;
  }
  data->unlock("RyQConfigBox::updateConfigFromTable");
  return isOk;
}

void RyQConfigBox::createTable()
{
  resetConfigModified();
  mySectionName = QString();
  qDebug("RyQConfigBox::createTable() section = %s", "");
  myPriority = 0;
  refreshTable();
}

// Refills the default values alone, leaving the rows in place. A section without a counterpart in
// the defaults is passed on with null.
void RyQConfigBox::updateDefaults()
{
  RyQConfigData *data = myConfigDataPtr.data();
  if (data == nullptr)
    return;
  data->lock("RyQConfigBox::updateDefaults");
  RyConfig *user = data->config(RyQConfigData::USER_CONFIG);
  RyConfig *defaults = data->config(RyQConfigData::DEFAULT_CONFIG);
  if (user != nullptr)
    for (RyConfigSection *section : *user->getSections())
    {
      RyConfigSection *defaultSection =
          (defaults != nullptr) ? defaults->findSection(section->getName()) : nullptr;
      myTable->setDefaultArgs(section->getParams(), RyQ::toQString(section->getName()),
                              defaultSection != nullptr ? defaultSection->getParams() : nullptr);
    }
  data->unlock("RyQConfigBox::updateDefaults");
}

// Brings the parameter the server complained about into view and then reports it. The order
// matters: first the priority is raised, since the section may be listed only then, next the
// section is chosen, and last the table is filtered by both.
void RyQConfigBox::handleSaveFailure(const QString &paramName, const QString &errorText)
{
  std::string name;
  std::string error;
  RyQ::toStdString(&name, paramName);
  RyQ::toStdString(&error, errorText);
  qDebug("RyQConfigBox::handleSaveFailure(%s, %s)", RyLog::escaped(name).c_str(),
         RyLog::escaped(error).c_str());
  clearStatus();
  if (!RYQ_ASSERT(myTable != NULL))
    return;
  const QString param = (errorText == QLatin1String("Error processing")) ? QString() : paramName;
  QString problem;
  int row = -1;
  if (param.isEmpty())
    problem = tr("Unable to determine which parameter is in error.");
  else
  {
    row = myTable->findRow(param, QString());
    if (row < 0)
      problem = tr("Parameter %1 is in error, but it was not found in the edit table.").arg(param);
    else
    {
      const QString section = myTable->sectionName(row);
      const int level = qBound(0, myTable->priority(row), PRIORITY_COUNT - 1);
      std::string sectionText;
      std::string levelText;
      RyQ::toStdString(&sectionText, section);
      RyQ::toStdString(&levelText, RyQArgDisplay::getIt()->getPriorityName(level));
      qDebug("RyQConfigBox::handleSaveFailure() section = %s, priority = %s",
             RyLog::escaped(sectionText).c_str(), RyLog::escaped(levelText).c_str());
      // The priority is only raised, never lowered. setCurrentIndex does not emit activated, so
      // the handler is called directly: going from level 0 to a parameter of level 3, it makes
      // myPriority 3 and refills the list, provided the current row is valid.
      if (myPriorityCombo->currentIndex() < level)
      {
        // The combo may lack the upper levels; the level is its index.
        if (level < myPriorityCombo->count())
          myPriorityCombo->setCurrentIndex(level);
        handlePriorityActivated(level);
      }
      const int index = findListIndex(section);
      if (index >= 0)
      {
        const QSignalBlocker blocker(mySectionListBox);
        mySectionListBox->setCurrentRow(index);
        mySectionName = section;
      }
      else if (dynamic_cast<RyQListBoxSection *>(mySectionListBox->item(0)) != nullptr)
      {
        mySectionListBox->setCurrentRow(0);
        handleSectionHighlighted(0);
        mySectionName =
            static_cast<RyQListBoxSection *>(mySectionListBox->item(0))->getSectionName();
      }
      else
      {
        mySectionName = QString();
        qDebug("RyQConfigBox::handleSaveFailure() section = %s", "");
      }
      myTable->setPriority(myPriority, mySectionName, true);
      // A row that fails the table's own check ends the method here, so no message box is shown
      // for it.
      if (!myTable->validateRow(row))
        return;
      problem = tr("The server has reported a problem with parameter %1.").arg(param);
    }
  }
  const QString detail = errorText.isEmpty() ? QString() : tr("(%1)\n").arg(errorText);
  const QString message = tr("An unexpected error occurred while saving the configuration\ndata "
                             "on the robot server.  \n\n%1  \n%2")
                              .arg(problem, detail);
  // One box is made and reused, so a further failure replaces the text instead of opening a second
  // window. It is not modal, so the parameter can be corrected while the message is open.
  if (myMessageBox == nullptr)
  {
    myMessageBox = new QMessageBox(QMessageBox::Warning, RyQEnv::getIt()->getAppName(), message,
                                   QMessageBox::Ok, this);
    myMessageBox->setModal(false);
    myMessageBox->setDefaultButton(QMessageBox::Ok);
    myMessageBox->setEscapeButton(QMessageBox::Ok);
  }
  // The message holds the reported error text, which is to be shown literally and not read as
  // markup.
  myMessageBox->setTextFormat(Qt::PlainText);
  myMessageBox->setText(message);
  myMessageBox->setIcon(QMessageBox::Warning);
  myMessageBox->adjustSize();
  myMessageBox->show();
  myMessageBox->raise();
  if (row >= 0)
    myTable->selectArgRow(row);
}
