#ifndef RYQMAPIOTESTSUPPORT_H
#define RYQMAPIOTESTSUPPORT_H

// Helpers of the map producer tests: scratch directories, map files,
// waiting on the event loop, and loading a file into map data through the
// file producer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQTestWarnings.h"
#include "RyQUmboMapFromFileProducer.h"

namespace RyQMapioTest {

/// A fresh directory under RY_TEST_TMP (or /tmp), removed with its files.
class ScratchDir
{
public:
  ScratchDir()
  {
    // A test folder that is not there falls back to /tmp: an empty path
    // would put every file the test writes into "/".
    const char *base = std::getenv("RY_TEST_TMP");
    for (const std::string &root : {std::string(base != nullptr ? base : "/tmp"), std::string("/tmp")})
    {
      std::string pattern = root + "/ryq_mapio_XXXXXX";
      if (mkdtemp(&pattern[0]) != nullptr)
      {
        myPath = pattern;
        break;
      }
    }
  }
  ~ScratchDir()
  {
    if (!myPath.empty())
      std::system(("rm -rf '" + myPath + "'").c_str());
  }
  /// A file in the folder; with no folder made, a name under /nonexistent
  /// that every write fails on.
  std::string path(const std::string &name) const
  {
    return (myPath.empty() ? std::string("/nonexistent") : myPath) + "/" + name;
  }
  const std::string &dir() const { return myPath; }

private:
  std::string myPath;
};

inline bool writeText(const std::string &path, const std::string &text)
{
  FILE *file = std::fopen(path.c_str(), "w");
  if (file == nullptr)
    return false;
  std::fwrite(text.data(), 1, text.size(), file);
  return std::fclose(file) == 0;
}

/// A map of two points, 0 0 and 10000 10000, with the lines of the body
/// before its data.
inline std::string twoPointMapText(const std::string &body)
{
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nPointsAreSorted: true\n"
         "Resolution: 10\n" +
         body + "DATA\n0 0\n10000 10000\n";
}

/// The whole file's bytes; empty when it cannot be read.
inline std::string readText(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The lines of a text, without their line feeds.
inline std::vector<std::string> linesOf(const std::string &text)
{
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size())
  {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

/// The object lines of a map file ("Vizev: ..." and "_Vizev: ..."), in
/// order of their text: a save sorts objects by place.
inline std::vector<std::string> objectLinesOf(const std::string &text)
{
  std::vector<std::string> lines;
  for (const std::string &line : linesOf(text))
    if (line.rfind("Vizev: ", 0) == 0 || line.rfind("_Vizev: ", 0) == 0)
      lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

/// The assertion reports among the warnings a test recorded.
inline QStringList assertsIn(const RyQTestWarnings &log)
{
  QStringList result;
  for (const QString &warning : log.warnings())
    if (warning.startsWith("ASSERT"))
      result.append(warning);
  return result;
}

/// The lines of the file that begin with the section keyword (e.g.
/// "RouteInfo:"), in order, each with its line end.
inline std::string sectionOf(const std::string &path, const std::string &keyword)
{
  std::ifstream in(path);
  std::string line;
  std::string result;
  while (std::getline(in, line))
    if (line.rfind(keyword + " ", 0) == 0)
      result += line + "\n";
  return result;
}

/// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition())
  {
    if (timer.elapsed() > timeoutMs)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

/// What the map data reported, and on which thread.
struct Outcome
{
  int readCount = 0;
  bool readOk = false;
  QString readText;
  int saveCount = 0;
  bool saveOk = false;
  QString saveText;
  QStringList saveTexts;
  bool isOnGuiThread = true;
};

/// A file producer attached to map data, with the map data's signals
/// recorded.
class LoadedMap
{
public:
  LoadedMap(const std::string &fileName, int robotId)
      : myFileName(fileName), myRobotId(robotId), myContext(),
        myProducer(new RyQUmboMapFromFileProducer(robotId, fileName.c_str(), "", "", true))
  {
    myProducer->initProduction();
    RyQMapData *mapData = myProducer->getMapData();
    myMapData = mapData;
    if (mapData != nullptr)
    {
      QObject::connect(mapData, &RyQMapData::readComplete, &myContext,
                       [this](bool ok, const QString &text) {
                         ++myOutcome.readCount;
                         myOutcome.readOk = ok;
                         myOutcome.readText = text;
                         myOutcome.isOnGuiThread &=
                             (QThread::currentThread() == qApp->thread());
                       });
      QObject::connect(mapData, &RyQMapData::saveComplete, &myContext,
                       [this](bool ok, const QString &text) {
                         ++myOutcome.saveCount;
                         myOutcome.saveOk = ok;
                         myOutcome.saveText = text;
                         myOutcome.saveTexts.append(text);
                         myOutcome.isOnGuiThread &=
                             (QThread::currentThread() == qApp->thread());
                       });
    }
  }
  ~LoadedMap()
  {
    // A save under another name renames the map data: it goes by its id.
    RyQMapData *mapData = myMapData.data();
    const RyQNullableString mapId =
        mapData != nullptr ? mapData->mapId()
                           : RyQNullableString(QString::fromLocal8Bit(myFileName.c_str()));
    myProducer.reset();
    RyQEnv::getIt()->clearRobotMap(myRobotId);
    RyQEnv::getIt()->deleteMapData(mapId);
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  bool waitRead() { return waitFor([this] { return myOutcome.readCount > 0; }); }
  bool waitSave(int count = 1)
  {
    return waitFor([this, count] { return myOutcome.saveCount >= count; });
  }
  /// Saves the map under the name and waits for the save.  Written anew,
  /// the map's types and objects are marked edited first, so that the
  /// save writes their lines anew, as an edit of any of them has them
  /// written.
  bool saveAs(const std::string &path, bool isWrittenAnew = false)
  {
    if (isWrittenAnew)
    {
      mapData()->setEdited(RyQMapData::MAP_INFO_DATA, true);
      mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    }
    const int count = myOutcome.saveCount;
    mapData()->saveAs(QString::fromStdString(path), "", "");
    return waitSave(count + 1) && myOutcome.saveOk;
  }
  RyQMapData *mapData() { return myProducer->getMapData(); }
  RyQUmboMapFromFileProducer *producer() { return myProducer.get(); }
  Outcome &outcome() { return myOutcome; }
  void resetProducer() { myProducer.reset(); }

private:
  std::string myFileName;
  int myRobotId;
  QObject myContext;
  QPointer<RyQMapData> myMapData;
  std::unique_ptr<RyQUmboMapFromFileProducer> myProducer;
  Outcome myOutcome;
};

} // namespace RyQMapioTest

#endif // RYQMAPIOTESTSUPPORT_H
