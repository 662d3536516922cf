// The editor's folder chooser: what it asks through the answer hook, and
// the real dialog, which opens beside the main window on its anchor.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "KwEFileDialog.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"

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
