#ifndef RYQLISTBOXTOOLBUTTON2_H
#define RYQLISTBOXTOOLBUTTON2_H

#include "RyQListBoxPixmap.h"

class RyQHasToolButtons;

/// A list item that stands for one button of a tool bar: its pixmap and
/// text, the tool bar and the button's index there.  It owns no button.
class RyQListBoxToolButton2 : public RyQListBoxPixmap
{
public:
  RyQListBoxToolButton2(const QPixmap &pixmap, const QString &text,
                        RyQHasToolButtons *toolButtons, int buttonIndex);
  ~RyQListBoxToolButton2() override;

  virtual RyQHasToolButtons *getToolButtons() const { return myToolButtons; }
  virtual int getButtonIndex() const { return myButtonIndex; }

protected:
  RyQHasToolButtons *myToolButtons;
  int myButtonIndex;
};

#endif // RYQLISTBOXTOOLBUTTON2_H
