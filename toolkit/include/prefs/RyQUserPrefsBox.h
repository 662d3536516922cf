#ifndef RYQUSERPREFSBOX_H
#define RYQUSERPREFSBOX_H

#include <QString>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class RyQUserPrefs;

/// A preference page: a widget that edits a working copy of one
/// preference set and, when the user confirms, copies it into the
/// persistent set and saves that.  Every page of the toolkit and of the
/// editor derives from it; pages are shown in the tabbed preferences
/// dialog or, alone, in RyQUserPrefsSingleDialog.
///
/// The page lays its widgets out from top to bottom in its layout
/// (layout()).
class RyQUserPrefsBox : public QWidget
{
  Q_OBJECT

public:
  /// The page does not own the working set unless a subclass says so.
  explicit RyQUserPrefsBox(RyQUserPrefs *userPrefs, QWidget *parent = nullptr,
                           const char *name = nullptr);
  ~RyQUserPrefsBox() override;

  /// The tab title, with a keyboard accelerator marked by "&".
  virtual QString getTitle() = 0;
  /// At least 300x200, and never less than the page's content needs.
  QSize minimumSizeHint() const override;
  /// The working set.
  virtual RyQUserPrefs *getUserPrefs();
  /// Replaces the working set; a page also fills its widgets from it.
  virtual void setUserPrefs(RyQUserPrefs *userPrefs);

public slots:
  /// Copies the working set into the persistent set and saves that;
  /// without a persistent set nothing is stored.
  virtual void savePrefs();
  /// Shows the persistent values again (the working set takes them).
  virtual void resetPrefs();
  /// Whether the page's input is acceptable; with isTellUser the page may
  /// say what is wrong.  The base accepts everything.
  virtual bool verifyInput(bool isTellUser);
  bool verifyInput();

protected:
  /// The set the page writes into, found anew each time (it may follow
  /// the current robot); may be null.
  virtual RyQUserPrefs *getPersistentPrefs() = 0;

  /// Shows the number in decimal.
  virtual void setLineEditInt(QLineEdit *lineEdit, int value);
  /// The text as a decimal number; 0 for an empty text, and 0 with a
  /// report for a text that is not a number.
  virtual int getLineEditInt(QLineEdit *lineEdit);
  /// Shows the number with 6 significant digits.
  virtual void setLineEditDouble(QLineEdit *lineEdit, double value);
  /// As getLineEditInt, for a floating-point number.
  virtual double getLineEditDouble(QLineEdit *lineEdit);

  RyQUserPrefs *myUserPrefs;
  QVBoxLayout *myLayout;
};

#endif // RYQUSERPREFSBOX_H
