#ifndef RYQCUSTOMIZETOOLBARDIALOG_H
#define RYQCUSTOMIZETOOLBARDIALOG_H

#include <QDialog>
#include <QList>

class QMainWindow;
class RyQCheckBox;
class RyQHasToolButtons;
class RyQListDefnBox;

/// The dialog in which the user chooses which buttons a set of tool bars
/// shows: every customisable button is listed once, under "Available
/// toolbar buttons:" (hidden by the user) or "Current toolbar buttons:"
/// (not hidden by the user, even while the program hides it).  OK
/// makes the choice the buttons' hidden-by-user flags and saves every tool
/// bar; Cancel changes nothing.  For a main window it also offers "Show
/// toolbar labels" and "Show large icons".  Every showing fills the lists
/// anew from the tool bars, which must outlive the dialog.
class RyQCustomizeToolBarDialog : public QDialog
{
  Q_OBJECT

public:
  RyQCustomizeToolBarDialog(const QString &title, const QList<RyQHasToolButtons *> &toolBars,
                            QWidget *parent = nullptr, const char *name = nullptr,
                            bool isShowMainWindowOptions = true);
  ~RyQCustomizeToolBarDialog() override;

  RyQListDefnBox *listDefnBox() const { return myListDefnBox; }
  RyQCheckBox *labelsBox() const { return myLabelsBox; }
  RyQCheckBox *largeIconsBox() const { return myLargeIconsBox; }

  /// The main window's tool buttons show text labels.
  static bool usesTextLabel(QMainWindow *window);
  static void setUsesTextLabel(QMainWindow *window, bool isOn);
  /// The main window's tool buttons use large icons.
  static bool usesBigPixmaps(QMainWindow *window);
  static void setUsesBigPixmaps(QMainWindow *window, bool isOn);

public slots:
  void accept() override;
  void reject() override;
  virtual void handleUsesTextLabel(bool isOn);
  virtual void handlePixmapSizeChanged(bool isOn);

protected:
  void showEvent(QShowEvent *event) override;
  virtual void fillLists();
  /// The application's main widget when it is a main window.
  static QMainWindow *mainWindow();

  QString myTitle;
  QList<RyQHasToolButtons *> myToolBars;
  bool myIsShowMainWindowOptions;
  RyQListDefnBox *myListDefnBox;
  RyQCheckBox *myLabelsBox;
  RyQCheckBox *myLargeIconsBox;
};

#endif // RYQCUSTOMIZETOOLBARDIALOG_H
