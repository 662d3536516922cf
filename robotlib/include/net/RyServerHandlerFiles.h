#ifndef RYSERVERHANDLERFILES_H
#define RYSERVERHANDLERFILES_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyMutex.h"
#include "RyTempFile.h"
#include "RyTime.h"

class RyNetPacket;
class RyServerBase;
class RyServerClient;

/// The file services of our robot server, confined to one base folder:
/// directory listings ("getDirListing", "getDirListingMultiplePackets"),
/// downloads ("getFile", "getFileWithTimestamp"), uploads ("putFile",
/// "putFileInterleaved", "putFileWithTimestamp",
/// "putFileWithTimestampInterleaved"), deletion ("deleteFile") and
/// "getDefaultUploadDownloadDir" (one string: the default folder as a
/// path a peer may name, that is the empty path, the base folder's top).
///
/// Every path a peer names is relative to the base folder: absolute paths,
/// ".." and control characters are refused, and so is any path that leads
/// outside the base folder. A path is walked from a descriptor of the base
/// folder one name at a time, never letting the system follow a link: a link
/// met on the way is read and its text walked in its place (from the base
/// folder when it is absolute, which must then name a place inside it), so
/// links inside the base folder are followed, while one that leads out of it
/// is refused however it was swapped in; what is opened, created, renamed or
/// removed is named in the folder the walk ended in (the *at calls on its
/// descriptor), never by a path walked again. Names starting with "." are
/// neither listed, served, written nor deleted, in any part of a path and
/// wherever a link leads: they are hidden files and the temporary files of
/// uploads under way. An upload is written to a temporary file beside its
/// target and renamed into place only when its end arrives; a cancelled,
/// failed or abandoned upload leaves the old file intact; the temporary
/// files of a server that ended during uploads are removed when the next one
/// starts. Downloads go out a few chunks per server cycle, as the client's
/// connection takes them.
///
/// One client cannot take the server from the others: it has at most one
/// download, one listing and one upload under way, each holding one
/// descriptor (an upload two: its file and its folder); further downloads and listings wait their turn in the
/// client's queue (MAX_WAITING_DOWNLOADS, MAX_WAITING_LISTINGS), and beyond
/// that they are refused with RETURN_BUSY. A listing is read in shares of
/// a few entries: one as its request is read, when the client has no other
/// under way, so that a small folder is answered at once (such shares for
/// so long in a turn by the server's clock, setListingTime); the rest at
/// the end of each turn of the server's loop, taken in turn with the other
/// clients' listings, at most a bounded number of entries per client and
/// turn, and all of them together for as long again at most, the next
/// turn beginning where that time ran out. A share ends by that clock too,
/// whatever its entries cost: once its looks at entries have cost more
/// than a share of plain ones (a link's is a walk), the clock is looked at
/// after each; and a walk goes through MAX_WALK_STEPS names at most. So a
/// folder of 100,000 files goes out in slices, many clients listing it
/// cost each turn no more than those times, and every listing under way
/// moves on within a round of them. Transfers leave a
/// reserve of descriptors free for accepting and logging in: a file or
/// folder is opened only while the descriptors below the limit less the
/// reserve are not all taken; otherwise the request waits (an upload too:
/// its client's requests are not read meanwhile, see
/// RyServerClient::holdRequests). A listing keeps its folder open between
/// its shares only while the descriptors below the limit less twice the
/// reserve are not all taken and no transfer waits for one: otherwise it
/// gives it back, and opens it again for its next share, walked again from
/// the base folder and known as the same folder by its device, inode and
/// (where the file system keeps it) birth, or the listing ends there; it
/// goes on where the system's place in the folder stood (a place that
/// stays across opens, as on every file system that can be shared over
/// NFS). What a listing under way holds (its entries gathered for its
/// packet, a packet's room) counts against its client's bounds as a reply
/// does (RyServerClient::holdForWork): it begins only where that has room,
/// and one in several packets that finds none sends what it has and lets
/// it go until room is made. The commands are
/// one-shot: a periodic request for any of them is refused. Lines a client
/// can repeat are logged through the server's limiters of its peers
/// (RyServerClient::allowPeerLine, allowActivityLine): refusals and
/// failures once per interval per address, transfers a few per interval,
/// each with the count of those left out.
///
/// Listing and downloading are in the command group "FileDownloading",
/// uploading and deleting in "FileUploading": with a user file, a user
/// needs those groups.
///
/// Handlers and the cycle run in the server's loop thread.
/// The server keeps the handlers it was given: close the server (or stop
/// its loop) before this object goes, and let this object go before the
/// server does.
class RyServerHandlerFiles
{
public:
  /// Return codes of listings, downloads and deletes, as clients word them
  /// ("Access to folder ... is not allowed", "File ... does not exist",
  /// "The file name ... was invalid", "Error reading file ...").
  enum ReturnCode
  {
    RETURN_OK = 0,
    RETURN_NOT_ALLOWED = 1, ///< the path leads outside the base folder
    RETURN_NOT_FOUND = 2,   ///< no such file or directory, or it cannot be opened
    RETURN_BAD_NAME = 3,    ///< absolute, a name starting with "." (".." too), control
                            ///< characters, or a folder given as a file
    RETURN_IO_ERROR = 4,    ///< reading (or deleting) failed
    RETURN_BUSY = 5         ///< too many requests of the client wait already
  };
  /// Return codes of uploads: a table of their own, as clients word them.
  enum UploadCode
  {
    UPLOAD_OK = 0,
    UPLOAD_NOT_ALLOWED = 2, ///< the folder lies outside the base folder
    UPLOAD_NO_FOLDER = 3,   ///< the folder does not exist
    UPLOAD_BAD_NAME = 4,    ///< absolute, a name starting with "." (".." too), control
                            ///< characters, a folder's name, a name ending in "/" or one
                            ///< longer than the folder takes
    UPLOAD_TEMP_ERROR = 5,  ///< the temporary file could not be made or written (or a chunk was
                            ///< out of order)
    UPLOAD_SAVE_ERROR = 6,  ///< the complete file could not be put in place
    UPLOAD_BUSY = 7,        ///< another client is uploading the same file
    UPLOAD_TIMED_OUT = 8,   ///< the upload stalled and was dropped
    UPLOAD_GO_AHEAD = 10    ///< interleaved upload: send the next chunk
  };
  /// What a path given by a peer amounts to (walkPath).
  enum PathCheck
  {
    PATH_OK,
    PATH_BAD_NAME,    ///< absolute, a name starting with "." (".." too), control characters,
                      ///< or (for writing) a folder or link
    PATH_NOT_ALLOWED, ///< it, or its folder, lies outside the base folder
    PATH_NO_FOLDER,   ///< its folder does not exist
    PATH_NOT_A_FOLDER ///< its folder is a file: nothing there can be read or written
  };

