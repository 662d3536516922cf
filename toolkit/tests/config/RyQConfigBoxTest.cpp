// The configuration box over a configuration read from our own server on
// 127.0.0.1: sections by priority group, the priority choice, writing the
// edits back, and the message of a refused save.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "RyQArgTable.h"
#include "RyQComboBox.h"
#include "RyQConfigBox.h"
#include "RyQConfigServerFixture.h"
#include "RyQListBox.h"
#include "RyQScrollLabel.h"
#include "RyQTableEditItem.h"

namespace {

// Reads the names off the visible list, which holds only the sections the priority choice admits;
// getSectionNames() gives them whatever the choice.
QStringList listed(RyQConfigBox &box)
{
  QStringList names;
  for (RyQListBoxSection *item : box.shownSections())
    names.append(item->text());
  return names;
}

QStringList comboEntries(RyQConfigBox &box)
{
  QStringList entries;
  for (int i = 0; i < box.getPriorityCombo()->count(); ++i)
    entries.append(box.getPriorityCombo()->itemText(i));
  return entries;
}

// The ASSERTs leave only this helper, so a test goes on after a failed lookup. Setting the text
// does not stand for an edit by itself: the modified mark and the signal are given by hand.
void setValue(RyQConfigBox &box, const QString &section, const QString &param,
              const QString &text)
{
  const int row = box.getTable()->findRow(param, section);
  ASSERT_GE(row, 0) << param.toStdString();
  // As the cell's editor does when the user changes the value.
  auto *cell = dynamic_cast<RyQTableEditItem *>(box.getTable()->item(row, RyQArgTable::VALUE_COLUMN));
  ASSERT_NE(cell, nullptr);
  cell->setText(text);
  cell->setModified(true);
  box.getTable()->emitValueChanged(row, RyQArgTable::VALUE_COLUMN);
}

// Each test calls start() itself, which leaves room to replace the configuration before the server
// takes it.
class ConfigBoxTest : public RyQConfigServerFixture
{
};

} // namespace

TEST_F(ConfigBoxTest, SectionsAreGroupedByPriorityAndFilteredByTheChoice)
{
  start();
  RyQConfigBox box(nullptr, nullptr);
  // The data exists only after start(). The box is a local of the test, so it is gone before
  // TearDown() destroys the data.
  box.setConfigData(data.get());
  // Sorted by lowest level, then name; closed sections left out.
  EXPECT_EQ(box.getSectionNames(), (QStringList{"Maps", "Speed", "Factory setup"}));
  // Maps and Speed share the lowest level 0, so only Maps starts that group; Factory setup, at
  // level 4, starts the next.
  EXPECT_EQ(box.getGroupStartSectionNames(), (QStringList{"Maps", "Factory setup"}));
  // No parameter has level 3, yet "Expert" is offered: the entries run without gaps up to the
  // highest level in use, so that an entry's index is its level.
  EXPECT_EQ(comboEntries(box),
            (QStringList{"Basic", "Intermediate", "Advanced", "Expert", "Factory"}));
  EXPECT_EQ(box.getPriority(), 0);
  EXPECT_EQ(listed(box), (QStringList{"Maps", "Speed"}));
  EXPECT_EQ(box.getSectionName(), "Maps");
  EXPECT_FALSE(box.isConfigModified());
  // Fleet has level 0, so the priority choice would admit it; it is absent because its section,
  // Central, is closed.
  EXPECT_TRUE(box.getTable()->findRow("Fleet", QString()) < 0);

  box.getSectionListBox()->setCurrentRow(1);
  EXPECT_EQ(box.getSectionName(), "Speed");
  EXPECT_EQ(box.getSectionDescText()->toPlainText(), "How fast the robot goes");
  box.handlePriorityActivated(4);
  EXPECT_EQ(box.getPriority(), 4);
  EXPECT_EQ(listed(box), (QStringList{"Maps", "Speed", "Factory setup"}));
  // The chosen section stays through the change of level.
  EXPECT_EQ(box.getSectionName(), "Speed");
  // Speed has a parameter of level 0 and so is still listed at the lowest choice.
  box.handlePriorityActivated(0);
  EXPECT_EQ(box.getSectionName(), "Speed");
}

TEST_F(ConfigBoxTest, OnlyTheLevelsInUseAreOfferedAndAnEmptyNameHasAText)
{
  RyConfig basic;
  int a = 1;
  int b = 2;
  basic.addParam(RyConfigArg("A", &a, "a", 0, 10), "", 0);
  basic.addParam(RyConfigArg("B", &b, "b", 0, 10), "Other", 0);
  // Replaces what SetUp() filled in. This has to precede start(), which hands both configurations
  // to the server's handler by address.
  config = basic;
  defaults = RyConfig();
  start();
  RyQConfigBox box(nullptr, nullptr);
  box.setConfigData(data.get());
  EXPECT_EQ(comboEntries(box), QStringList{"Basic"});
  EXPECT_EQ(listed(box), (QStringList{"<Unnamed>", "Other"}));
}

