/*
 * Holds a whole robot map in memory and carries it between its parts and a map file. Reading sends
 * header lines through a keyword parser until a data tag stops it, then takes the point and line
 * sections in large blocks, with an MD5 digest fed from the same bytes. Writing puts the text into
 * a temporary file beside the target, digests it on the way and renames it over the target after a
 * sync. A file rendered ahead for its checksum is kept and reused by a save while a stamp of the
 * content still matches. The parts carry change times, which mapChanged compares with those of the
 * last notification before it runs callbacks. The parser holds handlers that live in the parts, so
 * it is dropped or rebuilt when parts are replaced.
 */
#include "RyMapSimple.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyLog.h"
#include "RyMD5Calculator.h"
#include "RyMapChangedHelper.h"
#include "RyMapObjects.h"
#include "RyMapScan.h"
#include "RyMapSupplement.h"
#include "RyTempFile.h"
#include "RyUtil.h"
#include "md5.h"


namespace
{
// Counts the closing NUL, so one piece has at most 9999 characters, line break included.
const size_t LINE_BUFFER_SIZE = 10000;
/// Longest piece of a line read at once; longer lines come in pieces.
const size_t MAX_LINE_PIECE = LINE_BUFFER_SIZE - 1;
// One fread takes up to 1 MiB. The buffer in readDataSections is sized from this and one longest
// piece, because a read starts only when no more than one piece is left over.
const size_t READ_CHUNK_SIZE = 1 << 20;
/// Shortest point and segment lines ("0 0\n", "0 0 0 0\n"): what bounds how
/// many can follow in a file of a given size.
const long MIN_POINT_LINE_BYTES = 4;
// With these two bounds a file of 4000 bytes can hold no more than 1000 points or 500 segments,
// whatever its header says.
const long MIN_LINE_LINE_BYTES = 8;
/// Added to the listed text of a last line that the file's end cut off.
const char *const CUT_LINE_NOTE = " (the file ends inside this line)";

/// An object line that gives more words than a reader takes came cut: it
/// is kept whole as a line the map does not know (handler: the map's
/// remainder handler), so that the map opens and its file keeps the line.
void keepUncutObjectLines(RyMapObjects *objects, RyMapObjects *inactiveObjects,
                          RyRetFunctor1<bool, RyArgumentBuilder *> *handler)
{
  // The handler is handed on by address and is a member of the map, so it has to live as long as
  // the two object lists.
  objects->setUncutLineHandler(handler);
  inactiveObjects->setUncutLineHandler(handler);
}

/// Whether the time a is later than the time b.
bool isLater(const RyTime &a, const RyTime &b) { return b.msecTo(a) > 0; }

// The distance without regard to order; it serves the log text of mapChanged, not the decision
// whether something changed.
int absMsecBetween(const RyTime &a, const RyTime &b)
{
  int msecs = a.msecTo(b);
  return msecs < 0 ? -msecs : msecs;
}

/// Bytes after which what was written is handed to the disk in the
/// background, so that the final flush of a large map waits for little.
const size_t WRITE_BACK_BYTES = 2u << 20;
/// The map text goes to the file and to its digest in pieces of this size.
const size_t WRITE_PIECE_BYTES = 512u << 10;
/// Pieces that may be on their way at once: one being filled, the others
/// waiting for or under the digest.
const int WRITE_PIECE_COUNT = 4;
/// Below this size an old file's space is given back at once when a new
/// one replaces it; above it, on a thread of its own (see finishPendingFile).
const off_t LARGE_OLD_FILE_BYTES = 4 << 20;

/// Writes map text to an open file and takes its MD5 digest on the way,
/// and remembers the first failure, so that no failed write goes unnoticed.
/// The text is gathered into large pieces; once there is more than one, the
/// digest of each is taken on a second thread while the next is made and
/// written, so that a large map costs about the longer of the two rather
/// than their sum.  The digest needs every byte in order and cannot itself
/// be shared out.  The pieces go straight to the file's descriptor: the
/// stream's own buffer stays empty, so flushing and closing it later find
/// nothing left to write.
class DigestingFileWriter : public RyFunctor1<const char *>
{
public:
  // Borrows the stream, which the caller still has to close. Every piece starts out free and
  // without memory; a buffer is made when its piece is first taken, so a small map allocates one.
  explicit DigestingFileWriter(FILE *file)
    : myFd(fileno(file)), myErrno(0), myWritten(0), myStarted(0), myFilling(-1),
      myIsWorkerWanted(true), myIsDone(false)
  {
    md5_init(&myState);
    for (int i = 0; i < WRITE_PIECE_COUNT; i++)
      myFree.push_back(i);
  }
  // The second thread works through this object's address, so the writer has to stay where it was
  // made.
  DigestingFileWriter(const DigestingFileWriter &) = delete;
  DigestingFileWriter &operator=(const DigestingFileWriter &) = delete;
  // Covers the case that finish was not reached: destroying a std::thread that is still joinable
  // ends the program. After finish the thread is already joined and this does nothing.
  ~DigestingFileWriter() override { stopWorker(); }

  // Without an argument there is no text to add.
  void invoke() override {}
  void invoke(const char *text) override
  {
    if (text != nullptr)
      append(text, std::strlen(text));
  }

  // Spreads the text over as many pieces as it needs. With 524,000 of 524,288 bytes filled and
  // 1000 to add, 288 bytes complete this piece and hand it on, and the other 712 begin the next.
  void append(const char *text, size_t length)
  {
    while (length > 0)
    {
      if (myFilling < 0)
        takeFreePiece();
      Piece &piece = myPieces[myFilling];
      size_t room = WRITE_PIECE_BYTES - piece.size;
      size_t n = std::min(room, length);
      std::memcpy(piece.bytes.get() + piece.size, text, n);
      piece.size += n;
      text += n;
      length -= n;
      // A full piece is handed on at once, so the piece being filled has room left whenever the
      // loop comes back, and each round moves at least one byte.
      if (piece.size == WRITE_PIECE_BYTES)
        passOn();
    }
  }

  /// Writes what is left and finishes the digest into digest (16 bytes).
  /// Gives the errno of the first failure to write, or 0.
  int finish(unsigned char *digest)
  {
    // A partly filled piece remains unless the text ended exactly on a piece boundary, in which
    // case myFilling is already -1.
    if (myFilling >= 0)
      passOn();
    // The thread has to be joined before md5_finish, since until then it may still be adding
    // queued pieces to the same state.
    stopWorker();
    md5_finish(&myState, digest);
    return myErrno;
  }

private:
  // One reusable buffer; size says how many of its WRITE_PIECE_BYTES hold text.
  struct Piece
  {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };

  // Waits while all four pieces are queued or under the digest, which holds the text in memory to
  // 2 MiB however far the digest falls behind. Without a second thread the wait ends at once,
  // because passOn gives its piece back itself.
  void takeFreePiece()
  {
    std::unique_lock<std::mutex> lock(myMutex);
    myPieceFreed.wait(lock, [this] { return !myFree.empty(); });
    myFilling = myFree.front();
    myFree.pop_front();
    // The index is off the free list now, so this thread alone has the piece and needs no lock to
    // allocate or empty it.
    lock.unlock();
    Piece &piece = myPieces[myFilling];
    if (!piece.bytes)
      piece.bytes.reset(new char[WRITE_PIECE_BYTES]);
    piece.size = 0;
  }

  /// Hands the filled piece to the digest and writes it; both only read it.
  void passOn()
  {
    // The piece leaves myFilling first, so that the next append asks for a free one instead of
    // writing into text that is being digested.
    const int index = myFilling;
    myFilling = -1;
    Piece &piece = myPieces[index];
    // A single piece (a small map) is digested here: a thread would cost
    // more than it saves.
    if (myIsWorkerWanted && !myWorker.joinable() && piece.size == WRITE_PIECE_BYTES)
      startWorker();
    // Once the second thread runs, even a last short piece has to go through the queue: digested
    // here, it could overtake pieces still waiting and the byte order would be lost.
    if (myWorker.joinable())
    {
      std::lock_guard<std::mutex> lock(myMutex);
      myQueue.push_back(index);
      myPieceQueued.notify_one();
    }
    else
    {
      md5_append(&myState, reinterpret_cast<const uint8_t *>(piece.bytes.get()),
                 static_cast<int32_t>(piece.size));
    }
    // The second thread may put this piece back on the free list before the write ends. It is
    // still not refilled meanwhile, because only the calling thread takes free pieces and it is
    // busy here.
    write(piece.bytes.get(), piece.size);
    // With a second thread running, digestQueued returns the piece. Doing it here as well would
    // put the index on the free list twice, and two fills would share one buffer.
    if (!myWorker.joinable())
    {
      std::lock_guard<std::mutex> lock(myMutex);
      myFree.push_back(index);
    }
  }

  // Called for a full piece only, and the first full piece is the first piece of all, since short
  // ones come from finish. The digest is therefore still empty when the thread takes it over.
  void startWorker()
  {
    try
    {
      myWorker = std::thread(&DigestingFileWriter::digestQueued, this);
    }
    catch (const std::system_error &)
    {
      // No thread to be had: the digest is taken here, as for a small map.
      myIsWorkerWanted = false;
    }
  }

  // May be called twice, by finish and then by the destructor: after the join the thread is no
  // longer joinable and the second call returns.
  void stopWorker()
  {
    if (!myWorker.joinable())
      return;
    {
      // The flag is set under the mutex, so the change cannot fall between the thread's look at it
      // and its going to sleep, where the wake-up would be missed.
      std::lock_guard<std::mutex> lock(myMutex);
      myIsDone = true;
      myPieceQueued.notify_one();
    }
    myWorker.join();
  }

  /// The second thread: digests the pieces in the order they were filled.
  void digestQueued()
  {
    std::unique_lock<std::mutex> lock(myMutex);
    for (;;)
    {
      myPieceQueued.wait(lock, [this] { return !myQueue.empty() || myIsDone; });
      // The queue is looked at rather than the flag: the thread leaves only when nothing is
      // queued, so pieces handed over before stopWorker still enter the digest.
      if (myQueue.empty())
        return;
      const int index = myQueue.front();
      myQueue.pop_front();
      // The digest runs without the lock, so that the other thread can queue and take pieces
      // meanwhile. The piece under work is on neither list, so nobody refills it.
      lock.unlock();
      const Piece &piece = myPieces[index];
      md5_append(&myState, reinterpret_cast<const uint8_t *>(piece.bytes.get()),
                 static_cast<int32_t>(piece.size));
      lock.lock();
      myFree.push_back(index);
      myPieceFreed.notify_one();
    }
  }

