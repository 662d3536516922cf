/*
 * Lists the buttons the user has hidden and applies such a list again, using the button text as
 * key, so a changed order of buttons does no harm.
 */
#include "RyQHasToolButtons.h"

RyQHasToolButtons::~RyQHasToolButtons() = default;

QStringList RyQHasToolButtons::userHiddenButtonNames()
{
  QStringList names;
  for (int i = 0; i < getButtonCount(); ++i)
  {
    if (!isButtonHiddenByUser(i))
      continue;
    const QString text = getButtonText(i);
    if (!text.isEmpty())
      names.append(text);
  }
  return names;
}

void RyQHasToolButtons::applyUserHiddenButtonNames(const QStringList &names)
{
  for (int i = 0; i < getButtonCount(); ++i)
  {
    // A button without text has no key and keeps its state; of the others, those listed are hidden
    // and the rest are shown.
    const QString text = getButtonText(i);
    if (!text.isEmpty())
      setButtonHiddenByUser(i, names.contains(text));
  }
}
