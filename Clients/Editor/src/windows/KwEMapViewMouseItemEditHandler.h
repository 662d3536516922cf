#ifndef KWEMAPVIEWMOUSEITEMEDITHANDLER_H
#define KWEMAPVIEWMOUSEITEMEDITHANDLER_H

#include "KwEMapViewMouseItemPickHandler.h"

class KwEMapCoordItemDecorator;

/// Opens the property dialog of the object under a double-click: of any
/// object (select mode), or of a selected one only (add mode).  A
/// double-click on a handle edits nothing, except on the handle of a pose
/// without a heading, which lies on the pose itself.
class KwEMapViewMouseItemEditHandler : public KwEMapViewMouseItemPickHandler
{
  Q_OBJECT
public:
  KwEMapViewMouseItemEditHandler(RyQMapView *view, bool isAnyItem, int button, int state,
                                 QObject *parent = nullptr, const char *name = nullptr);
  ~KwEMapViewMouseItemEditHandler() override;

public slots:
  void handleMouseDoubleClicked(QPoint position, int state, int button) override;

protected:
  static bool isHandleTheObject(KwEMapCoordItemDecorator *decorator);

  bool myIsAnyItem;
};

#endif
