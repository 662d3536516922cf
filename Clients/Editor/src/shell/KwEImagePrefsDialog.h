#ifndef KWEIMAGEPREFSDIALOG_H
#define KWEIMAGEPREFSDIALOG_H

#include <QDialog>
#include <QPointer>
#include <functional>

class QCheckBox;
class QSpinBox;
class KwEImageUserPrefs;

/// The image settings asked for before a map is exported as a picture:
/// resolution in millimetres per pixel, JPEG quality and whether the scale
/// goes into the file name.  "OK" stores the fields in the preferences,
/// "Cancel" leaves the preferences as they were.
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
  QSpinBox *resolutionField() const { return myResolutionField; }
  QSpinBox *qualityField() const { return myQualityField; }
  QCheckBox *scaleInNameCheckBox() const { return myScaleInNameCheckBox; }

public slots:
  void accept() override;
  void reject() override;

private:
  QPointer<KwEImageUserPrefs> myPrefs;
  QSpinBox *myResolutionField;
  QSpinBox *myQualityField;
  QCheckBox *myScaleInNameCheckBox;
  static ExecHook ourExecHook;
};

#endif // KWEIMAGEPREFSDIALOG_H