  void write(const char *text, size_t length)
  {
    // After the first failure nothing more is written, while the digest goes on over the remaining
    // text; finish then reports the errno kept here.
    while (myErrno == 0 && length > 0)
    {
      // The system may take fewer bytes than offered, so the loop offers the rest again. A call
      // interrupted by a signal is repeated and does not count as a failure.
      ssize_t n = ::write(myFd, text, length);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
      {
        // A write that takes nothing without an error sets no errno, so it is recorded as EIO;
        // otherwise the failure would look like the 0 of success.
        myErrno = n < 0 && errno != 0 ? errno : EIO;
        return;
      }
      text += n;
      length -= static_cast<size_t>(n);
      myWritten += static_cast<size_t>(n);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Asks the system to begin writing the newest 2 MiB, which is every fourth full piece, without
    // waiting for it. The result is not looked at, because the fsync in finishPendingFile is what
    // settles whether the data reached the disk. The offsets count from the start of the file, so
    // the writer has to begin with an empty one.
    if (myErrno == 0 && myWritten - myStarted >= WRITE_BACK_BYTES)
    {
      sync_file_range(myFd, static_cast<off64_t>(myStarted),
                      static_cast<off64_t>(myWritten - myStarted), SYNC_FILE_RANGE_WRITE);
      myStarted = myWritten;
    }
#endif
  }

  // Borrowed from the stream; the writer does not close it.
  const int myFd;
  // The errno of the first failed write, or 0.
  int myErrno;
  // Bytes written so far.
  size_t myWritten;
  // The part of myWritten already handed to write-back; the bytes between the two are the next
  // range to start.
  size_t myStarted;
  /// Only the second thread touches the digest while it runs.
  md5_state myState;
  Piece myPieces[WRITE_PIECE_COUNT];
  /// The piece being filled, or -1.
  int myFilling;
  // Turns false when no thread could be made, so that later full pieces do not try again and the
  // digest stays on the calling thread to the end.
  bool myIsWorkerWanted;
  std::thread myWorker;
  // Guards myQueue, myFree and myIsDone. The piece being filled, the written counts and the errno
  // belong to the calling thread and need no lock.
  std::mutex myMutex;
  std::condition_variable myPieceQueued;
  std::condition_variable myPieceFreed;
  /// Filled pieces waiting for the digest, in order.
  std::deque<int> myQueue;
  // Pieces that hold nothing needed any more; an index is on this list, on myQueue, or in the
  // hands of one of the threads.
  std::deque<int> myFree;
  bool myIsDone;
};

// A buffer longer than the digest gets zeros behind it, a shorter one gets the first bytes only,
// and a null or empty one is left alone.
void copyDigest(const unsigned char *digest, unsigned char *buffer, size_t bufferLen)
{
  if (buffer == nullptr || bufferLen == 0)
    return;
  std::memset(buffer, 0, bufferLen);
  std::memcpy(buffer, digest, std::min(bufferLen, static_cast<size_t>(RyMD5Calculator::DIGEST_SIZE)));
}

// The attribute lets the compiler check the arguments against the format. It stands on a
// declaration of its own because GCC does not accept it there on a definition.
void copyToBuffer(char *buffer, size_t bufferLen, const char *format, ...)
  __attribute__((format(printf, 3, 4)));

void copyToBuffer(char *buffer, size_t bufferLen, const char *format, ...)
{
  if (buffer == nullptr || bufferLen == 0)
    return;
  va_list ap;
  va_start(ap, format);
  // Cuts the text to bufferLen - 1 characters and ends it with a NUL, so a small buffer gets a
  // shortened message.
  vsnprintf(buffer, bufferLen, format, ap);
  va_end(ap);
}

/// Reads optional minus and one to ten digits as a whole number of the
/// 32-bit range; gives where it stopped, or null.
inline const char *parseUsualNumber(const char *p, const char *end, int *value)
{
  bool isNegative = p < end && *p == '-';
  if (isNegative)
    p++;
  const char *digits = p;
  // Ten digits reach 9,999,999,999, more than an int holds, so the sum is kept wider and the range
  // is checked afterwards.
  long long number = 0;
  while (p < end && *p >= '0' && *p <= '9' && p - digits < 10)
    number = number * 10 + (*p++ - '0');
  // Refuses a text without digits and one with an eleventh digit. "-2147483648" passes,
  // "2147483648" is refused by the range check below, and "1.5" stops at the point, which
  // parseUsualPoint then refuses.
  if (p == digits || (p < end && *p >= '0' && *p <= '9'))
    return nullptr;
  if (isNegative)
    number = -number;
  if (number < INT_MIN || number > INT_MAX)
    return nullptr;
  *value = static_cast<int>(number);
  return p;
}

/// A point line in the form the writer gives it, "x y" then a line break,
/// blanks or tabs between: gives the start of the next line, or null for
/// any other line (and for one not wholly in the buffer).
inline const char *parseUsualPoint(const char *p, const char *end, int *x, int *y)
{
  // "12 -7" and a line break give x 12 and y -7. A carriage return, a decimal point or a third
  // number gives null and leaves the line to the general way. x may already be set when null is
  // given, so neither value counts then.
  p = parseUsualNumber(p, end, x);
  if (p == nullptr || p == end || (*p != ' ' && *p != '\t'))
    return nullptr;
  while (p < end && (*p == ' ' || *p == '\t'))
    p++;
  p = parseUsualNumber(p, end, y);
  if (p == nullptr || p == end || *p != '\n')
    return nullptr;
  return p + 1;
}

/// A descriptor of the file of that name in the folder (AT_FDCWD: the
/// path) when it is a large regular file, not a link, else -1.  The file
/// system gives a replaced file's space back when its last name and
/// descriptor are gone, which for a large map takes as long as a good part
/// of writing it; held across the rename, the descriptor lets that happen
/// after the save, on a thread of its own.
int holdLargeFile(int folderFd, const char *name)
{
  // Looks at the name first, without following a link, so that a small file or a missing one costs
  // no open.
  struct stat nameStat;
  if (fstatat(folderFd, name, &nameStat, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(nameStat.st_mode) || nameStat.st_size < LARGE_OLD_FILE_BYTES)
    return -1;
  // Not blocking: should something other than a file have taken the name
  // since, opening it waits for nothing.
  int fd = openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  // The name may have changed hands between the look and the open, so the type is checked again on
  // what was really opened.
  struct stat fdStat;
  if (fd >= 0 && (fstat(fd, &fdStat) != 0 || !S_ISREG(fdStat.st_mode)))
  {
    close(fd);
    fd = -1;
  }
  return fd;
}

/// Closes the descriptor on a thread of its own, or here when no thread is
/// to be had.
void closeInBackground(int fd)
{
  // A descriptor of -1 means that holdLargeFile kept nothing.
  if (fd < 0)
    return;
  try
  {
    // The thread gets the number by value and touches nothing of the map, so the map may be gone
    // before the close is done.
    std::thread([fd] { close(fd); }).detach();
  }
  catch (const std::system_error &)
  {
    close(fd);
  }
}

// "/maps/a.map" gives "/maps", "/a.map" gives "/" and a bare "a.map" gives ".". The result is
// opened later to sync the folder after a rename, so it may not be empty.
std::string directoryOf(const std::string &path)
{
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}
}

// Orders names without regard to case: two that differ only in case are neither less than the
// other and so count as the same key.
bool RyMapSimple::NoCaseLess::operator()(const std::string &a, const std::string &b) const
{
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

RyMapSimple::RyMapSimple(const char *baseDirectory, const char *tempDirectory,
                         const char *overrideMutexName)
  : myMutex(true),
    myMapCategoryList{MAP_CATEGORY_2D, MAP_CATEGORY_2D_MULTI_SOURCES, MAP_CATEGORY_2D_EXTENDED},
    myMapCategory(MAP_CATEGORY_2D),
    myChecksumCalculator(new RyMD5Calculator()),
    myBaseDirectory(baseDirectory != nullptr ? baseDirectory : ""),
    myIsWriteToTempFile(false),
    myLoadingParser(nullptr),
    myIsStoredFlag(false),
    myIsIgnoreCase(false),
    myMapChangedHelper(new RyMapChangedHelper()),
    myIsReadCategory(false),
    myIsReadPoints(false),
    myIsReadLines(false),
    myMapInfo(new RyMapInfo()),
    myMapObjects(new RyMapObjects(RyMapObjects::DEFAULT_KEYWORD)),
    myMapSupplement(new RyMapSupplement()),
    mySummaryScan(nullptr),
    myLoadingScan(nullptr),
    myIsLoadingLines(false),
    myReserveLimitPoints(-1),
    myReserveLimitLines(-1),
    myInactiveInfo(new RyMapInfo(nullptr, 0, "_")),
    myInactiveObjects(new RyMapObjects(RyMapObjects::INACTIVE_KEYWORD)),
    myMapCategoryCB(this, &RyMapSimple::handleMapCategory),
    mySourcesCB(this, &RyMapSimple::handleSources),
    myDataIntroCB(this, &RyMapSimple::handleDataIntro),
    myRemCB(this, &RyMapSimple::handleRemainder),
    myIsQuiet(false),
    myHeaderLineCB(this, &RyMapSimple::handleHeaderLine),
    myHeaderLineNum(0),
    myRenderedFile(nullptr)
{
  myMutex.setLogName(overrideMutexName != nullptr ? overrideMutexName : "RyMapSimple::myMutex");
  // An all-zero status stands for no file read so far.
  std::memset(&myReadFileStat, 0, sizeof(myReadFileStat));
  // A null folder leaves writing to a temporary folder switched off.
  setTempDirectory(tempDirectory);
  keepUncutObjectLines(myMapObjects, myInactiveObjects, &myRemCB);
  // A new map starts with one scan of the empty type, so that findScan has something to give
  // before any file is read.
  myScanTypeList.push_back("");
  myTypeToScanMap[""] = new RyMapScan("");
  // The times of the parts as they were made are the starting point, so the first mapChanged
  // reports only what changed after construction.
  myTimeOfMapInfoNotify = myMapInfo->getTimeChanged();
  myTimeOfObjectsNotify = myMapObjects->getTimeChanged();
  myTimeOfScansNotify = myTypeToScanMap[""]->getTimeChanged();
  myTimeOfSupplementNotify = myMapSupplement->getTimeChanged();
  // Comes last, because it makes the parser from the category list, the base directory and the
  // quiet flag set above.
  reset();
}

// Takes deep copies of the parts. Registered callbacks, a rendered file and a half-done load stay
// with the other map: the copy starts with empty callback lists, a new change helper and no
// loading scan.
RyMapSimple::RyMapSimple(const RyMapSimple &other)
  : RyMapInterface(other),
    myMutex(true),
    myMapCategoryList(other.myMapCategoryList),
    myMapCategory(other.myMapCategory),
    myChecksumCalculator(new RyMD5Calculator()),
    myBaseDirectory(other.myBaseDirectory),
    myFileName(other.myFileName),
    myReadFileStat(other.myReadFileStat),
    myIsWriteToTempFile(other.myIsWriteToTempFile),
    myTempDirectory(other.myTempDirectory),
    myMapId(other.myMapId),
    myLoadingParser(nullptr),
    myIsStoredFlag(other.myIsStoredFlag),
    myIsIgnoreCase(other.myIsIgnoreCase),
    myMapChangedHelper(new RyMapChangedHelper()),
    myIsReadCategory(other.myIsReadCategory),
    myIsReadPoints(other.myIsReadPoints),
    myIsReadLines(other.myIsReadLines),
    myMapInfo(new RyMapInfo(*other.myMapInfo)),
    myMapObjects(new RyMapObjects(*other.myMapObjects)),
    myMapSupplement(new RyMapSupplement(*other.myMapSupplement)),
    myScanTypeList(other.myScanTypeList),
    mySummaryScan(nullptr),
    myLoadingScan(nullptr),
    myIsLoadingLines(false),
    myReserveLimitPoints(-1),
    myReserveLimitLines(-1),
    myInactiveInfo(new RyMapInfo(*other.myInactiveInfo)),
    myInactiveObjects(new RyMapObjects(*other.myInactiveObjects)),
    myTimeOfMapInfoNotify(other.myTimeOfMapInfoNotify),
    myTimeOfObjectsNotify(other.myTimeOfObjectsNotify),
    myTimeOfScansNotify(other.myTimeOfScansNotify),
    myTimeOfSupplementNotify(other.myTimeOfSupplementNotify),
    myMapCategoryCB(this, &RyMapSimple::handleMapCategory),
    mySourcesCB(this, &RyMapSimple::handleSources),
    myDataIntroCB(this, &RyMapSimple::handleDataIntro),
    myRemCB(this, &RyMapSimple::handleRemainder),
    myIsQuiet(other.myIsQuiet),
    myHeaderLineCB(this, &RyMapSimple::handleHeaderLine),
    myHeaderLineNum(0),
    myRenderedFile(nullptr),
    myFolderLocator(other.myFolderLocator)
{
  myMutex.setLogName("RyMapSimple::myMutex");
  myMapId.log("RyMapSimple::copy_ctor");
  keepUncutObjectLines(myMapObjects, myInactiveObjects, &myRemCB);
  // Needs the scan map still empty, as it is here, because it stores new pointers without looking
  // at old ones.
  copyScansFrom(other);
  for (RyArgumentBuilder *arg : other.myRemainderList)
    myRemainderList.push_back(new RyArgumentBuilder(*arg));
  reset();
}

RyMapSimple &RyMapSimple::operator=(const RyMapSimple &other)
{
  // Assigning a map to itself has to stop here: further down the scans and remainder lines would
  // be deleted before they are copied.
  if (this == &other)
    return *this;
  lock();
  myMapCategoryList = other.myMapCategoryList;
  myMapCategory = other.myMapCategory;
  copyFileSettingsFrom(other);
  *myMapInfo = *other.myMapInfo;
  *myMapObjects = *other.myMapObjects;
  *myMapSupplement = *other.myMapSupplement;
  // The loading parser holds our scans' handlers: drop it before the scans.
  delete myLoadingParser;
  myLoadingParser = nullptr;
  // Empties the scan map first; copyScansFrom would otherwise overwrite pointers that nothing else
  // holds.
  deleteScans();
  myScanTypeList = other.myScanTypeList;
  copyScansFrom(other);
  myLoadingDataTag = other.myLoadingDataTag;
  myLoadingScan = nullptr;
  if (other.myLoadingScan != nullptr)
    myLoadingScan = findScan(other.myLoadingScan->getScanType());
  myIsLoadingLines = other.myIsLoadingLines;
  *myInactiveInfo = *other.myInactiveInfo;
  *myInactiveObjects = *other.myInactiveObjects;
  deleteRemainder();
  for (RyArgumentBuilder *arg : other.myRemainderList)
    myRemainderList.push_back(new RyArgumentBuilder(*arg));
  myIsQuiet = other.myIsQuiet;
  // A file rendered from the old content must not be put in place for the new one.
  dropRenderedFile();
  // Makes the new parser in place of the one deleted above.
  reset();
  unlock();
  return *this;
}

// Shared by copy and move assignment. Even on a move these settings are copied, so the other map
// keeps its own file name, folders and identity.
void RyMapSimple::copyFileSettingsFrom(const RyMapSimple &other)
{
  delete myChecksumCalculator;
  // A running digest is not taken over; the map starts with a fresh one.
  myChecksumCalculator = new RyMD5Calculator();
  myBaseDirectory = other.myBaseDirectory;
  myFileName = other.myFileName;
  myReadFileStat = other.myReadFileStat;
  myTempDirectory = other.myTempDirectory;
  myIsWriteToTempFile = other.myIsWriteToTempFile;
  myFolderLocator = other.myFolderLocator;
  myMapId = other.myMapId;
  myMapId.log("RyMapSimple::operator=");
  myIsStoredFlag = other.myIsStoredFlag;
  myIsIgnoreCase = other.myIsIgnoreCase;
  myIsReadCategory = other.myIsReadCategory;
  myIsReadPoints = other.myIsReadPoints;
  myIsReadLines = other.myIsReadLines;
}

// Exchanges the contents by swapping pointers, so the cost does not grow with the size of the map.
// The other map is left holding this map's former content and has to free it. Both maps change, so
// both are locked.
RyMapSimple &RyMapSimple::operator=(RyMapSimple &&other)
{
  if (this == &other)
    return *this;
  lock();
  other.lock();
  // The category goes with the content it was found from.
  std::swap(myMapCategoryList, other.myMapCategoryList);
  std::swap(myMapCategory, other.myMapCategory);
  copyFileSettingsFrom(other);
  // The loading parsers hold the handlers of the parts that change hands.
  delete myLoadingParser;
  myLoadingParser = nullptr;
  delete other.myLoadingParser;
  other.myLoadingParser = nullptr;
  std::swap(myMapInfo, other.myMapInfo);
  std::swap(myMapObjects, other.myMapObjects);
  std::swap(myMapSupplement, other.myMapSupplement);
  std::swap(myInactiveInfo, other.myInactiveInfo);
  std::swap(myInactiveObjects, other.myInactiveObjects);
  std::swap(myScanTypeList, other.myScanTypeList);
  std::swap(myTypeToScanMap, other.myTypeToScanMap);
  std::swap(mySummaryScan, other.mySummaryScan);
  std::swap(myRemainderList, other.myRemainderList);
  // A rendered text belongs to the content it was made from.
  std::swap(myRenderedFile, other.myRenderedFile);
  // The loading scan belonged to content that has just changed hands, so neither map may go on
  // pointing at it.
  myLoadingDataTag.clear();
  myLoadingScan = nullptr;
  myIsLoadingLines = false;
  other.myLoadingScan = nullptr;
  myIsQuiet = other.myIsQuiet;
  // Both parsers were deleted above, so each map gets a new one while both locks are still held.
  other.reset();
  reset();
  other.unlock();
  unlock();
  return *this;
}

RyMapSimple::~RyMapSimple()
{
  // The parser goes first, because it holds handlers that live in the parts deleted after it.
  delete myLoadingParser;
  myLoadingParser = nullptr;
  delete myMapInfo;
  delete myMapObjects;
  delete myMapSupplement;
  deleteScans();
  delete myInactiveInfo;
  delete myInactiveObjects;
  deleteRemainder();
  delete myMapChangedHelper;
  delete myChecksumCalculator;
  // Also removes the rendered temporary file from the disk, if one is waiting.
  dropRenderedFile();
}

bool RyMapSimple::deleteSomeContent(size_t count)
{
  // A map about to go writes no file any more.
  dropRenderedFile();
  // Deletes up to count items, so that a large map can be taken down in steps. With count 1000,
  // 300 objects and 900 info lines, the objects take 300, the info takes the other 700 and false
  // asks for another call. True means the count was not used up, so these lists are empty; the
  // scans are left to the destructor.
  size_t left = count;
  left -= myMapObjects->deleteSomeObjects(left);
  left -= myInactiveObjects->deleteSomeObjects(left);
  left -= myMapInfo->deleteSomeLines(left);
  left -= myInactiveInfo->deleteSomeLines(left);
  while (left > 0 && !myRemainderList.empty())
  {
    delete myRemainderList.front();
    myRemainderList.pop_front();
    --left;
  }
  return left > 0;
}

// Adds to the map without deleting, so both the scan map and the summary scan have to be empty
// before the call.
void RyMapSimple::copyScansFrom(const RyMapSimple &other)
{
  for (const auto &entry : other.myTypeToScanMap)
    myTypeToScanMap[entry.first] = new RyMapScan(*entry.second);
  if (other.mySummaryScan != nullptr)
    mySummaryScan = new RyMapScan(*other.mySummaryScan);
}

void RyMapSimple::deleteScans()
{
  delete mySummaryScan;
  mySummaryScan = nullptr;
  for (auto &entry : myTypeToScanMap)
    delete entry.second;
  myTypeToScanMap.clear();
  // The loading scan pointed at one of the scans just deleted.
  myLoadingScan = nullptr;
}

// The list owns its lines, so they are deleted before it is emptied.
void RyMapSimple::deleteRemainder()
{
  for (RyArgumentBuilder *arg : myRemainderList)
    delete arg;
  myRemainderList.clear();
}

bool RyMapSimple::isDefaultScanType(const char *scanType) const
{
  // Null, the empty name and this name in any case stand for the one ordinary source, which needs
  // no "Sources:" line or multi-source category.
  return scanType == nullptr || scanType[0] == '\0' || strcasecmp(scanType, "SickLaser") == 0;
}

// ---------------------------------------------------------------------------
// Reading state and keyword handlers

void RyMapSimple::reset()
{
  myIsReadCategory = false;
  myIsReadPoints = false;
  myIsReadLines = false;
  myLoadingDataTag.clear();
  myLoadingScan = nullptr;
  myIsLoadingLines = false;
  // Deletes the parser, so it must not be called from within a handler that this parser is
  // running.
  delete myLoadingParser;
  myLoadingParser = new RyFileParser("./");
  myLoadingParser->setBaseDirectory(myBaseDirectory.c_str());
  // With no comment delimiters set, nothing in a map line is cut away as a comment.
  myLoadingParser->clearCommentDelimiters();
  myLoadingParser->setQuiet(myIsQuiet);
  for (const std::string &category : myMapCategoryList)
    if (!myLoadingParser->addHandler(category.c_str(), &myMapCategoryCB))
      RyLog::log(RyLog::Terse, "RyMapSimple::reset() could not add map category handler for %s",
                 RyLog::escaped(category).c_str());
}

bool RyMapSimple::addScansToParser()
{
  // The tags belong to the scans of the moment; after a "Sources:" line the old ones would lead to
  // scan types that no longer exist.
  myDataTagToScanTypeMap.clear();
  bool ok = true;
  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan == nullptr)
      continue;
    // A failure is remembered but does not end the loop, so the remaining scans still get their
    // handlers.
    if (!scan->addToFileParser(myLoadingParser))
      ok = false;
    const char *tags[] = {scan->getPointsKeyword(), scan->getLinesKeyword()};
    for (const char *tag : tags)
    {
      // A scan without such a keyword has no section of that kind. Skipping it also keeps the tag
      // map free of empty tags, whose first letter readDataSections looks at.
      if (tag == nullptr || tag[0] == '\0')
        continue;
      myDataTagToScanTypeMap[tag] = scanType;
      if (!myLoadingParser->addHandler(tag, &myDataIntroCB))
        ok = false;
    }
  }
  return ok;
}

// The tags go when the scans are about to be replaced. When the data begins they stay, so that the
// tag of the next section is still recognized by a parser fed line by line.
void RyMapSimple::remScansFromParser(bool isRemoveTags)
{
  for (auto &entry : myTypeToScanMap)
  {
    entry.second->remFromFileParser(myLoadingParser);
    if (isRemoveTags)
    {
      myLoadingParser->removeHandler(entry.second->getPointsKeyword(), false);
      myLoadingParser->removeHandler(entry.second->getLinesKeyword(), false);
    }
  }
}

bool RyMapSimple::handleMapCategory(RyArgumentBuilder *arg)
{
  const char *keyword = arg->getKeyword();
  RyLog::log(RyLog::Verbose, "RyMapSimple::handleMapCategory() read category %s",
             RyLog::escaped(keyword).c_str());

  // Until the category line comes, the parser knows only the category keywords. This line is what
  // adds the handlers for the rest of the header, so a file that does not begin with its category
  // gets none of them.
  bool ok = addScansToParser();
  // The chain stops at the first failure, and the refusal then ends the reading of the header.
  ok = ok && myLoadingParser->addHandler("Sources:", &mySourcesCB);
  ok = ok && myMapInfo->addToFileParser(myLoadingParser);
  ok = ok && myMapSupplement->addToFileParser(myLoadingParser);
  ok = ok && myMapObjects->addToFileParser(myLoadingParser);
  ok = ok && myInactiveInfo->addToFileParser(myLoadingParser);
  ok = ok && myInactiveObjects->addToFileParser(myLoadingParser);
  // The handler without a keyword takes lines that no other handler claims, so they are kept and
  // written back.
  ok = ok && myLoadingParser->addHandler(nullptr, &myRemCB);
  if (!ok)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::handleMapCategory: could not add handlers");
    return false;
  }

