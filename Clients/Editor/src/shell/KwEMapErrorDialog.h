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
/// unfolds them below the message and its buttons.  The lines are shown as
/// plain text.  The message keeps its room when the lines unfold: the
/// dialog grows by their box, which shows them all where the screen has
/// the room and scrolls otherwise.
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
  RyQPushButton *okButton() const { return myOkButton; }

  /// The most rows of lines the details show before they scroll, and the
  /// fewest they keep where the screen has little room.
  static constexpr int MOST_DETAIL_ROWS = 20;
  static constexpr int LEAST_DETAIL_ROWS = 4;

public slots:
  void show();
  void accept() override;
  virtual void showExtension(bool on);

protected:
  /// The height of the details box that shows its lines' first rows, at
  /// most that many, at the box's width.
  int detailsHeight(int boxWidth, int mostRows) const;

  QWidget *myParent;
  RyQLabel *myMessageLabel;
  QPlainTextEdit *myDetailsEdit;
  RyQPushButton *myDetailsButton;
  RyQPushButton *myOkButton;
  /// The message and the button row: its height stays while the details
  /// are shown below it.
  QWidget *myMessagePart;
};

#endif // KWEMAPERRORDIALOG_H
