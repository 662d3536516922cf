/*
 * Provides what the splitter's panes share: access to their edit window and helpers that build
 * common widgets. createScrolledContent() sets myScrollArea, and leastWidthOfControls() later
 * measures through it, falling back to the pane's own size hint while it is null.
 */
#include "KwEMainSplitterPane.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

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
  // Null when the edit window is of another class, and also once it has been destroyed, because
  // myEditWindow is a QPointer.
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

QWidget *KwEMainSplitterPane::createScrolledContent()
{
  if (myScrollArea != nullptr)
    return myScrollArea->widget();
  // This becomes the pane's own layout, so a subclass calling this method must not have set one on
  // the pane before.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myScrollArea = new QScrollArea(this);
  myScrollArea->setObjectName(QStringLiteral("paneScrollArea"));
  myScrollArea->setFrameShape(QFrame::NoFrame);
  myScrollArea->setWidgetResizable(true);
  // Tab goes from control to control, as without the area; the area shows
  // the control that takes the focus.
  myScrollArea->setFocusPolicy(Qt::NoFocus);
  // Made without a parent because setWidget() takes ownership.
  auto *content = new QWidget;
  content->setObjectName(QStringLiteral("paneContent"));
  myScrollArea->setWidget(content);
  layout->addWidget(myScrollArea);
  return content;
}

QWidget *KwEMainSplitterPane::createTitleRow(QLabel *title, QToolButton *closeButton)
{
  auto *row = new QWidget(this);
  row->setObjectName(QStringLiteral("titleRow"));
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // Stretch 1 gives the title all the width the button leaves. Either argument may be null, and
  // the caller must place the returned row in a layout.
  if (title != nullptr)
    layout->addWidget(title, 1);
  if (closeButton != nullptr)
    layout->addWidget(closeButton, 0, Qt::AlignTop | Qt::AlignRight);
  return row;
}

int KwEMainSplitterPane::leastWidthOfControls()
{
  if (myScrollArea == nullptr || myScrollArea->widget() == nullptr)
    return minimumSizeHint().width();
  const QWidget *content = myScrollArea->widget();
  const int controls = std::max(content->minimumSizeHint().width(), content->minimumWidth());
  // A pane lower than its controls shows a vertical scroll bar beside them.
  int bar = 0;
  // Depends on the pane's present height, so the result can change after a resize. With a size
  // hint of 180 by 400, a minimum width of 200, no frame, a viewport 300 high and a 16 pixel
  // scroll bar, the result is 200 + 0 + 16 = 216.
  if (myScrollArea->viewport()->height() < content->minimumSizeHint().height())
    bar = myScrollArea->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, myScrollArea);
  return controls + 2 * myScrollArea->frameWidth() + bar;
}
