/*
 * Base for a page of preferences, which keeps a pointer to a working set and reaches the stored
 * one through getPersistentPrefs(). Saving copies the working set into the persistent set and has
 * that save its state; resetting copies the other way and passes the working set to setUserPrefs()
 * again. Input checks accept everything here, and the line edit helpers turn numbers into text and
 * back.
 */
#include "RyQUserPrefsBox.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "RyQGlobal.h"
#include "RyQUserPrefs.h"

RyQUserPrefsBox::RyQUserPrefsBox(RyQUserPrefs *userPrefs, QWidget *parent, const char *name)
  : QWidget(parent), myUserPrefs(userPrefs), myLayout(new QVBoxLayout(this))
{
  if (name != nullptr)
    setObjectName(RyQ::toQString(name));
  myLayout->setContentsMargins(10, 10, 10, 10);
}

RyQUserPrefsBox::~RyQUserPrefsBox() = default;

// A hint rather than a set minimum: a set minimum replaces the layout's,
// so a dialog could squeeze a page below what its fields need.
QSize RyQUserPrefsBox::minimumSizeHint() const
{
  // The larger of each side wins: a layout minimum of 420 by 150 becomes 420 by 200.
  return QWidget::minimumSizeHint().expandedTo(QSize(300, 200));
}

RyQUserPrefs *RyQUserPrefsBox::getUserPrefs() { return myUserPrefs; }

void RyQUserPrefsBox::setUserPrefs(RyQUserPrefs *userPrefs) { myUserPrefs = userPrefs; }

void RyQUserPrefsBox::savePrefs()
{
  RyQUserPrefs *target = getPersistentPrefs();
  if (target == nullptr)
    return;
  target->copyFrom(getUserPrefs());
  target->saveState();
}

void RyQUserPrefsBox::resetPrefs()
{
  RyQUserPrefs *working = getUserPrefs();
  RyQUserPrefs *persistent = getPersistentPrefs();
  // With either set missing nothing is copied, and the working set keeps its values.
  if (working != nullptr && persistent != nullptr)
    working->copyFrom(persistent);
  setUserPrefs(working);
}

bool RyQUserPrefsBox::verifyInput(bool) { return true; }

bool RyQUserPrefsBox::verifyInput() { return verifyInput(true); }

void RyQUserPrefsBox::setLineEditInt(QLineEdit *lineEdit, int value)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return;
  lineEdit->setText(QString::number(value));
}

int RyQUserPrefsBox::getLineEditInt(QLineEdit *lineEdit)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return 0;
  const QString text = lineEdit->text();
  // An empty field reads as 0 without an assertion; text that is no int, such as "12a", also gives
  // 0 but asserts.
  if (text.isEmpty())
    return 0;
  bool ok = false;
  const int value = text.toInt(&ok);
  if (!RYQ_ASSERT(ok))
    return 0;
  return value;
}

void RyQUserPrefsBox::setLineEditDouble(QLineEdit *lineEdit, double value)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return;
  lineEdit->setText(QString::number(value, 'g', 6));
}

double RyQUserPrefsBox::getLineEditDouble(QLineEdit *lineEdit)
{
  if (!RYQ_ASSERT(lineEdit != NULL))
    return 0;
  const QString text = lineEdit->text();
  if (text.isEmpty())
    return 0;
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!RYQ_ASSERT(ok))
    return 0;
  return value;
}
