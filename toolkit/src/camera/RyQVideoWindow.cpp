/*
 * Displays the frames of one video source and turns mouse, wheel, key and focus events into
 * signals. One timer shared by all windows makes each of them poll its data; a new frame is
 * decoded to a pixmap, and paintEvent scales that onto an offscreen pixmap, adds borders and axes
 * and copies the result to the screen. Showing and hiding the window resumes and pauses the data.
 * A second timer, per window, periodically replaces the pixmaps with fresh copies, and failed
 * allocations are reported through a posted event.
 */
#include "RyQVideoWindow.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimer>
#include <QWheelEvent>
#include <QtMath>
#include <QtDebug>

#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQVideoData.h"
#include "RyQVideoProducer.h"

namespace
{
// Both tables are indexed by VideoSize and must keep its order. The last size, 0 by 0, only fills
// the place of Custom and is not a size to apply.
const QSize PRESET_SIZES[] = {QSize(80, 60),   QSize(160, 120), QSize(320, 240),
                              QSize(640, 480), QSize(1280, 960), QSize(0, 0)};
const char *const PRESET_TEXTS[] = {QT_TRANSLATE_NOOP("RyQVideoWindow", "&Postage"),
                                    QT_TRANSLATE_NOOP("RyQVideoWindow", "&Small"),
                                    QT_TRANSLATE_NOOP("RyQVideoWindow", "&Medium"),
                                    QT_TRANSLATE_NOOP("RyQVideoWindow", "&Large"),
                                    QT_TRANSLATE_NOOP("RyQVideoWindow", "&Jumbo"),
                                    QT_TRANSLATE_NOOP("RyQVideoWindow", "&Custom")};
// The size timer frees a preset size again after this long.
const int SIZE_TIMER_MS = 500;

// Shared by every window and never stopped once started; owned by the
// application so that it outlives every window.
QPointer<QTimer> ourRefreshTimer;

// These settings are shared by all windows. While no allocator is set, pixmaps are created
// directly.
RyQVideoWindow::PixmapAllocator ourPixmapAllocator;
int ourFirstBufferMs = RyQVideoWindow::FIRST_BUFFER_MS;
int ourBufferRenewMs = RyQVideoWindow::BUFFER_RENEW_MS;

QPixmap allocatePixmap(int width, int height)
{
  if (ourPixmapAllocator)
    return ourPixmapAllocator(width, height);
  return QPixmap(width, height);
}
} // namespace

void RyQVideoWindow::setPixmapAllocator(PixmapAllocator allocator)
{
  ourPixmapAllocator = std::move(allocator);
}

// A value of 0 or less restores the default for that timeout. A timer that is already running
// keeps its interval until it is next started.
void RyQVideoWindow::setBufferTimeouts(int firstMs, int renewMs)
{
  ourFirstBufferMs = firstMs > 0 ? firstMs : FIRST_BUFFER_MS;
  ourBufferRenewMs = renewMs > 0 ? renewMs : BUFFER_RENEW_MS;
}

RyQVideoWindow::RyQVideoWindow(RyQVideoData *videoData, QWidget *parent, VideoSize size,
                               int customWidth, bool isResizable)
  : QWidget(parent), RyQSystemEventFunctorImpl(this), myIsResizable(isResizable)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  myOffscreenPixmap = allocateOffscreen(QWidget::size(), "ctor");
  // The shared timer is only created here. setVideoData starts it, and because it uses the pointer
  // without a test, this has to come first.
  if (ourRefreshTimer.isNull())
  {
    ourRefreshTimer = new QTimer(QCoreApplication::instance());
    ourRefreshTimer->setObjectName("VideoRefreshTimer");
    qDebug("RyQVideoWindow::init() created QTimer: name = %s, id = %i", "VideoRefreshTimer",
           ourRefreshTimer->timerId());
  }
  connect(ourRefreshTimer, &QTimer::timeout, this, &RyQVideoWindow::refreshVideoData);
  if (myIsResizable)
  {
    // Must exist before setVideoSize is called below, since that starts it for a resizable window.
    mySizeTimer = new QTimer(this);
    mySizeTimer->setObjectName("VideoSizeTimer");
    mySizeTimer->setSingleShot(true);
    connect(mySizeTimer, &QTimer::timeout, this, &RyQVideoWindow::updateResizable);
  }
  setVideoSize(size);
  if (size == Custom && customWidth > 0)
  {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // No video data is set yet, so the height is three quarters of the width: 320 gives 240. The
    // fixed policy holds this size until the size timer frees it.
    resize(customWidth, heightForWidth(customWidth));
    setMinimumSize(10, heightForWidth(10));
  }
  setFocusPolicy(Qt::StrongFocus);
  setVideoData(videoData);
}

