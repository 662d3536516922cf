// The editor's folder chooser: what it asks through the answer hook, and
// the real dialog, which opens beside the main window on its anchor; the
// save chooser's check of the typed name.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "KwEFileDialog.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"
#include "RyQMessageBox.h"

namespace
{
class TestMainWindow : public KwEMainWindow
{
public:
  TestMainWindow() { init(); }
};

/// The file dialog that is up, or null.
QFileDialog *shownFileDialog()
{
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *dialog = qobject_cast<QFileDialog *>(widget))
      if (dialog->isVisible())
        return dialog;
  return nullptr;
}
} // namespace

using KwEFileDialogTest = KwEShellTestStore;

TEST_F(KwEFileDialogTest, ExistingDirectoryAsksTheHookAndGivesItsAnswer)
{
  QList<KwEFileDialog::Request> requests;
  QStringList answer{myDir.filePath("maps"), myDir.filePath("ignored")};
  KwEFileDialog::setAnswerHook([&](const KwEFileDialog::Request &request) {
    requests.append(request);
    KwEFileDialog::Answer given;
    given.paths = answer;
    return given;
  });
  EXPECT_EQ(KwEFileDialog::getExistingDirectory(myDir.path(), nullptr, "dir_dialog",
                                                "Choose a Folder"),
            myDir.filePath("maps"));
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].kind, KwEFileDialog::Request::EXISTING_DIRECTORY);
  EXPECT_EQ(requests[0].startWith, myDir.path());
  EXPECT_EQ(requests[0].caption, "Choose a Folder");
  EXPECT_EQ(requests[0].name, "dir_dialog");
  EXPECT_TRUE(requests[0].filter.isEmpty());

  // Cancelled: nothing chosen.
  answer.clear();
  EXPECT_TRUE(KwEFileDialog::getExistingDirectory(myDir.path()).isEmpty());
  EXPECT_EQ(requests.size(), 2);
  KwEFileDialog::setAnswerHook(KwEFileDialog::AnswerHook());
}

// Without a hook the real chooser opens: shown on the main window's anchor,
// 40 pixels right of and below the main window, folders only; the anchor
// goes away with it.  A second run without the main window as parent uses
// the parent as given.
TEST_F(KwEFileDialogTest, TheRealDialogOpensOnTheAnchorAndGivesTheFolder)
{
  TestMainWindow main;
  main.move(100, 80);
  main.resize(640, 480);
  main.show();
  QWidget *anchor = main.dialogAnchor();
  ASSERT_NE(anchor, nullptr);
  const QString maps = myDir.filePath("maps");
  ASSERT_TRUE(QDir().mkpath(maps));

  struct Seen
  {
    bool isSeen = false;
    bool isAnchorShown = false;
    QPoint anchorPos;
    QWidget *parent = nullptr;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool isDirsOnly = false;
    QString caption;
    QString directory;
  };
  auto answerWith = [](Seen *seen, const QString &folder, bool isAccepted, QWidget *anchorOf) {
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
      QFileDialog *dialog = shownFileDialog();
      if (dialog == nullptr)
        return;
      timer->stop();
      timer->deleteLater();
      seen->isSeen = true;
      seen->isAnchorShown = anchorOf != nullptr && anchorOf->isVisible();
      seen->anchorPos = anchorOf != nullptr ? anchorOf->pos() : QPoint();
      seen->parent = dialog->parentWidget();
      seen->mode = dialog->fileMode();
      seen->isDirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
      seen->caption = dialog->windowTitle();
      seen->directory = dialog->directory().absolutePath();
      if (!isAccepted)
      {
        dialog->reject();
        return;
      }
      dialog->setDirectory(folder);
      static_cast<QDialog *>(dialog)->accept();
    });
    timer->start(10);
  };

  Seen seen;
  answerWith(&seen, maps, true, anchor);
  const QString chosen =
    KwEFileDialog::getExistingDirectory(myDir.path(), &main, "dir_dialog", "Choose a Folder");
  ASSERT_TRUE(seen.isSeen);
  EXPECT_EQ(QDir(chosen).absolutePath(), QDir(maps).absolutePath());
  EXPECT_TRUE(seen.isAnchorShown);
  EXPECT_EQ(seen.anchorPos, main.pos() + QPoint(40, 40));
  EXPECT_EQ(seen.parent, anchor);
  EXPECT_EQ(seen.mode, QFileDialog::Directory);
  EXPECT_TRUE(seen.isDirsOnly);
  EXPECT_EQ(seen.caption, "Choose a Folder");
  EXPECT_EQ(seen.directory, QDir(myDir.path()).absolutePath());
  EXPECT_FALSE(anchor->isVisible()) << "the anchor goes with the dialog";

  // Another parent is used as it is, and a cancelled chooser gives
  // nothing; files may be shown along with the folders.
  QWidget other;
  other.show();
  Seen again;
  answerWith(&again, maps, false, nullptr);
  EXPECT_TRUE(KwEFileDialog::getExistingDirectory(maps, &other, nullptr, QString(), false)
                .isEmpty());
  ASSERT_TRUE(again.isSeen);
  EXPECT_EQ(again.parent, &other);
  EXPECT_FALSE(again.isDirsOnly);
  EXPECT_FALSE(anchor->isVisible());
}