  bool isFound = false;
  for (const std::string &category : myMapCategoryList)
  {
    // Compares over the length of the listed name only, and the loop does not stop at a hit: if a
    // keyword matches several entries, the last of them counts.
    if (strncasecmp(category.c_str(), keyword, category.size()) == 0)
    {
      myMapCategory = category;
      isFound = true;
    }
    // The category is read once; each category handler is removed, whether it matched or not.
    myLoadingParser->removeHandler(category.c_str(), false);
  }
  if (!isFound)
    RyLog::log(RyLog::Normal, "RyMapSimple::handleMapCategory() error finding category for %s",
               RyLog::escaped(keyword).c_str());
  // readFile takes this as the proof that the file is a map at all.
  myIsReadCategory = true;
  return true;
}

bool RyMapSimple::handleSources(RyArgumentBuilder *arg)
{
  std::list<std::string> sources;
  for (size_t i = 0; i < arg->getCount(); i++)
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::handleSources() source #%i = %s",
               static_cast<int>(i), RyLog::escaped(arg->getArg(i)).c_str());
    sources.push_back(arg->getArg(i));
  }
  if (sources.empty())
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::handleSources() at least one source must be specified");
    // A "Sources:" line without names is refused, which ends the reading of the header.
    return false;
  }
  // The old scans have to leave the parser before createScans deletes them. "Sources: A B" then
  // gives scans A and B and a summary scan. If createScans refuses the list, it keeps the old
  // scans, and addScansToParser registers those again.
  remScansFromParser(true);
  createScans(sources);
  addScansToParser();
  return true;
}

bool RyMapSimple::handleDataIntro(RyArgumentBuilder *arg)
{
  // The header ends here. Its handlers go, so that data lines are not taken for header lines,
  // while the data tags stay known.
  remScansFromParser(false);
  myMapSupplement->remFromFileParser(myLoadingParser);
  myMapInfo->remFromFileParser(myLoadingParser);
  myMapObjects->remFromFileParser(myLoadingParser);
  myInactiveInfo->remFromFileParser(myLoadingParser);
  myInactiveObjects->remFromFileParser(myLoadingParser);
  myLoadingParser->removeHandler("Sources:", false);
  myLoadingParser->removeHandler(static_cast<const char *>(nullptr), false);
  // All info lines have been read, so the category can now be settled from what they hold.
  updateMapCategory(nullptr);

  const char *tag = arg->getKeyword();
  RyLog::log(RyLog::Verbose, "RyMapSimple::handleDataIntro %s", RyLog::escaped(tag).c_str());
  // A tag that is not empty is how readFile tells this planned stop from a line that was refused.
  myLoadingDataTag = tag;
  bool isLineData = false;
  // Kept, because the old scan's data handlers have to go before the new ones are added; both may
  // be the same scan, when its points follow its lines.
  RyMapScan *previous = myLoadingScan;
  myLoadingScan = findScanWithDataKeyword(tag, std::strlen(tag), &isLineData);
  myIsLoadingLines = isLineData;
  // Lines fed one by one after the tag are data lines of this scan.
  if (previous != nullptr)
    previous->remDataFromFileParser(myLoadingParser);
  if (myLoadingScan != nullptr)
    myLoadingScan->addDataToFileParser(myLoadingParser, isLineData);
  // False stops the parser, so parseHeader leaves the file right behind the tag line, where
  // readDataSections goes on.
  return false;
}

// Set as the parser's line filter while readFile runs. It feeds the digest and keeps the number
// and text of the last line for the error message.
void RyMapSimple::handleHeaderLine(const char *line)
{
  if (line == nullptr)
    return;
  myChecksumCalculator->append(line);
  myHeaderLineNum++;
  myLastHeaderLine = line;
}

bool RyMapSimple::handleRemainder(RyArgumentBuilder *arg)
{
  // The argument belongs to the parser, so a copy is kept, which the remainder list owns.
  RyArgumentBuilder *line = new RyArgumentBuilder(*arg);
  // A line no one here understands goes back as the file held it.
  if (myLoadingParser != nullptr)
    RyMapInterface::keepLineAsRead(line, myLoadingParser->getCurrentLine(), nullptr,
                                   line->getFullString());
  myRemainderList.push_back(line);
  return true;
}

RyMapScan *RyMapSimple::findScanWithDataKeyword(const char *line, size_t lineLen,
                                                bool *isLineDataOut)
{
  for (const auto &entry : myDataTagToScanTypeMap)
  {
    const std::string &tag = entry.first;
    // Compares over the shorter of the two without regard to case, so a line break behind the tag
    // does not matter. An empty line gives length 0 and matches nothing.
    size_t len = std::min(lineLen, tag.size());
    if (len == 0 || strncasecmp(tag.c_str(), line, len) != 0)
      continue;
    RyMapScan *scan = findScan(entry.second.c_str());
    if (scan == nullptr)
      return nullptr;
    // Each tag opens either points or segments of its scan; comparing with the scan's segment
    // keyword tells which.
    bool isLineData = strcasecmp(tag.c_str(), scan->getLinesKeyword()) == 0;
    if (isLineDataOut != nullptr)
      *isLineDataOut = isLineData;
    // A side effect of the search: it records which kinds of section the file had, which
    // isPointsSectionRead and isLinesSectionRead report.
    if (isLineData)
      myIsReadLines = true;
    else
      myIsReadPoints = true;
    return scan;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Scans

bool RyMapSimple::createScans(const std::list<std::string> &scanTypeList)
{
  if (scanTypeList.empty())
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::createScans() scan type list must be non-empty");
    return false;
  }
  // All checks come before the first deletion, so a refused list leaves the present scans as they
  // were.
  if (scanTypeList.size() > 1)
  {
    bool isOk = true;
    std::list<std::string> seen;
    for (const std::string &scanType : scanTypeList)
    {
      if (scanType.empty())
      {
        RyLog::log(RyLog::Normal,
                   "RyMapSimple::createScans() empty scan name is valid only when there is one scan type");
        isOk = false;
        break;
      }
      bool isDuplicate = false;
      // Names that differ only in case count as duplicates: "LaserA" and "lasera" are refused
      // together.
      for (const std::string &earlier : seen)
        if (strcasecmp(earlier.c_str(), scanType.c_str()) == 0)
          isDuplicate = true;
      if (isDuplicate)
      {
        RyLog::log(RyLog::Normal,
                   "RyMapSimple::createScans() duplicate scan names are not allowed (%s)",
                   RyLog::escaped(scanType).c_str());
        isOk = false;
        break;
      }
      seen.push_back(scanType);
    }
    if (!isOk)
    {
      RyLog::log(RyLog::Terse, "RyMapSimple error setting up map for multiple scan types");
      return false;
    }
  }

  // From here on the points and lines of the old scans are gone; the new scans start empty.
  deleteScans();
  myScanTypeList.clear();
  for (const std::string &scanType : scanTypeList)
  {
    RyMapScan *scan = new RyMapScan(scanType.c_str());
    // The limits are 0 or more only while readFile runs. They reach scans made by a "Sources:"
    // line, which did not exist when readFile set the limits on the others.
    if (myReserveLimitPoints >= 0)
      scan->setReserveLimits(myReserveLimitPoints, myReserveLimitLines);
    myTypeToScanMap[scanType] = scan;
    myScanTypeList.push_back(scanType);
  }
  // A summary exists only with two scan types or more. It is made empty and filled by
  // updateSummaryScan.
  if (myScanTypeList.size() > 1)
    mySummaryScan = new RyMapScan(nullptr);
  return true;
}

// With types A and B, null gives the summary, "" gives A, being the first, and "C" gives null.
// With a single scan there is no summary and null means that scan.
RyMapScan *RyMapSimple::findScan(const char *scanType)
{
  if (scanType == nullptr)
  {
    if (mySummaryScan != nullptr)
      return mySummaryScan;
    scanType = "";
  }
  auto it = myTypeToScanMap.find(scanType);
  if (it != myTypeToScanMap.end())
    return it->second;
  if (scanType[0] == '\0' && !myScanTypeList.empty())
  {
    it = myTypeToScanMap.find(myScanTypeList.front());
    if (it != myTypeToScanMap.end())
      return it->second;
  }
  return nullptr;
}

std::list<std::string> RyMapSimple::getScanTypes() { return myScanTypeList; }

// Replaces the scans by empty ones even when the types stay the same; on false nothing has
// changed.
bool RyMapSimple::setScanTypes(const std::list<std::string> &scanTypeList)
{
  return createScans(scanTypeList);
}

void RyMapSimple::updateSummaryScan()
{
  if (mySummaryScan == nullptr)
    return;
  // The summary is rebuilt from nothing each time, so points removed from a scan also leave it.
  mySummaryScan->clear();
  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan != nullptr)
      mySummaryScan->unite(scan, false);
  }
}

