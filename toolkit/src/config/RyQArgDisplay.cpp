/*
 * Maps the numeric types and priorities of configuration arguments to translated names and back.
 * One shared instance fills two maps in its constructor; names are found by key, keys by a scan
 * over the names.
 */
#include "RyQArgDisplay.h"

#include <QCoreApplication>

#include "RyConfigArg.h"
#include "RyQGlobal.h"

RyQArgDisplay *RyQArgDisplay::ourIt = nullptr;

RyQArgDisplay *RyQArgDisplay::getIt()
{
  if (ourIt == nullptr)
  {
    ourIt = new RyQArgDisplay();
    // Qt runs this routine when the application object is destroyed. As destroyIt() clears the
    // pointer, a later getIt() would build a new instance.
    qAddPostRoutine(&RyQArgDisplay::destroyIt);
  }
  return ourIt;
}

void RyQArgDisplay::destroyIt()
{
  delete ourIt;
  ourIt = nullptr;
}

RyQArgDisplay::RyQArgDisplay()
{
  // The names are translated once, so they stay in the language in force at the first getIt().
  std::string text;
  auto name = [&text](const QString &translated) {
    RyQ::toStdString(&text, translated);
    return text;
  };
  myTypeNames[RyConfigArg::INT] = name(tr("Integer"));
  myTypeNames[RyConfigArg::DOUBLE] = name(tr("Double"));
  myTypeNames[RyConfigArg::BOOL] = name(tr("Boolean"));
  myTypeNames[RyConfigArg::STRING] = name(tr("Text"));
  myTypeNames[RyConfigArg::SEPARATOR] = name(tr("Separator"));
  myPriorityNames[0] = name(tr("Basic"));
  myPriorityNames[1] = name(tr("Intermediate"));
  myPriorityNames[2] = name(tr("Advanced"));
  myPriorityNames[3] = name(tr("Expert"));
  myPriorityNames[4] = name(tr("Factory"));
}

RyQArgDisplay::~RyQArgDisplay() { qDebug("RyQArgDisplay::~RyQArgDisplay()"); }

namespace
{
// The match is exact, including case. If two names had the same translation, the lower key would
// win, as the map is walked in key order.
int findKey(const std::map<int, std::string> &names, const QString &name, int fallback)
{
  if (RyQ::isStringEmpty(name))
    return fallback;
  std::string text;
  RyQ::toStdString(&text, name);
  for (const auto &entry : names)
    if (entry.second == text)
      return entry.first;
  return fallback;
}

QString findName(const std::map<int, std::string> &names, int key)
{
  auto it = names.find(key);
  return it != names.end() ? RyQ::toQString(it->second) : QString(QLatin1String(""));
}
} // namespace

int RyQArgDisplay::getTypeFromName(const QString &name)
{
  return findKey(myTypeNames, name, RyConfigArg::INVALID);
}

int RyQArgDisplay::getPriorityFromName(const QString &name)
{
  // An empty or unknown name gives 4, the key of "Factory".
  return findKey(myPriorityNames, name, 4);
}

QString RyQArgDisplay::getTypeName(int type) { return findName(myTypeNames, type); }

QString RyQArgDisplay::getPriorityName(int priority)
{
  return findName(myPriorityNames, priority);
}
