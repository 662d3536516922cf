// Dialogs open large enough for everything they hold: no button, check box
// or tab shows a cut text, with no window manager to size them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

#include "KwECommand.h"
#include "KwEFileDialog.h"
#include "KwEImagePrefsDialog.h"
#include "KwEImageUserPrefs.h"
#include "KwEMapEditSupport.h"
#include "KwEMapScannerPrefsDialog.h"
#include "KwEMapScannerUserPrefs.h"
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
// Opens dialogs and file choosers for real and measures them against the room their content asks
// for. Two helpers do the measuring, one for buttons and tabs, one for the cells of a table; both
// need the widget shown already and let pending events run first. Dialogs built here are shown
// without blocking and measured at once. The choosers block their caller, so a polling timer is
// started before one opens, and its handler measures and closes the chooser from inside. The close
// question is measured from within its answer hook.
class KwEDialogSizeTest : public KwEMapEditTest
{
};

// Adds nothing to its base class; pushed on the stack, it gives the window a change to ask about
// when it is closed.
class ChangeCmd : public KwECommand
{
public:
  ChangeCmd() : KwECommand("Change", false, 1) {}
};

/// Everything the dialog shows has the room its text asks for.
void expectWholeContent(QWidget *dialog)
{
  // A failed ASSERT leaves only this helper, so the calling test goes on with its next statement.
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  QApplication::processEvents();
  const QSize minimum = dialog->minimumSizeHint();
  EXPECT_GE(dialog->width(), minimum.width()) << dialog->width() << "x" << dialog->height();
  EXPECT_GE(dialog->height(), minimum.height()) << dialog->width() << "x" << dialog->height();
  for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
  {
    // Pages of a tab widget that are not selected are hidden, so their buttons are passed over
    // here; a caller has to select each page in turn to have it measured. Buttons with only an
    // icon have no text to cut.
    if (!button->isVisibleTo(dialog) || button->text().isEmpty())
      continue;
    EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->text());
    // The size hint normally covers frame and margins too; measuring the bare text as well catches
    // a button whose own hint is too small.
    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
        << qPrintable(button->text());
    // A button's position is relative to its parent, so it is mapped to the dialog before the two
    // rectangles are compared.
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
      // QRect::right() is the last pixel inside: a tab that ends flush in a bar 200 wide has
      // right() 199.
      EXPECT_LE(tab.right(), bar->width() - 1)
          << qPrintable(bar->tabText(i)) << " runs past the tab row";
    }
  }
}
/// Every row and column of the table is in sight: there is nothing to
/// scroll to, and no scroll bar takes room.
void expectWholeTable(QTableView *table)
{
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(table->verticalScrollBar()->maximum(), 0);
  // Checked apart from the range, because a scroll bar can be shown, and take room, even when its
  // maximum is 0.
  EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << "a scroll bar with nothing to scroll";
  EXPECT_FALSE(table->verticalScrollBar()->isVisible()) << "a scroll bar with nothing to scroll";
  // visualRect() answers in viewport coordinates, so the viewport is the right frame, without
  // headers and border.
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

/// Once a file chooser is up and has read its folder, checks that it and
/// its list show everything whole, and closes it.
void checkChooserWhenRead(int wantedRows, int *checked)
{
  // Both objects live on the heap because this function returns before the chooser is up; the
  // handler holds copies of the pointers and frees both on the tick that does the check.
  auto *poll = new QTimer;
  auto *since = new QElapsedTimer;
  since->start();
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return;
    // This is the object name of the detailed list in Qt's own file dialog; a native dialog has no
    // such child.
    auto *list = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    auto *model = list != nullptr ? qobject_cast<QFileSystemModel *>(list->model()) : nullptr;
    // QFileSystemModel reads folders in the background, so the rows arrive some time after the
    // dialog is visible.
    const bool isRead =
        model != nullptr &&
        model->rowCount(model->index(dialog->directory().absolutePath())) >= wantedRows;
    // After ten seconds the handler goes on without the rows, so that a folder that is never read
    // ends in a failure and a closed chooser, not in endless waiting.
    if (!isRead && since->elapsed() < 10000)
      return;
    // Stopped before events are processed below, since another tick would enter this handler
    // again. The timer is sending the signal right now, so it is deleted later and not at once.
    poll->stop();
    poll->deleteLater();
    delete since;
    ++*checked;
    EXPECT_TRUE(isRead) << "the chooser did not read its folder";
    if (isRead)
    {
      QApplication::processEvents();
      expectWholeContent(dialog);
      ASSERT_TRUE(list->isVisible()) << "the chooser shows no detailed list";
      QHeaderView *header = list->header();
      // Size, type and date are whole; the name keeps room for a name.
      for (int column = 1; column < header->count(); ++column)
      {
        if (header->isSectionHidden(column))
          continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        // The cast is needed because QTreeView makes sizeHintForColumn() protected while its base
        // class has it public. It measures the cells; the next check measures the title, so the
        // column must fit the wider of the two.
        EXPECT_GE(header->sectionSize(column),
                  static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column))
            << qPrintable(title) << " is cut";
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
            << qPrintable(title) << " is cut";
      }
      // A milder demand than for the other columns: the text of one name created by the test,
      // without icon or margins.
      EXPECT_GE(header->sectionSize(0),
                list->fontMetrics().horizontalAdvance(QStringLiteral("a floor of the lab.map")));
      EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "the list must be scrolled";
    }
    // Ends the chooser's event loop, so the blocked call in the test returns.
    dialog->reject();
  });
  poll->start(20);
}

} // namespace