const char *RyMapSimple::getDisplayString(const char *scanType)
{
  if (scanType == nullptr && mySummaryScan != nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::getDisplayString() summary display is not supported");
    return "";
  }
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getDisplayString() : "";
}

std::vector<RyPose> *RyMapSimple::getPoints(const char *scanType)
{
  // With several scans a null type means the summary, which gives out no point list. With a single
  // scan null is answered by that scan.
  if (scanType == nullptr && mySummaryScan != nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::getPoints() summary of points is not supported");
    return nullptr;
  }
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getPoints() : nullptr;
}

std::vector<RyLineSegment> *RyMapSimple::getLines(const char *scanType)
{
  if (scanType == nullptr && mySummaryScan != nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::getLines() summary of lines is not supported");
    return nullptr;
  }
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getLines() : nullptr;
}

// Unlike the lists, the extents, counts and resolution can be asked of the summary scan with a
// null type. They are then as new as the last updateSummaryScan.
RyPose RyMapSimple::getMinPose(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getMinPose() : RyPose();
}

RyPose RyMapSimple::getMaxPose(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getMaxPose() : RyPose();
}

int RyMapSimple::getNumPoints(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getNumPoints() : 0;
}

bool RyMapSimple::isSortedPoints(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->isSortedPoints() : false;
}

void RyMapSimple::setPoints(const std::vector<RyPose> *points, const char *scanType,
                            bool isSortedPoints, RyMapChangeDetails *changeDetails)
{
  // An unknown scan type changes nothing and is not reported.
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->setPoints(points, scanType, isSortedPoints, changeDetails);
}

RyPose RyMapSimple::getLineMinPose(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getLineMinPose() : RyPose();
}

RyPose RyMapSimple::getLineMaxPose(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getLineMaxPose() : RyPose();
}

int RyMapSimple::getNumLines(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getNumLines() : 0;
}

bool RyMapSimple::isSortedLines(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->isSortedLines() : false;
}

void RyMapSimple::setLines(const std::vector<RyLineSegment> *lines, const char *scanType,
                           bool isSortedLines, RyMapChangeDetails *changeDetails)
{
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->setLines(lines, scanType, isSortedLines, changeDetails);
}

int RyMapSimple::getResolution(const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  return scan != nullptr ? scan->getResolution() : 0;
}

void RyMapSimple::setResolution(int resolution, const char *scanType,
                                RyMapChangeDetails *changeDetails)
{
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->setResolution(resolution, scanType, changeDetails);
}

void RyMapSimple::writeScanToFunctor(RyFunctor1<const char *> *functor,
                                     const char *endOfLineChars, const char *scanType)
{
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->writeScanToFunctor(functor, endOfLineChars, scanType);
}

void RyMapSimple::writePointsToFunctor(RyFunctor2<int, std::vector<RyPose> *> *functor,
                                       const char *scanType,
                                       RyFunctor1<const char *> *keywordFunctor)
{
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->writePointsToFunctor(functor, scanType, keywordFunctor);
}

void RyMapSimple::writeLinesToFunctor(RyFunctor2<int, std::vector<RyLineSegment> *> *functor,
                                      const char *scanType,
                                      RyFunctor1<const char *> *keywordFunctor)
{
  RyMapScan *scan = findScan(scanType);
  if (scan != nullptr)
    scan->writeLinesToFunctor(functor, scanType, keywordFunctor);
}

bool RyMapSimple::addToFileParser(RyFileParser *fileParser)
{
  if (myTypeToScanMap.empty())
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::addToFileParser() error: no scans in map");
    return false;
  }
  bool ok = true;
  // Goes through all scans even after a failure, so that one scan does not keep the others from
  // being added.
  for (auto &entry : myTypeToScanMap)
    if (!entry.second->addToFileParser(fileParser))
      ok = false;
  return ok;
}

bool RyMapSimple::remFromFileParser(RyFileParser *fileParser)
{
  if (myTypeToScanMap.empty())
    return false;
  bool ok = true;
  for (auto &entry : myTypeToScanMap)
    if (!entry.second->remFromFileParser(fileParser))
      ok = false;
  return ok;
}

bool RyMapSimple::readDataPoint(const char *line)
{
  // There is a loading scan only after a data tag was met; before that a data line has nowhere to
  // go.
  if (myLoadingScan == nullptr)
    return false;
  return myLoadingScan->readDataPoint(line);
}

bool RyMapSimple::readLineSegment(const char *line)
{
  if (myLoadingScan == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::readLineSegment() NULL loading scan for '%s'",
               RyLog::escaped(line).c_str());
    return false;
  }
  return myLoadingScan->readLineSegment(line);
}

void RyMapSimple::loadDataPoint(double x, double y)
{
  if (myLoadingScan != nullptr)
    myLoadingScan->loadDataPoint(x, y);
}

void RyMapSimple::loadLineSegment(double x1, double y1, double x2, double y2)
{
  if (myLoadingScan != nullptr)
    myLoadingScan->loadLineSegment(x1, y1, x2, y2);
}

// ---------------------------------------------------------------------------
// Info, objects, supplement: passed on

int RyMapSimple::getInfoCount() { return myMapInfo->getInfoCount(); }
std::list<std::string> RyMapSimple::getInfoNames() { return myMapInfo->getInfoNames(); }
std::list<RyArgumentBuilder *> *RyMapSimple::getInfo(const char *infoName)
{
  return myMapInfo->getInfo(infoName);
}
std::list<RyArgumentBuilder *> *RyMapSimple::getInfo(int infoType)
{
  return myMapInfo->getInfo(infoType);
}
std::list<RyArgumentBuilder *> *RyMapSimple::getMapInfo() { return myMapInfo->getMapInfo(); }
bool RyMapSimple::setInfo(const char *infoName, const std::list<RyArgumentBuilder *> *infoList,
                          RyMapChangeDetails *changeDetails)
{
  return myMapInfo->setInfo(infoName, infoList, changeDetails);
}
bool RyMapSimple::setInfo(int infoType, const std::list<RyArgumentBuilder *> *infoList,
                          RyMapChangeDetails *changeDetails)
{
  return myMapInfo->setInfo(infoType, infoList, changeDetails);
}
bool RyMapSimple::setMapInfo(const std::list<RyArgumentBuilder *> *mapInfo,
                             RyMapChangeDetails *changeDetails)
{
  return myMapInfo->setMapInfo(mapInfo, changeDetails);
}
void RyMapSimple::writeInfoToFunctor(RyFunctor1<const char *> *functor,
                                     const char *endOfLineChars)
{
  myMapInfo->writeInfoToFunctor(functor, endOfLineChars);
}
const char *RyMapSimple::getInfoName(int infoType) { return myMapInfo->getInfoName(infoType); }

RyMapObject *RyMapSimple::findFirstMapObject(const char *name, const char *type,
                                             bool isIncludeWithHeading)
{
  return myMapObjects->findFirstMapObject(name, type, isIncludeWithHeading);
}
RyMapObject *RyMapSimple::findMapObject(const char *name, const char *type,
                                        bool isIncludeWithHeading)
{
  return myMapObjects->findMapObject(name, type, isIncludeWithHeading);
}
std::list<RyMapObject *> RyMapSimple::findMapObjectsOfType(const char *type,
                                                           bool isIncludeWithHeading)
{
  return myMapObjects->findMapObjectsOfType(type, isIncludeWithHeading);
}
std::list<RyMapObject *> *RyMapSimple::getMapObjects() { return myMapObjects->getMapObjects(); }
void RyMapSimple::setMapObjects(const std::list<RyMapObject *> *mapObjects, bool isSortedObjects,
                                RyMapChangeDetails *changeDetails)
{
  myMapObjects->setMapObjects(mapObjects, isSortedObjects, changeDetails);
}
void RyMapSimple::writeObjectListToFunctor(RyFunctor1<const char *> *functor,
                                           const char *endOfLineChars)
{
  myMapObjects->writeObjectListToFunctor(functor, endOfLineChars);
}

bool RyMapSimple::hasOriginLatLongAlt() { return myMapSupplement->hasOriginLatLongAlt(); }
RyPose RyMapSimple::getOriginLatLong() { return myMapSupplement->getOriginLatLong(); }
double RyMapSimple::getOriginAltitude() { return myMapSupplement->getOriginAltitude(); }
void RyMapSimple::setOriginLatLongAlt(bool hasOriginLatLong, const RyPose &originLatLong,
                                      double altitude, RyMapChangeDetails *changeDetails)
{
  myMapSupplement->setOriginLatLongAlt(hasOriginLatLong, originLatLong, altitude, changeDetails);
}
void RyMapSimple::writeSupplementToFunctor(RyFunctor1<const char *> *functor,
                                           const char *endOfLineChars)
{
  myMapSupplement->writeSupplementToFunctor(functor, endOfLineChars);
}

RyMapInfoInterface *RyMapSimple::getInactiveInfo() { return myInactiveInfo; }
RyMapObjectsInterface *RyMapSimple::getInactiveObjects() { return myInactiveObjects; }
// Gives the map's own list, not a copy: the lines in it are deleted by deleteRemainder, so
// whatever is put in has to be allocated with new.
std::list<RyArgumentBuilder *> *RyMapSimple::getRemainder() { return &myRemainderList; }

// ---------------------------------------------------------------------------
// Whole-map operations

void RyMapSimple::clear()
{
  lock();
  // The content and the file's identity go; the scan types stay, with emptied scans.
  myFileName.clear();
  myMapId = RyMapFileIdentity();
  myMapId.log("RyMapSimple::clear");
  myMapInfo->clear();
  myMapObjects->clear();
  myMapSupplement->clear();
  for (auto &entry : myTypeToScanMap)
    entry.second->clear();
  myInactiveInfo->clear();
  myInactiveObjects->clear();
  deleteRemainder();
  dropRenderedFile();
  reset();
  // Comes after the reset, so that callbacks find the map empty and its parser new.
  mapChanged();
  unlock();
}

bool RyMapSimple::set(RyMapInterface *other)
{
  // Null is refused; setting a map to itself succeeds without touching anything.
  if (other == nullptr || other == this)
    return other == this;
  // Maps with a different number of info kinds do not fit together, and this is found out before
  // anything is changed.
  if (other->getInfoCount() != getInfoCount())
    return false;
  lock();
  myBaseDirectory = other->getBaseDirectory();
  myFileName = other->getFileName();
  myReadFileStat = other->getReadFileStat();
  // When the other map has no temporary folder, this map keeps its own.
  if (other->getTempDirectory() != nullptr)
    setTempDirectory(other->getTempDirectory());
  // Asks with false, meaning that the lock of the other map is not held here and has to be taken
  // for the copy.
  other->getMapId(&myMapId, false);
  myMapId.log("RyMapSimple::set");
  myIsReadPoints = other->isPointsSectionRead();
  myIsReadLines = other->isLinesSectionRead();

  for (const std::string &name : other->getInfoNames())
    setInfo(name.c_str(), other->getInfo(name.c_str()), nullptr);
  setMapObjects(other->getMapObjects(), false, nullptr);

  // The scans have to exist before their points and lines are set, because a type without a scan
  // is passed over in silence.
  createScans(other->getScanTypes());
  for (const std::string &scanType : myScanTypeList)
  {
    const char *type = scanType.c_str();
    setPoints(other->getPoints(type), type, other->isSortedPoints(type), nullptr);
    setLines(other->getLines(type), type, other->isSortedLines(type), nullptr);
    setResolution(other->getResolution(type), type, nullptr);
  }
  setOriginLatLongAlt(other->hasOriginLatLongAlt(), other->getOriginLatLong(),
                      other->getOriginAltitude(), nullptr);

  RyMapInfoInterface *otherInactiveInfo = other->getInactiveInfo();
  if (otherInactiveInfo != nullptr)
    for (const std::string &name : otherInactiveInfo->getInfoNames())
      myInactiveInfo->setInfo(name.c_str(), otherInactiveInfo->getInfo(name.c_str()), nullptr);
  RyMapObjectsInterface *otherInactiveObjects = other->getInactiveObjects();
  if (otherInactiveObjects != nullptr)
    myInactiveObjects->setMapObjects(otherInactiveObjects->getMapObjects(), false, nullptr);

  // The summary draws on every scan, so it waits until all of them are filled. No callbacks run in
  // this method; the change is announced by the next mapChanged.
  updateSummaryScan();
  deleteRemainder();
  std::list<RyArgumentBuilder *> *remainder = other->getRemainder();
  // The lines are copied one by one, since each map deletes its own remainder.
  if (remainder != nullptr)
    for (RyArgumentBuilder *arg : *remainder)
      if (arg != nullptr)
        myRemainderList.push_back(new RyArgumentBuilder(*arg));
  updateMapCategory(nullptr);
  reset();
  unlock();
  return true;
}

// The caller owns the copy.
RyMapInterface *RyMapSimple::clone() { return new RyMapSimple(*this); }

int RyMapSimple::lock() { return myMutex.lock(); }
int RyMapSimple::tryLock() { return myMutex.tryLock(); }
int RyMapSimple::unlock() { return myMutex.unlock(); }

void RyMapSimple::mapChanged()
{
  // The times are read once, before any callback runs. What a callback changes is therefore later
  // than the times stored at the end and counts at the next call.
  RyTime mapInfoTime = myMapInfo->getTimeChanged();
  RyTime objectsTime = myMapObjects->getTimeChanged();
  RyTime supplementTime = myMapSupplement->getTimeChanged();
  bool isFirstScan = true;
  RyTime scansTime;
  // Finds the newest time among the scans: with changes at 3 s and 5 s, 5 s stands for all of
  // them.
  for (auto &entry : myTypeToScanMap)
  {
    RyTime scanTime = entry.second->getTimeChanged();
    if (isFirstScan || isLater(scanTime, scansTime))
      scansTime = scanTime;
    isFirstScan = false;
  }
  // Without scans there is no time to compare, so the old one is used and shows no change.
  if (isFirstScan)
    scansTime = myTimeOfScansNotify;

  // The inactive parts and the remainder take no part in the comparison; a change there alone
  // calls nobody.
  bool isMapInfoChanged = isLater(mapInfoTime, myTimeOfMapInfoNotify);
  bool isChanged = isMapInfoChanged || isLater(objectsTime, myTimeOfObjectsNotify) ||
                   isLater(supplementTime, myTimeOfSupplementNotify) ||
                   isLater(scansTime, myTimeOfScansNotify);
  if (isChanged)
  {
    RyLog::LogLevel level = myMapChangedHelper->getMapChangedLogLevel();
    RyLog::log(level,
               "RyMapSimple::mapChanged() msecs-objects: %i, msecs-points: %i, msecs-mapInfo: %i msecs-supplement: %i",
               absMsecBetween(objectsTime, myTimeOfObjectsNotify),
               absMsecBetween(scansTime, myTimeOfScansNotify),
               absMsecBetween(mapInfoTime, myTimeOfMapInfoNotify),
               absMsecBetween(supplementTime, myTimeOfSupplementNotify));
    // Category and summary are brought up to date before the callbacks, which may ask for both.
    if (isMapInfoChanged)
      updateMapCategory(nullptr);
    if (scansTime.msecTo(myTimeOfScansNotify) != 0)
      updateSummaryScan();
    myMapChangedHelper->invokeMapChangedCallbacks();
    RyLog::log(level, "RyMapSimple: Done calling mapChanged callbacks");
  }
  else
  {
    RyLog::log(RyLog::Verbose, "RyMapSimple::mapChanged(): Map was not changed");
  }
  // Stored in either case, so that the next call measures from this one.
  myTimeOfMapInfoNotify = mapInfoTime;
  myTimeOfObjectsNotify = objectsTime;
  myTimeOfSupplementNotify = supplementTime;
  myTimeOfScansNotify = scansTime;
}

