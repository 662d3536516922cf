#ifndef KWEEDITMAPWINDOW_H
#define KWEEDITMAPWINDOW_H

#include <QPointer>
#include <memory>

#include "KwEEditWindow.h"
#include "RyQRect.h"

class KwEMapViewModeManager;
#include "RyQMap.h"
#include "RyQMapView.h"

/// The window in which one map is edited: the display's map and its view,
/// the view-mode manager, the save interface of map files and pictures.
///
/// So far the window shows its view directly (the panes come later) and
/// holds no robot toolkit of its own: the map data is given to it.
class KwEEditMapWindow : public KwEEditWindow
{
  Q_OBJECT
public:
  KwEEditMapWindow(const QString &filePathName, QWidget *parent = nullptr,
                   const char *name = nullptr, bool isNewFile = false);
  ~KwEEditMapWindow() override;

  QString getFileFormat() override;
  QString getSaveFilter() override;
  QString getSaveFileName() override;
  QString adjustSaveFileName(const QString &fileName, const QString &filter) override;
  bool canCut() override;
  bool canDraw() override;
  bool canSave() override;

  virtual RyQMap *map();
  virtual RyQMapView *mapView();
  /// Created on the first call once the map view exists; none before.
  virtual KwEMapViewModeManager *modeManager();
  virtual bool isImageFormat(const QString &format);
  /// The file name with the width of the picture in millimetres added
  /// ("map_1010_000000.jpg"), unless it already carries it.
  virtual QString makeScaledImageName(const QString &fileName, const QString &format,
                                      const RyQRect &rect, int resolution, int margin,
                                      double ratio);

public slots:
  void polish() override;
  virtual void handleMapSelectionChanged();

protected:
  virtual void setSaving(bool isSaving);
  virtual void createMap();

  QPointer<RyQMap> myMap;
  QPointer<RyQMapView> myMapViewPtr;
  std::unique_ptr<KwEMapViewModeManager> myModeManager;
  bool myIsSaving = false;
  bool myLastSaveOk = true;
};

#endif
