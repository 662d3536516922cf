#include "RyMapInfoInterface.h"

const char *RyMapInfoInterface::MAP_INFO_NAME = "MapInfo:";
const char *RyMapInfoInterface::VIZEV_INFO_NAME = "RedavUzov:";
const char *RyMapInfoInterface::CUSTOM_INFO_NAME = "CustomInfo:";

RyMapInfoInterface::~RyMapInfoInterface() {}
