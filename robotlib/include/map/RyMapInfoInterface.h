#ifndef RYMAPINFOINTERFACE_H
#define RYMAPINFOINTERFACE_H

#include <list>
#include <string>

#include "RyFunctor.h"

class RyArgumentBuilder;
class RyMapChangeDetails;

/// The info sections of a map: lists of free-form argument lines by info
/// name ("MapInfo:", "TaskInfo:" ...).  Info types number the eight standard
/// names from 0 to 7.
class RyMapInfoInterface
{
public:
  static const char *MAP_INFO_NAME;
  static const char *VIZEV_INFO_NAME;
  static const char *CUSTOM_INFO_NAME;

  virtual ~RyMapInfoInterface();

  virtual int getInfoCount() = 0;
  virtual std::list<std::string> getInfoNames() = 0;
  virtual std::list<RyArgumentBuilder *> *getInfo(const char *infoName) = 0;
  virtual std::list<RyArgumentBuilder *> *getInfo(int infoType) = 0;
  virtual std::list<RyArgumentBuilder *> *getMapInfo() = 0;
  /// Replaces the lines of one section with copies of the given ones.
  virtual bool setInfo(const char *infoName, const std::list<RyArgumentBuilder *> *infoList,
                       RyMapChangeDetails *changeDetails = nullptr) = 0;
  virtual bool setInfo(int infoType, const std::list<RyArgumentBuilder *> *infoList,
                       RyMapChangeDetails *changeDetails = nullptr) = 0;
  virtual bool setMapInfo(const std::list<RyArgumentBuilder *> *mapInfo,
                          RyMapChangeDetails *changeDetails = nullptr) = 0;
  virtual void writeInfoToFunctor(RyFunctor1<const char *> *functor,
                                  const char *endOfLineChars) = 0;
  virtual const char *getInfoName(int infoType) = 0;
};

#endif
