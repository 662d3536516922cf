#ifndef RYQLOGPREFSDIALOG_H
#define RYQLOGPREFSDIALOG_H

#include <QDialog>

class RyQLogPrefsBox;

/// The log settings page with OK and Cancel.  OK refuses a file
/// destination without a name and asks before a changed file name would
/// overwrite an existing file; both leave the dialog open.
class RyQLogPrefsDialog : public QDialog
{
  Q_OBJECT

public:
  RyQLogPrefsDialog(const QString &caption, QWidget *parent = nullptr, const char *name = nullptr,
                    bool modal = false, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQLogPrefsDialog() override;

  RyQLogPrefsBox *prefsBox() const { return myLogPrefsBox; }

public slots:
  void accept() override;
  void reject() override;

protected:
  RyQLogPrefsBox *myLogPrefsBox;
};

#endif // RYQLOGPREFSDIALOG_H
