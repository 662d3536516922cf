#ifndef RYQOPTIONALMESSAGEBOX_H
#define RYQOPTIONALMESSAGEBOX_H

#include <QVariantMap>

#include "RyQMessageBox.h"

/// A message box that the user can switch off with its check box.
///
/// Whether it is shown again is held either in a flag that the caller
/// holds (written whenever the check box changes) or, for a named message,
/// in the settings store as the bool entry of the message's name in the
/// group "/Messages" (written when the box is hidden).
class RyQOptionalMessageBox : public RyQMessageBox
{
  Q_OBJECT

public:
  /// The key of the flag forms, whose state is never stored.
  static const char *const INVALID_KEY;

  RyQOptionalMessageBox(bool *showAgain, QWidget *parent = nullptr,
                        const char *name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags(),
                        bool withDoNotShowCheckBox = true);
  RyQOptionalMessageBox(const QString &settingsKey, QWidget *parent = nullptr,
                        const char *name = nullptr,
                        Qt::WindowFlags flags = Qt::WindowFlags(),
                        bool withDoNotShowCheckBox = true);
  ~RyQOptionalMessageBox() override;

  /// The message's name under "/Messages".
  virtual void setSettingsKey(const QString &key);
  QString settingsKey() const { return mySettingsKey; }
  /// The one button that stays usable while the check box is ticked.
  virtual void setDoNotShowButton(int index);

  /// One-call forms with a caller-held flag: nothing is shown (and the
  /// default button's index comes back) while the flag is false.
  static int information(bool *showAgain, QWidget *parent, const QString &caption,
                         const QString &text, const QString &button0Text = QString(),
                         const QString &button1Text = QString(),
                         const QString &button2Text = QString(), int defaultButton = 0,
                         int escapeButton = -1, Qt::TextFormat format = Qt::AutoText);
  static int warning(bool *showAgain, QWidget *parent, const QString &caption,
                     const QString &text, const QString &button0Text = QString(),
                     const QString &button1Text = QString(),
                     const QString &button2Text = QString(), int defaultButton = 0,
                     int escapeButton = -1, Qt::TextFormat format = Qt::AutoText);

  /// One-call forms with a named message: nothing is shown (and the
  /// default button's index comes back) while the message is switched off.
  /// An empty key shows the message always, without a check box.
  static int information(const QString &key, QWidget *parent, const QString &caption,
                         const QString &text, const QString &button0Text = QString(),
                         const QString &button1Text = QString(),
                         const QString &button2Text = QString(), int defaultButton = 0,
                         int escapeButton = -1, Qt::TextFormat format = Qt::AutoText,
                         bool showAgainInitially = true,
                         const QString &checkBoxText = QString(),
                         int doNotShowButton = -1);
  static int warning(const QString &key, QWidget *parent, const QString &caption,
                     const QString &text, const QString &button0Text = QString(),
                     const QString &button1Text = QString(),
                     const QString &button2Text = QString(), int defaultButton = 0,
                     int escapeButton = -1, Qt::TextFormat format = Qt::AutoText,
                     bool showAgainInitially = true,
                     const QString &checkBoxText = QString(), int doNotShowButton = -1);
  static int question(const QString &key, QWidget *parent, const QString &caption,
                      const QString &text, const QString &button0Text = QString(),
                      const QString &button1Text = QString(),
                      const QString &button2Text = QString(), int defaultButton = 0,
                      int escapeButton = -1, Qt::TextFormat format = Qt::AutoText,
                      bool showAgainInitially = true,
                      const QString &checkBoxText = QString(), int doNotShowButton = -1);
  static int critical(const QString &key, QWidget *parent, const QString &caption,
                      const QString &text, const QString &button0Text = QString(),
                      const QString &button1Text = QString(),
                      const QString &button2Text = QString(), int defaultButton = 0,
                      int escapeButton = -1, Qt::TextFormat format = Qt::AutoText,
                      bool showAgainInitially = true,
                      const QString &checkBoxText = QString(), int doNotShowButton = -1);

  /// Whether the named message is shown: true for an empty key or when
  /// nothing is stored.
  static bool isShowMessage(const QString &key);
  /// Switches every named message on again.
  static void resetShowMessages();
  /// The stored show-again choices of the named messages, by name.
  static QVariantMap getShowMessages();
  /// Stores the choices again, each only for a message that has none now
  /// (a choice made since is newer and stays).
  static void restoreShowMessages(const QVariantMap &choices);
  /// A remembered answer per message under "/MessageChoices"; -1 when
  /// none.
  static void setMessageChoice(const QString &key, int choice);
  static int getMessageChoice(const QString &key);

public slots:
  virtual void handleShowAgainToggled(bool doNotShow);

signals:
  void showAgainToggled(bool showAgain);

protected:
  void hideEvent(QHideEvent *event) override;

  static int showOptional(QMessageBox::Icon icon, bool *showAgain, const QString &key,
                          QWidget *parent, const QString &caption, const QString &text,
                          const QString &button0Text, const QString &button1Text,
                          const QString &button2Text, int defaultButton,
                          int escapeButton, Qt::TextFormat format,
                          bool showAgainInitially, const QString &checkBoxText,
                          int doNotShowButton);

  bool *myShowAgain;
  QString mySettingsKey;
  int myDoNotShowButton;

private:
  void initOptional();
};

#endif // RYQOPTIONALMESSAGEBOX_H
