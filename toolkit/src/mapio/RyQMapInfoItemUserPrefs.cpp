#include "RyQMapInfoItemUserPrefs.h"

RyQMapInfoItemUserPrefs::RyQMapInfoItemUserPrefs(const QColor &color,
                                                 const QColor &secondColor,
                                                 const QColor &thirdColor, int dimension,
                                                 QObject *parent)
    : RyQMapItemUserPrefs(QString(), color, secondColor, thirdColor, dimension, false, parent)
{
}

RyQMapInfoItemUserPrefs::~RyQMapInfoItemUserPrefs() = default;
