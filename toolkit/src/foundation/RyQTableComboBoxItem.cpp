#include "RyQTableComboBoxItem.h"

#include <QCoreApplication>
#include <QIcon>

#include "RyQComboBox.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotToolkit.h"

RyQTableComboBoxItem::RyQTableComboBoxItem(QTableWidget *table, EditType editType,
                                           const QString &currentValue,
                                           const QStringList &choices)
  : RyQTableEditItem(table, editType),
    myInitialValue(currentValue),
    myIsInitialObsolete(false)
{
  RyQEnv *env = RyQEnv::getIt();
  if (env != nullptr)
    myObsoletePixmap = env->getPixmap(QStringLiteral("obsolete_task.png"),
                                      QStringLiteral("tasks/"));
  setChoices(choices);
  setText(currentValue);
}

RyQTableComboBoxItem::~RyQTableComboBoxItem() = default;

void RyQTableComboBoxItem::setChoices(const QStringList &choices)
{
  myChoices = choices;
  // A value that stops being obsolete loses the icon it showed.
  if (myIsInitialObsolete)
    setIcon(QIcon());
  myIsInitialObsolete = false;
  if (choices.isEmpty())
    return;
  if (!RyQ::isStringEmpty(myInitialValue) && !choices.contains(myInitialValue))
    myIsInitialObsolete = true;
  setText(text());
}

void RyQTableComboBoxItem::setText(const QString &text)
{
  RyQTableEditItem::setText(text);
  if (myIsInitialObsolete)
    setIcon(text == myInitialValue ? QIcon(myObsoletePixmap) : QIcon());
}

void RyQTableComboBoxItem::fillComboBox(QComboBox *comboBox)
{
  if (!RYQ_ASSERT(comboBox != NULL))
    return;
  comboBox->addItems(myChoices);
  if (myIsInitialObsolete)
    comboBox->addItem(QIcon(myObsoletePixmap), myInitialValue);
}

QWidget *RyQTableComboBoxItem::createEditor()
{
  RyQComboBox *comboBox = createComboEditor();
  RyQTable *table = getTable();
  fillComboBox(comboBox);
  const QString value = text();
  if (!value.isEmpty())
  {
    const int index = comboBox->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
      comboBox->setCurrentIndex(index);
    if (myIsInitialObsolete && table != nullptr)
      comboBox->setToolTip(RyQ::toPlainToolTip(
        QCoreApplication::translate("RyQTable", "%1 is no longer a valid choice.")
          .arg(myInitialValue)));
  }
  return comboBox;
}

RyQMapData *RyQTableComboBoxItem::robotMapData(int robotId)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (!RYQ_ASSERT((toolkit != NULL) && (toolkit->getMapData() != NULL)))
    return nullptr;
  return toolkit->getMapData();
}

void RyQTableComboBoxItem::finishChoices(QStringList *names, bool isOptional)
{
  RyQ::sortStringList(names);
  if (isOptional)
    names->prepend(QLatin1String(""));
}
