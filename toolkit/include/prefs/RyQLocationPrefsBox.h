#ifndef RYQLOCATIONPREFSBOX_H
#define RYQLOCATIONPREFSBOX_H

#include "RyQUserPrefsBox.h"

class RyQComboBox;
class RyQLabel;
class RyQLineEdit;
class RyQLocationUserPrefs;

/// The page "Computer ID": the name by which this installation introduces
/// itself to robot servers, and the goal it stands nearest to, chosen from
/// the goals of the maps of the connected robots.
class RyQLocationPrefsBox : public RyQUserPrefsBox
{
  Q_OBJECT

public:
  /// Without a group the page works on a copy of the environment's group.
  explicit RyQLocationPrefsBox(RyQLocationUserPrefs *prefs = nullptr, QWidget *parent = nullptr,
                               const char *name = nullptr);
  ~RyQLocationPrefsBox() override;

  QString getTitle() override;
  void setUserPrefs(RyQUserPrefs *userPrefs) override;
  virtual void setLocationUserPrefs(RyQLocationUserPrefs *prefs);
  virtual RyQLocationUserPrefs *getLocationUserPrefs();
  /// Fills the goal list from the maps of every connected robot: each name
  /// once, sorted, after an empty first entry.
  virtual void refreshGoalNames();

  RyQLabel *introLabel() const { return myIntroLabel; }
  RyQLineEdit *computerNameEdit() const { return myComputerNameEdit; }
  RyQComboBox *nearestGoalBox() const { return myNearestGoalBox; }

public slots:
  /// Also marks the group as prompted, changed or not.
  void savePrefs() override;

protected:
  RyQUserPrefs *getPersistentPrefs() override;
  void showEvent(QShowEvent *event) override;

  RyQLabel *myIntroLabel;
  RyQLineEdit *myComputerNameEdit;
  RyQComboBox *myNearestGoalBox;
};

#endif // RYQLOCATIONPREFSBOX_H
