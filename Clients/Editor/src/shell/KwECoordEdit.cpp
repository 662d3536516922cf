/*
 * Edits a length as text while keeping the value in whole millimetres beside it. Text changes made
 * by the user only raise flags; the conversion waits until coord() is called. Text set by
 * setCoord() raises no flags, because a guard is up while it is written.
 */
#include "KwECoordEdit.h"

#include <QDoubleValidator>
#include <QIntValidator>

#include "KwEInchesValidator.h"
#include "KwEMainWindow.h"
#include "KwEMainWindowUserPrefs.h"
#include "RyQGlobal.h"

KwECoordEdit::KwECoordEdit(QWidget *parent, const char *name, int widthInChars)
  : RyQLineEdit(parent, name, widthInChars),
    myCoord(0),
    myIsTextEdited(false),
    myIsSettingText(false)
{
  updateValidator();
  connect(this, &QLineEdit::textChanged, this, &KwECoordEdit::handleTextChanged);
  KwEMainWindow *mainWindow = KwEMainWindow::peekIt();
  if (mainWindow != nullptr && mainWindow->userPrefs() != nullptr)
    connect(mainWindow->userPrefs(), &RyQUserPrefs::prefsChanged, this,
            &KwECoordEdit::handleCoordDisplayChanged);
}

KwECoordEdit::~KwECoordEdit() = default;

void KwECoordEdit::updateValidator()
{
  switch (RyQ::getCoordDisplay())
  {
  case RyQ::COORD_DISPLAY_MM:
    setValidator(new QIntValidator(this));
    break;
  case RyQ::COORD_DISPLAY_M:
  {
    // Metres are written the C way ("1.234") whatever the locale, as the
    // conversion reads them.
    auto *validator = new QDoubleValidator(this);
    validator->setLocale(QLocale::c());
    setValidator(validator);
    break;
  }
  case RyQ::COORD_DISPLAY_FT_IN:
    setValidator(new KwEInchesValidator(this));
    break;
  default:
    break;
  }
}

void KwECoordEdit::setCoord(int mm)
{
  // setText() emits textChanged before it returns, so without this guard handleTextChanged() would
  // take the program's text for typing. After setCoord(1500), coord() gives 1500 back without
  // parsing, whatever the display rounds away.
  myIsSettingText = true;
  myIsTextEdited = false;
  myIsTyped = false;
  myCoord = mm;
  deselect();
  setText(RyQ::toCoordEditString(mm));
  myIsSettingText = false;
}

void KwECoordEdit::handleTextChanged(const QString &)
{
  if (!myIsSettingText)
  {
    myIsTextEdited = true;
    myIsTyped = true;
  }
}

int KwECoordEdit::coord(bool *ok)
{
  bool ownOk = false;
  // The conversion always needs a flag to report to, even when the caller passes none.
  bool *flag = ok != nullptr ? ok : &ownOk;
  if (!myIsTextEdited)
  {
    *flag = true;
    return myCoord;
  }
  if (text().isEmpty())
  {
    *flag = false;
    return 0;
  }
  *flag = true;
  const int value = static_cast<int>(RyQ::fromCoordString(text(), flag));
  if (!*flag)
    return 0;
  // Only the pending conversion is settled here; myIsTyped stays set, so isTyped() still reports
  // the user's entry.
  myIsTextEdited = false;
  myCoord = value;
  return value;
}

void KwECoordEdit::handleCoordDisplayChanged()
{
  bool ok = false;
  // Called for its effect on myCoord: a valid edit is stored there, a refused one leaves the
  // former value for setCoord() below.
  coord(&ok);
  updateValidator();
  // A typed value stays typed; a refused text gives way to the last value.
  const bool isTyped = myIsTyped && ok;
  setCoord(myCoord);
  // setCoord() has just cleared the flag, so it is put back last.
  myIsTyped = isTyped;
}
