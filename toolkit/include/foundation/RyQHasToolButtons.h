#ifndef RYQHASTOOLBUTTONS_H
#define RYQHASTOOLBUTTONS_H

#include <QPixmap>
#include <QString>
#include <QStringList>

/// An indexed list of tool buttons that the user and the application can
/// hide independently, with a saved state of the buttons the user hid.
/// Buttons are counted from 0 in the order they were added.
///
/// A button is shown exactly when it is hidden neither by the user nor by
/// the application.  Only customisable buttons are offered to the user.
class RyQHasToolButtons
{
public:
  virtual ~RyQHasToolButtons();

  virtual int getButtonCount() = 0;
  virtual QPixmap getButtonPixmap(int index) = 0;
  /// The button's name in the saved state and in the customisation dialog.
  virtual QString getButtonText(int index) = 0;
  virtual bool isButtonCustomizable(int index) = 0;
  virtual bool isButtonVisible(int index) = 0;
  virtual bool isButtonHiddenByUser(int index) = 0;
  virtual bool isButtonHiddenByApp(int index) = 0;
  /// Shows or hides the button without touching its flags.
  virtual void setButtonVisible(int index, bool isVisible) = 0;
  virtual void setButtonHiddenByUser(int index, bool isHidden) = 0;
  virtual void setButtonHiddenByApp(int index, bool isHidden) = 0;
  virtual void setButtonCustomizable(int index, bool isCustomizable) = 0;
  /// Hides separators that have nothing shown before them.
  virtual void updateSeparators() = 0;
  /// Hides again the buttons the user hid last time.
  virtual void readState() = 0;
  /// Keeps the buttons the user hid for the next time.
  virtual void saveState() = 0;

protected:
  /// The names of the buttons the user hid, in button order; buttons
  /// without a name are left out.  Buttons the application hid are not
  /// the user's choice and are never among them.
  QStringList userHiddenButtonNames();
  /// Hides by the user exactly the named buttons that are in the list
  /// (names compared exactly); unnamed buttons keep their state.
  void applyUserHiddenButtonNames(const QStringList &names);
};

#endif // RYQHASTOOLBUTTONS_H
