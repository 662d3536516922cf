#ifndef KWEMAPERRORDIALOG_H
#define KWEMAPERRORDIALOG_H

#include <QDialog>

class QPlainTextEdit;
class RyQLabel;
class RyQMapData;
class RyQPushButton;

/// Tells the user that a map file was not read cleanly: the caller's
/// message (rich text; the caller escapes any outside text in it) with an
/// "&OK" button and, when the map kept lines it did not recognise or its
/// reader skipped lines it could not read or use, a "Details" toggle that
/// unfolds them below the message.  The lines are shown as plain text.
class KwEMapErrorDialog : public QDialog
{
  Q_OBJECT
public:
  KwEMapErrorDialog(const QString &message, RyQMapData *mapData, const QString &caption,
                    QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                    Qt::WindowFlags flags = Qt::WindowFlags());
  ~KwEMapErrorDialog() override;

  RyQLabel *messageLabel() const { return myMessageLabel; }
  /// The details area, or none when there is nothing to detail.
  QPlainTextEdit *detailsEdit() const { return myDetailsEdit; }
  RyQPushButton *detailsButton() const { return myDetailsButton; }

public slots:
  void show();
  void accept() override;
  virtual void showExtension(bool on);

protected:
  QWidget *myParent;
  RyQLabel *myMessageLabel;
  QPlainTextEdit *myDetailsEdit;
  RyQPushButton *myDetailsButton;
  RyQPushButton *myOkButton;
};

#endif // KWEMAPERRORDIALOG_H