void RyMapSimple::addMapChangedCB(RyFunctor *functor, int position)
{
  myMapChangedHelper->addMapChangedCB(functor, position);
}
void RyMapSimple::remMapChangedCB(RyFunctor *functor)
{
  myMapChangedHelper->remMapChangedCB(functor);
}
void RyMapSimple::addPreMapChangedCB(RyFunctor *functor, int position)
{
  myMapChangedHelper->addPreMapChangedCB(functor, position);
}
void RyMapSimple::remPreMapChangedCB(RyFunctor *functor)
{
  myMapChangedHelper->remPreMapChangedCB(functor);
}
void RyMapSimple::setMapChangedLogLevel(RyLog::LogLevel level)
{
  myMapChangedHelper->setMapChangedLogLevel(level);
}
RyLog::LogLevel RyMapSimple::getMapChangedLogLevel()
{
  return myMapChangedHelper->getMapChangedLogLevel();
}

void RyMapSimple::addToCallbackList(std::list<RyFunctor *> *cbList, RyFunctor *functor,
                                    int position)
{
  if (functor == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::addToCallbackList cannot add null functor");
    return;
  }
  // Position 1 means called first and 2 called last; any other value is logged and nothing is
  // added. The list holds the pointer without owning it.
  if (position == 1)
    cbList->push_front(functor);
  else if (position == 2)
    cbList->push_back(functor);
  else
    RyLog::log(RyLog::Terse, "RyMapSimple::addToCallbackList invalid position (%i)", position);
}

void RyMapSimple::remFromCallbackList(std::list<RyFunctor *> *cbList, RyFunctor *functor)
{
  if (functor == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMapSimple::remFromCallbackList cannot remove null functor");
    return;
  }
  // Takes out every entry of this functor, if it was added more than once.
  cbList->remove(functor);
}

void RyMapSimple::invokeCallbacks(std::list<RyFunctor *> *cbList)
{
  // Works on a copy, so that a callback may add or remove callbacks while it runs. One removed
  // during the round is still called in it, so it must not be deleted before the round ends.
  std::list<RyFunctor *> copy = *cbList;
  for (RyFunctor *functor : copy)
    functor->invoke();
}

void RyMapSimple::addPreWriteFileCB(RyFunctor *functor, int position)
{
  addToCallbackList(&myPreWriteCBList, functor, position);
}
void RyMapSimple::remPreWriteFileCB(RyFunctor *functor)
{
  remFromCallbackList(&myPreWriteCBList, functor);
}
void RyMapSimple::addPostWriteFileCB(RyFunctor *functor, int position)
{
  addToCallbackList(&myPostWriteCBList, functor, position);
}
void RyMapSimple::remPostWriteFileCB(RyFunctor *functor)
{
  remFromCallbackList(&myPostWriteCBList, functor);
}

// ---------------------------------------------------------------------------
// Category

const char *RyMapSimple::getMapCategory()
{
  // A multi-source map left with only the default scan is an ordinary one. This getter also stores
  // the lower category, so it may change the map's state.
  if (strcasecmp(myMapCategory.c_str(), MAP_CATEGORY_2D_MULTI_SOURCES) == 0 &&
      myScanTypeList.size() == 1 && isDefaultScanType(myScanTypeList.front().c_str()))
    myMapCategory = MAP_CATEGORY_2D;
  return myMapCategory.c_str();
}

const char *RyMapSimple::findCategoryToWrite()
{
  // Gives what updateMapCategory followed by getMapCategory would settle on, without changing the
  // map. The two ways have to agree, because a save compares the category of a rendered file with
  // getMapCategory.
  const char *category = findUpdatedCategory(nullptr, nullptr);
  if (strcasecmp(category, MAP_CATEGORY_2D_MULTI_SOURCES) == 0 && myScanTypeList.size() == 1 &&
      isDefaultScanType(myScanTypeList.front().c_str()))
    return MAP_CATEGORY_2D;
  return category;
}

const char *RyMapSimple::findUpdatedCategory(const char *updatedInfoName, std::string *reasonOut)
{
  std::string reason;
  // Gives the code below a place to write its reason when the caller wants none.
  if (reasonOut == nullptr)
    reasonOut = &reason;
  // Extended is not taken back, even when the lines that called for it are gone.
  if (myMapCategory == MAP_CATEGORY_2D_EXTENDED)
    return MAP_CATEGORY_2D_EXTENDED;
  const char *extendedInfoNames[] = {RyMapInfoInterface::CUSTOM_INFO_NAME,
                                     RyMapInfoInterface::VIZEV_INFO_NAME};
  for (const char *infoName : extendedInfoNames)
  {
    // A name limits the search to that kind of info; null looks through all of them.
    if (updatedInfoName != nullptr && strcasecmp(updatedInfoName, infoName) != 0)
      continue;
    std::list<RyArgumentBuilder *> *info = myMapInfo->getInfo(infoName);
    if (info != nullptr && !info->empty())
    {
      *reasonOut = std::string(infoName) + " found";
      return MAP_CATEGORY_2D_EXTENDED;
    }
  }
  if (updatedInfoName == nullptr ||
      strcasecmp(updatedInfoName, RyMapInfoInterface::MAP_INFO_NAME) == 0)
  {
    std::list<RyArgumentBuilder *> *mapInfo = myMapInfo->getMapInfo();
    if (mapInfo != nullptr)
      for (RyArgumentBuilder *arg : *mapInfo)
        if (arg != nullptr && arg->getCount() > 0 && strcasecmp(arg->getArg(0), "ArgDesc") == 0)
        {
          *reasonOut = "ArgDesc found";
          return MAP_CATEGORY_2D_EXTENDED;
        }
  }
  // Comes after the extended cases, so a multi-source map can still rise to extended but does not
  // fall back to the plain category here.
  if (myMapCategory == MAP_CATEGORY_2D_MULTI_SOURCES)
    return MAP_CATEGORY_2D_MULTI_SOURCES;
  if (myScanTypeList.empty() ||
      (myScanTypeList.size() == 1 && isDefaultScanType(myScanTypeList.front().c_str())))
  {
    *reasonOut = "no special cases found";
    return MAP_CATEGORY_2D;
  }
  if (myScanTypeList.size() == 1)
    *reasonOut = "scan type is " + myScanTypeList.front();
  else
    *reasonOut = std::to_string(myScanTypeList.size()) + " scan types";
  return MAP_CATEGORY_2D_MULTI_SOURCES;
}

void RyMapSimple::updateMapCategory(const char *updatedInfoName)
{
  std::string reason;
  const char *category = findUpdatedCategory(updatedInfoName, &reason);
  if (myMapCategory == category)
    return;
  std::string oldCategory = myMapCategory;
  myMapCategory = category;
  RyLog::log(RyLog::Normal,
             "RyMapSimple::updateMapCategory() changing category to %s from %s because %s",
             RyLog::escaped(myMapCategory).c_str(), RyLog::escaped(oldCategory).c_str(),
             RyLog::escaped(reason).c_str());
}

// ---------------------------------------------------------------------------
// Writing

void RyMapSimple::writeCategoryAndSources(RyFunctor1<const char *> *functor, const char *eol,
                                          const char *category, bool isSingleScan)
{
  RyMapInterface::writeLine(functor, eol, "%s", category);
  // The unnamed scan type has no name to list, so such a map goes without the line. Types A and B
  // give "Sources: A B".
  if (!isSingleScan && !myScanTypeList.empty() && !myScanTypeList.front().empty())
  {
    std::string line = "Sources:";
    for (const std::string &scanType : myScanTypeList)
      line += " " + scanType;
    finishLine(&line, eol);
    functor->invoke(line.c_str());
  }
}

void RyMapSimple::writeLines(RyFunctor1<const char *> *functor, const char *endOfLineChars,
                             bool isDataInBlocks, const char *category)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  // The order is what reading depends on: the category line has to be first, since the parser
  // knows nothing else until then, and every header part has to come before the data, because the
  // first data tag ends the header.
  writeCategoryAndSources(functor, eol, category, false);
  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan != nullptr)
      scan->writeScanToFunctor(functor, eol);
  }
  myMapSupplement->writeSupplementToFunctor(functor, eol);
  myMapInfo->writeInfoToFunctor(functor, eol);
  myMapObjects->writeObjectListToFunctor(functor, eol);
  myInactiveInfo->writeInfoToFunctor(functor, eol);
  myInactiveObjects->writeObjectListToFunctor(functor, eol);
  std::string line;
  // These are the lines that no handler understood; they go back at the end of the header, each as
  // the text kept for it.
  for (RyArgumentBuilder *arg : myRemainderList)
  {
    line = arg->getLineToWrite();
    finishLine(&line, eol);
    functor->invoke(line.c_str());
  }

  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan == nullptr)
      continue;
    // The block form takes no line ending from the caller, so it is used here together with "\n".
    // The other form gives line after line with the ending asked for.
    if (isDataInBlocks)
      scan->writeLinesDataInBlocks(functor);
    else
      scan->writeLinesDataToFunctor(functor, eol);
  }
  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan == nullptr)
      continue;
    if (isDataInBlocks)
      scan->writePointsDataInBlocks(functor);
    else
      scan->writePointsDataToFunctor(functor, eol);
  }
}

void RyMapSimple::writeToFunctor(RyFunctor1<const char *> *functor, const char *endOfLineChars)
{
  writeLines(functor, endOfLineChars, false, getMapCategory());
}

void RyMapSimple::writeHeaderToFunctor(RyFunctor1<const char *> *functor,
                                       const char *endOfLineChars, bool isOverrideAsSingleScan,
                                       const char *maxCategory)
{
  if (functor == nullptr)
    return;
  const char *eol = endOfLineChars != nullptr ? endOfLineChars : "";
  const char *category = getMapCategory();
  bool isSingleScan = isOverrideAsSingleScan;
  // A category from the caller takes the place of the map's own. Anything but the two higher ones
  // means the plain category, which has no sources and so is written as a single scan.
  if (maxCategory != nullptr)
  {
    if (strcasecmp(maxCategory, MAP_CATEGORY_2D_EXTENDED) == 0)
      category = MAP_CATEGORY_2D_EXTENDED;
    else if (strcasecmp(maxCategory, MAP_CATEGORY_2D_MULTI_SOURCES) == 0)
      category = MAP_CATEGORY_2D_MULTI_SOURCES;
    else
    {
      category = MAP_CATEGORY_2D;
      isSingleScan = true;
    }
  }
  else if (isOverrideAsSingleScan)
  {
    category = MAP_CATEGORY_2D;
  }

  writeCategoryAndSources(functor, eol, category, isSingleScan);
  if (isSingleScan)
  {
    // As a single scan, a map of several sources is described by its summary; a map with one
    // source has no summary and uses that scan.
    RyMapScan *scan = mySummaryScan != nullptr ? mySummaryScan : findScan("");
    if (scan != nullptr)
      scan->writeScanToFunctor(functor, eol);
  }
  else
  {
    for (const std::string &scanType : myScanTypeList)
    {
      RyMapScan *scan = findScan(scanType.c_str());
      if (scan != nullptr)
        scan->writeScanToFunctor(functor, eol);
    }
  }
  // Only the active header parts follow: inactive parts, remainder lines and data are not written
  // here.
  myMapSupplement->writeSupplementToFunctor(functor, eol);
  myMapInfo->writeInfoToFunctor(functor, eol);
  myMapObjects->writeObjectListToFunctor(functor, eol);
}

bool RyMapSimple::calculateChecksum(unsigned char *md5DigestBuffer, size_t md5DigestBufferLen)
{
  if (md5DigestBuffer == nullptr || md5DigestBufferLen < RyMD5Calculator::DIGEST_SIZE)
    return false;
  lock();
  // Clears the whole buffer, so that bytes behind the digest are zero when it is longer.
  std::memset(md5DigestBuffer, 0, md5DigestBufferLen);
  // The text goes straight into the calculator and no file is touched. The same line ending and
  // block form as in writePendingFile give the same bytes and so the same digest.
  RyMD5Calculator calculator;
  // The category as writing would bring it up to date, so that the digest
  // is that of the file written now; the map itself is left as it is.
  writeLines(calculator.getLineFunctor(), "\n", true, findCategoryToWrite());
  std::memcpy(md5DigestBuffer, calculator.getDigest(), RyMD5Calculator::DIGEST_SIZE);
  unlock();
  return true;
}

bool RyMapSimple::renderFile(const char *fileName, unsigned char *md5DigestBuffer,
                             size_t md5DigestBufferLen)
{
  if (md5DigestBuffer == nullptr || md5DigestBufferLen < RyMD5Calculator::DIGEST_SIZE)
    return false;
  lock();
  // A map keeps one rendered file at most, so an earlier one is removed from the disk first.
  dropRenderedFile();
  PendingFile *pending = new PendingFile();
  pending->category = findCategoryToWrite();
  bool isOk = openPendingFile(fileName, pending);
  if (isOk)
  {
    writePendingFile(pending, pending->category.c_str());
    // Written so far, not yet flushed to the disk: a failure shows then.
    isOk = pending->error == 0 && fflush(pending->file) == 0 && !ferror(pending->file);
  }
  if (isOk)
  {
    // Taken under the same lock as the writing, so the stamp describes exactly the content in the
    // file. From then on the map owns the pending file until a save uses it or a change drops it.
    pending->contentStamp = makeContentStamp();
    myRenderedFile = pending;
    std::memset(md5DigestBuffer, 0, md5DigestBufferLen);
    std::memcpy(md5DigestBuffer, pending->digest, RyMD5Calculator::DIGEST_SIZE);
  }
  else
  {
    // The file could not be made or written completely, so what there is of it is removed.
    discardPendingFile(pending);
  }
  unlock();
  return isOk;
}