RyQVideoWindow::~RyQVideoWindow()
{
  if (mySizeTimer != nullptr)
    qDebug("RyQVideoWindow::dtor timer %s id = %i", "VideoSizeTimer", mySizeTimer->timerId());
}

// Only an exact match counts: 320 by 240 is Medium, 321 by 240 is Custom.
RyQVideoWindow::VideoSize RyQVideoWindow::sizeToVideoSize(const QSize &size)
{
  for (int i = Postage; i <= Jumbo; ++i)
    if (PRESET_SIZES[i] == size)
      return static_cast<VideoSize>(i);
  return Custom;
}

QSize RyQVideoWindow::videoSizeToSize(VideoSize size)
{
  return (size >= Postage && size <= Custom) ? PRESET_SIZES[size] : QSize(0, 0);
}

QTimer *RyQVideoWindow::getRefreshTimer()
{
  return ourRefreshTimer.data();
}

int RyQVideoWindow::robotId()
{
  return myVideoData != nullptr ? myVideoData->robotId() : RyQ::NULL_ROBOT_ID;
}

QString RyQVideoWindow::cameraName()
{
  return myVideoData != nullptr ? myVideoData->cameraName() : QString();
}

RyQVideoData *RyQVideoWindow::videoData()
{
  return myVideoData.data();
}

// Switches the window to other data, or to none with null. The previous data is paused, as this
// window no longer shows it.
void RyQVideoWindow::setVideoData(RyQVideoData *videoData)
{
  if (videoData == myVideoData.data())
    return;
  if (myVideoData != nullptr)
    myVideoData->pause();
  else if (videoData != nullptr && !ourRefreshTimer->isActive())
    ourRefreshTimer->start(REFRESH_MS);
  myVideoData = videoData;
  // Drops the last picture, so that an image from the previous camera is not painted for the new
  // one.
  myFramePixmap = QPixmap();
  if (videoData != nullptr)
  {
    // Data is paused if the window is hidden within its top-level window and resumed if it is
    // really on screen. In between, when the top-level window is not shown yet, it is left alone
    // until showEvent.
    if (!isVisibleTo(window()))
      videoData->pause();
    if (isVisible())
      videoData->resume();
  }
  update();
}

// Runs on every tick of the shared timer and returns quickly unless a new frame is waiting.
void RyQVideoWindow::refreshVideoData()
{
  RyQVideoData *data = myVideoData.data();
  if (data == nullptr || !data->isNewFrame())
    return;
  int width = 0;
  int height = 0;
  // A frame without a size is not read: it stays new until one with a size
  // replaces it.
  data->getFrameSize(&width, &height);
  if (width <= 0 || height <= 0)
    return;
  // The lock covers the decoding, because the image is read straight from the data's buffer. It is
  // released before the null test, so a frame that fails to decode cannot leave it held; the
  // previous picture then stays.
  data->lockRead();
  QImage image;
  image.loadFromData(data->getReadBuffer(), data->getBufferLength(), data->getFormat());
  data->unlockRead();
  // A picture of another size than announced (a camera that changed its
  // resolution) is shown all the same: painting scales it by its own size.
  // Its bytes are bounded where they arrive (RyQVideoData's buffer).
  if (image.isNull())
    return;
  myFramePixmap = QPixmap::fromImage(image, Qt::AutoColor | Qt::ThresholdDither);
  update();
}

void RyQVideoWindow::setAxesShown(bool isShown)
{
  if (isShown == myAreAxesShown)
    return;
  myAreAxesShown = isShown;
  update();
}

void RyQVideoWindow::setBorderShown(bool isShown)
{
  if (isShown == myIsBorderShown)
    return;
  myIsBorderShown = isShown;
  update();
}

