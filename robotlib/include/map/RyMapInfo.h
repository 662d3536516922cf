#ifndef RYMAPINFO_H
#define RYMAPINFO_H

#include <map>
#include <string>

#include "RyFunctor.h"
#include "RyMapInfoInterface.h"
#include "RyTime.h"

class RyFileParser;
class RyMapFileLineSet;

/// The info lines of a map by info name.  Each section's keyword is the
/// keyword prefix followed by its name ("MapInfo:", or "_MapInfo:" for the
/// inactive sections).
class RyMapInfo : public RyMapInfoInterface
{
public:
  /// The order of sections: without regard to case, "RedavUzov:" first.
  struct NoCaseLess
  {
    bool operator()(const std::string &a, const std::string &b) const;
  };

  /// One section: its lines in the order read or set.
  class InfoSection
  {
  public:
    InfoSection(RyMapInfo *owner, int infoType, const std::string &keyword);
    InfoSection(const InfoSection &other, RyMapInfo *owner);
    ~InfoSection();
    void deleteLines();

    RyMapInfo *myOwner;
    int myType;
    std::string myKeyword;
    std::list<RyArgumentBuilder *> myInfo;
    RyRetFunctor1C<bool, RyMapInfo, RyArgumentBuilder *> myHandler;

  private:
    InfoSection(const InfoSection &) = delete;
    InfoSection &operator=(const InfoSection &) = delete;
  };

  RyMapInfo(const char **infoNameList = nullptr, size_t infoNameCount = 0,
            const char *keywordPrefix = nullptr);
  RyMapInfo(const RyMapInfo &other);
  RyMapInfo &operator=(const RyMapInfo &other);
  ~RyMapInfo() override;

  int getInfoCount() override;
  std::list<std::string> getInfoNames() override;
  std::list<RyArgumentBuilder *> *getInfo(const char *infoName) override;
  std::list<RyArgumentBuilder *> *getInfo(int infoType) override;
  std::list<RyArgumentBuilder *> *getMapInfo() override;
  bool setInfo(const char *infoName, const std::list<RyArgumentBuilder *> *infoList,
               RyMapChangeDetails *changeDetails = nullptr) override;
  bool setInfo(int infoType, const std::list<RyArgumentBuilder *> *infoList,
               RyMapChangeDetails *changeDetails = nullptr) override;
  bool setMapInfo(const std::list<RyArgumentBuilder *> *mapInfo,
                  RyMapChangeDetails *changeDetails = nullptr) override;
  void writeInfoToFunctor(RyFunctor1<const char *> *functor,
                          const char *endOfLineChars) override;
  const char *getInfoName(int infoType) override;

  virtual void clear();
  virtual bool addToFileParser(RyFileParser *fileParser);
  virtual bool remFromFileParser(RyFileParser *fileParser);
  virtual RyTime getTimeChanged();

  /// Handles one info line; the builder's keyword chooses the section.
  bool handleInfo(RyArgumentBuilder *arg);
  /// Deletes up to count of the lines of the sections, section by section;
  /// how many it deleted.
  size_t deleteSomeLines(size_t count);

protected:
  void setDefaultInfoNames();
  void copySectionsFrom(const RyMapInfo &other);
  void deleteSections();
  InfoSection *findSection(const char *infoName);
  void writeSectionToLineSet(const std::string &infoName, InfoSection *section,
                             RyMapChangeDetails *changeDetails, RyMapFileLineSet *lineSet);

  RyTime myTimeChanged;
  int myNumInfos;
  std::string myPrefix;
  std::map<int, std::string> myInfoTypeToNameMap;
  std::map<std::string, InfoSection *, NoCaseLess> myInfoNameToSectionMap;
  std::map<std::string, std::string, NoCaseLess> myKeywordToInfoNameMap;
  /// The parser the handlers were last added to, which tells a handler
  /// the line as it came (not copied).
  RyFileParser *myFileParser = nullptr;
};

#endif
