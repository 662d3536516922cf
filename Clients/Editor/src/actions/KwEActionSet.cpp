/*
 * Implements an empty QObject subclass whose constructor merely passes the parent on.
 */
#include "KwEActionSet.h"

KwEActionSet::KwEActionSet(QObject *parent) : QObject(parent) {}

KwEActionSet::~KwEActionSet() = default;