  /// Downloads, and listings, of one client that wait behind the one
  /// under way at most.
  static constexpr int MAX_WAITING_DOWNLOADS = 64;
  static constexpr int MAX_WAITING_LISTINGS = 8;
  /// Folder entries one client's listings read per turn of the server's
  /// loop at most.
  static constexpr int LISTING_ENTRIES_PER_TURN = 1000;
  /// Folder entries a listing reads in one share, before the next client's
  /// listing has its share and the turn's time is looked at.
  static constexpr int LISTING_ENTRIES_PER_SHARE = 64;
  /// Past the room of its packet, a listing in one packet only counts the
  /// files that follow: a share then reads as many as this many shares
  /// would (what the system's reading of a folder costs for each entry
  /// grows when it is done a little at a time for many listings).
  static constexpr int LISTING_COUNTED_SHARES = 4;
  /// Names one walk goes through at most, those of the links it follows
  /// counted in (a step up to a folder no longer as it was entered counts
  /// the walk again from the base folder): beyond it the path is refused
  /// as one leading nowhere.
  static constexpr int MAX_WALK_STEPS = 4096;

  RyServerHandlerFiles(RyServerBase *server, const char *baseDirectory);
  virtual ~RyServerHandlerFiles();
  RyServerHandlerFiles(const RyServerHandlerFiles &) = delete;
  RyServerHandlerFiles &operator=(const RyServerHandlerFiles &) = delete;