void RyQVideoWindow::paintEvent(QPaintEvent *event)
{
  if (event->rect().isEmpty())
    return;
  QPainter screen(this);
  const int w = width();
  const int h = height();
  if (myVideoData == nullptr || !myVideoData->hasFrame() || myFramePixmap.isNull() ||
      myOffscreenPixmap.isNull())
  {
    // The widget is declared opaque, so Qt does not clear it first. Every pixel has to be painted
    // here even when there is no picture.
    screen.fillRect(rect(), Qt::black);
    return;
  }
  // The picture always fills the window.
  QPainter painter(&myOffscreenPixmap);
  painter.setFont(font());
  painter.drawPixmap(QRect(0, 0, w, h), myFramePixmap);
  painter.setBrush(Qt::NoBrush);
  if (myIsBorderShown)
  {
    painter.setPen(QPen(myBorderColor, 3));
    // An outline drawn with a pen reaches one pixel beyond the given width and height, hence the
    // minus one.
    painter.drawRect(0, 0, w - 1, h - 1);
  }
  // Drawn after the border and in the same place, so it would cover it. The status label therefore
  // switches the focus frame off during an alert.
  if (myIsFocusFrameShown && hasFocus())
  {
    painter.setPen(QPen(QApplication::palette().color(QPalette::Active, QPalette::Highlight), 3));
    painter.drawRect(0, 0, w - 1, h - 1);
  }
  if (myAreAxesShown)
  {
    // The middle pixel, rounded down: a window of 320 by 240 has its axes at x 159 and y 119.
    const int cx = (w - 1) / 2;
    const int cy = (h - 1) / 2;
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(cx, 0, cx, h - 1);
    painter.drawLine(0, cy, w - 1, cy);
  }
  // Painting on the pixmap has to end before it is used as the source for the screen.
  painter.end();
  screen.drawPixmap(0, 0, myOffscreenPixmap);
}

// Returns a null pixmap for an empty size, silently, and for a failed allocation, with a warning
// that names the caller. paintEvent shows black in both cases.
QPixmap RyQVideoWindow::allocateOffscreen(const QSize &size, const char *caller)
{
  if (size.width() <= 0 || size.height() <= 0)
    return QPixmap();
  const qreal ratio = devicePixelRatio();
  // The pixmap is sized in device pixels and rounded up, so that it is never too small: 101 by 75
  // at a ratio of 1.5 gives 152 by 113.
  QPixmap pixmap = allocatePixmap(qCeil(size.width() * ratio), qCeil(size.height() * ratio));
  if (pixmap.isNull())
  {
    qWarning("RyQVideoWindow::%s() not enough memory to complete the operation.", caller);
    postInsufficientResources();
    return pixmap;
  }
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// Replaces a pixmap by a fresh copy of itself. A null pixmap counts as success, and if the
// allocation fails the old one is left untouched.
bool RyQVideoWindow::renewPixmap(QPixmap *pixmap)
{
  if (pixmap->isNull())
    return true;
  QPixmap renewed = allocatePixmap(pixmap->width(), pixmap->height());
  if (renewed.isNull())
    return false;
  // Set before painting, so that the old picture, which has the same ratio, covers the new pixmap
  // exactly.
  renewed.setDevicePixelRatio(pixmap->devicePixelRatio());
  QPainter painter(&renewed);
  // Source mode copies pixels with their alpha instead of blending them with the uninitialised
  // content of the new pixmap.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawPixmap(0, 0, *pixmap);
  painter.end();
  *pixmap = renewed;
  return true;
}

void RyQVideoWindow::handleBufferTimeout()
{
  if (myVideoData != nullptr && !myVideoData->isPaused())
  {
    // Two separate results, so that a failure with the first pixmap does not keep the second from
    // being renewed.
    const bool isFrameRenewed = renewPixmap(&myFramePixmap);
    const bool isOffscreenRenewed = renewPixmap(&myOffscreenPixmap);
    // The old pictures stay when new ones cannot be had.
    if (!isFrameRenewed || !isOffscreenRenewed)
    {
      qWarning("RyQVideoWindow::handleBufferTimeout() not enough memory to complete the "
               "operation.");
      postInsufficientResources();
    }
    updateGeometry();
  }
  if (myBufferTimer == nullptr)
  {
    myBufferTimer = new QTimer(this);
    myBufferTimer->setSingleShot(true);
    connect(myBufferTimer, &QTimer::timeout, this, &RyQVideoWindow::handleBufferTimeout);
  }
  // The single-shot timer is started again on each pass, also while the video is paused and
  // nothing was copied.
  myBufferTimer->start(ourBufferRenewMs);
}

// Posted instead of emitted, because an allocation can already fail in the constructor, before
// anyone could have connected. customEvent emits the signal later from the event loop, which also
// deletes the event.
void RyQVideoWindow::postInsufficientResources()
{
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(INSUFFICIENT_RESOURCES_SIGNAL_ID));
}

