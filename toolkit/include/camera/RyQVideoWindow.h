#ifndef RYQVIDEOWINDOW_H
#define RYQVIDEOWINDOW_H

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>
#include <functional>

#include "RyQHasCameraName.h"
#include "RyQHasRobotId.h"
#include "RyQSystemEventFunctorImpl.h"

class QMenu;
class QTimer;
class RyQVideoData;

/// Shows the live picture of one robot camera.
///
/// Every video window checks its RyQVideoData on one shared 75 ms timer
/// ("VideoRefreshTimer") and decodes a frame only when a new one has come;
/// the frame is scaled to the window on every repaint, with an optional
/// border, focus frame and centred cross.  A frame is scaled by its own
/// size, so a picture of another size than the server announced (a camera
/// that changed its resolution) is shown too.  The window offers five fixed
/// sizes and a free one whose height follows the picture's aspect ratio.
///
/// Mouse, wheel and key input, focus changes, showing and the pointer's
/// entering and leaving are re-emitted as signals with the toolkit's
/// button and key numbers (the camera handlers listen to them); key events
/// also go on to the parent.  A hidden window pauses its subject's
/// producer and a shown one resumes it, so no pictures are fetched for a
/// window nobody sees.
///
/// Each repaint scales the frame into a window-sized off-screen picture,
/// draws the overlays there and copies it to the screen.  When that
/// picture cannot be allocated the window warns "not enough memory",
/// paints its black background and emits insufficientResources() from the
/// event loop.  Both pictures are renewed 1 s after the window is first
/// shown and then every 5 minutes while its video runs.
class RyQVideoWindow : public QWidget,
                       public RyQHasRobotId,
                       public RyQHasCameraName,
                       public RyQSystemEventFunctorImpl
{
  Q_OBJECT

public:
  enum VideoSize
  {
    Postage = 0,
    Small = 1,
    Medium = 2,
    Large = 3,
    Jumbo = 4,
    Custom = 5
  };
  /// The refresh interval of the shared timer, in ms.
  static constexpr int REFRESH_MS = 75;
  /// The pictures are first renewed this long after the first show, in ms.
  static constexpr int FIRST_BUFFER_MS = 1000;
  /// And then again every so long, in ms.
  static constexpr int BUFFER_RENEW_MS = 300000;
  /// The signal id of the event that announces insufficientResources().
  static constexpr unsigned int INSUFFICIENT_RESOURCES_SIGNAL_ID = 76945;

  /// Makes a picture of width x height device pixels; a null picture means
  /// that there was not enough memory.
  using PixmapAllocator = std::function<QPixmap(int width, int height)>;
  /// Replaces how every window allocates its pictures (tests make it
  /// fail); an empty function restores the plain allocation.
  static void setPixmapAllocator(PixmapAllocator allocator);
  /// Replaces the renewal schedule of windows shown from now on (tests
  /// shorten it); zero or negative values restore the defaults.
  static void setBufferTimeouts(int firstMs, int renewMs);

  /// The video data may be null (the window then paints black).
  RyQVideoWindow(RyQVideoData *videoData, QWidget *parent = nullptr, VideoSize size = Medium,
                 int customWidth = 0, bool isResizable = false);
  ~RyQVideoWindow() override;

  /// The first preset of exactly the size; Custom for any other size.
  static VideoSize sizeToVideoSize(const QSize &size);
  static QSize videoSizeToSize(VideoSize size);
  /// The shared refresh timer; null before the first window.
  static QTimer *getRefreshTimer();

  int robotId() override;
  QString cameraName() override;
  virtual RyQVideoData *videoData();
  virtual void setVideoData(RyQVideoData *videoData);
  virtual VideoSize videoSize() { return myVideoSize; }
  virtual bool isFocusFrameShown() { return myIsFocusFrameShown; }
  virtual void setFocusFrameShown(bool isShown) { myIsFocusFrameShown = isShown; }
  virtual bool areAxesShown() { return myAreAxesShown; }
  virtual void setAxesShown(bool isShown);
  virtual bool isBorderShown() { return myIsBorderShown; }
  virtual void setBorderShown(bool isShown);
  virtual QColor borderColor() { return myBorderColor; }
  virtual void setBorderColor(const QColor &color) { myBorderColor = color; }
  virtual bool isLastKeyAutoRepeat() { return myIsLastKeyAutoRepeat; }
  bool isKeyAutoRepeat() override { return myIsLastKeyAutoRepeat; }
  /// The last decoded frame (null before the first).
  const QPixmap &framePixmap() const { return myFramePixmap; }
  /// The window-sized picture copied to the screen (null when it could not
  /// be allocated).
  const QPixmap &offscreenPixmap() const { return myOffscreenPixmap; }
  /// The renewal timer; null before the first show.
  QTimer *bufferTimer() const { return myBufferTimer; }

  /// The video-size menu: the five presets and, when allowed, the free
  /// size, with the current one checked.
  QMenu *createVideoSizePopup(QWidget *parent, bool isCustomAllowed);
  /// Adds such a menu to the menu as "&Video Size" before the action at
  /// the index (at the end for an index outside the menu).
  void addVideoSizeMenu(QMenu *menu, int index, bool isCustomAllowed);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return myVideoSize == Custom; }
  int heightForWidth(int width) const override;

public slots:
  virtual void setVideoSize(RyQVideoWindow::VideoSize size);
  virtual void refreshVideoData();
  virtual void updateResizable();
  virtual void handleVideoSizeChange(int id);
  /// Renews both pictures while the video runs, then schedules the next
  /// renewal.
  virtual void handleBufferTimeout();

signals:
  void mousePressed(QPoint position, int state, int button);
  void mouseReleased(QPoint position, int state, int button);
  void mouseMoved(QPoint position, int state, int button);
  void mouseDoubleClicked(QPoint position, int state, int button);
  void wheeled(QPoint position, int state, int delta);
  void keyPressed(const QString &text, int state, int key);
  void keyReleased(const QString &text, int state, int key);
  void mouseEntered();
  void mouseLeft();
  void shown();
  void focusChanged(bool isFocusIn);
  /// An off-screen picture could not be allocated.
  void insufficientResources();

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  /// Taken: the right button drags the camera, it opens no menu here.
  void contextMenuEvent(QContextMenuEvent *event) override;
  void customEvent(QEvent *event) override;

private:
  /// Checks the menu's item of the size and unchecks the others.
  void checkSizeItem(VideoSize size);
  /// A new off-screen picture of the size; when it cannot be allocated
  /// the warning names the caller and insufficientResources() follows.
  QPixmap allocateOffscreen(const QSize &size, const char *caller);
  /// Copies the picture into a newly allocated one; false (the picture
  /// kept) when the allocation fails.
  bool renewPixmap(QPixmap *pixmap);
  /// Posts the event that emits insufficientResources().
  void postInsufficientResources();

  QPointer<RyQVideoData> myVideoData;
  VideoSize myVideoSize = Medium;
  QPixmap myFramePixmap;
  QPixmap myOffscreenPixmap;
  QTimer *mySizeTimer = nullptr;
  /// Made on the first show; a child of the window.
  QTimer *myBufferTimer = nullptr;
  bool myIsResizable;
  QPointer<QMenu> myVideoSizePopup;
  bool myIsFocusFrameShown = true;
  bool myAreAxesShown = false;
  bool myIsBorderShown = false;
  QColor myBorderColor = Qt::black;
  bool myIsLastKeyAutoRepeat = false;
};

#endif // RYQVIDEOWINDOW_H
