#include "RyQMetaInfo.h"

const QString RyQMetaInfo::VALUE_KEY = QStringLiteral("Value");
const QString RyQMetaInfo::FILE_KEY = QStringLiteral("File");
const QString RyQMetaInfo::LAST_MODIFIED_KEY = QStringLiteral("LastModified");
const QString RyQMetaInfo::SIZE_KEY = QStringLiteral("Size");
// The file format spells the key with three s.
const QString RyQMetaInfo::PROCESSED_KEY = QStringLiteral("Processsed");
const QString RyQMetaInfo::DURATION_KEY = QStringLiteral("Duration");
const QString RyQMetaInfo::MODE_KEY = QStringLiteral("Mode");

RyQMetaInfo::RyQMetaInfo(RyQMapData *mapData, const char *keyword, const char *infoName)
    : RyQArgInfo(mapData, keyword, infoName)
{
}

RyQMetaInfo::~RyQMetaInfo() = default;

int RyQMetaInfo::addArgBuilder(std::list<RyArgumentBuilder *> *, const QString &) { return 0; }
