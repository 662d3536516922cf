#include "KwEMainSplitterPane.h"

#include <QFrame>

#include "KwEEditMapWindow.h"
#include "KwEEditWindow.h"

KwEMainSplitterPane::KwEMainSplitterPane(KwEEditWindow *editWindow, QWidget *parent,
                                         const char *name, Qt::WindowFlags flags, int paneId)
  : QWidget(parent, flags), myEditWindow(editWindow), myPaneId(paneId)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
}

KwEMainSplitterPane::~KwEMainSplitterPane() = default;

QWidget *KwEMainSplitterPane::paneWidget()
{
  return myPaneWidget;
}

int KwEMainSplitterPane::paneId()
{
  return myPaneId;
}

KwEEditWindow *KwEMainSplitterPane::editWindow()
{
  return myEditWindow;
}

KwEEditMapWindow *KwEMainSplitterPane::mapWindow()
{
  return qobject_cast<KwEEditMapWindow *>(myEditWindow.data());
}

QWidget *KwEMainSplitterPane::createSeparator()
{
  auto *line = new QFrame(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setLineWidth(1);
  line->setMidLineWidth(0);
  return line;
}