std::vector<long long> RyMapSimple::makeContentStamp()
{
  // One number per time: 12 s and 34 ms give 12034.
  auto msecs = [](const RyTime &time) {
    return static_cast<long long>(time.getSec()) * 1000 + time.getMSec();
  };
  std::vector<long long> stamp = {msecs(myMapInfo->getTimeChanged()),
                                  msecs(myMapObjects->getTimeChanged()),
                                  msecs(myMapSupplement->getTimeChanged()),
                                  msecs(myInactiveInfo->getTimeChanged()),
                                  msecs(myInactiveObjects->getTimeChanged()),
                                  static_cast<long long>(myRemainderList.size())};
  for (const std::string &scanType : myScanTypeList)
  {
    RyMapScan *scan = findScan(scanType.c_str());
    if (scan == nullptr)
      continue;
    // The address and size of each array stand beside the change time, because getPoints and
    // getLines hand out the arrays themselves: one that grew or was swapped shows even when its
    // time stayed the same. Another number of scans makes the stamp longer or shorter, and so
    // unequal as well.
    stamp.push_back(msecs(scan->getTimeChanged()));
    stamp.push_back(static_cast<long long>(reinterpret_cast<uintptr_t>(scan->getPoints()->data())));
    stamp.push_back(static_cast<long long>(scan->getPoints()->size()));
    stamp.push_back(static_cast<long long>(reinterpret_cast<uintptr_t>(scan->getLines()->data())));
    stamp.push_back(static_cast<long long>(scan->getLines()->size()));
  }
  return stamp;
}

bool RyMapSimple::isRenderedFileCurrent(const char *fileName, const char *category)
{
  // Category, target and content all have to be those of the render; if one differs, the save
  // writes the file anew.
  return myRenderedFile != nullptr && myRenderedFile->category == category &&
         myRenderedFile->realFileName == createRealFileName(fileName) &&
         myRenderedFile->contentStamp == makeContentStamp();
}

void RyMapSimple::dropRenderedFile()
{
  discardPendingFile(myRenderedFile);
  myRenderedFile = nullptr;
}

bool RyMapSimple::openPendingFile(const char *fileName, PendingFile *pending)
{
  pending->realFileName = createRealFileName(fileName);
  if (myFolderLocator)
  {
    // Beside the target in the folder found, made exclusively and never
    // through a link; the names are bare names of that folder.
    pending->folderFd = myFolderLocator(fileName, &pending->targetName);
    int fd = -1;
    int openError = 0;
    if (pending->folderFd >= 0)
    {
      // The errno is read right after the call, before anything else can change it.
      fd = RyTempFile::createAt(pending->folderFd, pending->targetName, &pending->tempName);
      openError = errno;
    }
    if (fd >= 0)
    {
      pending->file = fdopen(fd, "wb");
      if (pending->file == nullptr)
      {
        openError = errno;
        // Without a stream the descriptor has no owner, and discardPendingFile removes a file only
        // when there is a stream, so both are cleaned up here.
        close(fd);
        unlinkat(pending->folderFd, pending->tempName.c_str(), 0);
      }
    }
    if (pending->file == nullptr)
    {
      // No folder found leaves no errno behind, so it is reported as access denied.
      myLastWriteError = openError != 0 ? openError : EACCES;
      RyLog::log(RyLog::Terse, "RyMap: Cannot open a file beside map %s for writing",
                 RyLog::escaped(fileName).c_str());
      return false;
    }
    RyLog::log(RyLog::Normal, "Writing map %s to temp file %s\n", RyLog::escaped(fileName).c_str(),
               RyLog::escaped(pending->tempName).c_str());
    return true;
  }
  // Replace what a link points at, not the link itself.
  pending->targetName = pending->realFileName;
  // lstat looks at the name itself and not at what it leads to, which is how a link is noticed.
  struct stat targetStat;
  if (lstat(pending->realFileName.c_str(), &targetStat) == 0 && S_ISLNK(targetStat.st_mode))
  {
    // Given null, realpath allocates the result, which is freed below. A link that leads nowhere
    // cannot be resolved; the target then stays the given name.
    char *resolved = realpath(pending->realFileName.c_str(), nullptr);
    if (resolved != nullptr)
    {
      pending->targetName = resolved;
      free(resolved);
    }
  }

  // The map goes to a new file beside the target, which then replaces the
  // target in one rename: a failed write never touches the old file. Its
  // name is of the hidden temporary form that file services neither list
  // nor serve, and it is locked while written, so that a clean-up after a
  // crash removes it and nothing else.
  pending->directory = directoryOf(pending->targetName);
  int openError = 0;
  int fd = RyTempFile::createBeside(pending->targetName, &pending->tempName);
  if (fd < 0)
    openError = errno;
  else
  {
    pending->file = fdopen(fd, "wb");
    if (pending->file == nullptr)
    {
      openError = errno;
      close(fd);
      unlink(pending->tempName.c_str());
    }
  }
  if (pending->file == nullptr)
  {
    myLastWriteError = openError != 0 ? openError : EIO;
    RyLog::log(RyLog::Terse, "RyMap: Cannot open a file beside '%s' for writing",
               RyLog::escaped(pending->targetName).c_str());
    return false;
  }
  RyLog::log(RyLog::Normal, "Writing map %s to temp file %s\n", RyLog::escaped(fileName).c_str(),
             RyLog::escaped(pending->tempName).c_str());
  return true;
}

void RyMapSimple::writePendingFile(PendingFile *pending, const char *category)
{
  // Started before the text is made, so the logged time covers rendering and writing together.
  RyTime started;
  DigestingFileWriter writer(pending->file);
  writeLines(&writer, "\n", true, category);
  // A failed write is not acted on here: renderFile and finishPendingFile look at the error and
  // remove the file.
  pending->error = writer.finish(pending->digest);
  RyMapScan *firstScan = myScanTypeList.empty() ? nullptr : findScan(myScanTypeList.front().c_str());
  RyLog::log(RyLog::Normal, "RyMapSimple::writeFile() took %i msecs to write map of %i points",
             started.msecSince(), firstScan != nullptr ? firstScan->getNumPoints() : 0);
}

bool RyMapSimple::finishPendingFile(const char *fileName, PendingFile *pending,
                                    time_t fileTimestamp, const FileCheck &check)
{
  FILE *file = pending->file;
  // The stream now belongs to this method, and each way out below closes it. With the member null,
  // discardPendingFile neither closes it again nor removes a file that is already in place.
  pending->file = nullptr;
  int error = pending->error;
  // The first error is the one reported; later steps still run but do not replace it.
  if (fflush(file) != 0 && error == 0)
    error = errno != 0 ? errno : EIO;
  // The file is given its time before it takes the target's name, so that
  // a check sees the file as it will stand (a time the system would not
  // set, or sets otherwise, shows there); a file the check refuses is not
  // synced to the disk first.
  if (error == 0 && fileTimestamp != -1)
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::writeFile() setting time of %s",
               RyLog::escaped(pending->realFileName).c_str());
    struct timespec times[2];
    // The same time serves as access and as modification time, in whole seconds. A time of -1
    // skips this block and leaves the time of writing.
    times[0].tv_sec = fileTimestamp;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (futimens(fileno(file), times) != 0)
      RyLog::log(RyLog::Normal, "RyMapSimple::writeFile() could not set the time of %s: %s",
                 RyLog::escaped(pending->tempName).c_str(), std::strerror(errno));
  }
  if (error == 0 && check)
  {
    // The status is read from the open file after its time was set, so the check gets the size and
    // time that the file will have under its final name.
    struct stat written;
    if (fstat(fileno(file), &written) != 0)
    {
      error = errno != 0 ? errno : EIO;
    }
    else if (!check(identityOfFile(&written, pending->digest)))
    {
      // A refusal is no write error: false together with an error of 0 lets a caller tell it from
      // a failure.
      myLastWriteError = 0;
      RyLog::log(RyLog::Normal,
                 "RyMapSimple::writeFile() the file written for %s is not put in place, the map "
                 "file stays as it was",
                 RyLog::escaped(fileName).c_str());
      fclose(file);
      unlinkAt(pending->folderFd, pending->tempName);
      return false;
    }
  }
  // Has to come before the rename. Otherwise a power cut could leave the target's name on a file
  // whose data never reached the disk, with the old file gone.
  if (error == 0 && fsync(fileno(file)) != 0)
    error = errno != 0 ? errno : EIO;
  if (ferror(file) && error == 0)
    error = EIO;
  // The stream is closed even after an error; only the verdict depends on what went wrong before.
  if (fclose(file) != 0 && error == 0)
    error = errno != 0 ? errno : EIO;
  if (error != 0)
  {
    myLastWriteError = error;
    RyLog::log(RyLog::Terse, "Error saving map file %s.  Could not write \"%s\" (%s)",
               RyLog::escaped(fileName).c_str(),
               RyLog::escaped(pending->tempName).c_str(), std::strerror(error));
    unlinkAt(pending->folderFd, pending->tempName);
    return false;
  }

  if (pending->folderFd >= 0)
    return finishPendingFileAt(fileName, pending);
  // Has to be taken before the rename, since afterwards the name leads to the new file and the old
  // one cannot be reached by it.
  int oldFileFd = holdLargeFile(AT_FDCWD, pending->targetName.c_str());
  if (rename(pending->tempName.c_str(), pending->targetName.c_str()) != 0)
  {
    // The errno is saved first, because the log call below may change it.
    myLastWriteError = errno != 0 ? errno : EIO;
    RyLog::log(RyLog::Terse,
               "Error saving map file %s.  Temp file cannot be moved. (\"%s\" \"%s\")",
               RyLog::escaped(fileName).c_str(), RyLog::escaped(pending->tempName).c_str(),
               RyLog::escaped(pending->targetName).c_str());
    if (oldFileFd >= 0)
      close(oldFileFd);
    // The written copy is not left beside the map.
    unlink(pending->tempName.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself last through a power cut. A failure is not
  // reported, as the new file is in place already.
  int dirFd = open(pending->directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0)
  {
    fsync(dirFd);
    close(dirFd);
  }
  // This may be the last hold on the old file, and closing it is what gives the space back.
  closeInBackground(oldFileFd);
  return true;
}

// The same steps as the end of finishPendingFile, with bare names relative to the held folder
// instead of paths. It leaves the folder's descriptor open for writeMapFile, which still reads the
// new file's status through it.
bool RyMapSimple::finishPendingFileAt(const char *fileName, PendingFile *pending)
{
  const int folder = pending->folderFd;
  int oldFileFd = holdLargeFile(folder, pending->targetName.c_str());
  // Whatever the name is now (a link swapped in included), the name itself
  // is replaced, in the folder found: nothing else is written.
  if (renameat(folder, pending->tempName.c_str(), folder, pending->targetName.c_str()) != 0)
  {
    myLastWriteError = errno != 0 ? errno : EIO;
    RyLog::log(RyLog::Terse, "Error saving map file %s.  Temp file %s cannot be moved (%s)",
               RyLog::escaped(fileName).c_str(), RyLog::escaped(pending->tempName).c_str(),
               std::strerror(myLastWriteError));
    if (oldFileFd >= 0)
      close(oldFileFd);
    unlinkat(folder, pending->tempName.c_str(), 0);
    return false;
  }
  // Opens the folder once more for reading, so that the sync does not depend on how the held
  // descriptor was opened.
  int dirFd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0)
  {
    fsync(dirFd);
    close(dirFd);
  }
  closeInBackground(oldFileFd);
  return true;
}

void RyMapSimple::unlinkAt(int folderFd, const std::string &name)
{
  // A folder of -1 means that the name is a path of its own.
  if (folderFd >= 0)
    unlinkat(folderFd, name.c_str(), 0);
  else
    unlink(name.c_str());
}

void RyMapSimple::discardPendingFile(PendingFile *pending)
{
  if (pending == nullptr)
    return;
  // A stream still present means that the file was not finished, so the temporary file is on the
  // disk and goes. After finishPendingFile the stream is null and nothing is removed.
  if (pending->file != nullptr)
  {
    fclose(pending->file);
    unlinkAt(pending->folderFd, pending->tempName);
  }
  // The folder's descriptor is owned by the pending file and lives until here.
  if (pending->folderFd >= 0)
    close(pending->folderFd);
  delete pending;
}

void RyMapSimple::setFolderLocator(FolderLocator locator)
{
  lock();
  // A waiting file was placed by the old way of finding folders, so it is removed while its own
  // folder is still held.
  dropRenderedFile();
  myFolderLocator = std::move(locator);
  unlock();
}

bool RyMapSimple::writeFile(const char *fileName, bool isInternalCall,
                            unsigned char *md5DigestBuffer, size_t md5DigestBufferLen,
                            time_t fileTimestamp)
{
  return writeMapFile(fileName, isInternalCall, md5DigestBuffer, md5DigestBufferLen,
                      fileTimestamp, false);
}

bool RyMapSimple::writeRenderedFile(const char *fileName, bool isInternalCall,
                                    time_t fileTimestamp, const FileCheck &check)
{
  // No digest buffer is passed, because renderFile has already given the digest to its caller.
  return writeMapFile(fileName, isInternalCall, nullptr, 0, fileTimestamp, true, check);
}

