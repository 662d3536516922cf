#ifndef KWEHELPABOUTDIALOG_H
#define KWEHELPABOUTDIALOG_H

#include <QDialog>

class QLabel;

/// The About box: the program's version and its notice.
class KwEHelpAboutDialog : public QDialog
{
  Q_OBJECT
public:
  KwEHelpAboutDialog(QWidget *parent, const QString &caption);
  ~KwEHelpAboutDialog() override;

  QLabel *versionLabel() const { return myVersionLabel; }

public slots:
  void accept() override;

private:
  QLabel *myVersionLabel;
};

#endif
