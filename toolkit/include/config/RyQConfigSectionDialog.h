#ifndef RYQCONFIGSECTIONDIALOG_H
#define RYQCONFIGSECTIONDIALOG_H

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class RyQCheckBox;
class RyQConfigData;
class RyQConfigUserPrefs;

/// Lets the user choose which sections of a robot configuration a file
/// operation covers: for a load the sections in the file that this client
/// may edit, for a save the configuration's editable sections.  The last
/// choice is remembered per operation in the configuration preferences.
///
/// exec() results: NO_CHOICE (0) nothing could be chosen and the user
/// still wants the operation (on the whole file); CHOSEN (1) the sections
/// of getSelectedSections(); CANCELLED (2), also for Escape and a close by
/// the dialog's window.
class RyQConfigSectionDialog : public QDialog
{
  Q_OBJECT

public:
  enum Result
  {
    NO_CHOICE = 0,
    CHOSEN = 1,
    CANCELLED = 2
  };

  /// Runs a dialog in place of the user; returns the dialog's result.
  using ExecHook = std::function<int(RyQConfigSectionDialog *dialog)>;

  RyQConfigSectionDialog(const QString &caption, const QString &fileName, bool isLoad,
                         const QString &label, const QString &question,
                         RyQConfigData *configData, RyQConfigUserPrefs *prefs,
                         const QString &settingsKey, const QStringList &allSections,
                         const QStringList &groupStartSections, QWidget *parent = nullptr);
  ~RyQConfigSectionDialog() override;

  /// Every exec() from now on asks the hook instead of the user; an empty
  /// hook gives the dialogs back to the user.
  static void setExecHook(const ExecHook &hook);
  int exec() override;

  QStringList getSelectedSections() const { return mySelectedSections; }
  /// Checks or clears every box; OK follows.
  void setAllChecked(bool isChecked);

  /// The offered sections, in display order.
  QStringList getValidSections() const { return myValidSections; }
  QList<RyQCheckBox *> getCheckBoxes() const { return myCheckBoxes; }
  /// The sections shown after a separator line.
  QStringList getSeparatedSections() const { return mySeparatedSections; }
  QPushButton *getOkButton() const { return myOkButton; }
  /// The explanation shown instead of the choice; empty when choosing.
  QString getMessage() const { return myMessage; }

public slots:
  void handleSelectAll();
  void handleClearAll();
  void handleSectionToggled(bool isChecked);
  void handleOk();
  void handleCancel();
  void done(int result) override;
  /// Escape and a close by the window cancel: the dialog's own rejection
  /// would give 0, which means "the whole file".
  void reject() override;

protected:
  QPointer<RyQConfigData> myConfigDataPtr;
  QPointer<RyQConfigUserPrefs> myPrefsPtr;
  QString mySettingsKey;
  QList<RyQCheckBox *> myCheckBoxes;
  QPushButton *myOkButton;
  QStringList myValidSections;
  QStringList mySelectedSections;
  bool myIsSettingAll;
  QStringList mySeparatedSections;
  QString myMessage;

  static ExecHook ourExecHook;
};

#endif // RYQCONFIGSECTIONDIALOG_H