bool RyMapSimple::writeMapFile(const char *fileName, bool isInternalCall,
                               unsigned char *md5DigestBuffer, size_t md5DigestBufferLen,
                               time_t fileTimestamp, bool isRenderedFileWanted,
                               const FileCheck &check)
{
  // An internal call means that the caller already holds the lock and keeps it afterwards.
  if (!isInternalCall)
    lock();
  // Category and callbacks come before the look at the rendered file: if a pre-write callback
  // changes the content, the stamp no longer matches and the file is written afresh.
  updateMapCategory(nullptr);
  invokeCallbacks(&myPreWriteCBList);

  myLastWriteError = 0;
  PendingFile *pending = nullptr;
  if (isRenderedFileWanted && isRenderedFileCurrent(fileName, getMapCategory()))
  {
    // Written already, with its checksum, and nothing changed since.
    RyLog::log(RyLog::Normal, "RyMapSimple::writeFile() saving the file %s made with its checksum",
               RyLog::escaped(myRenderedFile->tempName).c_str());
    // Ownership passes to this call. Without clearing the member, a later dropRenderedFile would
    // discard the same object a second time.
    pending = myRenderedFile;
    myRenderedFile = nullptr;
  }
  else
  {
    dropRenderedFile();
    pending = new PendingFile();
    if (!openPendingFile(fileName, pending))
    {
      discardPendingFile(pending);
      // The post-write callbacks run after a failure too, so each round of pre-write callbacks has
      // its counterpart.
      invokeCallbacks(&myPostWriteCBList);
      if (!isInternalCall)
        unlock();
      return false;
    }
    RyLog::log(RyLog::Normal, "RyMapSimple::writeFile() recalculating checksum");
    writePendingFile(pending, getMapCategory());
  }

  bool isWritten = finishPendingFile(fileName, pending, fileTimestamp, check);
  // File name and identity change only when the file is in place; after a failure the map still
  // describes the file it had before.
  if (isWritten)
  {
    myFileName = fileName != nullptr ? fileName : "";
    struct stat written;
    // With a held folder the name is looked up in that folder and not through a link, so the
    // status is that of the entry just renamed.
    if (pending->folderFd < 0)
      updateMapFileInfo(pending->targetName.c_str(), pending->digest);
    else
      updateMapFileInfo(fstatat(pending->folderFd, pending->targetName.c_str(), &written,
                                AT_SYMLINK_NOFOLLOW) == 0
                          ? &written
                          : nullptr,
                        pending->digest);
    copyDigest(pending->digest, md5DigestBuffer, md5DigestBufferLen);
  }
  // Frees the record and closes its folder; the file itself is finished and stays.
  discardPendingFile(pending);
  invokeCallbacks(&myPostWriteCBList);
  if (isWritten)
    RyLog::log(RyLog::Normal, "Saved map file %s", RyLog::escaped(fileName).c_str());
  if (!isInternalCall)
    unlock();
  return isWritten;
}

void RyMapSimple::updateMapFileInfo(const char *realFileName, const unsigned char *digest)
{
  struct stat fileStat;
  updateMapFileInfo(stat(realFileName, &fileStat) == 0 ? &fileStat : nullptr, digest);
}

void RyMapSimple::updateMapFileInfo(const struct stat *fileStat, const unsigned char *digest)
{
  if (fileStat != nullptr)
    myReadFileStat = *fileStat;
  else
    std::memset(&myReadFileStat, 0, sizeof(myReadFileStat));
  // Source and file name of the identity stay as they were; digest, size and time are new. Without
  // a status the size and time become 0.
  myMapId = identityOfFile(&myReadFileStat, digest);
  myMapId.log("RyMapSimple::updateMapFileInfo");
}

RyMapFileIdentity RyMapSimple::identityOfFile(const struct stat *fileStat,
                                              const unsigned char *digest)
{
  // Stands in for a missing status, giving size 0 and time 0.
  struct stat none = {};
  const struct stat &status = fileStat != nullptr ? *fileStat : none;
  return RyMapFileIdentity(myMapId.getSource(), myMapId.getFileName(), digest,
                           RyMD5Calculator::DIGEST_SIZE, static_cast<long>(status.st_size),
                           status.st_mtime);
}

// ---------------------------------------------------------------------------
// Reading

bool RyMapSimple::readFile(const char *fileName, char *errorBuffer, size_t errorBufferLen,
                           unsigned char *md5DigestBuffer, size_t md5DigestBufferLen)
{
  lock();
  RyTime started;
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';
  const char *givenName = fileName != nullptr ? fileName : "";

  // The old content goes before the file is opened, so a failed read leaves no part of the former
  // map standing.
  myMapInfo->clear();
  myMapObjects->clear();
  myMapSupplement->clear();
  for (auto &entry : myTypeToScanMap)
    entry.second->clear();
  myInactiveInfo->clear();
  myInactiveObjects->clear();
  deleteRemainder();
  dropRenderedFile();
  // Clears the section flags and the data tag of an earlier read, which the checks below rely on,
  // and gives a parser that again waits for a category line.
  reset();
  // The status of the file read: none while no file could be opened.
  std::memset(&myReadFileStat, 0, sizeof(myReadFileStat));

  std::string realFileName = createRealFileName(fileName);
  RyLog::log(RyLog::Normal, "Opening map file %s, given %s", RyLog::escaped(realFileName).c_str(),
             RyLog::escaped(givenName).c_str());
  FILE *file = myFolderLocator ? openInFolder(givenName)
                               : RyUtil::openFile(realFileName.c_str(), "rb", true);
  if (file == nullptr)
  {
    RyLog::log(RyLog::Terse, "Cannot open file '%s'", RyLog::escaped(realFileName).c_str());
    copyToBuffer(errorBuffer, errorBufferLen, "Map invalid: cannot open file '%s'", givenName);
    // Nothing of the line filter or the reserve limits has been set yet, so there is nothing to
    // undo on this way out.
    unlock();
    return false;
  }

  // No count in the header may reserve room for more data than the file holds.
  struct stat fileStat;
  // Without a status the size counts as 0 and no room is reserved ahead.
  long fileSize = fstat(fileno(file), &fileStat) == 0 ? static_cast<long>(fileStat.st_size) : 0;
  // A file of 4,000,000 bytes allows for 1,000,000 points and 500,000 segments. The division is
  // capped at INT_MAX, since the counts are ints.
  int maxPoints = static_cast<int>(std::min<long>(INT_MAX, fileSize / MIN_POINT_LINE_BYTES));
  int maxLines = static_cast<int>(std::min<long>(INT_MAX, fileSize / MIN_LINE_LINE_BYTES));

  // Digest, line count and lists belong to one read and start over together.
  myChecksumCalculator->restart();
  myHeaderLineNum = 0;
  myLastHeaderLine.clear();
  myUnreadLines.clear();
  myUnreadLineCount = 0;
  myDataCountMismatches.clear();
  myLoadingParser->setLineFilter(&myHeaderLineCB);

  // Scans made by a "Sources:" line get the same limits in createScans.
  myReserveLimitPoints = maxPoints;
  myReserveLimitLines = maxLines;
  for (auto &entry : myTypeToScanMap)
    entry.second->setReserveLimits(maxPoints, maxLines);

  // Holds at least one NUL, so that the text below can be read even when the caller gave no error
  // buffer.
  std::vector<char> parserError(errorBufferLen > 0 ? errorBufferLen : 1, '\0');
  bool isParsed = parseHeader(file, givenName, errorBufferLen > 0 ? parserError.data() : nullptr,
                              errorBufferLen);
  // A false result is also the normal end of a header, since the data tag stops the parser. Only
  // without a tag was a line really refused.
  if (!isParsed && myLoadingDataTag.empty())
  {
    // Our handlers give no text of their own: name the line they refused.
    std::string parserText = parserError.data();
    // Blanks or a colon at the end mean that the parser named no reason; then the number and text
    // of the last line take its place, cut at 200 characters.
    while (!parserText.empty() && parserText.back() == ' ')
      parserText.pop_back();
    if ((parserText.empty() || parserText.back() == ':') && errorBufferLen > 0)
    {
      std::string line = myLastHeaderLine.substr(0, myLastHeaderLine.find_first_of("\r\n"));
      if (line.size() > 200)
        line = line.substr(0, 200) + "...";
      copyToBuffer(parserError.data(), parserError.size(), "Line %d: %s", myHeaderLineNum,
                   line.c_str());
    }
    copyToBuffer(errorBuffer, errorBufferLen, "Map invalid: '%s' not a valid map (%s)", givenName,
                 parserError.data());
    RyLog::log(RyLog::Terse, "Could not load map file '%s'", RyLog::escaped(givenName).c_str());
  }
  // Comes second on purpose: for a file without a category this plainer message replaces the one
  // above.
  if (!myIsReadCategory)
  {
    copyToBuffer(errorBuffer, errorBufferLen, "Map invalid, '%s' was not a map file", givenName);
    RyLog::log(RyLog::Terse, "Could not load map file '%s' it was not a recognized map format",
               RyLog::escaped(givenName).c_str());
  }

  // The header was accepted to the end of the file, but no data tag ever came.
  if (isParsed && myIsReadCategory && myLoadingDataTag.empty())
  {
    copyToBuffer(errorBuffer, errorBufferLen, "Map invalid: '%s' has no data section", givenName);
    RyLog::log(RyLog::Terse, "Could not load map file '%s' it has no data section",
               RyLog::escaped(givenName).c_str());
  }
  // A data tag alone is not enough; it also has to belong to a scan of this map.
  bool isOk = myIsReadCategory && myLoadingScan != nullptr;
  if (isOk)
    isOk = readDataSections(file);
  if (isOk)
  {
    // A header whose counts the data does not meet belongs to a file that
    // lost data (most often one cut off): the reader of the map is told.
    for (const std::string &scanType : myScanTypeList)
    {
      RyMapScan *scan = findScan(scanType.c_str());
      if (scan != nullptr)
        scan->listDataCountMismatches(&myDataCountMismatches);
    }
    for (const std::string &text : myDataCountMismatches)
      RyLog::log(RyLog::Terse, "RyMapSimple::readFile() '%s': %s",
                 RyLog::escaped(givenName).c_str(), RyLog::escaped(text).c_str());
  }

  // Comes before the point count is logged, because with several scans that count is taken from
  // the summary.
  updateSummaryScan();
  RyMapScan *countScan = mySummaryScan != nullptr ? mySummaryScan : findScan("");
  RyLog::log(RyLog::Normal, "RyMapSimple::readFile() %s took %i msecs to read map of %i points",
             RyLog::escaped(realFileName).c_str(), started.msecSince(),
             countScan != nullptr ? countScan->getNumPoints() : 0);
  // The status of the file read, not of what its name may lead to now.
  struct stat readStat;
  const bool hasStat = fstat(fileno(file), &readStat) == 0;
  fclose(file);

  // Done after a failed parse as well, so the identity describes the bytes that were read; the
  // file name below is set on success only.
  updateMapFileInfo(hasStat ? &readStat : nullptr, myChecksumCalculator->getDigest());
  copyDigest(myChecksumCalculator->getDigest(), md5DigestBuffer, md5DigestBufferLen);
  // Lines fed later through parseLine must not enter the digest of this file.
  myLoadingParser->setLineFilter(nullptr);
  // Back to -1, so that scans made outside a read get no limits from this file.
  myReserveLimitPoints = -1;
  myReserveLimitLines = -1;

  if (isOk)
  {
    myFileName = givenName;
    RyLog::LogLevel level = myMapChangedHelper->getMapChangedLogLevel();
    RyLog::log(level, "RyMapSimple:: Calling mapChanged()");
    // Runs under the lock that this method holds, and only for a map that was read.
    mapChanged();
    RyLog::log(level, "RyMapSimple:: Finished mapChanged()");
  }
  unlock();
  return isOk;
}

FILE *RyMapSimple::openInFolder(const char *fileName)
{
  std::string name;
  // The locator gives an open folder and the bare name in it. The folder's descriptor is ours and
  // is closed as soon as the file is open.
  const int folder = myFolderLocator(fileName, &name);
  if (folder < 0)
    return nullptr;
  // Never through a link, never blocking on something that is no file.
  int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  close(folder);
  struct stat info;
  // Checked on the open descriptor and not on the name, so what is read is what was checked.
  // Folders, pipes and devices are turned away.
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)))
  {
    close(fd);
    fd = -1;
  }
  if (fd < 0)
    return nullptr;
  // Not blocking was wanted for the open only; reads should wait for their data as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE *file = fdopen(fd, "rb");
  // Without a stream nobody else would close the descriptor.
  if (file == nullptr)
    close(fd);
  return file;
}

bool RyMapSimple::parseHeader(FILE *file, const char *fileName, char *errorBuffer,
                              size_t errorBufferLen)
{
  if (errorBuffer != nullptr && errorBufferLen > 0)
    errorBuffer[0] = '\0';
  myLoadingParser->resetLineNumber();
  char *line = nullptr;
  size_t capacity = 0;
  ssize_t length;
  bool isOk = true;
  // getline makes the buffer grow as needed and reuses it, so it is freed once after the loop.
  // Reaching the end of the file leaves isOk true; a refused line or a data tag makes it false.
  while (isOk && (length = getline(&line, &capacity, file)) >= 0)
  {
    if (static_cast<size_t>(length) <= MAX_LINE_PIECE)
    {
      isOk = myLoadingParser->parseLine(line, errorBuffer, errorBufferLen);
      continue;
    }
    // Too long for the line buffer: its pieces would read as lines of their
    // own.  The whole line enters the digest, nothing of it is parsed, and
    // the parser counts it, so that later lines keep their numbers.
    appendToDigest(line, static_cast<size_t>(length));
    RyLog::log(RyLog::Terse,
               "RyMapSimple::readFile() line %d of '%s' is too long to read (%i characters), skipped",
               myHeaderLineNum + 1, RyLog::escaped(fileName).c_str(), static_cast<int>(length));
    // The line has not been counted yet, hence the 1 added to the number.
    noteUnreadLine(myHeaderLineNum + 1, line, static_cast<size_t>(length));
    char empty[1] = {'\0'};
    // An empty line runs through the filter like any other: it raises the line count and adds
    // nothing to the digest, which already has the long line's text.
    myLoadingParser->parseLine(empty, nullptr, 0);
  }
  free(line);
  return isOk;
}

void RyMapSimple::appendToDigest(char *text, size_t length)
{
  // In the pieces a line buffer of LINE_BUFFER_SIZE takes, each up to a NUL
  // byte it may hold, as every other line enters the digest.
  for (size_t start = 0; start < length; start += MAX_LINE_PIECE)
  {
    // A line of 25,000 characters enters in pieces of 9999, 9999 and 5002.
    size_t end = std::min(length, start + MAX_LINE_PIECE);
    // A NUL is set behind each piece for the call and the byte is put back afterwards. For the
    // last piece that is text[length], so the text needs one byte beyond its length, which the NUL
    // from getline provides.
    char saved = text[end];
    text[end] = '\0';
    myChecksumCalculator->append(text + start);
    text[end] = saved;
  }
}

