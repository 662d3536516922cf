/*
 * A spin box that takes over typed text once it is committed, such as by losing the focus, and not
 * at each key.
 */
#include "RyQSpinBox.h"

#include <QLineEdit>

#include "RyQGlobal.h"

RyQSpinBox::RyQSpinBox(QWidget *parent, const char *name) : QSpinBox(parent)
{
  init(name);
}

RyQSpinBox::RyQSpinBox(int minValue, int maxValue, int step, QWidget *parent,
                       const char *name)
  : QSpinBox(parent)
{
  setRange(minValue, maxValue);
  setSingleStep(step);
  init(name);
}

void RyQSpinBox::init(const char *name)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  // The value changes when the typed text is committed, not on each key.
  setKeyboardTracking(false);
}

RyQSpinBox::~RyQSpinBox() = default;

void RyQSpinBox::focusOutEvent(QFocusEvent *event)
{
  QLineEdit *editor = lineEdit();
  if (editor != nullptr && editor->isModified())
  {
    qDebug("RyQSpinBox::focusOutEvent(%s) editor is modified",
           qPrintable(objectName()));
    // Commits the text before the base class handles the focus loss. Clearing the flag keeps
    // unchanged text from being interpreted here again next time.
    interpretText();
    editor->setModified(false);
  }
  QSpinBox::focusOutEvent(event);
}
