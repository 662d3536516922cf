/*
 * Lets the user choose which tool bar buttons are shown and, if asked for, whether the main window
 * uses labels and large icons. fillLists sorts the buttons into an available list (0) and a
 * current list (1), and the user moves them between the two. Nothing reaches the tool bars until
 * accept writes the lists back, while showEvent refills them from the tool bars each time the
 * dialog appears.
 */
#include "RyQCustomizeToolBarDialog.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

#include "RyQApplication.h"
#include "RyQCheckBox.h"
#include "RyQGlobal.h"
#include "RyQHasToolButtons.h"
#include "RyQListBoxToolButton2.h"
#include "RyQListDefnBox.h"
#include "RyQPushButton.h"
#include "RyQPushButtonBar.h"

namespace {
// Tool button icon sizes of a main window; anything above the small size
// counts as large.
const QSize SMALL_ICONS(22, 22);
// A width of 22 is small and 24 already large, but switching large icons on sets 32.
const QSize LARGE_ICONS(32, 32);
} // namespace

// The tool bars are held as plain pointers and used again on each show and on OK, so they must
// live as long as the dialog.
RyQCustomizeToolBarDialog::RyQCustomizeToolBarDialog(const QString &title,
                                                     const QList<RyQHasToolButtons *> &toolBars,
                                                     QWidget *parent, const char *name,
                                                     bool isShowMainWindowOptions)
  : QDialog(parent),
    myTitle(title),
    myToolBars(toolBars),
    myIsShowMainWindowOptions(isShowMainWindowOptions),
    myListDefnBox(nullptr),
    myLabelsBox(nullptr),
    myLargeIconsBox(nullptr)
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setModal(true);
  resize(440, 360);
  setWindowTitle(myTitle);
  setSizeGripEnabled(true);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(8);
  myListDefnBox =
      new RyQListDefnBox(tr("Available toolbar buttons:"), tr("Current toolbar buttons:"), this,
                         "listDefnBox", Qt::WindowFlags(), true);
  myListDefnBox->resize(420, 200);
  layout->addWidget(myListDefnBox);

  QMainWindow *window = mainWindow();
  // Without a main window the two option boxes stay null, which is why they are tested before each
  // later use.
  if (myIsShowMainWindowOptions && window != nullptr)
  {
    auto *row = new QHBoxLayout();
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);
    myLabelsBox = new RyQCheckBox(tr("Show toolbar labels"), this, "labelsBox");
    myLabelsBox->setChecked(usesTextLabel(window));
    myLargeIconsBox = new RyQCheckBox(tr("Show large icons"), this, "largeIconsBox");
    myLargeIconsBox->setChecked(usesBigPixmaps(window));
    row->addWidget(myLabelsBox);
    row->addWidget(myLargeIconsBox);
    layout->addLayout(row);
    // Keeps the boxes in step when the window's style or icon size changes elsewhere. With the
    // dialog as context object, Qt drops these connections when it is destroyed.
    connect(window, &QMainWindow::toolButtonStyleChanged, this,
            [this](Qt::ToolButtonStyle style) {
              handleUsesTextLabel(style != Qt::ToolButtonIconOnly);
            });
    connect(window, &QMainWindow::iconSizeChanged, this, [this](const QSize &size) {
      handlePixmapSizeChanged(size.width() > SMALL_ICONS.width());
    });
  }
  adjustSize();
  fillLists();

  auto *buttons = new RyQPushButtonBar(this, "buttonBar");
  auto *okButton = new RyQPushButton(tr("&OK"), buttons, "okButton");
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &RyQCustomizeToolBarDialog::accept);
  auto *cancelButton = new RyQPushButton(tr("&Cancel"), buttons, "cancelButton");
  connect(cancelButton, &QPushButton::clicked, this, &RyQCustomizeToolBarDialog::reject);
  layout->addWidget(buttons);
  resize(440, 360);
}

RyQCustomizeToolBarDialog::~RyQCustomizeToolBarDialog() = default;

// Null when the application is not a RyQApplication or its main widget is not a QMainWindow.
QMainWindow *RyQCustomizeToolBarDialog::mainWindow()
{
  auto *app = qobject_cast<RyQApplication *>(QCoreApplication::instance());
  return app != nullptr ? qobject_cast<QMainWindow *>(app->mainWidget()) : nullptr;
}