  /// The base folder as given, with a trailing "/".
  const char *getBaseDirectory() const { return myBaseDirectory.c_str(); }
  /// Removes the temporary files that uploads cut short by an end of the
  /// server (a crash, a kill) left in the base folder and the folders below
  /// it: only names of the temporary files' form, only regular files of
  /// this process's user, never through links, and not those another
  /// server is still writing. Done once at construction; the number removed.
  int removeStaleTempFiles();
  /// Milliseconds an upload may wait for its next packet (60 s).
  void setUploadTimeout(int msecs);
  /// Descriptors that transfers leave free (64 by default).
  void setDescriptorReserve(int reserve);
  /// The descriptor limit reckoned with; 0 (the default): the process's
  /// own (RLIMIT_NOFILE).
  void setDescriptorLimit(int limit);
  /// Whether a transfer may open one more file now: the lowest free
  /// descriptor lies below the limit less the reserve.
  bool descriptorToSpare();
  /// Logs the refusal of a request ("listing", "download", "upload",
  /// "deletion") of that name: per client's address and kind at most once
  /// per interval, with the count of those left out (the server's peer log,
  /// RyServerClient::allowPeerLine).
  void logRefusal(RyServerClient *client, const char *what, const char *name, int code);
  /// The line of a descriptor shortage is logged at most once per interval
  /// (5 s).
  void setRepeatLogInterval(int msecs);
  /// How long, by the server's clock (RyServerBase::setClock), the listings
  /// under way are read in one turn at most (20 ms, as long as the turn's
  /// pass reads requests): once a share has taken the turn past it, the
  /// rest wait for the next turn, which begins with them. The shares read
  /// as requests are (see the class) take as long again at most.
  void setListingTime(int ms);
  /// Where a peer's path leads, walked from the base folder (see the class).
  struct Walk
  {
    Walk() = default;
    ~Walk();
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;
    /// Opens the target read-only (flags may add O_DIRECTORY), never
    /// through a link nor blocking on what is no file, and only while it is
    /// still the file info tells of: the descriptor (the caller's), or -1.
    int open(int flags = 0) const;
    /// The target's path below the base folder, as walked: the real
    /// folders' names, then its name.
    std::string walked() const;

    int folder = -1;                  ///< the folder holding the target (owned)
    std::vector<std::string> folders; ///< that folder below the base folder, name by name
    std::string name;                 ///< the target's name in it; "" for that folder itself
    bool exists = false;              ///< reading: the target exists, and info tells
                                      ///< what it is (never a link)
    struct stat info = {};
    int links = 0;                    ///< links followed on the way
    int steps = 0;                    ///< names gone through (see MAX_WALK_STEPS)
    /// What the base folder and each of folders were as the walk entered
    /// them: a step up goes to the folder's own ".." only while that is
    /// still the folder the walk came from.
    std::vector<struct stat> entered;
  };
  /// Walks a peer's path. forWriting: the last name is not followed (a link
  /// or a folder there is refused, as is a name longer than the folder
  /// takes) and need not exist, but every folder before it must. Reading:
  /// a link at the end is followed too, and the target is looked at
  /// (Walk::info) but not opened (Walk::open). The reason of a refusal, or
  /// PATH_OK.
  PathCheck walkPath(const char *peerPath, bool forWriting, Walk *walk);

