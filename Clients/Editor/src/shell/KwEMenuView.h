#ifndef KWEMENUVIEW_H
#define KWEMENUVIEW_H

#include "KwEMainPopupMenu.h"

/// The View menu: the unit of every coordinate text and the tool-bar
/// labels.
class KwEMenuView : public KwEMainPopupMenu
{
  Q_OBJECT
public:
  KwEMenuView(KwEMainWindow *parent, const char *name);
  ~KwEMenuView() override;
};

#endif