bool RyQCustomizeToolBarDialog::usesTextLabel(QMainWindow *window)
{
  // Text beside the icon counts as labels too, not only the text under it that setUsesTextLabel
  // sets.
  return window->toolButtonStyle() != Qt::ToolButtonIconOnly;
}

void RyQCustomizeToolBarDialog::setUsesTextLabel(QMainWindow *window, bool isOn)
{
  window->setToolButtonStyle(isOn ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

bool RyQCustomizeToolBarDialog::usesBigPixmaps(QMainWindow *window)
{
  return window->iconSize().width() > SMALL_ICONS.width();
}

void RyQCustomizeToolBarDialog::setUsesBigPixmaps(QMainWindow *window, bool isOn)
{
  window->setIconSize(isOn ? LARGE_ICONS : SMALL_ICONS);
}

void RyQCustomizeToolBarDialog::showEvent(QShowEvent *event)
{
  // The constructor has filled the lists already; without clearing, every button would appear
  // twice. Refilling also drops moves left over from a cancelled dialog.
  if (myListDefnBox != nullptr)
    myListDefnBox->clear();
  fillLists();
  if (QMainWindow *window = mainWindow())
  {
    if (myLabelsBox != nullptr)
      myLabelsBox->setChecked(usesTextLabel(window));
    if (myLargeIconsBox != nullptr)
      myLargeIconsBox->setChecked(usesBigPixmaps(window));
  }
  QDialog::showEvent(event);
}

void RyQCustomizeToolBarDialog::fillLists()
{
  if (!RYQ_ASSERT(myListDefnBox != NULL))
    return;
  for (RyQHasToolButtons *toolBar : myToolBars)
  {
    if (!RYQ_ASSERT(toolBar != NULL))
      continue;
    for (int i = 0; i < toolBar->getButtonCount(); ++i)
    {
      // Such buttons get no item, so accept leaves their hidden state alone.
      if (!toolBar->isButtonCustomizable(i))
        continue;
      // The item carries its tool bar and the button's index there, which is how accept finds the
      // button again. If button 1 of three is skipped, the items hold 0 and 2.
      auto *item = new RyQListBoxToolButton2(toolBar->getButtonPixmap(i),
                                             toolBar->getButtonText(i), toolBar, i);
      // Listed by the user's own choice: a button only the program hides
      // stays a current button, so OK never turns the program's hiding
      // into the user's.
      myListDefnBox->insertItem(toolBar->isButtonHiddenByUser(i) ? 0 : 1, item);
    }
  }
}

void RyQCustomizeToolBarDialog::accept()
{
  if (!RYQ_ASSERT(myListDefnBox != NULL))
    return;
  // Both lists are written, so that a button moved back to the current list is shown again.
  for (int which : {0, 1})
  {
    for (int i = 0; i < myListDefnBox->count(which); ++i)
    {
      auto *item = dynamic_cast<RyQListBoxToolButton2 *>(myListDefnBox->item(which, i));
      if (item != nullptr && item->getToolButtons() != nullptr)
        item->getToolButtons()->setButtonHiddenByUser(item->getButtonIndex(), which == 0);
    }
  }
  // A second pass, once all the buttons are set, so that separators and saved state reflect the
  // final choice.
  for (RyQHasToolButtons *toolBar : myToolBars)
  {
    if (!RYQ_ASSERT(toolBar != NULL))
      continue;
    toolBar->updateSeparators();
    toolBar->saveState();
  }
  if (QMainWindow *window = mainWindow())
  {
    // The window signals the change at once; the handler finds the box already at that value and
    // does nothing.
    if (myLabelsBox != nullptr)
      setUsesTextLabel(window, myLabelsBox->isChecked());
    if (myLargeIconsBox != nullptr)
      setUsesBigPixmaps(window, myLargeIconsBox->isChecked());
  }
  QDialog::accept();
}

// The moves live only in the lists, so there is nothing to undo in the tool bars.
void RyQCustomizeToolBarDialog::reject() { QDialog::reject(); }

void RyQCustomizeToolBarDialog::handleUsesTextLabel(bool isOn)
{
  if (myLabelsBox != nullptr && myLabelsBox->isChecked() != isOn)
    myLabelsBox->setChecked(isOn);
}

void RyQCustomizeToolBarDialog::handlePixmapSizeChanged(bool isOn)
{
  if (myLargeIconsBox != nullptr && myLargeIconsBox->isChecked() != isOn)
    myLargeIconsBox->setChecked(isOn);
}
