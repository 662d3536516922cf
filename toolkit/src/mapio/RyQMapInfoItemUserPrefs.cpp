/*
 * Holds the drawing settings of a type declared by a map line, together with the shape text that
 * could not be recognised.
 */
#include "RyQMapInfoItemUserPrefs.h"

RyQMapInfoItemUserPrefs::RyQMapInfoItemUserPrefs(const QColor &color,
                                                 const QColor &secondColor,
                                                 const QColor &thirdColor, int dimension,
                                                 QObject *parent)
    : RyQMapItemUserPrefs(QString(), color, secondColor, thirdColor, dimension, false, parent)
{
}

RyQMapInfoItemUserPrefs::~RyQMapInfoItemUserPrefs() = default;

RyQUserPrefs *RyQMapInfoItemUserPrefs::clone()
{
  auto *copy = new RyQMapInfoItemUserPrefs(myColors[PRIMARY_COLOR], myColors[SECONDARY_COLOR],
                                           myColors[TERTIARY_COLOR], myDimension, nullptr);
  // The base class copies its own part first; the unknown shape is added separately so that a save
  // from the copy still writes it.
  copy->RyQMapItemUserPrefs::copyFrom(this);
  copy->myUnknownShape = myUnknownShape;
  return copy;
}
