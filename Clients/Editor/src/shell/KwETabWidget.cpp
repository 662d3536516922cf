/*
 * Installs a KwETabBar in place of the stock bar while the widget still has no tabs, as QTabWidget
 * requires.
 */
#include "KwETabWidget.h"

#include "KwETabBar.h"

KwETabWidget::KwETabWidget(QWidget *parent, const char *name, Qt::WindowFlags flags)
  : QTabWidget(parent), myTabBar(new KwETabBar(this))
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setWindowFlags(windowFlags() | flags);
  setTabBar(myTabBar);
}

KwETabWidget::~KwETabWidget() = default;
