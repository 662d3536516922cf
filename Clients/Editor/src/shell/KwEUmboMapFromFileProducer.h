#ifndef KWEUMBOMAPFROMFILEPRODUCER_H
#define KWEUMBOMAPFROMFILEPRODUCER_H

#include <QString>
#include <atomic>

#include "RyQUmboMapFromFileProducer.h"

class RyClientBase;
class RyMapChangeDetails;
class RyMapChanger;
class RyQMapData;

/// The map producer of an edit window that shows a map file.
///
/// A map that came from a robot server is saved back to it with as little
/// traffic as possible: when the server can apply map changes
/// ("processMapChanges"), the map is saved to the same robot and path that
/// it came from and the map data can record its changes
/// ("ChangeProcessing"), a save records what changed and sends only those
/// changes to the server, from the writer thread.  In every other case, and
/// when sending fails, the transfer flag is raised: the file actions then
/// upload the whole saved file.  A local map (no source name) never sends
/// and never needs a transfer.
class KwEUmboMapFromFileProducer : public RyQUmboMapFromFileProducer
{
  Q_OBJECT

public:
  KwEUmboMapFromFileProducer(int robotId, const QString &fileName, const QString &sourceName,
                             const QString &sourceFileName, bool isMapEditable);
  ~KwEUmboMapFromFileProducer() override;

  /// Prepares the sending of the save's changes, then starts the save.
  void startWrite(const QString &fileName, const QString &sourceName,
                  const QString &sourceFileName, bool isSaveAs) override;
  bool updateUmboMap() override;
  /// Writes the file, then sends the recorded changes to the source
  /// (writer thread).  Whether the file was written.
  bool doWriteFile(const QString &fileName, const QString &sourceName,
                   const QString &sourceFileName, RyQMapData *mapData) override;
  /// The change record of the save in progress; null when the save sends
  /// no changes.
  RyMapChangeDetails *mapChangeDetails() override;

  /// Whether the last save left the source robot without the saved map, so
  /// that the file must be uploaded to it.  False before the first save.
  virtual bool isTransferFileNeeded();
  virtual void setTransferFileNeeded(bool isNeeded);
  /// The server connection of the editor's toolkit of the robot of that
  /// name, or null.  Any thread.
  virtual RyClientBase *getSourceClient(const QString &sourceName);
  /// The robot and its path that the map is saved back to (empty for a
  /// local map): those of the last save, or those it was read from.
  QString sourceName() const;
  QString sourceFileName() const;
  /// Names them again, as after a save elsewhere that did not hold; not
  /// while a save is under way.
  void setSource(const QString &sourceName, const QString &sourceFileName);

protected:
  /// Whether changes can go to the client now: it exists, its server
  /// offers "processMapChanges", and the map data exists and records
  /// changes.
  bool canSendChanges(RyClientBase *client, RyQMapData *mapData);
  /// Sends the recorded changes of the written file to the client with the
  /// map data unlocked during the exchange; false when they did not
  /// arrive.
  bool sendChanges(RyClientBase *client, RyQMapData *mapData);

  std::atomic<bool> myIsTransferFileNeeded;
  RyMapChangeDetails *myChangeDetails;
  RyMapChanger *myMapChanger;
};

#endif // KWEUMBOMAPFROMFILEPRODUCER_H
