// The choice of configuration sections for a file operation: what is
// offered from a file or the configuration, the remembered choice, and the
// explanations when nothing can be chosen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#include "RyQCheckBox.h"
#include "RyQConfigSectionDialog.h"
#include "RyQConfigServerFixture.h"
#include "RyQConfigUserPrefs.h"

namespace {

const QStringList BOX_SECTIONS{"Maps", "Speed", "Factory setup"};
const QStringList BOX_GROUP_STARTS{"Maps", "Factory setup"};

class ConfigSectionDialogTest : public RyQConfigServerFixture
{
protected:
  QString writeFile(const QByteArray &text)
  {
    const QString path = dir.filePath("robot.cfg");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
  }
  std::unique_ptr<RyQConfigSectionDialog> loadDialog(const QString &path)
  {
    return std::make_unique<RyQConfigSectionDialog>(
        "Kara - Load Sections", path, true, "Sections to load:", "Continue to load file?",
        data.get(), &prefs, "/sectionsToLoad", BOX_SECTIONS, BOX_GROUP_STARTS);
  }
  QStringList checked(RyQConfigSectionDialog &dialog)
  {
    QStringList names;
    for (RyQCheckBox *box : dialog.getCheckBoxes())
      if (box->isChecked())
        names.append(box->text());
    return names;
  }
  RyQConfigUserPrefs prefs{"/ConfigData", false};
};

} // namespace

TEST_F(ConfigSectionDialogTest, OffersTheFilesEditableSectionsAndRemembersTheChoice)
{
  start();
  // Lines that merely look like sections give none; Maps is missing, so
  // Speed starts the first group and carries no line above it.
  const QString path = writeFile("Section Factory setup\nSerial 42\nSection\n Section Maps\n"
                                 "Section Central\nSection Speed \nMaxSpeed 100\n");
  auto dialog = loadDialog(path);
  EXPECT_TRUE(dialog->getMessage().isEmpty());
  EXPECT_EQ(dialog->getValidSections(), (QStringList{"Speed", "Factory setup"}));
  EXPECT_EQ(dialog->getSeparatedSections(), QStringList{"Factory setup"});
  EXPECT_EQ(checked(*dialog), (QStringList{"Speed", "Factory setup"}));

  // Clearing all disables OK; any box enables it again.
  dialog->handleClearAll();
  EXPECT_FALSE(dialog->getOkButton()->isEnabled());
  dialog->getCheckBoxes()[1]->setChecked(true);
  EXPECT_TRUE(dialog->getOkButton()->isEnabled());
  dialog->getOkButton()->click();
  EXPECT_EQ(dialog->result(), RyQConfigSectionDialog::CHOSEN);
  EXPECT_EQ(dialog->getSelectedSections(), QStringList{"Factory setup"});
  EXPECT_EQ(prefs.getSections("/sectionsToLoad"), QStringList{"Factory setup"});

  // The next time starts with the remembered choice; all checked is
  // remembered as "all".
  dialog = loadDialog(path);
  EXPECT_EQ(checked(*dialog), QStringList{"Factory setup"});
  dialog->handleSelectAll();
  dialog->handleOk();
  EXPECT_EQ(dialog->getSelectedSections(), (QStringList{"Speed", "Factory setup"}));
  EXPECT_TRUE(prefs.getSections("/sectionsToLoad").isEmpty());

  // A remembered choice of sections the file lacks checks every box.
  prefs.setSections("/sectionsToLoad", QStringList{"Maps"});
  dialog = loadDialog(path);
  EXPECT_EQ(checked(*dialog), (QStringList{"Speed", "Factory setup"}));
  dialog->handleCancel();
  EXPECT_EQ(dialog->result(), RyQConfigSectionDialog::CANCELLED);
}

TEST_F(ConfigSectionDialogTest, ExplainsWhenThereIsNothingToChoose)
{
  start();
  struct Case
  {
    const char *what;
    QByteArray text; // empty: no file at all
    QString message;
    const char *okText;
    int okResult;
  };
  const Case cases[] = {
      {"no sections", "MaxSpeed 100\n",
       "File robot.cfg does not appear to be a valid configuration file.\n  No sections were "
       "found.\n\n  Continue to load file?\n\n",
       "Yes", RyQConfigSectionDialog::NO_CHOICE},
      {"only closed sections", "Section Central\nFleet 2\nSection \n",
       "File robot.cfg does not contain any sections that\nare valid for this robot "
       "configuration.\n\nContinue to load file?\n\n",
       "Yes", RyQConfigSectionDialog::NO_CHOICE},
      {"unreadable", QByteArray(), "File missing.cfg could not be opened.", "OK",
       RyQConfigSectionDialog::CANCELLED},
  };
  for (const Case &c : cases)
  {
    const QString path = c.text.isEmpty() ? dir.filePath("missing.cfg") : writeFile(c.text);
    auto dialog = loadDialog(path);
    EXPECT_EQ(dialog->getMessage(), c.message) << c.what;
    ASSERT_NE(dialog->getOkButton(), nullptr) << c.what;
    EXPECT_EQ(dialog->getOkButton()->text(), c.okText) << c.what;
    EXPECT_TRUE(dialog->getCheckBoxes().isEmpty()) << c.what;
    dialog->getOkButton()->click();
    EXPECT_EQ(dialog->result(), c.okResult) << c.what;
  }
}

// Escape, or a close by the window (the window manager's close button),
// cancels whichever the dialog shows: neither loads nor saves the whole
// file, which its "Yes" means.
TEST_F(ConfigSectionDialogTest, EscapeAndAWindowCloseCancel)
{
  start();
  const QByteArray files[] = {"Section Speed\nMaxSpeed 100\n", "MaxSpeed 100\n", QByteArray()};
  for (const QByteArray &text : files)
  {
    SCOPED_TRACE(text.isEmpty() ? "unreadable" : text.constData());
    const QString path = text.isEmpty() ? dir.filePath("missing.cfg") : writeFile(text);
    for (const bool isEscape : {true, false})
    {
      SCOPED_TRACE(isEscape ? "Escape" : "closed by its window");
      auto dialog = loadDialog(path);
      dialog->show();
      QCoreApplication::processEvents();
      dialog->setResult(RyQConfigSectionDialog::CHOSEN);
      if (isEscape)
      {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &escape);
      }
      else
      {
        ASSERT_NE(dialog->windowHandle(), nullptr);
        dialog->windowHandle()->close();
      }
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(dialog->result(), RyQConfigSectionDialog::CANCELLED);
    }
  }
}

TEST_F(ConfigSectionDialogTest, ASaveOffersTheConfigurationsSections)
{
  start();
  // Without the box's list, the server copy's editable sections, in its
  // order.
  RyQConfigSectionDialog dialog("Kara - Save Sections", dir.filePath("out.cfg"), false,
                                "Sections to save:", "Continue to save file?", data.get(),
                                &prefs, "/sectionsToSave", QStringList(), QStringList());
  EXPECT_EQ(dialog.getValidSections(), (QStringList{"Speed", "Maps", "Factory setup"}));
  RyQConfigSectionDialog fromBox("Kara - Save Sections", dir.filePath("out.cfg"), false,
                                 "Sections to save:", "Continue to save file?", data.get(),
                                 &prefs, "/sectionsToSave", BOX_SECTIONS, BOX_GROUP_STARTS);
  EXPECT_EQ(fromBox.getValidSections(), BOX_SECTIONS);
  EXPECT_EQ(fromBox.getSeparatedSections(), QStringList{"Factory setup"});
}