  void netGetDirListing(RyServerClient *client, RyNetPacket *packet);
  void netGetDirListingMultiplePackets(RyServerClient *client, RyNetPacket *packet);
  void netGetFile(RyServerClient *client, RyNetPacket *packet);
  void netGetFileWithTimestamp(RyServerClient *client, RyNetPacket *packet);
  void netPutFile(RyServerClient *client, RyNetPacket *packet);
  void netDeleteFile(RyServerClient *client, RyNetPacket *packet);
  void netGetDefaultUploadDownloadDir(RyServerClient *client, RyNetPacket *packet);
  /// Sends the next chunks of the downloads and drops stalled uploads.
  void cycle();
  void clientRemoved(RyServerClient *client);

protected:
  struct Download
  {
    FILE *file = nullptr;
    std::string name;
    // Waiting: the path checked when its turn comes (and whether the
    // request was readable at all).
    bool badPacket = false;
    uint16_t command = 0;
    bool withTimestamp = false;
    int32_t timestamp = 0;
    // Sent so far, and the file that is sent (while its descriptor was
    // given back because its client read nothing and others waited for
    // one: parked, opened again where it stood once the client reads).
    long long offset = 0;
    struct stat identity = {};
    // Whether a write after the file was opened shows in its identity (see
    // RyFileStatus::isLookTelling): if not, a parked download cannot go on.
    bool isIdentityTelling = false;
    bool parked = false;
  };
  /// What tells a folder from any that takes its place: its device, its
  /// inode and, where the file system keeps it, its birth.
  struct FolderIdentity
  {
    dev_t device = 0;
    ino_t inode = 0;
    bool hasBirth = false;
    long long birthSeconds = 0;
    long birthNanoseconds = 0;
  };
  /// A listing asked for, under way or waiting.
  struct Listing
  {
    std::string dirName;
    uint16_t command = 0;
    bool multiplePackets = false;
    bool badPacket = false;
    // Under way once its folder was first opened: the folder's path below
    // the base folder as walked, and what it is, so that the folder opened
    // again for a later share is the one the listing began with.
    bool started = false;
    std::string walked;
    FolderIdentity identity;
    // The folder while it is open (-1: given back until the next share);
    // the system's place in it after the last entry taken, where the next
    // share goes on, and where the descriptor stands.
    int fd = -1;
    long long position = 0;
    long long fdPosition = 0;
    // The entries gathered, as the packet holds them: in several packets,
    // those of the next packet; in one, the folders from the front and the
    // files from the back (the last one read first). Their bytes and
    // counts, whether a packet went out, and (one packet) how many did not
    // fit.
    std::vector<char> gathered;
    int dirBytes = 0;
    int fileBytes = 0;
    int dirCount = 0;
    int fileCount = 0;
    bool sentOne = false;
    long dropped = 0;
    // What it holds against its client's bounds (0: nothing), and the
    // size of the records the system gives for its folder, as seen.
    long held = 0;
    long recordBytes = 0;
    long records = 0;
    long largestRecord = 0;
  };
  struct Upload
  {
    std::unique_ptr<RyTempFile> file;
    std::string name;
    // The target's path below the base folder, as walked.
    std::string walked;
    uint16_t command = 0;
    bool interleaved = false;
    time_t timestamp = -1;
    RyTime lastPacket;
    // Waiting for a descriptor, its file not made yet (its client's
    // requests held meanwhile).
    bool waiting = false;
  };