// The save chooser as a person types into it: a name with a double quote
// (which the chooser would read as a list of quoted names, keeping only
// the quoted part, somewhere else) is refused with a message and the
// chooser stays open; the name typed next, letters outside ASCII and
// spaces included, is the file chosen, in the chooser's folder.
TEST_F(KwEFileDialogTest, TheSaveChooserRefusesNamesWithADoubleQuote)
{
  const QString folder = myDir.filePath("maps");
  ASSERT_TRUE(QDir().mkpath(folder));
  QStringList boxTexts;
  RyQMessageBox::setAnswerHook([&](RyQMessageBox *box) {
    boxTexts.append(box->text());
    return 0;
  });
  const QStringList refused{"\"dq\"", "my \"dq\" map", "\"a\" \"b\"", folder + "/\"dq\".map"};
  const QString accepted = QString::fromUtf8("K\xC3\xA4rtchen mit Leerzeichen \xC3\xA9.map");
  struct Typed
  {
    bool isSeen = false;
    QStringList stillShown; ///< the refused names the chooser stayed open for
  } typed;
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [&, timer] {
    QFileDialog *dialog = shownFileDialog();
    if (dialog == nullptr)
      return;
    timer->stop();
    timer->deleteLater();
    typed.isSeen = true;
    auto *nameEdit = dialog->findChild<QLineEdit *>("fileNameEdit");
    if (nameEdit == nullptr)
    {
      dialog->reject();
      return;
    }
    for (const QString &name : refused)
    {
      nameEdit->setText(name);
      static_cast<QDialog *>(dialog)->accept();
      if (dialog->isVisible() && dialog->result() != QDialog::Accepted)
        typed.stillShown.append(name);
    }
    nameEdit->setText(accepted);
    static_cast<QDialog *>(dialog)->accept();
  });
  timer->start(10);
  QString filter("Map (*.map)");
  const QString chosen = KwEFileDialog::getSaveFileName(
    folder + "/old.map", filter, nullptr, "save_file_dialog", "Save Map", &filter);
  RyQMessageBox::setAnswerHook(RyQMessageBox::AnswerHook());
  ASSERT_TRUE(typed.isSeen);
  EXPECT_EQ(typed.stillShown, refused);
  ASSERT_EQ(boxTexts.size(), refused.size());
  for (int i = 0; i < refused.size(); ++i)
  {
    EXPECT_TRUE(boxTexts[i].startsWith("A file name cannot hold a double quote")) << boxTexts[i].toStdString();
    EXPECT_TRUE(boxTexts[i].contains(refused[i])) << boxTexts[i].toStdString();
  }
  EXPECT_EQ(chosen, QDir(folder).filePath(accepted));
  EXPECT_EQ(filter, "Map (*.map)");
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "the chooser writes nothing";
}
