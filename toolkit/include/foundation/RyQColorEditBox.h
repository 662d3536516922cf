#ifndef RYQCOLOREDITBOX_H
#define RYQCOLOREDITBOX_H

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "RyQLineEdit.h"
#include "RyQPushButton.h"

/// A colour edited as a hexadecimal text ("0x" and up to six digits) with
/// a button beside it that shows the colour and opens the colour dialog.
///
/// A colour's 32-bit value is its QRgb with the top byte kept as written
/// (colours made from red, green and blue alone have a top byte of 0); the
/// button and the table cell show the colour without transparency.
class RyQColorEditBox : public QWidget
{
  Q_OBJECT

public:
  /// Asks the user for a colour in place of the colour dialog: returns
  /// whether one was chosen, and then the chosen 32-bit value.
  using ChooseHook = std::function<bool(QWidget *parent, QRgb initial, QRgb *chosen)>;

  /// widthInChars below 1 leaves the line edit's width to the layout.
  RyQColorEditBox(const QColor &color, QWidget *parent = nullptr, const char *name = nullptr,
                  int widthInChars = 0);
  ~RyQColorEditBox() override;

  /// "0x" and the upper-case hexadecimal digits of the colour's 32-bit
  /// value, with isPadded at least six of them.
  static QString toText(const QColor &color, bool isPadded);
  /// Reads an unsigned 32-bit number, hexadecimal after "0x", octal after
  /// a leading "0", decimal otherwise; black and *ok false when the text
  /// is not such a number.
  static QColor fromText(const QString &text, bool *ok);
  /// The colour of a 32-bit value, top byte included.
  static QColor fromValue(QRgb value);
  /// The colour as shown: without transparency.
  static QColor toOpaque(const QColor &color);

  /// Replaces the colour dialog (tests); an empty hook restores it.
  static void setChooseHook(const ChooseHook &hook);

  /// The colour that the text denotes; the last colour when the text does
  /// not parse.
  virtual QColor getColor();
  virtual QString getText();
  /// Shows the colour (the text only when it does not denote it already)
  /// and emits colorChanged(); nothing for the colour shown.
  virtual void setColor(const QColor &color);

  RyQLineEdit *lineEdit() const { return myLineEdit; }
  RyQPushButton *chooseButton() const { return myChooseButton; }

public slots:
  virtual void setRgb(QRgb rgb);
  virtual void handleChooseButtonClicked();
  virtual void handleTextChanged(const QString &text);

signals:
  void colorChanged(QRgb rgb);

protected:
  void showButtonColor();

  QColor myColor;
  QPointer<RyQLineEdit> myLineEdit;
  QPointer<RyQPushButton> myChooseButton;
  bool myIsSettingColor;

private:
  static ChooseHook ourChooseHook;
};

#endif // RYQCOLOREDITBOX_H