  void listing(RyServerClient *client, RyNetPacket *packet, bool multiplePackets);
  // The turn's shares of the listings under way (see the class); giveBack:
  // a transfer waited for a descriptor since the last turn.
  void continueListings(bool giveBack);
  // The server's clock (RyServerBase::getClockMs), or 0 without a server.
  long long clockMs();
  // Whether a share of a listing may be read as its request is: such
  // shares take as long in a turn as the turn's shares of the listings
  // under way may (setListingTime), counted from the first.
  bool atOnceTimeLeft();
  // Reads at most so many more entries of the client's listing (opening its
  // folder first), or as many as counted where they are files only counted
  // (see LISTING_COUNTED_SHARES), and sends what it can; *read counts the
  // entries read. Once its looks have cost more than a share of plain
  // entries, the clock is looked at after each: at deadline (the server's
  // clock; negative: none) the share ends, and *timeUp says so. True when
  // the listing is done (sent or refused), false when it goes on later.
  bool continueListing(RyServerClient *client, Listing *listing, int entries, int counted,
                       long long deadline, int *read, bool *timeUp);
  // Whether the listing may have a share now (see the class): a listing
  // holding nothing takes a packet's room where its client has it; one in
  // several packets that finds no room for its next packet sends what it
  // gathered and lets go of the room.
  bool mayShare(RyServerClient *client, Listing *listing);
  // Opens the listing's folder: the first time, answering a refusal;
  // again, the same folder, or the listing ends where it stood. 1: open;
  // 0: no descriptor to spare yet; -1: answered.
  int openListingFolder(RyServerClient *client, Listing *listing);
  // Reads the next records of the listing's folder (about as many as
  // wanted) into myRecords: their bytes, 0 at the folder's end, or -1.
  long readRecords(Listing *listing, int wanted);
  static bool identityOf(int fd, FolderIdentity *identity);
  static bool isSameFolder(const FolderIdentity &a, const FolderIdentity &b);
  // Sends the entries gathered for a multi-packet listing as one packet.
  void flushListing(RyServerClient *client, Listing *listing);
  // Sends what is left of a listing whose folder has no more entries (or
  // is no longer there) and lets go of what it holds.
  void finishListing(RyServerClient *client, Listing *listing);
  // Closes the listing's folder until its next share.
  void giveBackFolder(Listing *listing);
  // Whether a listing keeps its folder until its next share (see the
  // class): keepBelow, the descriptors below which it may.
  bool keepsFolder(const Listing &listing, long long keepBelow, bool giveBack);
  long long listingKeepBelow();
  // Lets go of all a listing holds (its folder, its entries, their room).
  void releaseListing(RyServerClient *client, Listing *listing);
  // The descriptor limit reckoned with (setDescriptorLimit).
  long long descriptorLimit();
  // Makes the temporary file of an upload (its path walked again): an
  // upload code, or -1 while no descriptor is to spare.
  int openUpload(RyServerClient *client, Upload *upload);
  // Opens the file of a download that waited; RETURN_OK, a refusal code,
  // or -1 when no descriptor is to spare yet.
  int openDownload(RyServerClient *client, Download *download);
  void startDownload(RyServerClient *client, RyNetPacket *packet, bool withTimestamp);
  // Sends one download packet; false when the file is done (or failed).
  bool sendChunk(RyServerClient *client, Download *download);
  void sendCode(RyServerClient *client, uint16_t command, uint16_t code, const char *name);
  /// Whether a line of the client's transfers is logged now (see
  /// RyServerClient::allowActivityLine).
  bool allowActivityLine(RyServerClient *client, const char *kind, std::string *more);
  void closeDownload(Download *download);
  /// A walk's step to the folder above: PATH_NOT_ALLOWED above the base
  /// folder.
  PathCheck leaveFolder(Walk *walk);
  /// Reads the link of that name in the walk's folder and puts the names of
  /// its text before the pending ones (an absolute one from the base folder,
  /// which it must lie in).
  PathCheck followLink(Walk *walk, const std::string &name, std::deque<std::string> *pending);
  /// Whether another client is uploading to that path below the base
  /// folder, as walked (data mutex held).
  bool isUploadingElsewhere(RyServerClient *client, const std::string &walked);

  RyServerBase *myServer;
  std::string myBaseDirectory;
  std::string myRealBase;
  // The base folder as given, when absolute (a link's absolute text may
  // name it so), without a trailing "/".
  std::string myAbsoluteBase;
  // The base folder, open for the lifetime of the handler: every path is
  // walked from it.
  int myBaseFd = -1;
  int myUploadTimeout = 60000;
  RyMutex myDataMutex;
  // Per client in the order asked: the first is under way (its file open
  // once it could be opened), the others wait without a descriptor.
  std::multimap<RyServerClient *, Download> myDownloads;
  // Per client: the first under way, the others waiting.
  std::map<RyServerClient *, std::deque<Listing>> myListings;
  // The client whose listing has the first share of the next turn (the one
  // after the share that took the last turn's time), and that time.
  RyServerClient *myNextLister = nullptr;
  int myListingMs = 20;
  // When the first share of a listing read as its request was (see
  // listing()) began since the listings were last read in turn; -1: none.
  long long myAtOnceBegan = -1;
  int myDescriptorReserve = 64;
  int myDescriptorLimit = 0;
  // A transfer found no descriptor to spare since the last cycle.
  bool myDescriptorsShort = false;
  // The records of a folder's entries the system gave in a share (loop
  // thread, under the data mutex; what is left at a share's end is read
  // again by the listing's next).
  std::vector<char> myRecords;
  RyLogLimiter myDescriptorLog{5000};
  std::map<RyServerClient *, Upload> myUploads;

  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myGetDirListingCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myGetDirListingMultipleCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myGetFileCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myGetFileWithTimestampCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myPutFileCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myDeleteFileCB;
  RyFunctor2C<RyServerHandlerFiles, RyServerClient *, RyNetPacket *> myGetDefaultDirCB;
  RyFunctorC<RyServerHandlerFiles> myCycleCB;
  RyFunctor1C<RyServerHandlerFiles, RyServerClient *> myClientRemovedCB;
};

#endif
