#ifndef KWEIMAGEPREFSDIALOG_H
#define KWEIMAGEPREFSDIALOG_H

#include <QDialog>
#include <QPointer>
#include <functional>

#include <memory>

class QCheckBox;
class QSpinBox;
class KwEImagePrefsBox;
class KwEImageUserPrefs;

/// The image settings asked for before a map is exported as a picture
/// (KwEImagePrefsBox, made for the map of the main window's active map
/// window): printed size, resolution in millimetres per pixel, JPEG
/// quality and whether the scale goes into the file name.  The box edits
/// the preferences as the fields change; "Cancel" puts back what they held
/// when the dialog was made.
///
/// exec() asks the exec hook, when one is set, instead of running a modal
/// loop, so that tests never block on the dialog.
class KwEImagePrefsDialog : public QDialog
{
  Q_OBJECT
public:
  /// Answers the dialog in place of the user: it may change the fields and
  /// returns QDialog::Accepted or QDialog::Rejected.
  using ExecHook = std::function<int(KwEImagePrefsDialog *dialog)>;

  KwEImagePrefsDialog(const QString &caption, KwEImageUserPrefs *prefs,
                      QWidget *parent = nullptr, const char *name = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEImagePrefsDialog() override;

  static void setExecHook(const ExecHook &hook);

  int exec() override;
  KwEImageUserPrefs *imagePrefs() const { return myPrefs; }
  KwEImagePrefsBox *prefsBox() const { return myBox; }
  QSpinBox *resolutionField() const;
  QSpinBox *qualityField() const;
  QCheckBox *scaleInNameCheckBox() const;

public slots:
  void accept() override;
  void reject() override;

private:
  QPointer<KwEImageUserPrefs> myPrefs;
  KwEImagePrefsBox *myBox;
  /// What the preferences held when the dialog was made.
  std::unique_ptr<KwEImageUserPrefs> myOriginal;
  static ExecHook ourExecHook;
};

#endif // KWEIMAGEPREFSDIALOG_H
