#ifndef RYQTOOL_H
#define RYQTOOL_H

#include <QPixmap>
#include <QString>

/// A tool-bar item that is not a tool button but another widget (a combo
/// box, a slider ...), with the text and pixmap by which the tool bar and
/// its customisation dialog name it.  An object added as a tool must also
/// be a QWidget.
class RyQTool
{
public:
  virtual ~RyQTool();

  virtual QString getText() = 0;
  virtual QPixmap getPixmap() = 0;
};

#endif // RYQTOOL_H
