#ifndef RYQVIDEODATA_H
#define RYQVIDEODATA_H

#include <QElapsedTimer>
#include <QMutex>
#include <QString>
#include <atomic>
#include <memory>

#include "RyQDataSubject.h"
#include "RyQHasCameraName.h"

class RyQVideoProducer;

/// The latest picture of one camera of one robot, as it arrived compressed
/// from the robot server.
///
/// The camera's video producer writes each picture on the network thread
/// between lockWrite() and unlockWrite(); the video window and the status
/// label read it on the GUI thread between lockRead() and unlockRead().
/// The subject posts no dataChanged() for pictures: readers poll the
/// new-frame flag (isNewFrame, read without the lock) on a timer.  One
/// buffer of the greatest frame size is allocated with the subject and
/// reused for every picture.
///
/// A picture longer than the bound (setMaxBufferLength, at most
/// MAX_BUFFER_LENGTH) is dropped whole with a log line: the write then ends
/// without a new frame, and the last good picture stays as it was.
///
/// pause() and resume() are passed on to the producer (the source); the
/// subject's own producer link stays empty.
class RyQVideoData : public RyQDataSubject, public RyQHasCameraName
{
  Q_OBJECT

public:
  /// The size of the frame buffer, in bytes.
  static constexpr int MAX_BUFFER_LENGTH = 3686400;

  /// A missing source is reported; the subject works without one.
  RyQVideoData(int robotId, const QString &cameraName, RyQVideoProducer *source);
  ~RyQVideoData() override;

  int robotId() override;
  QString cameraName() override;
  RyQVideoProducer *getSource() const { return mySource; }
  /// Also forgets the source: a stopped producer is asked nothing more.
  void clearProducer() override;

  // --- writer side (the producer, any thread) -----------------------------
  virtual void lockWrite();
  /// Ends a write: a frame that was not refused becomes the new frame
  /// (with image data when withImage), and the frame clock restarts.
  virtual void unlockWrite(bool withImage);
  /// The format name must outlive the subject (a constant).
  virtual void setFormat(const char *format);
  virtual void setSize(int width, int height);
  /// False, with a log line, for a negative length or one above the bound;
  /// the frame being written is then dropped.
  virtual bool setBufferLength(int length);
  virtual unsigned char *getWriteBuffer();

  // --- reader side (GUI thread) -------------------------------------------
  virtual void lockRead();
  /// Clears the new-frame flag and unlocks.
  virtual void unlockRead();
  /// "JPEG" when no format was set.
  virtual const char *getFormat();
  virtual int getWidth();
  virtual int getHeight();
  virtual void getSize(int *width, int *height);
  /// The frame's size taken under the lock, for readers that decide
  /// whether to read.
  void getFrameSize(int *width, int *height);
  virtual int getBufferLength();
  virtual const unsigned char *getReadBuffer();

  /// Whether a finished frame waits to be read; no lock needed.
  bool isNewFrame() const { return myIsNewImage.load(); }
  /// Whether the last finished frame held image data (cleared by resume).
  bool hasFrame() const { return myHasImage.load(); }

  /// Milliseconds since the last finished frame or resume, from a
  /// monotonic clock (it does not wrap at midnight).
  virtual int msSinceLastFrame();
  /// The source's isPaused; false without a source.
  virtual bool isPaused();
  /// Asks the source to pause or resume; resume also clears the has-frame
  /// flag and restarts the frame clock.
  virtual void pause();
  virtual void resume();

  /// The greatest frame accepted, in bytes (MAX_BUFFER_LENGTH by default);
  /// values outside 0..MAX_BUFFER_LENGTH are taken as MAX_BUFFER_LENGTH.
  void setMaxBufferLength(int length);
  int getMaxBufferLength() const { return myMaxBufferLength.load(); }

private:
  int myRobotId;
  QString myCameraName;
  RyQVideoProducer *mySource;
  QRecursiveMutex myFrameMutex;
  const char *myFormat = nullptr;
  int myHeight = 0;
  int myWidth = 0;
  int myBufferLength = 0;
  std::unique_ptr<unsigned char[]> myBuffer;
  bool myIsWriteRefused = false;
  // The size of the last good frame, put back when a write is refused.
  int myKeptWidth = 0;
  int myKeptHeight = 0;
  std::atomic<int> myMaxBufferLength{MAX_BUFFER_LENGTH};
  std::atomic<bool> myHasImage{false};
  std::atomic<bool> myIsNewImage{false};
  QElapsedTimer myImageClock;
};

#endif // RYQVIDEODATA_H
