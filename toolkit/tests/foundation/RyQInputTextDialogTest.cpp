// The one-line text question.

#include <gtest/gtest.h>

#include "RyQInputTextDialog.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"
#include "RyQTestWarnings.h"

namespace {

// Puts an answer hook in place for the length of a block, so that getText() is answered by code
// and not by a user. The hook is set through a static call and therefore outlives any one dialog.
// The destructor sets an empty hook, not the one that was there before, so two scopes must not be
// nested.
struct HookScope
{
  explicit HookScope(const RyQInputTextDialog::AnswerHook &hook)
  {
    RyQInputTextDialog::setAnswerHook(hook);
  }
  ~HookScope() { RyQInputTextDialog::setAnswerHook(RyQInputTextDialog::AnswerHook()); }
};

} // namespace

TEST(RyQInputTextDialog, OkWaitsForATextWhenEmptyTextsAreRefused)
{
  bool wasDisabled = false;
  // The hook runs while getText() is still busy, and its return value stands for the button: true
  // is OK, false is Cancel. The button has to be read before setText(), which enables it.
  HookScope scope([&wasDisabled](RyQInputTextDialog *dialog) {
    wasDisabled = !dialog->okButton()->isEnabled();
    dialog->lineEdit()->setText(QStringLiteral("Level 2"));
    EXPECT_TRUE(dialog->okButton()->isEnabled());
    EXPECT_EQ(512, dialog->lineEdit()->maxLength());
    return true;
  });
  bool ok = false;
  const QString name = RyQInputTextDialog::getText("Editor", "Map name:", &ok, nullptr,
                                                   "startMapDlg", QLineEdit::Normal,
                                                   QString(), true, true, 512);
  EXPECT_TRUE(wasDisabled);
  EXPECT_TRUE(ok);
  EXPECT_EQ(QStringLiteral("Level 2"), name);
}

TEST(RyQInputTextDialog, CancelGivesANullTextAndAnEmptyOkCannotBePressed)
{
  {
    HookScope scope([](RyQInputTextDialog *dialog) {
      dialog->lineEdit()->setText(QStringLiteral("typed"));
      return false;
    });
    // Starts as true so that a false afterwards proves getText() wrote the flag.
    bool ok = true;
    const QString text = RyQInputTextDialog::getText("Editor", "Name:", &ok);
    EXPECT_FALSE(ok);
    // Stricter than isEmpty(): the text typed in the hook must be dropped, and an empty but
    // non-null text would fail too.
    EXPECT_TRUE(text.isNull());
  }
  {
    // OK pressed while the text is empty counts as nothing: cancelled.
    HookScope scope([](RyQInputTextDialog *) { return true; });
    bool ok = true;
    const QString text = RyQInputTextDialog::getText(
        "Editor", "Name:", &ok, nullptr, nullptr, QLineEdit::Normal, QString(), false, true);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.isNull());
  }
}

TEST(RyQInputTextDialog, AHiddenTextIsNeverWrittenOut)
{
  RyQTestWarnings warnings;
  HookScope scope([](RyQInputTextDialog *dialog) {
    dialog->lineEdit()->setText(QStringLiteral("s3cret"));
    return true;
  });
  bool ok = false;
  EXPECT_EQ(QStringLiteral("s3cret"),
            RyQInputTextDialog::getText("Editor", "Password:", &ok, nullptr, nullptr,
                                        QLineEdit::Password));
  for (const QString &line : warnings.debugs())
    EXPECT_FALSE(line.contains(QStringLiteral("s3cret"))) << qPrintable(line);
  // This line must have been logged, or the loop above could pass merely because no debug output
  // was collected.
  EXPECT_EQ(1, warnings.debugCount(QStringLiteral("RyQInputDialog::getText()  ok = 1")));
}
