#ifndef RYQUSERPREFSDIALOG_H
#define RYQUSERPREFSDIALOG_H

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
class RyQUserPrefs;
class RyQUserPrefsBox;

/// The tabbed preferences dialog: one tab per page.  It can make the
/// toolkit's standard pages itself (page flags) and takes further pages
/// from the application.  OK verifies every page and then saves each;
/// Cancel shows the persistent values again; "Reset..." puts every page,
/// and the shared sets that have no page, back to their defaults - until
/// the next OK, Cancel undoes such a reset too.
class RyQUserPrefsDialog : public QDialog
{
  Q_OBJECT

public:
  enum PageFlag
  {
    PAGE_ROBOT_COMMANDER = 1,
    PAGE_JOYSTICK = 2,
    PAGE_CLIENT_ROBOT = 8,
    PAGE_LOCATION = 16
  };

  RyQUserPrefsDialog(const QString &caption, QWidget *parent = nullptr,
                     const char *name = nullptr, bool modal = false,
                     Qt::WindowFlags flags = Qt::WindowFlags(), int pageFlags = 0);
  ~RyQUserPrefsDialog() override;

  /// Appends a page as a tab under its title.
  virtual void addPrefsBox(RyQUserPrefsBox *prefsBox);
  virtual QString getResetText();
  virtual QString getResetCaption();

  QTabWidget *tabWidget() const { return myTabWidget; }
  QPushButton *resetButton() const { return myResetButton; }
  QList<RyQUserPrefsBox *> prefsBoxes() const { return myPrefsBoxList; }
  RyQUserPrefsBox *currentPrefsBox() const { return myCurrentPrefsBox; }

public slots:
  void accept() override;
  void reject() override;
  virtual void handleCurrentChanged(QWidget *page);
  virtual void handleHelpButtonPressed();
  virtual void resetToDefault();

protected:
  virtual void createToolkitPages(int pageFlags);
  /// Resets the sets that have no page: the show-again choices, the robot
  /// servers and user names, the robot command set and the configuration
  /// dialog's sets.
  virtual void resetSharedPrefs();
  /// Resets one set to its defaults, keeping what it held first so that
  /// Cancel can put it back.
  void resetToDefaults(RyQUserPrefs *prefs);
  void forgetResets();

  QTabWidget *myTabWidget;
  QPushButton *myResetButton;
  QList<RyQUserPrefsBox *> myPrefsBoxList;
  RyQUserPrefsBox *myCurrentPrefsBox;
  RyQUserPrefsBox *myPrevPrefsBox;
  bool myHasToolkitPages;
  /// A set reset since the last OK or Cancel, and what it held before.
  struct ResetEntry
  {
    QPointer<RyQUserPrefs> prefs;
    std::unique_ptr<RyQUserPrefs> before;
  };
  std::vector<ResetEntry> myResets;
  /// The show-again choices a reset since the last OK or Cancel forgot.
  bool myIsShowMessagesReset = false;
  QVariantMap myShowMessagesBeforeReset;
};

#endif // RYQUSERPREFSDIALOG_H
