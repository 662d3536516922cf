// The file chooser dialog over the local disk and over a robot's folders
// (our own file server on 127.0.0.1): what accept chooses in each mode,
// the special button and the header line.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <memory>

#include "RyQClientDirData.h"
#include "RyQDirBox.h"
#include "RyQDirDialog.h"
#include "RyQFileServerFixture.h"
#include "RyQLabel.h"
#include "RyQLocalDirData.h"
#include "RyQPushButton.h"

namespace {

int rowOf(QTableWidget *table, const QString &name)
{
  for (int row = 0; row < table->rowCount(); ++row)
    if (table->item(row, 0) != nullptr && table->item(row, 0)->text() == name)
      return row;
  return -1;
}

/// Runs the dialog modally; the action runs once it is open and the result
/// comes back (Rejected when the action left it open).
int runDialog(RyQDirDialog *dialog, const std::function<void()> &action)
{
  QTimer::singleShot(0, dialog, [dialog, action] {
    action();
    if (dialog->isVisible())
      dialog->reject();
  });
  return dialog->exec();
}

} // namespace

TEST(RyQDirDialog, ChoosesALocalFileByModeTypedNameAndSelection)
{
  RyQTestEnv env;
  QTemporaryDir dir;
  ryqWriteFile(dir.path(), "map1.map", "1");
  ryqWriteFile(dir.path(), "other.map", "2");
  ryqWriteFile(dir.path(), "sub/inner.map", "3");
  RyQDirDialog dialog("Kara - Open", 0, "Open", QString());
  ASSERT_NE(dialog.getDirData(), nullptr);
  EXPECT_EQ(dialog.getDirData()->robotId(), 0);
  EXPECT_EQ(dialog.getSpecialButton(), nullptr);
  EXPECT_TRUE(dialog.getSelectedFile().isNull());
  dialog.getDirData()->setPath(dir.path());
  ryqDeliverPostedEvents();
  QTableWidget *table = dialog.getDirBox()->fileTable();
  ASSERT_GE(rowOf(table, "other.map"), 0);
  const QString folder = QDir(dir.path()).absolutePath();

  struct Case
  {
    int mode;
    const char *typed;
    const char *selected;
    int result;
    QString chosen;
  };
  const Case cases[] = {
      // A listed name wins, with the letter case typed.
      {RyQDirDialog::OPEN_MODE, "MAP1.MAP", "other.map", QDialog::Accepted, folder + "/MAP1.MAP"},
      // A name that is not listed gives way to the selection.
      {RyQDirDialog::OPEN_MODE, "absent.map", "other.map", QDialog::Accepted,
       folder + "/other.map"},
      // Neither: the dialog stays open.
      {RyQDirDialog::OPEN_MODE, "absent.map", nullptr, QDialog::Rejected, QString()},
      // Saving takes any typed name, else the selection.
      {RyQDirDialog::SAVE_MODE, "new.map", nullptr, QDialog::Accepted, folder + "/new.map"},
      {RyQDirDialog::SAVE_MODE, "", "other.map", QDialog::Accepted, folder + "/other.map"},
      {RyQDirDialog::SAVE_MODE, "", nullptr, QDialog::Rejected, QString()},
      // An unknown mode never accepts.
      {2, "map1.map", "map1.map", QDialog::Rejected, QString()},
  };
  for (const Case &c : cases)
  {
    const QString before = dialog.getSelectedFile();
    dialog.setMode(c.mode);
    EXPECT_EQ(dialog.getMode(), c.mode);
    const int result = runDialog(&dialog, [&] {
      table->clearSelection();
      if (c.selected != nullptr)
        table->selectRow(rowOf(table, c.selected));
      dialog.setFileName(c.typed);
      dialog.getAcceptButton()->click();
    });
    EXPECT_EQ(result, c.result) << c.mode << " " << c.typed;
    // A failed accept keeps the previous choice.
    EXPECT_EQ(dialog.getSelectedFile(), c.chosen.isNull() ? before : c.chosen)
        << c.mode << " " << c.typed;
  }

  // Double-clicking a file row accepts that file; a folder row only opens.
  dialog.setMode(RyQDirDialog::OPEN_MODE);
  int result = runDialog(&dialog, [&] {
    dialog.setFileName("");
    const int row = rowOf(table, "other.map");
    table->selectRow(row);
    dialog.getDirBox()->activateTableRow(row);
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), folder + "/other.map");
  result = runDialog(&dialog, [&] {
    dialog.getDirBox()->activateTableRow(rowOf(table, "sub"));
    EXPECT_TRUE(dialog.isVisible());
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(QDir(dialog.getDirData()->path()).dirName(), "sub");
  // Return in the file name field accepts.
  result = runDialog(&dialog, [&] {
    dialog.setFileName("inner.map");
    QMetaObject::invokeMethod(dialog.getDirBox()->fileNameEdit(), "returnPressed");
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), folder + "/sub/inner.map");
}

TEST(RyQDirDialog, SpecialButtonAndHeaderLine)
{
  RyQTestEnv env;
  RyQDirDialog dialog("Kara - Open", 0, "Open", "Open Current &Map");
  ASSERT_NE(dialog.getSpecialButton(), nullptr);
  EXPECT_EQ(dialog.getSpecialButton()->text(), "Open Current &Map");
  EXPECT_EQ(dialog.windowTitle(), "Kara - Open");
  EXPECT_EQ(runDialog(&dialog, [&] { dialog.getSpecialButton()->click(); }),
            RyQDirDialog::SPECIAL_RESULT);
  EXPECT_EQ(runDialog(&dialog, [&] { dialog.getCancelButton()->click(); }), QDialog::Rejected);

  dialog.show();
  dialog.setHeaderText("Pick a map.");
  EXPECT_TRUE(dialog.getHeaderLabel()->isVisible());
  EXPECT_EQ(dialog.getHeaderLabel()->text(), "Pick a map.");
  dialog.setHeaderText("");
  EXPECT_FALSE(dialog.getHeaderLabel()->isVisible());
  // Filters pass on to the box.
  dialog.setFilters("Maps (*.map);;All (*)", "*.map;;*");
  dialog.setSelectedFilter("All (*)");
  EXPECT_EQ(dialog.getDirBox()->filterComboBox()->currentText(), "All (*)");

  // Callers' tests answer the dialog through the hook instead of a user.
  RyQDirDialog::setExecHook([](RyQDirDialog *d) {
    d->setMode(RyQDirDialog::SAVE_MODE);
    d->setFileName("x.cfg");
    d->getAcceptButton()->click();
    return d->result();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), QDir(dialog.getDirData()->path()).filePath("x.cfg"));
  RyQDirDialog::setExecHook(RyQDirDialog::ExecHook());
}

class RobotDirDialogTest : public RyQFileServerFixture
{
};

TEST_F(RobotDirDialogTest, SavesUnderTheRobotsFolderAndOpensAListedFile)
{
  ryqWriteFile(base.path(), "maps/office.map", "office\n");
  startServer();
  RyQClientDirData data(robotId, &client);
  toolkit->myDirData = &data;
  ASSERT_TRUE(ryqWaitUntil([&] { return data.isInitialized(); }));

  RyQDirDialog dialog("Kara - Save", robotId, "Save", QString());
  EXPECT_EQ(dialog.getDirData(), &data);
  QTableWidget *table = dialog.getDirBox()->fileTable();
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "maps") >= 0; }));
  dialog.setMode(RyQDirDialog::SAVE_MODE);
  EXPECT_EQ(runDialog(&dialog, [&] {
              dialog.setFileName("new.map");
              dialog.getAcceptButton()->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), "new.map");

  data.cd("maps");
  ASSERT_TRUE(ryqWaitUntil([&] { return rowOf(table, "office.map") >= 0; }));
  EXPECT_EQ(runDialog(&dialog, [&] {
              dialog.setFileName("new.map");
              dialog.getAcceptButton()->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), "maps/new.map");
  dialog.setMode(RyQDirDialog::OPEN_MODE);
  EXPECT_EQ(runDialog(&dialog, [&] {
              dialog.setFileName("OFFICE.map");
              dialog.getAcceptButton()->click();
            }),
            QDialog::Accepted);
  EXPECT_EQ(dialog.getSelectedFile(), "maps/OFFICE.map");

  // A robot without folder data gives an empty box that can only cancel.
  RyQDirDialog none("Kara - Open", robotId + 100, "Open", QString());
  EXPECT_EQ(none.getDirData(), nullptr);
}