TEST_F(ConfigBoxTest, EditsAreWrittenBackUntilARefusedValue)
{
  start();
  RyQConfigBox box(nullptr, nullptr);
  box.setConfigData(data.get());
  box.handlePriorityActivated(4);
  // Has message boxes answered by button 0 and their texts recorded, so a refusal cannot hold up
  // the test.
  answerBoxes(0);
  setValue(box, "Speed", "MaxSpeed", "1200");
  EXPECT_TRUE(box.isConfigModified());
  EXPECT_TRUE(box.updateConfigFromTable());
  RyConfig *user = data->config(RyQConfigData::USER_CONFIG);
  EXPECT_EQ(user->findSection("Speed")->findParam("MaxSpeed")->getInt(), 1200);
  EXPECT_TRUE(boxTexts.isEmpty());

  // The first modified row is refused: the second is not written either.
  setValue(box, "Speed", "MaxSpeed", "99999");
  // 111 is within Accel's range of 0 to 5000, so Accel can stay at 500 only because the update
  // stopped at MaxSpeed, whose 99999 exceeds 2000.
  setValue(box, "Speed", "Accel", "111");
  EXPECT_FALSE(box.updateConfigFromTable());
  EXPECT_EQ(user->findSection("Speed")->findParam("MaxSpeed")->getInt(), 1200);
  EXPECT_EQ(user->findSection("Speed")->findParam("Accel")->getInt(), 500);
  ASSERT_EQ(boxTexts.size(), 1);
  // The table returns to the refused cell.
  ryqDeliverPostedEvents();
}

TEST_F(ConfigBoxTest, ARefusedSaveLeadsToTheParameter)
{
  start();
  RyQConfigBox box(nullptr, nullptr);
  box.setConfigData(data.get());
  ASSERT_EQ(box.getPriority(), 0);
  answerBoxes(0);
  struct Case
  {
    const char *param;
    const char *error;
    const char *problem;
  };
  // Only the first case identifies a parameter in the table. The checks after the loop thus also
  // require that the other three leave the level and section it chose alone.
  const Case cases[] = {
      {"Gain", "Gain out of range", "The server has reported a problem with parameter Gain."},
      {"Gain", "Error processing", "Unable to determine which parameter is in error."},
      {"", "", "Unable to determine which parameter is in error."},
      {"Nothing", "", "Parameter Nothing is in error, but it was not found in the edit table."},
  };
  for (const Case &c : cases)
  {
    box.handleSaveFailure(c.param, c.error);
    ASSERT_NE(box.getMessageBox(), nullptr);
    // "Gain out of range" becomes "(Gain out of range)" and a line break; without an error text no
    // empty brackets are shown.
    const QString detail = QString(c.error).isEmpty() ? QString() : QString("(%1)\n").arg(c.error);
    EXPECT_EQ(box.getMessageBox()->text(),
              QString("An unexpected error occurred while saving the configuration\ndata on the "
                      "robot server.  \n\n%1  \n%2")
                  .arg(c.problem, detail))
        << c.param << " / " << c.error;
  }
  // The level was raised to the parameter's and its section chosen.
  EXPECT_EQ(box.getPriority(), 4);
  EXPECT_EQ(box.getPriorityCombo()->currentText(), "Factory");
  EXPECT_EQ(box.getSectionName(), "Factory setup");
  EXPECT_EQ(box.getTable()->currentArgRow(), box.getTable()->findRow("Gain", "Factory setup"));
  // As plain text, characters in the server's error that look like markup are shown literally.
  EXPECT_EQ(box.getMessageBox()->textFormat(), Qt::PlainText);
  ryqDeliverPostedEvents();
}

TEST_F(ConfigBoxTest, AChangedServerCopyRebuildsTheBox)
{
  start();
  RyQConfigBox box(nullptr, nullptr);
  box.setConfigData(data.get());
  EXPECT_EQ(box.getTable()->isColumnHidden(RyQArgTable::DEFAULT_COLUMN), false);
  // The client runs in its own thread, so the copy is changed under the lock. The change alone
  // tells the box nothing; setConfigModified() announces it after the unlock.
  data->lock();
  data->config(RyQConfigData::USER_CONFIG)->findSection("Speed")->findParam("MaxSpeed")->setInt(5);
  data->unlock();
  data->setConfigModified(RyQConfigData::USER_CONFIG, true);
  ryqDeliverPostedEvents();
  // Looked up only after the posted events have run, since a rebuild may move the rows.
  const int row = box.getTable()->findRow("MaxSpeed", "Speed");
  ASSERT_GE(row, 0);
  EXPECT_EQ(box.getTable()->item(row, RyQArgTable::VALUE_COLUMN)->text(), "5");
  // Without data the box is empty.
  box.setConfigData(nullptr);
  EXPECT_TRUE(box.getSectionNames().isEmpty());
  EXPECT_EQ(box.getTable()->rowCount(), 0);
}
