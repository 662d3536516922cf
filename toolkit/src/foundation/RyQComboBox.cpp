/*
 * Offers a combo box whose items carry icons loaded by name, with or without text. Each icon item
 * is recorded under its index, so that refreshPixmaps can load the icons again when RyQEnv reports
 * a new icon directory. Adding and refreshing both go through showIconItem.
 */
#include "RyQComboBox.h"

#include <QIcon>
#include <QPixmap>
#include <map>

#include "RyQEnv.h"
#include "RyQGlobal.h"

namespace {
struct IconItem
{
  QString fileName;
  QString relPathName;
  bool hasText = false;
  QString text;
};
} // namespace

struct RyQComboBoxPrivate
{
  bool myIsRefreshConnected = false;
  // The key is the item's index at the time it was added.
  std::map<int, IconItem> myIconItems;
};

RyQComboBox::RyQComboBox(QWidget *parent, const char *name) : QComboBox(parent)
{
  init(name);
}

RyQComboBox::RyQComboBox(bool isReadWrite, QWidget *parent, const char *name)
  : QComboBox(parent)
{
  init(name);
  setEditable(isReadWrite);
}

void RyQComboBox::init(const char *name)
{
  myImpl = std::make_unique<RyQComboBoxPrivate>();
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

RyQComboBox::~RyQComboBox() = default;

void RyQComboBox::insertIconItem(const QString &fileName, const QString &relPathName)
{
  addIconItem(fileName, relPathName, false, QString());
}

void RyQComboBox::insertIconItem(const QString &fileName, const QString &relPathName,
                                 const QString &text)
{
  addIconItem(fileName, relPathName, true, text);
}

void RyQComboBox::addIconItem(const QString &fileName, const QString &relPathName,
                              bool hasText, const QString &text)
{
  QObject *receiver = nullptr;
  const char *member = nullptr;
  // Connected with the first icon item only; each further connection would run refreshPixmaps once
  // more per change.
  if (!myImpl->myIsRefreshConnected)
  {
    receiver = this;
    member = SLOT(refreshPixmaps());
    myImpl->myIsRefreshConnected = true;
  }
  const QPixmap pixmap =
      RyQEnv::getIt()->getPixmap(fileName, relPathName, receiver, member);
  // Taken before addItem: with three items present, the new one gets index 3.
  const int index = count();
  addItem(QString());
  showIconItem(index, pixmap, hasText, text);
  IconItem record;
  record.fileName = fileName;
  record.relPathName = relPathName;
  record.hasText = hasText;
  record.text = text;
  myImpl->myIconItems[index] = record;
}

void RyQComboBox::showIconItem(int index, const QPixmap &pixmap, bool hasText,
                               const QString &text)
{
  setItemIcon(index, QIcon(pixmap));
  setItemText(index, hasText ? text : QString());
  // The icon size only grows, so no earlier icon shrinks: 16x16 and a 22x10 pixmap give 22x16.
  if (!pixmap.isNull())
    setIconSize(iconSize().expandedTo(pixmap.size()));
}

void RyQComboBox::refreshPixmaps()
{
  for (const auto &entry : myImpl->myIconItems)
  {
    const IconItem &record = entry.second;
    // No receiver is passed, since the connection made in addIconItem still stands.
    const QPixmap pixmap = RyQEnv::getIt()->getPixmap(record.fileName, record.relPathName);
    if (entry.first >= count())
    {
      qWarning("RyQComboBox::refreshPixmaps() index %d out of range", entry.first);
      continue;
    }
    showIconItem(entry.first, pixmap, record.hasText, record.text);
  }
}