TEST_F(KwEDialogSizeTest, FileChoosersShowTheirListWhole)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // This folder and the three files below make the four rows that most cases wait for.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("older maps")));
  for (const char *name : {"a floor of the lab.map", "K\u00e4rtchen.map", "the ground floor.map"})
  {
    QFile file(folder.path() + QLatin1Char('/') + QString::fromUtf8(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Real content gives the size column a number of several digits to show.
    file.write(QByteArray(120000, 'x'));
  }
  const QString filter = QStringLiteral("Map files (*.map)");
  struct Case
  {
    const char *name;
    int rows;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"Open", 4,
       [&] {
         KwEFileDialog::getOpenFileNames(filter, folder.path(), myMain.get(), "open",
                                         QStringLiteral("Open"));
       }},
      {"Insert Map", 4,
       [&] {
         KwEFileDialog::getOpenFileName(folder.path(), filter, myMain.get(), "insert",
                                        QStringLiteral("Insert Map"));
       }},
      {"Save As", 4,
       [&] {
         KwEFileDialog::getSaveFileName(folder.path() + QStringLiteral("/new.map"), filter,
                                        myMain.get(), "save", QStringLiteral("Save As"));
       }},
      {"a folder", 1,
       [&] {
         KwEFileDialog::getExistingDirectory(folder.path(), myMain.get(), "folder",
                                             QStringLiteral("Folder"), false);
       }},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    int checked = 0;
    checkChooserWhenRead(c.rows, &checked);
    c.open();
    // Without this count, a chooser that never came up would pass with nothing measured.
    EXPECT_EQ(checked, 1) << "no chooser came up";
  }
}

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
           // Makes sure that the 2 returned below is Cancel, which turns the closing down and
           // keeps the window for the cases that follow.
           EXPECT_EQ(box->buttonText(2), "Cancel");
           expectWholeContent(box);
           return 2;
         });
         window->close();
         // The hook refers to the local counter, so it has to be removed before this case returns.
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
         // Hidden buttons are skipped by the measuring, so this proves that the check box is part
         // of it.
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
         // With a single tab, the check for tabs running past the row would say little.
         EXPECT_GT(prefs->tabWidget()->count(), 1);
         expectWholeContent(prefs);
         prefs->reject();
       }},
      {"a task's parameters",
       [this] {
         // Two rows, one with a long name, and a single row.
         const std::vector<std::vector<RyConfigArg>> paramLists = {
             {RyConfigArg("Seconds", 3, "How long to wait"),
              RyConfigArg("Announce the wait to everybody around", true, "Speak first")},
             {RyConfigArg("Seconds", 3, "How long to wait", 0, 3600)},
         };
         for (const std::vector<RyConfigArg> &params : paramLists)
         {
           SCOPED_TRACE(params.size());
           KwETaskParamsEditDialog dialog("Editor", window, stack);
           // The task stays owned here and the dialog gets a plain pointer. Locals are destroyed
           // in reverse order, so the task goes before the dialog, which is closed by then.
           std::unique_ptr<RyQTaskData> task(new RyQTaskData(
               "Wait \"Lobby\" \u00e9t\u00e9", "Wait a while", QString(), 2, data));
           for (const RyConfigArg &param : params)
             task->addParam(param);
           dialog.setTask(task.get(), true);
           // Sizes the dialog to its content once the rows are in, before it is shown.
           dialog.adjustSize();
           dialog.show();
           expectWholeContent(&dialog);
           expectWholeTable(dialog.paramsBox()->argTable());
           dialog.reject();
         }
       }},
      {"Scan Settings",
       [this] {
         KwEMapScannerUserPrefs prefs;
         KwEMapScannerPrefsDialog dialog("Varevez3 - Scan Settings", &prefs, myMain.get());
         dialog.show();
         // Each page, as a person goes through the tabs: none is squeezed
         // below what it needs.
         for (int page = 0; page < dialog.tabWidget()->count(); ++page)
         {
           SCOPED_TRACE(dialog.tabWidget()->tabText(page).toStdString());
           dialog.tabWidget()->setCurrentIndex(page);
           expectWholeContent(&dialog);
           QWidget *shown = dialog.tabWidget()->currentWidget();
           // The page is measured itself too, because the helper looks only at buttons and tabs
           // inside the dialog, not at other squeezed controls.
           EXPECT_GE(shown->height(), shown->minimumSizeHint().height());
           EXPECT_GE(shown->width(), shown->minimumSizeHint().width());
         }
         dialog.reject();
       }},
      {"Make Current",
       [this] {
         KwEScheduleMakeCurrentDialog dialog("Varevez3", window, nullptr, true);
         dialog.setSourceName("Weekend");
         dialog.setMapData(data);
         // An empty table would pass the check for cut cells, so the seven rows are made sure of
         // first.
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
    // A fatal assertion inside a case leaves only its lambda, so the remaining cases still run.
    c.openAndCheck();
  }
}
