#ifndef RYQMESSAGEBOX_H
#define RYQMESSAGEBOX_H

#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <functional>

class QTimer;
class RyQCheckBox;
class RyQLabel;
class RyQPushButton;
class RyQPushButtonBar;

/// A message box with an icon, a word-wrapped text and up to three
/// buttons, optionally with a "Do not show this message again" check box.
///
/// With auto close on (the default) a click or Escape ends the box with the
/// clicked button's index as its result; a close by the box's window does
/// what Escape does (the escape button's index, or 0 without one).  With
/// auto close off a click, or a request to close, is only reported
/// (buttonClicked()) and the buttons are disabled under the wait cursor;
/// the owner then calls startClose(), which closes the box 2000 ms later.
///
/// Every modal question of the program goes through this class: exec()
/// and the static one-call forms ask the answer hook, when one is set,
/// instead of waiting for the user, so that tests never block.
class RyQMessageBox : public QDialog
{
  Q_OBJECT

public:
  static constexpr int MAX_BUTTON_COUNT = 3;

  /// Answers a box in place of the user: it may look at the box and
  /// change it (tick its check box), and returns the index of the button
  /// to click, or -1 to close the box through its window, as the window
  /// manager's close button does.
  using AnswerHook = std::function<int(RyQMessageBox *box)>;

  explicit RyQMessageBox(QWidget *parent = nullptr, const char *name = nullptr,
                         Qt::WindowFlags flags = Qt::WindowFlags());
  RyQMessageBox(bool withDoNotShowCheckBox, QWidget *parent = nullptr,
                const char *name = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~RyQMessageBox() override;

  /// Sets the hook that answers every modal box from now on; an empty
  /// hook gives the questions back to the user.
  static void setAnswerHook(const AnswerHook &hook);
  static bool hasAnswerHook();

  /// Modal run: the index of the clicked button; when the box was closed
  /// otherwise, that of its escape button, or 0 without one.  Asks the
  /// answer hook when one is set.
  int exec() override;

  virtual bool isAutoClose();
  virtual void setAutoClose(bool isAutoClose);
  virtual QString text();
  /// The text area grows with the text and never shrinks.
  virtual void setText(const QString &text);
  virtual void setTextFormat(Qt::TextFormat format);
  virtual QMessageBox::Icon icon();
  virtual void setIcon(QMessageBox::Icon icon);
  virtual void setIconPixmap(const QPixmap &pixmap);
  virtual void setDefaultButton(int index);
  virtual void setEscapeButton(int index);
  /// The button's text; a null text when it does not exist.
  virtual QString buttonText(int index);
  /// Makes the button (and every missing one before it) on a non-empty
  /// text.
  virtual void setButtonText(int index, const QString &text);
  /// All buttons, with the arrow (enabling) or wait (disabling) cursor.
  virtual void setButtonsEnabled(bool isEnabled);
  virtual void setDoNotShowText(const QString &text);

  RyQPushButton *button(int index) const;
  RyQCheckBox *doNotShowCheckBox() const { return myDoNotShowCheckBox; }
  int defaultButton() const { return myDefaultButton; }
  int escapeButton() const { return myEscapeButton; }
  QTimer *closeTimer() const { return myCloseTimer; }
  QPixmap iconPixmap() const { return myIconPixmap; }

  /// Hooks called after showing and after hiding a message that should
  /// draw the user's attention; nothing on this platform.
  static void beginAttention();
  static void endAttention();

  /// One-call modal boxes with the icon named; button 0 says "OK" when
  /// given no text.  The result is the clicked button's index; for a box
  /// closed otherwise, that of the escape button, or 0 without one.
  static int information(QWidget *parent, const QString &caption, const QString &text,
                         const QString &button0Text = QString(),
                         const QString &button1Text = QString(),
                         const QString &button2Text = QString(),
                         int defaultButton = 0, int escapeButton = -1,
                         Qt::TextFormat format = Qt::AutoText);
  static int warning(QWidget *parent, const QString &caption, const QString &text,
                     const QString &button0Text = QString(),
                     const QString &button1Text = QString(),
                     const QString &button2Text = QString(), int defaultButton = 0,
                     int escapeButton = -1, Qt::TextFormat format = Qt::AutoText);
  static int question(QWidget *parent, const QString &caption, const QString &text,
                      const QString &button0Text = QString(),
                      const QString &button1Text = QString(),
                      const QString &button2Text = QString(), int defaultButton = 0,
                      int escapeButton = -1, Qt::TextFormat format = Qt::AutoText);
  static int critical(QWidget *parent, const QString &caption, const QString &text,
                      const QString &button0Text = QString(),
                      const QString &button1Text = QString(),
                      const QString &button2Text = QString(), int defaultButton = 0,
                      int escapeButton = -1, Qt::TextFormat format = Qt::AutoText);

public slots:
  /// Switches auto close on and closes the box 2000 ms later.
  virtual void startClose();
  virtual bool close();
  virtual void handleButtonClicked();
  virtual void handleCloseTimeout();

signals:
  void buttonClicked(int index);
  void aboutToClose();

protected:
  void setVisible(bool visible) override;
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

  static int showBox(QMessageBox::Icon icon, QWidget *parent, const QString &caption,
                     const QString &text, const QString &button0Text,
                     const QString &button1Text, const QString &button2Text,
                     int defaultButton, int escapeButton, Qt::TextFormat format);
  /// Runs the box through the answer hook.
  int execWithHook();
  /// Makes the box tall enough for its whole word-wrapped text.
  void fitText();

  RyQLabel *myLabel;
  bool myIsAutoClose;
  QMessageBox::Icon myIcon;
  QPixmap myIconPixmap;
  RyQLabel *myIconLabel;
  RyQCheckBox *myDoNotShowCheckBox;
  RyQPushButtonBar *myButtonBar;
  RyQPushButton *myButtons[MAX_BUTTON_COUNT];
  int myDefaultButton;
  int myEscapeButton;
  QTimer *myCloseTimer;
  /// The window flags before a showing added the tool-window flag.
  Qt::WindowFlags mySavedFlags;
  bool myHasSavedFlags;
  /// Set while the close timer's time-out closes the box.
  bool myIsOwnerClosing;

private:
  void init(bool withDoNotShowCheckBox, const char *name);

  static AnswerHook ourAnswerHook;
};

#endif // RYQMESSAGEBOX_H
