// The button row inside a widget: its buttons' names in the saved state,
// the two hiding flags, its separators and its orientation.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include "RyQSignalSpy.h"
#include <QToolButton>

#include "RyQMiniToolBar.h"
#include "RyQTestEnv.h"
#include "RyQTool.h"
#include "RyQToolBarUserPrefs.h"

namespace
{
// The smallest tool that is also a widget. Its label text serves as the tool's name, and it has no
// picture.
class LabelTool : public QLabel, public RyQTool
{
public:
  explicit LabelTool(const QString &text) : QLabel(text) {}
  QString getText() override { return text(); }
  QPixmap getPixmap() override { return QPixmap(); }
};
} // namespace

TEST(RyQMiniToolBarTest, ButtonsAreSavedUnderTheirNamesAndRestoredInTheNextRow)
{
  RyQTestEnv env;
  QWidget owner;
  {
    // The inner block destroys this row before the next one is made, so what the next row knows
    // can only come from the saved state. Both use the same path, which ties them together.
    RyQMiniToolBar row("/ToolBar/Video/", Qt::Horizontal, &owner);
    row.addTool(new LabelTool("Zoom"));
    QToolButton *snap = row.addButton("snap.png", "camera/", "Snapshot", "Take a picture",
                                      nullptr, nullptr);
    // A button without a text, which is saved as "unnamed".
    auto *plain = new QToolButton();
    row.addButton(plain);
    EXPECT_EQ(row.indexOfButton(snap), 1) << "the flags stay aligned after a tool";
    EXPECT_EQ(row.getButtonText(1), "Snapshot");
    EXPECT_EQ(row.getButtonText(2), "unnamed");

    row.setButtonHiddenByUser(1, true);
    row.setButtonHiddenByUser(2, true);
    // Hides the tool for the application only. This flag must not reach the saved list, and so the
    // next row shows index 0 as not hidden by the user.
    row.setButtonHiddenByApp(0, true);
    row.saveState();
  }
  RyQToolBarUserPrefs stored("/ToolBar/Video/");
  stored.readState();
  EXPECT_EQ(stored.getHiddenButtons(), QStringList({"Snapshot", "unnamed"}))
    << "what the application hid is not the user's choice";

  RyQMiniToolBar next("/ToolBar/Video/", Qt::Horizontal, &owner);
  next.addTool(new LabelTool("Zoom"));
  next.addButton("snap.png", "camera/", "Snapshot", "Take a picture", nullptr, nullptr);
  // Read after the buttons are added. The stored "unnamed" has no partner in this row, and
  // "Snapshot" is found by its name.
  next.readState();
  EXPECT_FALSE(next.isButtonHiddenByUser(0));
  EXPECT_TRUE(next.isButtonHiddenByUser(1));
  EXPECT_FALSE(next.isButtonVisible(1));
}

TEST(RyQMiniToolBarTest, SeparatorsAndOrientationFollowTheButtons)
{
  RyQTestEnv env;
  QWidget owner;
  RyQMiniToolBar row("/ToolBar/Video/", Qt::Horizontal, &owner);
  RyQSignalSpy layoutChanges(&row, &RyQMiniToolBar::layoutChanged);
  RyQSignalSpy turns(&row, &RyQMiniToolBar::orientationChanged);
  row.addSeparator();
  row.addButton(QString(), "camera/", "A", QString(), nullptr, nullptr);
  row.addSeparator();
  row.addButton(QString(), "camera/", "B", QString(), nullptr, nullptr);
  // The test asks for the update itself before it looks at the separators.
  row.updateSeparators();
  QList<QWidget *> separators;
  for (QObject *child : row.children())
    if (child->inherits("RyQSeparator"))
      separators << static_cast<QWidget *>(child);
  ASSERT_EQ(separators.size(), 2);
  EXPECT_FALSE(separators.at(0)->isVisibleTo(&row)) << "nothing before the first";
  EXPECT_TRUE(separators.at(1)->isVisibleTo(&row));
  // With A hidden, B is the first visible button, and the separator before it has nothing left to
  // separate.
  row.setButtonHiddenByUser(0, true);
  row.updateSeparators();
  EXPECT_FALSE(separators.at(1)->isVisibleTo(&row)) << "what it separated is hidden";
  // Two separators, two buttons, one hiding and two updates give two signals in total, so not
  // every call announces a new layout.
  EXPECT_EQ(layoutChanges.size(), 2);

  // Setting the orientation the row already has must stay silent; only a real turn is announced.
  row.setOrientation(Qt::Horizontal);
  EXPECT_EQ(turns.size(), 0);
  row.setOrientation(Qt::Vertical);
  EXPECT_EQ(turns.size(), 1);
  EXPECT_EQ(row.getOrientation(), Qt::Vertical);
}
