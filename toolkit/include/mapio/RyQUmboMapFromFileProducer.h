#ifndef RYQUMBOMAPFROMFILEPRODUCER_H
#define RYQUMBOMAPFROMFILEPRODUCER_H

#include <QString>
#include <string>

#include "RyQUmboMapProducer.h"

class RyQUmboMapFileReaderThread;

/// The map producer of a map file on the local disk.
///
/// initProduction() finds or creates the file's map data in the
/// environment, then the reader thread reads the file into the
/// robot-library map; back on the GUI thread processMap() fills the map
/// data and the map data reports readComplete().  Saving writes the same
/// file (or, after a save under another name, that one).
///
/// The read succeeds when the map data received the file's map, also when
/// some lines or objects could not be used: those are listed in
/// loadErrorLines() and summed up per section in the message, so that the
/// user can open the map and mend it.  It fails, with the reason, when the
/// file cannot be read or the map could not be copied at all (no scan
/// type); the map data then keeps what it held.
class RyQUmboMapFromFileProducer : public RyQUmboMapProducer
{
  Q_OBJECT

public:
  /// Signal ids of the events the producer posts to itself.
  enum SignalId
  {
    FILE_READ_SIGNAL_ID = 89761,    ///< the file was read
    FILE_NOT_READ_SIGNAL_ID = 89762 ///< it was not; carries the error text
  };
  /// Size of the map library's error text, terminator included.
  static constexpr int ERROR_BUFFER_LEN = 500;

  RyQUmboMapFromFileProducer(int robotId, const char *fileName, const char *sourceName,
                             const char *sourceFileName, bool isMapEditable);
  ~RyQUmboMapFromFileProducer() override;

  /// Attaches the map data and starts reading (GUI thread, once).
  void startProduction() override;
  virtual void initProduction();
  void saveData() override;
  /// Does nothing: the producer stays attached to its map data.
  void stopProduction() override;
  /// Starts the reader thread unless it exists already.
  virtual void startReading();
  /// Reads the file into the robot-library map (reader thread).
  virtual void readData();
  /// The file the producer reads and saves.
  QString fileName() const;

public slots:
  /// Follows a save under a new file name.
  virtual void handleMapIdChanged(const QString &mapName);

protected:
  void customEvent(QEvent *event) override;

  int myRobotId;
  RyQUmboMapFileReaderThread *myReaderThread;
  std::string myFileName;
  /// The name the reader thread reads: taken when reading starts, because
  /// the map id (and with it myFileName) may change on the GUI thread while
  /// the reader still runs.
  std::string myReadFileName;
};

#endif // RYQUMBOMAPFROMFILEPRODUCER_H