bool RyMapSimple::readDataSections(FILE *file)
{
  // The data sections are the bulk of a file: read them in large blocks,
  // feed the digest a block at a time and parse each line in place.
  std::vector<char> buffer(READ_CHUNK_SIZE + MAX_LINE_PIECE + 2);
  // The buffer holds a leftover of up to one piece and a full chunk behind it, with spare bytes
  // where a NUL can be set after the last character.
  char *buf = buffer.data();
  size_t have = 0;
  bool isEof = false;
  // Inside a line too long for the line buffer, which is skipped whole.
  bool isSkippingLine = false;
  // The number of the line last read: the header counted the data tag.
  int lineNumber = myHeaderLineNum;
  bool isTagChar[256] = {false};
  for (const auto &entry : myDataTagToScanTypeMap)
  {
    // Marks the first letters of all tags in both cases, so that a data line that starts with a
    // digit is passed by one table look-up and not compared with every tag.
    unsigned char c = static_cast<unsigned char>(entry.first[0]);
    isTagChar[static_cast<unsigned char>(tolower(c))] = true;
    isTagChar[static_cast<unsigned char>(toupper(c))] = true;
  }

  while (true)
  {
    // Reads on only when no more than one piece is left, so the new chunk fits. Before the end of
    // the file there is then either a whole piece to work on or a wait for more.
    if (!isEof && have <= MAX_LINE_PIECE)
    {
      size_t got = fread(buf + have, 1, READ_CHUNK_SIZE, file);
      // Only a read that gives nothing counts as the end; a short one is simply followed by
      // another.
      if (got == 0)
      {
        isEof = true;
        if (ferror(file))
          RyLog::log(RyLog::Normal, "RyMapSimple::readFile() error reading map data: %s",
                     std::strerror(errno));
      }
      have += got;
    }
    if (have == 0)
      break;

    // A NUL byte ends what its line gives the digest; without one, the
    // digest takes the whole block at once.
    bool hasNul = std::memchr(buf, '\0', have) != nullptr;
    size_t pos = 0;
    bool isStopped = false;
    // Points in their usual form, "x y" and a line break, are taken in one
    // pass; anything else goes the general way below, which reads them the
    // same.
    while (pos < have && !isStopped)
    {
      // Blocks with a NUL go the general way, because their digest is fed line by line. So do
      // segments and the rest of a line being skipped.
      if (!hasNul && !myIsLoadingLines && !isSkippingLine)
      {
        int x;
        int y;
        const char *next = parseUsualPoint(buf + pos, buf + have, &x, &y);
        if (next != nullptr)
        {
          // The point is stored without a copy of its text. Its bytes reach the digest later, with
          // the whole block up to pos.
          myLoadingScan->loadDataPoint(x, y);
          pos = static_cast<size_t>(next - buf);
          ++lineNumber;
          continue;
        }
      }
      // Cut the next line; a piece is at most MAX_LINE_PIECE characters, as
      // a line buffer of LINE_BUFFER_SIZE would take it.
      size_t limit = std::min(have - pos, MAX_LINE_PIECE);
      // Three cases follow: a line break ends the line; a full piece or the end of the file ends
      // it without one; otherwise the line goes on in data not yet read, and the loop stops to
      // fetch more.
      const char *newline = static_cast<const char *>(std::memchr(buf + pos, '\n', limit));
      size_t end;
      if (newline != nullptr)
        end = static_cast<size_t>(newline - buf) + 1;
      else if (limit == MAX_LINE_PIECE || isEof)
        end = pos + limit;
      else
        break;

      char *line = buf + pos;
      size_t lineLen = end - pos;
      // A full piece without a line break counts as a line end only when it is also the last text
      // of the file.
      bool isLineEnd = buf[end - 1] == '\n' || (isEof && end == have);
      if (hasNul)
      {
        // The byte behind the line is saved, replaced by a NUL for the digest and put back, since
        // it is the first of the next line.
        char afterPiece = buf[end];
        buf[end] = '\0';
        myChecksumCalculator->append(line);
        buf[end] = afterPiece;
        // What stands behind a NUL is left out of the parsing, as it was left out of the digest.
        lineLen = strnlen(line, lineLen);
      }
      size_t pieceStart = pos;
      pos = end;
      // A line of 25,000 characters comes here as three pieces: the first is noted, the second
      // passed over, and the third, which has the line end, stops the skipping. The line number
      // rises once.
      if (isSkippingLine || !isLineEnd)
      {
        if (!isSkippingLine)
        {
          RyLog::log(RyLog::Terse,
                     "RyMapSimple::readFile() a data line is too long to read (more than %i characters), skipped",
                     static_cast<int>(MAX_LINE_PIECE));
          noteUnreadLine(lineNumber + 1, line, lineLen);
        }
        isSkippingLine = !isLineEnd;
        if (isLineEnd)
          ++lineNumber;
        continue;
      }
      ++lineNumber;
      // Happens when the line begins with a NUL, so there is no text to read.
      if (lineLen == 0)
        continue;

      if (isTagChar[static_cast<unsigned char>(line[0])])
      {
        std::string tagLine(line, lineLen);
        bool isLineData = false;
        RyMapScan *scan = findScanWithDataKeyword(tagLine.c_str(), lineLen, &isLineData);
        // A tag ends the section before it; the lines that follow go to this scan until the next
        // tag.
        if (scan != nullptr)
        {
          RyLog::log(RyLog::Verbose,
                     "RyMapSimple::readFile() found scan type %s for data tag %s (is line = %i)",
                     RyLog::escaped(scan->getScanType()).c_str(), RyLog::escaped(tagLine).c_str(),
                     isLineData ? 1 : 0);
          myLoadingScan = scan;
          myIsLoadingLines = isLineData;
          continue;
        }
        // The line is a known tag, but its scan is gone. Reading on would put its data into the
        // scan before it, so the read stops and fails.
        for (const auto &entry : myDataTagToScanTypeMap)
          if (strncasecmp(entry.first.c_str(), line, std::min(lineLen, entry.first.size())) == 0)
            isStopped = true;
        if (isStopped)
        {
          RyLog::log(RyLog::Normal,
                     "RyMapSimple::readFile() cannot find scan for data tag %s (is line = %i)",
                     RyLog::escaped(tagLine).c_str(), isLineData ? 1 : 0);
          break;
        }
      }

      bool isLoaded;
      if (isLastLineCut(line, lineLen, isEof && pieceStart + lineLen >= have))
      {
        // The last line of a file need not end in a line break; but when
        // the header's count says data is missing, the file was cut off
        // and this line most likely inside: its numbers cannot be trusted.
        if (myLoadingScan->isDataCountRead(myIsLoadingLines) &&
            !myLoadingScan->isOneShortOfDataCount(myIsLoadingLines))
        {
          noteUnreadLine(lineNumber, line, lineLen, CUT_LINE_NOTE);
          continue;
        }
        std::string lastLine(line, lineLen);
        // Adds the missing line break, so that the loader gets the line in the same form as all
        // the others.
        lastLine += '\n';
        isLoaded = myLoadingScan->loadDataLine(lastLine.c_str(), lastLine.size(), myIsLoadingLines);
      }
      else
      {
        isLoaded = myLoadingScan->loadDataLine(line, lineLen, myIsLoadingLines);
      }
      if (!isLoaded && myIsLoadingLines)
      {
        std::string text(line, lineLen);
        RyLog::log(RyLog::Normal, "RyMapSimple::readFile() error reading line data '%s'",
                   RyLog::escaped(text).c_str());
      }
      // A blank line holds no data to lose.
      const bool isBlank = std::all_of(
        line, line + lineLen, [](char c) { return isspace(static_cast<unsigned char>(c)) != 0; });
      if (!isLoaded && !isBlank)
        noteUnreadLine(lineNumber, line, lineLen);
    }

    // pos stands behind the last line handled, so each byte enters the digest once and an
    // unfinished line waits for the next round. In a block with a NUL the lines have been digested
    // one by one already.
    if (!hasNul && pos > 0)
    {
      char saved = buf[pos];
      buf[pos] = '\0';
      myChecksumCalculator->append(buf);
      buf[pos] = saved;
    }
    if (isStopped)
      return false;

    // Brings the unfinished line to the front, where the next chunk is read in behind it.
    std::memmove(buf, buf + pos, have - pos);
    have -= pos;
    if (isEof && have == 0)
      break;
  }
  RyLog::log(RyLog::Verbose, "RyMapSimple::readFile() end of file found");
  return true;
}

void RyMapSimple::noteUnreadLine(int lineNumber, const char *text, size_t length,
                                 const char *note)
{
  // Counts every unread line, while only the first MAX_UNREAD_LINES are kept as text, so a badly
  // broken file cannot fill the memory with messages.
  ++myUnreadLineCount;
  if (static_cast<int>(myUnreadLines.size()) >= MAX_UNREAD_LINES)
    return;
  std::string shown(text, strnlen(text, length));
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
    shown.pop_back();
  if (shown.size() > 200)
  {
    // Between two letters of a UTF-8 text, not inside one: a byte that
    // continues a letter (10xxxxxx) goes with the rest of it.
    size_t cut = 200;
    // Three steps back are enough, since a UTF-8 letter has at most four bytes. For a letter in
    // bytes 199 to 201 the byte at 200 continues it, so the cut moves to 199, in front of the
    // letter.
    while ((cut > 197) && ((static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80))
      --cut;
    shown = shown.substr(0, cut) + "...";
  }
  myUnreadLines.push_back("Line " + std::to_string(lineNumber) + ": " + shown +
                          (note != nullptr ? note : ""));
}

bool RyMapSimple::isLastLineCut(const char *line, size_t lineLen, bool isLastInFile)
{
  // Only the last line of a file can come without a line break here, because unfinished pieces of
  // long lines are skipped before this is asked.
  return isLastInFile && lineLen > 0 && line[lineLen - 1] != '\n';
}

std::list<std::string> RyMapSimple::getDataCountMismatches() { return myDataCountMismatches; }

std::list<std::string> RyMapSimple::getUnreadLines() { return myUnreadLines; }

// May be larger than the number of lines that getUnreadLines gives.
int RyMapSimple::getUnreadLineCount() { return myUnreadLineCount; }

bool RyMapSimple::parseLine(char *line)
{
  if (line == nullptr)
    return false;
  // For a map fed line by line. False does not always mean a bad line: the handler of a data tag
  // gives false as well.
  return myLoadingParser->parseLine(line, nullptr, 0);
}

void RyMapSimple::parsingComplete()
{
  // To be called after the last line given to parseLine, so that the callbacks run once for the
  // whole map and not line by line.
  lock();
  mapChanged();
  unlock();
}

bool RyMapSimple::isPointsSectionRead() { return myIsReadPoints; }
bool RyMapSimple::isLinesSectionRead() { return myIsReadLines; }

// ---------------------------------------------------------------------------
// Files, directories, flags

struct stat RyMapSimple::getReadFileStat() { return myReadFileStat; }

bool RyMapSimple::getMapId(RyMapFileIdentity *mapIdOut, bool isInternalCall)
{
  if (mapIdOut == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyMapSimple::getMapId() map ID parameter is null");
    return false;
  }
  // Locks for the copy unless the caller already holds the lock, as with the other internal calls.
  if (!isInternalCall)
    lock();
  *mapIdOut = myMapId;
  if (!isInternalCall)
    unlock();
  return true;
}

const char *RyMapSimple::getBaseDirectory() { return myBaseDirectory.c_str(); }

void RyMapSimple::setBaseDirectory(const char *baseDirectory)
{
  myBaseDirectory = baseDirectory != nullptr ? baseDirectory : "";
  // The parser has a base directory of its own, which would otherwise stay the old one until the
  // next reset.
  if (myLoadingParser != nullptr)
    myLoadingParser->setBaseDirectory(myBaseDirectory.c_str());
}

const char *RyMapSimple::getTempDirectory()
{
  // Null means that no temporary folder is in use, and set relies on that to leave its own setting
  // alone.
  return myIsWriteToTempFile ? myTempDirectory.c_str() : nullptr;
}

void RyMapSimple::setTempDirectory(const char *tempDirectory)
{
  if (tempDirectory == nullptr)
  {
    myIsWriteToTempFile = false;
    myTempDirectory.clear();
    return;
  }
  myIsWriteToTempFile = true;
  myTempDirectory = tempDirectory;
  // The path always ends in a separator, so a file name can be put directly behind it.
  RyUtil::ensureTrailingSeparator(myTempDirectory);
  RyUtil::normalizeSeparators(myTempDirectory);
}

std::string RyMapSimple::createRealFileName(const char *fileName)
{
  return resolveMapFileName(myBaseDirectory.c_str(), fileName, myIsIgnoreCase);
}

const char *RyMapSimple::getFileName() { return myFileName.c_str(); }

void RyMapSimple::setSourceFileName(const char *sourceName, const char *fileName,
                                    bool isInternalCall)
{
  if (!isInternalCall)
    lock();
  myMapId.setSource(sourceName);
  std::string name = fileName != nullptr ? fileName : "";
  // The identity holds the name relative to the base directory: with the base "/maps",
  // "/maps/a/b.map" becomes "a/b.map". A name from elsewhere is kept whole.
  if (!myBaseDirectory.empty() && name.compare(0, myBaseDirectory.size(), myBaseDirectory) == 0)
  {
    std::string stripped = name.substr(myBaseDirectory.size());
    // A base directory without a trailing separator leaves one in front.
    while (!stripped.empty() && (stripped[0] == '/' || stripped[0] == '\\'))
      stripped.erase(0, 1);
    RyLog::log(RyLog::Normal, "RyMapSimple::setSourceFileName(%s, %s) stripped base dir = %s",
               RyLog::escaped(sourceName).c_str(), RyLog::escaped(name).c_str(),
               RyLog::escaped(stripped).c_str());
    name = stripped;
  }
  myMapId.setFileName(name.c_str());
  if (!isInternalCall)
    unlock();
}

bool RyMapSimple::refresh()
{
  RyLog::log(RyLog::Terse, "RyMapSimple::refresh() not implemented");
  return true;
}

void RyMapSimple::setStoredFlag(bool isStored) { myIsStoredFlag = isStored; }
bool RyMapSimple::getStoredFlag() { return myIsStoredFlag; }
void RyMapSimple::setIgnoreCase(bool isIgnoreCase) { myIsIgnoreCase = isIgnoreCase; }
bool RyMapSimple::getIgnoreCase() { return myIsIgnoreCase; }

void RyMapSimple::setQuiet(bool isQuiet)
{
  // Remembered as well as passed on, because each reset makes a new parser and sets it from this
  // member.
  myIsQuiet = isQuiet;
  if (myLoadingParser != nullptr)
    myLoadingParser->setQuiet(isQuiet);
}
