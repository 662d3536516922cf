#include "RyQDirData.h"

RyQDirData::RyQDirData(QObject *parent, const char *name)
  : RyQDataSubject(parent, name, nullptr, false)
{
}

RyQDirData::~RyQDirData() = default;

bool RyQDirData::isBareName(const QString &name)
{
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return false;
  for (const QChar c : name)
  {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
        c.unicode() == 0x7f || c.category() == QChar::Other_Control)
      return false;
  }
  return true;
}
