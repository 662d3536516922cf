/*
 * Edits a colour as hexadecimal text beside a button that shows it and opens a chooser. Typed
 * text, the chooser and setRgb all end in setColor, which brings text and button into line and
 * then announces the change. The flag myIsSettingColor keeps the text change made there from
 * coming back as user input.
 */
#include "RyQColorEditBox.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "RyQGlobal.h"
#include "RyQLineEdit.h"
#include "RyQPushButton.h"

// One hook for all colour boxes; while set, it is asked instead of the Qt colour dialog.
RyQColorEditBox::ChooseHook RyQColorEditBox::ourChooseHook;

RyQColorEditBox::RyQColorEditBox(const QColor &color, QWidget *parent, const char *name,
                                 int widthInChars)
  : QWidget(parent), myColor(color), myIsSettingColor(false)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);

  myLineEdit = new RyQLineEdit(toText(color, true), this, nullptr, widthInChars);
  // "0x" and one to six hexadecimal digits: nothing else can be typed, and
  // only such a text denotes a colour.
  myLineEdit->setValidator(new QRegularExpressionValidator(
    QRegularExpression(QStringLiteral("0x[0-9A-Fa-f]{1,6}")), myLineEdit));
  layout->addWidget(myLineEdit);

  myChooseButton = new RyQPushButton(tr(" "), this);
  myChooseButton->setFixedWidth(50);
  myChooseButton->setAutoFillBackground(true);
  layout->addWidget(myChooseButton);
  showButtonColor();
  myChooseButton->setToolTip(tr("Select color"));
  connect(myChooseButton.data(), &QPushButton::clicked, this,
          &RyQColorEditBox::handleChooseButtonClicked);
  connect(myLineEdit.data(), &QLineEdit::textChanged, this,
          &RyQColorEditBox::handleTextChanged);
  setFocusProxy(myLineEdit);
}

RyQColorEditBox::~RyQColorEditBox() = default;

QString RyQColorEditBox::toText(const QColor &color, bool isPadded)
{
  return QStringLiteral("0x") +
         QString::number(color.rgba(), 16).toUpper().rightJustified(isPadded ? 6 : 0, '0');
}

QColor RyQColorEditBox::fromText(const QString &text, bool *ok)
{
  bool isOk = false;
  // Base 0 lets the prefix decide, so "0x1F" gives 31, while "0x" alone fails and yields black
  // with ok set to false.
  const uint value = text.toUInt(&isOk, 0);
  if (ok != nullptr)
    *ok = isOk;
  return isOk ? fromValue(value) : QColor(Qt::black);
}

QColor RyQColorEditBox::fromValue(QRgb value) { return QColor::fromRgba(value); }

// Drops the alpha, so that the button shows the plain colour even where the alpha is zero.
QColor RyQColorEditBox::toOpaque(const QColor &color)
{
  return QColor(color.red(), color.green(), color.blue());
}

void RyQColorEditBox::setChooseHook(const ChooseHook &hook) { ourChooseHook = hook; }

QColor RyQColorEditBox::getColor()
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return myColor;
  bool ok = false;
  // The text is the source here, not myColor, which serves only when the text cannot be read.
  const QColor color = fromText(myLineEdit->text(), &ok);
  if (!RYQ_ASSERT(ok))
    return myColor;
  return color;
}

QString RyQColorEditBox::getText()
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return QString();
  return myLineEdit->text();
}

void RyQColorEditBox::setColor(const QColor &color)
{
  // Validity is compared too, because an invalid QColor has the same rgba() as opaque black.
  if (color.rgba() == myColor.rgba() && color.isValid() == myColor.isValid())
    return;
  myColor = color;
  // setText emits textChanged at once; with the flag up, handleTextChanged ignores it.
  myIsSettingColor = true;
  if (myLineEdit)
  {
    bool ok = false;
    const QColor shown = fromText(myLineEdit->text(), &ok);
    // Text that already denotes the colour stays as typed, so digits and cursor do not jump under
    // the user's hands.
    if (!ok || shown.rgba() != color.rgba())
      myLineEdit->setText(toText(color, true));
  }
  showButtonColor();
  myIsSettingColor = false;
  // Sent last, with the flag down again, so a listener that calls setColor gets a complete update.
  emit colorChanged(color.rgba());
}

void RyQColorEditBox::showButtonColor()
{
  if (!myChooseButton)
    return;
  QPalette palette = myChooseButton->palette();
  palette.setColor(QPalette::Button, toOpaque(myColor));
  palette.setColor(QPalette::Window, toOpaque(myColor));
  myChooseButton->setPalette(palette);
}

void RyQColorEditBox::setRgb(QRgb rgb) { setColor(fromValue(rgb)); }

void RyQColorEditBox::handleChooseButtonClicked()
{
  if (!RYQ_ASSERT(myLineEdit != NULL))
    return;
  QRgb chosen = myColor.rgba();
  bool isChosen = false;
  if (ourChooseHook)
  {
    isChosen = ourChooseHook(this, myColor.rgba(), &chosen);
  }
  else
  {
    const QColor color = QColorDialog::getColor(myColor, this, QString(),
                                                QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, and the current one is then kept.
    isChosen = color.isValid();
    chosen = color.rgba();
  }
  if (isChosen)
    setRgb(chosen);
}

void RyQColorEditBox::handleTextChanged(const QString &text)
{
  if (myIsSettingColor)
    return;
  bool ok = false;
  const QColor color = fromText(text, &ok);
  // Half-typed text such as "0x" leaves the last colour standing.
  if (ok)
    setColor(color);
}
