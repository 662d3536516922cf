// The map file's info sections in the toolkit: any bytes as a map file,
// read by the library and then taken into map data by the map producer,
// which parses "MapInfo" itself and every other section (tasks, routes,
// schedules, meta info ...) through the registered section factories.  A
// map that loads is copied back into the library map and written out (to
// nowhere), so the sections' writers see whatever the parsers accepted.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "FuzzSupport.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyMapSimple.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQUmboMapProducer.h"

namespace
{
const char *const MAP_NAME = "fuzz.map";

struct Discard
{
  void line(const char *text) { myLines += text != nullptr ? 1 : 0; }
  size_t myLines = 0;
};

class Producer : public RyQUmboMapProducer
{
public:
  Producer() : RyQUmboMapProducer("", "", true) {}
  void startProduction() override {}
  void saveData() override {}

  // What the file producer does on its reader thread and then on the GUI
  // thread, here in one go on this thread.
  void load(const std::string &path)
  {
    myMapDataPtr = RyQEnv::getIt()->createMapData(RyQNullableString(QString(MAP_NAME)), this);
    if (myMapDataPtr.isNull())
      return;
    createUmboMap();
    if (!myUmboMap->readFile(path.c_str()))
      return;
    preparePoints();
    QString errorText;
    processMap(&errorText);
    if (!isLoadComplete())
      return;
    if (updateUmboMap())
    {
      Discard sink;
      RyFunctor1C<Discard, const char *> writer(&sink, &Discard::line);
      myUmboMap->writeToFunctor(&writer, "\n");
    }
  }
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void drainEvents()
{
  for (int i = 0; i < 3; ++i)
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  RyLog::init(RyLog::None, RyLog::Terse);
  qInstallMessageHandler(quiet);
  static QApplication app(*argc, *argv);
  RyQInfoSectionFactories::registerAll();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string &path = RyFuzz::scratchPath(".map");
  RyFuzz::writeScratch(path, data, size);
  {
    auto producer = std::make_unique<Producer>();
    producer->load(path);
  }
  RyQEnv::getIt()->deleteMapData(RyQNullableString(QString(MAP_NAME)));
  drainEvents();
  return 0;
}
