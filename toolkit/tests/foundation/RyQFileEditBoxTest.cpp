// A local file path as text with a "..." chooser: where the chooser starts
// and what it insists on, the chosen path taking the text's place (a
// cancelled chooser changing nothing), and every change announced.

#include <gtest/gtest.h>

#include "RyQFileEditBox.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQSignalSpy.h"

namespace {

class RyQFileEditBoxTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    RyQFileEditBox::setChooseHook([this](const RyQFileEditBox::ChooseRequest &request) {
      myRequests.append(request);
      return myAnswer;
    });
  }
  void TearDown() override { RyQFileEditBox::setChooseHook(nullptr); }

  QList<RyQFileEditBox::ChooseRequest> myRequests;
  QString myAnswer;
};

} // namespace

TEST_F(RyQFileEditBoxTest, TheChooserStartsAtTheTextOrTheDefaultPath)
{
  struct Case
  {
    const char *text;
    const char *defaultPath;
    const char *dirPath;
    const char *fileName;
  };
  const Case cases[] = {
    {"", "/home/a/maps/x.map", "/home/a/maps/", "x.map"},
    {"b.map", "/home/a/maps/x.map", "", "b.map"},
    {"/var/log/run.log", "/home/a/", "/var/log/", "run.log"},
    {"", "/home/a/", "/home/a/", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    RyQFileEditBox box(c.text, c.defaultPath, "Maps (*.map)", RyQFileEditBox::SAVE_MODE,
                       "Editor - Map");
    myRequests.clear();
    box.chooseButton()->click();
    ASSERT_EQ(myRequests.size(), 1);
    EXPECT_EQ(myRequests[0].dirPath, c.dirPath);
    EXPECT_EQ(myRequests[0].fileName, c.fileName);
    EXPECT_EQ(myRequests[0].filters, "Maps (*.map)");
    EXPECT_EQ(myRequests[0].caption, "Editor - Map");
    EXPECT_EQ(myRequests[0].mode, RyQFileEditBox::SAVE_MODE);
  }
}

TEST_F(RyQFileEditBoxTest, AChosenPathReplacesTheTextAndEveryChangeIsAnnounced)
{
  RyQFileEditBox box("/tmp/a.log", "/tmp/", QString(), RyQFileEditBox::OPEN_MODE, "Log");
  EXPECT_EQ(box.chooseButton()->text(), "...");
  EXPECT_EQ(box.chooseButton()->toolTip(), "Select file");
  RyQSignalSpy changed(&box, &RyQFileEditBox::filePathNameChanged);

  // Cancelled: nothing changes.
  myAnswer.clear();
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), "/tmp/a.log");
  EXPECT_EQ(changed.size(), 0);

  myAnswer = "/tmp/b.log";
  box.chooseButton()->click();
  EXPECT_EQ(box.getFilePathName(), "/tmp/b.log");
  ASSERT_GE(changed.size(), 1);
  EXPECT_EQ(changed[changed.size() - 1][0].toString(), "/tmp/b.log");

  // Typed text is announced as it changes; the same path set again once.
  changed.myCalls.clear();
  box.lineEdit()->setText("/tmp/c.log");
  ASSERT_EQ(changed.size(), 1);
  box.setFilePathName("/tmp/c.log");
  EXPECT_EQ(changed.size(), 2);
}
