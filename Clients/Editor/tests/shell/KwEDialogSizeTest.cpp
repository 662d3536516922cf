// Dialogs open large enough for everything they hold: no button, check box
// or tab shows a cut text, with no window manager to size them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <functional>
#include <memory>

#include "KwECommand.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMapEditSupport.h"
#include "KwEMenuTools.h"
#include "KwEScheduleMakeCurrentDialog.h"
#include "KwETaskParamsEditBox.h"
#include "KwETaskParamsEditDialog.h"
#include "RyConfigArg.h"
#include "RyQArgTable.h"
#include "RyQMessageBox.h"
#include "RyQTable.h"
#include "RyQTaskData.h"
#include "RyQUserPrefsDialog.h"

namespace {
class KwEDialogSizeTest : public KwEMapEditTest
{
};

class ChangeCmd : public KwECommand
{
public:
  ChangeCmd() : KwECommand("Change", false, 1) {}
};

/// Everything the dialog shows has the room its text asks for.
void expectWholeContent(QWidget *dialog)
{
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  QApplication::processEvents();
  const QSize minimum = dialog->minimumSizeHint();
  EXPECT_GE(dialog->width(), minimum.width()) << dialog->width() << "x" << dialog->height();
  EXPECT_GE(dialog->height(), minimum.height()) << dialog->width() << "x" << dialog->height();
  for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
  {
    if (!button->isVisibleTo(dialog) || button->text().isEmpty())
      continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->text());
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
        << qPrintable(button->text());
    EXPECT_TRUE(dialog->rect().contains(
        QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())))
        << qPrintable(button->text()) << " lies outside the dialog";
  }
  for (QTabBar *bar : dialog->findChildren<QTabBar *>())
  {
    if (!bar->isVisibleTo(dialog))
      continue;
    for (int i = 0; i < bar->count(); ++i)
    {
      const QRect tab = bar->tabRect(i);
      EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
          << qPrintable(bar->tabText(i));
      EXPECT_LE(tab.right(), bar->width() - 1)
          << qPrintable(bar->tabText(i)) << " runs past the tab row";
    }
  }
}
/// Every row and column of the table is in sight: there is nothing to
/// scroll to.
void expectWholeTable(QTableView *table)
{
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
  const QRect shown = table->viewport()->rect();
  QAbstractItemModel *model = table->model();
  for (int row = 0; row < model->rowCount(); ++row)
  {
    if (table->isRowHidden(row))
      continue;
    for (int column = 0; column < model->columnCount(); ++column)
    {
      if (table->isColumnHidden(column))
        continue;
      const QModelIndex index = model->index(row, column);
      EXPECT_TRUE(shown.contains(table->visualRect(index)))
          << "row " << row << " column " << column << " ("
          << qPrintable(index.data().toString()) << ") is cut";
    }
  }
}

} // namespace

TEST_F(KwEDialogSizeTest, EveryDialogOpensWithRoomForItsWholeContent)
{
  struct Case
  {
    const char *name;
    std::function<void()> openAndCheck;
  };
  const Case cases[] = {
      {"the close question",
       [this] {
         stack->push(new ChangeCmd);
         int asked = 0;
         RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
           ++asked;
           EXPECT_EQ(box->buttonText(2), "Cancel");
           expectWholeContent(box);
           return 2;
         });
         window->close();
         RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
         EXPECT_EQ(asked, 1);
         stack->clear();
         stack->setClean();
       }},
      {"Image Settings",
       [this] {
         KwEImageUserPrefs prefs;
         KwEImagePrefsDialog dialog("Image Settings", &prefs, myMain.get());
         dialog.show();
         EXPECT_TRUE(dialog.scaleInNameCheckBox()->isVisibleTo(&dialog));
         expectWholeContent(&dialog);
         dialog.reject();
       }},
      {"Preferences",
       [this] {
         auto *tools = qobject_cast<KwEMenuTools *>(myMain->getMenu(5));
         ASSERT_NE(tools, nullptr);
         tools->preferencesItem()->trigger();
         RyQUserPrefsDialog *prefs = tools->prefsDialog();
         ASSERT_NE(prefs, nullptr);
         EXPECT_GT(prefs->tabWidget()->count(), 1);
         expectWholeContent(prefs);
         prefs->reject();
       }},
      {"a task's parameters",
       [this] {
         KwETaskParamsEditDialog dialog("Editor", window, stack);
         std::unique_ptr<RyQTaskData> task(
             new RyQTaskData("Wait \"Lobby\" \u00e9t\u00e9", "Wait a while", QString(), 2, data));
         task->addParam(RyConfigArg("Seconds", 3, "How long to wait"));
         task->addParam(RyConfigArg("Announce the wait to everybody around", true, "Speak first"));
         dialog.setTask(task.get(), true);
         dialog.adjustSize();
         dialog.show();
         expectWholeContent(&dialog);
         expectWholeTable(dialog.paramsBox()->argTable());
         dialog.reject();
       }},
      {"Make Current",
       [this] {
         KwEScheduleMakeCurrentDialog dialog("Varevez3", window, nullptr, true);
         dialog.setSourceName("Weekend");
         dialog.setMapData(data);
         ASSERT_EQ(dialog.targetTable(0)->rowCount(), 7) << "one row a day";
         dialog.show();
         expectWholeContent(&dialog);
         expectWholeTable(dialog.targetTable(0));
         dialog.reject();
       }},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    c.openAndCheck();
  }
}
