#ifndef KWEMAPSCANABSENTENGINE_H
#define KWEMAPSCANABSENTENGINE_H

#include <QCoreApplication>

#include "KwEMapScanEngine.h"

/// Stands in for the scan-processing engine, which this program does not
/// include: it refuses every request at once, saying that the engine is
/// missing, so that the controller reports the failure and stays usable.
class KwEMapScanAbsentEngine : public KwEMapScanEngine
{
  Q_DECLARE_TR_FUNCTIONS(KwEMapScanAbsentEngine)

public:
  void setUp(const Params &params) override;
  bool makeMap(const QString &scanFileName) override;
  bool clean(int cleanGridSize) override;
  bool unClean() override;
  bool saveAs(const QString &fileName, int format) override;
  QString errorText() override;
  bool isAvailable() const override;
};

#endif // KWEMAPSCANABSENTENGINE_H