void RyQVideoWindow::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent != nullptr &&
      signalEvent->getSignalId() == INSUFFICIENT_RESOURCES_SIGNAL_ID)
  {
    emit insufficientResources();
    return;
  }
  QWidget::customEvent(event);
}

// A preset fixes the size and Custom leaves it to the layout. In a resizable window a preset is
// only held for SIZE_TIMER_MS, after which updateResizable lets the layout change it again.
void RyQVideoWindow::setVideoSize(VideoSize size)
{
  myVideoSize = size;
  if (size != Custom)
  {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(PRESET_SIZES[size]);
    setMinimumSize(PRESET_SIZES[size]);
  }
  else
  {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(10, heightForWidth(10));
  }
  updateGeometry();
  if (myIsResizable)
    mySizeTimer->start(SIZE_TIMER_MS);
}

void RyQVideoWindow::updateResizable()
{
  if (!myIsResizable)
    return;
  setMinimumSize(10, heightForWidth(10));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  updateGeometry();
}

QSize RyQVideoWindow::sizeHint() const
{
  if (myVideoSize != Custom)
    return PRESET_SIZES[myVideoSize];
  // A window smaller than the smallest preset in either direction, such as 79 by 60, asks for the
  // Medium size instead of its own.
  if (width() < PRESET_SIZES[Postage].width() || height() < PRESET_SIZES[Postage].height())
    return PRESET_SIZES[Medium];
  return QSize(width(), heightForWidth(width()));
}

QSize RyQVideoWindow::minimumSizeHint() const
{
  return sizeHint();
}

// Keeps the proportions of the video: frames of 1280 by 720 give a height of 360 for a width of
// 640. Until the frame width is known, 4 to 3 is assumed.
int RyQVideoWindow::heightForWidth(int width) const
{
  RyQVideoData *data = myVideoData.data();
  if (data == nullptr || data->getWidth() <= 0)
    return static_cast<int>(width * 0.75);
  return static_cast<int>(width * (static_cast<double>(data->getHeight()) / data->getWidth()));
}

void RyQVideoWindow::resizeEvent(QResizeEvent *event)
{
  // The offscreen pixmap must match the new size, because paintEvent draws over the full width and
  // height of the window.
  myOffscreenPixmap = allocateOffscreen(event->size(), "resizeEvent");
  if (myIsResizable)
  {
    const VideoSize oldSize = sizeToVideoSize(event->oldSize());
    const VideoSize newSize = sizeToVideoSize(event->size());
    if (oldSize != newSize)
      checkSizeItem(newSize);
    // A size that matches no preset makes the window Custom, so that sizeHint follows the real
    // width.
    if (newSize == Custom)
      myVideoSize = Custom;
    updateGeometry();
  }
  QWidget::resizeEvent(event);
}

void RyQVideoWindow::checkSizeItem(VideoSize size)
{
  if (myVideoSizePopup.isNull())
    return;
  for (QAction *action : myVideoSizePopup->actions())
    action->setChecked(action->data().toInt() == size);
}

QMenu *RyQVideoWindow::createVideoSizePopup(QWidget *parent, bool isCustomAllowed)
{
  auto *menu = new QMenu(parent);
  menu->setObjectName("videoSizePopup");
  auto *group = new QActionGroup(menu);
  const int last = isCustomAllowed ? Custom : Jumbo;
  for (int id = Postage; id <= last; ++id)
  {
    QAction *action = menu->addAction(tr(PRESET_TEXTS[id]));
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(id == myVideoSize);
    group->addAction(action);
  }
  // Each action carries its VideoSize as data, so one connection on the menu serves them all.
  connect(menu, &QMenu::triggered, this,
          [this](QAction *action) { handleVideoSizeChange(action->data().toInt()); });
  return menu;
}

void RyQVideoWindow::addVideoSizeMenu(QMenu *menu, int index, bool isCustomAllowed)
{
  if (!RYQ_ASSERT(menu != NULL))
    return;
  myVideoSizePopup = createVideoSizePopup(menu->parentWidget(), isCustomAllowed);
  myVideoSizePopup->setTitle(tr("&Video Size"));
  const QList<QAction *> actions = menu->actions();
  // An index outside the list, such as -1, gives a null action, and Qt then appends the submenu at
  // the end.
  QAction *before = (index >= 0 && index < actions.size()) ? actions.at(index) : nullptr;
  menu->insertMenu(before, myVideoSizePopup);
}

