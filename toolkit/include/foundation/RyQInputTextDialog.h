#ifndef RYQINPUTTEXTDIALOG_H
#define RYQINPUTTEXTDIALOG_H

#include <QDialog>
#include <QLineEdit>
#include <functional>

class RyQLabel;
class RyQLineEdit;
class RyQPushButton;

/// A dialog with a label, a one-line edit field and "&OK" and "&Cancel";
/// getText() asks for a text in one call.
///
/// Like the message boxes, its modal run asks the answer hook, when one is
/// set, instead of waiting for the user.
class RyQInputTextDialog : public QDialog
{
  Q_OBJECT

public:
  /// Answers the dialog in place of the user: it may type into the edit
  /// field and returns true for "&OK" (which counts only while enabled),
  /// false for "&Cancel".
  using AnswerHook = std::function<bool(RyQInputTextDialog *dialog)>;

  /// isCheckEmpty keeps "&OK" disabled while the text is empty; a
  /// maxLength above 0 limits the text.
  RyQInputTextDialog(const QString &caption, const QString &labelText,
                     QLineEdit::EchoMode echoMode = QLineEdit::Normal,
                     const QString &text = QString(), bool isHorizontal = true,
                     bool isCheckEmpty = false, int maxLength = 0,
                     QWidget *parent = nullptr, const char *name = nullptr);
  ~RyQInputTextDialog() override;

  static void setAnswerHook(const AnswerHook &hook);

  /// The text typed when the dialog was accepted, else a null text; *ok
  /// (when given) tells which.
  static QString getText(const QString &caption, const QString &labelText,
                         bool *ok = nullptr, QWidget *parent = nullptr,
                         const char *name = nullptr,
                         QLineEdit::EchoMode echoMode = QLineEdit::Normal,
                         const QString &text = QString(), bool isHorizontal = true,
                         bool isCheckEmpty = false, int maxLength = 0);

  int exec() override;

  RyQLineEdit *lineEdit() const { return myLineEdit; }
  RyQPushButton *okButton() const { return myOkButton; }
  RyQPushButton *cancelButton() const { return myCancelButton; }

public slots:
  /// "&OK" is enabled exactly when the text is not empty.
  virtual void handleTextChanged(const QString &text);

protected:
  RyQLabel *myLabel;
  RyQLineEdit *myLineEdit;
  RyQPushButton *myOkButton;
  RyQPushButton *myCancelButton;

private:
  static AnswerHook ourAnswerHook;
};

#endif // RYQINPUTTEXTDIALOG_H
