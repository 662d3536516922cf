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
/// A box answers once: however fast its keys and clicks come (a letter's
/// animated click, Return, a click, the window's close), one button is
/// reported (and, with auto close on, ends the box) until it shows again or
/// its owner enables its buttons again.
///
/// Every modal question of the program goes through this class: exec()
/// and the static one-call forms ask the answer hook, when one is set,
/// instead of waiting for the user, so that tests never block.  So do the
/// boxes that come unasked (showUnasked).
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

  /// What a box that comes unasked calls with its answer: the clicked
  /// button's index, or for a box closed otherwise that of its escape
  /// button (0 without one).
  using AnswerCall = std::function<void(int answer)>;
  /// A box that comes unasked (a notice of a robot gone, a question that a
  /// robot's news asks): not modal, it shows without taking the keys typed
  /// for the window the user works in (RyQUnaskedWindows) and waits for a
  /// click; it deletes itself once answered, and the answer goes to
  /// onAnswer (which may be empty).  With an answer hook set the hook
  /// answers it at once; the box is then gone (null).
  static RyQMessageBox *showUnasked(QMessageBox::Icon icon, QWidget *parent,
                                    const QString &caption, const QString &text,
                                    const QString &button0Text, const QString &button1Text,
                                    const QString &button2Text, int defaultButton,
                                    int escapeButton, Qt::TextFormat format,
                                    const AnswerCall &onAnswer = AnswerCall());

  /// Whether a button was reported since the box last showed (or its
  /// buttons were last enabled).
  bool isAnswered() const { return myIsAnswered; }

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
  /// A box with the texts, icon and buttons, deleted when it closes.
  static RyQMessageBox *makeBox(QMessageBox::Icon icon, QWidget *parent, const QString &caption,
                                const QString &text, const QString &button0Text,
                                const QString &button1Text, const QString &button2Text,
                                int defaultButton, int escapeButton, Qt::TextFormat format);
  /// Runs the box through the answer hook.
  int execWithHook();
  /// Reports the button, once: false when the box has answered already.
  bool answer(int index);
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
  /// Set once a button was reported; cleared as the buttons are enabled.
  bool myIsAnswered;

private:
  void init(bool withDoNotShowCheckBox, const char *name);

  static AnswerHook ourAnswerHook;
};

#endif // RYQMESSAGEBOX_H
