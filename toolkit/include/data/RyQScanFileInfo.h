#ifndef RYQSCANFILEINFO_H
#define RYQSCANFILEINFO_H

#include <QDateTime>
#include <QtGlobal>
#include <string>

/// The record of the laser-scan log file a map was made from and of how it
/// was processed, kept by the map data and stored on the map file's "Scan"
/// meta info line under the keys "File", "LastModified", "Size",
/// "Processsed" (sic, as stored files have it), "Duration" and "Mode".
///
/// A plain value: a new record has empty texts, null times and zeros.
class RyQScanFileInfo
{
public:
  RyQScanFileInfo();

  /// Name of the scan log file ("File"); 8-bit text.
  std::string myFileName;
  /// Modification time of the scan log file ("LastModified").
  QDateTime myLastModified;
  /// Size of the scan log file ("Size").
  quint32 myFileSize;
  /// When the scan was processed into the map ("Processsed").
  QDateTime myProcessedTime;
  /// How long the processing took ("Duration").
  int myProcessDuration;
  /// The processing mode ("Mode"); 8-bit text.
  std::string myMode;
};

#endif // RYQSCANFILEINFO_H
