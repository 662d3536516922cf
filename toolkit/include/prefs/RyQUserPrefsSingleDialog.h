#ifndef RYQUSERPREFSSINGLEDIALOG_H
#define RYQUSERPREFSSINGLEDIALOG_H

#include <QDialog>
#include <QString>

class QVBoxLayout;
class RyQUserPrefsBox;

/// A dialog around one preference page, with "&OK" and "&Cancel".  OK
/// saves the page once its input is verified (invalid input keeps the
/// dialog open); Cancel shows the persistent values on the page again.
class RyQUserPrefsSingleDialog : public QDialog
{
  Q_OBJECT

public:
  RyQUserPrefsSingleDialog(const QString &caption, QWidget *parent = nullptr,
                           const char *name = nullptr, bool modal = false,
                           Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQUserPrefsSingleDialog() override;

  /// Puts the page above the buttons; refused when a page is set already
  /// or the page is null.
  virtual bool setPrefsBox(RyQUserPrefsBox *box);

public slots:
  void accept() override;
  void reject() override;

protected:
  QVBoxLayout *myLayout;
  RyQUserPrefsBox *myPrefsBox;
};

#endif // RYQUSERPREFSSINGLEDIALOG_H