void RyQVideoWindow::handleVideoSizeChange(int id)
{
  // Rejects ids outside the enumeration before the cast, and skips a choice that is already in
  // force.
  if (id < Postage || id > Custom || id == myVideoSize)
    return;
  setVideoSize(static_cast<VideoSize>(id));
  checkSizeItem(myVideoSize);
}

void RyQVideoWindow::mousePressEvent(QMouseEvent *event)
{
  QWidget::mousePressEvent(event);
  emit mousePressed(event->position().toPoint(), RyQKeys::mouseState(event),
                    RyQKeys::mouseButton(event));
  // The base class leaves mouse events ignored, so accepting comes last to keep the event from
  // going on to the parent. The other mouse handlers and the wheel handler follow the same order.
  event->accept();
}

void RyQVideoWindow::mouseReleaseEvent(QMouseEvent *event)
{
  QWidget::mouseReleaseEvent(event);
  emit mouseReleased(event->position().toPoint(), RyQKeys::mouseState(event),
                     RyQKeys::mouseButton(event));
  event->accept();
}

void RyQVideoWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
  QWidget::mouseDoubleClickEvent(event);
  emit mouseDoubleClicked(event->position().toPoint(), RyQKeys::mouseState(event),
                          RyQKeys::mouseButton(event));
  event->accept();
}

void RyQVideoWindow::mouseMoveEvent(QMouseEvent *event)
{
  QWidget::mouseMoveEvent(event);
  emit mouseMoved(event->position().toPoint(), RyQKeys::mouseState(event),
                  RyQKeys::mouseButton(event));
  event->accept();
}

void RyQVideoWindow::wheelEvent(QWheelEvent *event)
{
  QWidget::wheelEvent(event);
  emit wheeled(event->position().toPoint(), RyQKeys::wheelState(event),
               RyQKeys::wheelDelta(event));
  event->accept();
}

void RyQVideoWindow::keyPressEvent(QKeyEvent *event)
{
  QWidget::keyPressEvent(event);
  // Stored before the signal, so that a connected slot can already tell a repeat from a real
  // press.
  myIsLastKeyAutoRepeat = event->isAutoRepeat();
  emit keyPressed(event->text(), RyQKeys::keyState(event), RyQKeys::key(event));
  // Left unaccepted, so that the parent sees the key too.
  event->ignore();
}

void RyQVideoWindow::keyReleaseEvent(QKeyEvent *event)
{
  QWidget::keyReleaseEvent(event);
  myIsLastKeyAutoRepeat = event->isAutoRepeat();
  emit keyReleased(event->text(), RyQKeys::keyState(event), RyQKeys::key(event));
  event->ignore();
}

void RyQVideoWindow::focusInEvent(QFocusEvent *event)
{
  QWidget::focusInEvent(event);
  if (myIsFocusFrameShown)
    update();
  emit focusChanged(true);
}

void RyQVideoWindow::focusOutEvent(QFocusEvent *event)
{
  QWidget::focusOutEvent(event);
  if (myIsFocusFrameShown)
    update();
  emit focusChanged(false);
}

void RyQVideoWindow::enterEvent(QEnterEvent *event)
{
  QWidget::enterEvent(event);
  emit mouseEntered();
}

void RyQVideoWindow::leaveEvent(QEvent *event)
{
  QWidget::leaveEvent(event);
  emit mouseLeft();
}

void RyQVideoWindow::showEvent(QShowEvent *event)
{
  if (myVideoData != nullptr && myVideoData->getSource() != nullptr)
    myVideoData->resume();
  QWidget::showEvent(event);
  emit shown();
  // Only the first show starts the renewal timer; after that handleBufferTimeout keeps it going by
  // itself.
  if (myBufferTimer == nullptr)
  {
    myBufferTimer = new QTimer(this);
    myBufferTimer->setSingleShot(true);
    connect(myBufferTimer, &QTimer::timeout, this, &RyQVideoWindow::handleBufferTimeout);
    myBufferTimer->start(ourFirstBufferMs);
  }
}

void RyQVideoWindow::hideEvent(QHideEvent *event)
{
  QWidget::hideEvent(event);
  // A hidden window needs no frames. The status label also sees the pause and does not mistake it
  // for an outage.
  if (myVideoData != nullptr && myVideoData->getSource() != nullptr)
    myVideoData->pause();
}

void RyQVideoWindow::contextMenuEvent(QContextMenuEvent *event)
{
  // Accepting keeps the request from propagating to the parent widget.
  event->accept();
}
