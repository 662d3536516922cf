#ifndef RYQTOOLBAR_H
#define RYQTOOLBAR_H

#include <QList>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include "RyQHasToolButtons.h"

class QAction;
class QMainWindow;
class QToolButton;
class RyQTool;
class RyQToolBarUserPrefs;

/// A main window's tool bar whose buttons the user can hide, keeping that
/// choice from one run to the next, and which the application can hide of
/// its own accord.
///
/// Every button is a widget held by a tool-bar action; showing and hiding
/// a button shows and hides that action, so that the tool bar closes the
/// gap.  Added tool buttons follow the tool bar's tool button style
/// (labels or not) and icon size.
///
/// The owner builds it in this order: construct it with its settings
/// group (for example "/ToolBar/Map/"), add the buttons, then readState()
/// to hide again what the user hid last time.  saveState() writes the
/// state; the customisation dialog calls it when the user accepts.
class RyQToolBar : public QToolBar, public RyQHasToolButtons
{
  Q_OBJECT

public:
  /// Without a settings group the tool bar works but never saves or
  /// restores its state.
  RyQToolBar(const QString &settingsGroup, QMainWindow *mainWindow,
             const char *name = nullptr);
  ~RyQToolBar() override;

  /// The tool bar's visibility as the last readState() found it.
  virtual bool isSavedVisible();
  int getButtonCount() override;
  bool isButtonVisible(int index) override;
  bool isButtonHiddenByUser(int index) override;
  bool isButtonHiddenByApp(int index) override;
  virtual bool isButtonEnabled(int index);
  bool isButtonCustomizable(int index) override;
  void setButtonCustomizable(int index, bool isCustomizable) override;
  /// The button's index, or -1.
  virtual int indexOfButton(QWidget *button);
  QPixmap getButtonPixmap(int index) override;
  QString getButtonText(int index) override;

  /// A new tool button with the named icon, its text as text label and
  /// name, and the tool tip when one is given; clicked() reaches the
  /// receiver's member when a member is given.
  virtual QToolButton *addButton(const QString &iconFileName, const QString &relIconPath,
                                 const QString &text, const QString &toolTip,
                                 QObject *receiver, const char *member);
  /// The same as a toggle button whose toggled(bool) reaches the member.
  virtual QToolButton *addToggleButton(const QString &iconFileName,
                                       const QString &relIconPath, const QString &text,
                                       const QString &toolTip, QObject *receiver,
                                       const char *member);
  /// The same as addButton, repeating clicked() while held.
  virtual QToolButton *addAutoRepeatButton(const QString &iconFileName,
                                           const QString &relIconPath, const QString &text,
                                           const QString &toolTip, QObject *receiver,
                                           const char *member);
  /// Appends an existing tool button.
  virtual void addButton(QToolButton *btn);
  /// Appends a tool that is a widget.
  virtual void addTool(RyQTool *tool);
  void updateSeparators() override;
  virtual QString getSettingsGroup();

  /// Takes the tool bar out of the main window's tool bar areas: it floats
  /// over the main window as a small window of its own, cannot be docked
  /// at any edge, is not offered in the main window's tool bar menu, and
  /// is hidden until the program shows it.  The first time it shows, it
  /// is placed near the top left corner of the main window's central
  /// widget.
  virtual void undock();
  bool isUndocked() const { return myIsUndocked; }
  /// A button look of the tool bar's own: the main window's choice of
  /// labels and icon size no longer reaches it.
  virtual void setOwnLook(Qt::ToolButtonStyle style, const QSize &iconSize);
  /// Writes the labels of the tool bar's buttons on two lines where that
  /// makes them narrower (see RyQToolButton::setLabelWrapped), or on one
  /// line again; buttons added later follow.
  virtual void setLabelsWrapped(bool isWrapped);
  bool isLabelsWrapped() const { return myIsLabelsWrapped; }
  /// The width the tool bar asks for with every label on one line.
  int oneLineWidth() const;

public slots:
  void setButtonVisible(int index, bool isVisible) override;
  void setButtonHiddenByUser(int index, bool isHidden) override;
  void setButtonHiddenByApp(int index, bool isHidden) override;
  virtual void setButtonEnabled(int index, bool isEnabled);
  void saveState() override;
  void readState() override;

protected:
  /// Whether the index names a button; reported when not.
  bool isValidIndex(int index);
  /// Appends the widget as a button, in its own tool-bar action.
  void appendButton(QWidget *widget);
  /// Appends a button of a tool bar with a look of its own: its font one
  /// point smaller than the tool bar's, sized to its label.
  void addOwnLookButton(QToolButton *btn);
  void showEvent(QShowEvent *event) override;

  QString mySettingsGroup;
  RyQToolBarUserPrefs *myUserPrefs;
  QList<QPointer<QWidget>> myButtons;
  /// The tool-bar action holding each button.
  QList<QPointer<QAction>> myButtonActions;
  QList<bool> myIsHiddenByUser;
  QList<bool> myIsHiddenByApp;
  QList<bool> myIsCustomizable;
  bool myIsSavedVisible;
  bool myIsUndocked = false;
  bool myIsPlaced = false;
  bool myIsLabelsWrapped = false;
};

#endif // RYQTOOLBAR_H
