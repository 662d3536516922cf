// The preference base: reading and saving a group in a temporary settings
// store, the entry operations, the former organisation domain, ini storage
// and failed saves.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQEnv.h"
#include "RyQUserPrefs.h"

namespace {

// Drives the preference base class through a small subclass that holds one value of each kind,
// against settings files in a temporary directory. Values are written with saveState() and checked
// through a separately opened QSettings, or put there first and then read with readState().
// Storage type, ini names and former domain are static, and the environment object is shared, so
// the fixture sets them back around each test. The later tests change these settings to move the
// store, merge in an older one or make a save fail.
const char *const ORGANIZATION = "example.org";
const char *const FORMER_ORGANIZATION = "old.example.org";
const char *const APP_NAME = "PrefsTest";

/// A set of every kind of value, kept under "/TestPrefs".
class TestPrefs : public RyQUserPrefs
{
public:
  // Reading in the constructor works because the member defaults are already set and serve as
  // fallbacks. Virtual calls made here reach the overrides of this class, but would not reach
  // those of a class derived from it.
  explicit TestPrefs(bool isPersistent)
  {
    if (isPersistent)
      readState();
  }

  // Copies the seven stored values only; the members that steer the older layout stay as they are.
  // A null pointer or a set of another type fails the cast and returns false with nothing changed.
  bool copyFrom(RyQUserPrefs *other) override
  {
    auto *prefs = dynamic_cast<TestPrefs *>(other);
    if (prefs == nullptr)
      return false;
    myCount = prefs->myCount;
    myIsFlag = prefs->myIsFlag;
    myRatio = prefs->myRatio;
    myName = prefs->myName;
    myColor = prefs->myColor;
    myFont = prefs->myFont;
    myItems = prefs->myItems;
    return true;
  }
  RyQUserPrefs *clone() override
  {
    // Made as non-persistent so that cloning does not read the store; the values come from this
    // object alone. The caller owns the result.
    auto *copy = new TestPrefs(false);
    copy->copyFrom(this);
    return copy;
  }
  RyQUserPrefs *createDefault() override { return new TestPrefs(false); }
  QString getGroup() override { return QStringLiteral("/TestPrefs"); }

  // The entry operations, for tests of their own.
  using RyQUserPrefs::readBoolEntry;
  using RyQUserPrefs::readListEntry;
  using RyQUserPrefs::readNumEntry;
  using RyQUserPrefs::removeEntry;
  using RyQUserPrefs::writeEntry;

  /// Back to native storage without ini names or former domain.
  static void resetStorage()
  {
    // These are static and would carry over into the next test. The names are cleared directly
    // because setStorage() keeps the earlier ones when it is given no name.
    ourStorageType = STORAGE_NATIVE;
    ourIniGroup.clear();
    ourIniFileName.clear();
    ourIniDirName.clear();
    setLegacyOrganization(QString());
  }
  static QString iniGroup() { return ourIniGroup; }
  static QString iniFileName() { return ourIniFileName; }
  static QString iniDirName() { return ourIniDirName; }

  // The defaults differ from what an empty read would give, such as 0, false or an empty list, so
  // a test can tell a kept default from a value that was wrongly read.
  int myCount = 5;
  bool myIsFlag = true;
  double myRatio = 0.5;
  QString myName = QStringLiteral("robot");
  QColor myColor = QColor(Qt::blue);
  QFont myFont = QFont(QStringLiteral("Sans"), 10);
  QStringList myItems = {QStringLiteral("a"), QStringLiteral("b")};

  // Switches for the tests: whether a saved state is claimed, where the older layout lies, and how
  // often it was read.
  bool myHasSavedState = true;
  QString myLegacyGroup;
  int myLegacyReads = 0;

protected:
  void doSaveState(QSettings *settings) override
  {
    writeEntry(settings, "/count", myCount);
    writeEntry(settings, "/isFlag", myIsFlag);
    writeEntry(settings, "/ratio", myRatio);
    writeEntry(settings, "/name", myName);
    writeColor(settings, "/color", myColor);
    writeFont(settings, "/font", myFont);
    // The list goes one group deeper, to TestPrefs/Sub/items. Each beginGroup() needs its
    // endGroup(), or the keys that follow would land under "/Sub".
    settings->beginGroup("/Sub");
    writeEntry(settings, "/items", myItems, QLatin1Char('|'));
    settings->endGroup();
  }
  void doReadState(QSettings *settings) override
  {
    // Each read gets the present value as its fallback, so a missing or unreadable entry leaves
    // the member as it was.
    myCount = readNumEntry(settings, "/count", myCount);
    myIsFlag = readBoolEntry(settings, "/isFlag", myIsFlag);
    myRatio = readDoubleEntry(settings, "/ratio", myRatio);
    myName = readEntry(settings, "/name", myName);
    myColor = readColor(settings, "/color", myColor);
    myFont = readFont(settings, "/font", myFont);
    settings->beginGroup("/Sub");
    bool ok = false;
    // This read takes no fallback and gives an empty list for a missing entry. Only the ok flag
    // tells that apart from a stored list, and without it the default "a", "b" would be lost.
    const QStringList items = readListEntry(settings, "/items", QLatin1Char('|'), &ok);
    if (ok)
      myItems = items;
    settings->endGroup();
  }
  bool hasSavedState(QSettings *) override { return myHasSavedState; }
  QString getLegacyGroup() override { return myLegacyGroup; }
  void doReadLegacyState(QSettings *settings) override
  {
    ++myLegacyReads;
    // The key is relative: with the older group "/OldPrefs" this reads OldPrefs/oldCount, so the
    // base has that group open when it calls here.
    myCount = readNumEntry(settings, "/oldCount", myCount);
  }
};

class UserPrefsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(myDir.isValid());
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    {
      // setPath() affects only QSettings objects made afterwards, so both formats and both scopes
      // are redirected before a test opens a store.
      QSettings::setPath(format, QSettings::UserScope, myDir.filePath("user"));
      QSettings::setPath(format, QSettings::SystemScope, myDir.filePath("system"));
    }
    RyQEnv *env = RyQEnv::getIt();
    env->setOrganization(ORGANIZATION);
    env->setAppName(APP_NAME);
    env->setSettingsFormat(0);
    env->setSettingsScope(0);
    env->setSettingsPath(QString());
    TestPrefs::resetStorage();
  }
  void TearDown() override { TestPrefs::resetStorage(); }

  /// The store as any other code of the program would open it.
  std::unique_ptr<QSettings> store(const char *organization = ORGANIZATION,
                                   QSettings::Format format = QSettings::NativeFormat)
  {
    // Uses the same organisation and application name that the environment was given in SetUp(),
    // so it opens the same store that the preferences use in native format.
    return std::make_unique<QSettings>(format, QSettings::UserScope,
                                       organization, APP_NAME);
  }

  QTemporaryDir myDir{QDir::tempPath() + "/ryq-prefs-XXXXXX"};
};

} // namespace

TEST_F(UserPrefsTest, EmptyStoreKeepsDefaultsAndTheNextSaveWritesThem)
{
  TestPrefs prefs(true);
  EXPECT_EQ(5, prefs.myCount);
  EXPECT_EQ(QStringList({"a", "b"}), prefs.myItems);
  EXPECT_EQ(QColor(Qt::blue), prefs.myColor);

  prefs.saveState();
  EXPECT_FALSE(prefs.isSaveFailed());
  auto settings = store();
  // Compared as text to pin the stored form: numbers in plain digits, flags as "true", lists
  // joined with "|".
  EXPECT_EQ(QString("5"), settings->value("TestPrefs/count").toString());
  EXPECT_EQ(QString("true"), settings->value("TestPrefs/isFlag").toString());
  EXPECT_EQ(QString("a|b"), settings->value("TestPrefs/Sub/items").toString());
}

TEST_F(UserPrefsTest, ValuesSurviveASaveAndAFreshRead)
{
  TestPrefs prefs(false);
  prefs.myCount = -12;
  prefs.myIsFlag = false;
  prefs.myRatio = 0.1;
  prefs.myName = QString::fromUtf8("Büro ☺");
  // Opaque red is 0xffff0000, or 4294901760. Read as a signed 32-bit number that is 4294901760 -
  // 4294967296 = -65536, the text expected below.
  prefs.myColor = QColor(255, 0, 0);
  prefs.myFont = QFont("Serif", 14, QFont::Bold);
  prefs.myItems = {"x", "y y", "z"};
  prefs.saveState();
  ASSERT_FALSE(prefs.isSaveFailed());

  // Colours keep their traditional form: the signed 32-bit RGB value.
  EXPECT_EQ(QString("-65536"), store()->value("TestPrefs/color").toString());

  // A fresh object starts from the defaults, so each matching value must have come from the store.
  TestPrefs read(true);
  EXPECT_EQ(-12, read.myCount);
  EXPECT_FALSE(read.myIsFlag);
  EXPECT_DOUBLE_EQ(0.1, read.myRatio);
  EXPECT_EQ(QString::fromUtf8("Büro ☺"), read.myName);
  EXPECT_EQ(QColor(255, 0, 0), read.myColor);
  EXPECT_EQ(QString("Serif"), read.myFont.family());
  EXPECT_EQ(14, read.myFont.pointSize());
  EXPECT_TRUE(read.myFont.bold());
  EXPECT_EQ(QStringList({"x", "y y", "z"}), read.myItems);
}

TEST_F(UserPrefsTest, NonPersistentSetDoesNotTouchTheStore)
{
  {
    // The inner block destroys this object, which writes the entry out before the preferences are
    // made.
    auto settings = store();
    settings->setValue("TestPrefs/count", 99);
  }
  TestPrefs prefs(false);
  EXPECT_EQ(5, prefs.myCount);
  std::unique_ptr<RyQUserPrefs> copy(prefs.clone());
  std::unique_ptr<RyQUserPrefs> defaults(prefs.createDefault());
  EXPECT_EQ(5, static_cast<TestPrefs *>(copy.get())->myCount);
  // The single key left shows that constructing, cloning and making defaults wrote nothing.
  EXPECT_EQ(QStringList({"TestPrefs/count"}), store()->allKeys());
}

TEST_F(UserPrefsTest, UnreadableEntriesLeaveValuesAndColoursFallBackToDefaults)
{
  {
    auto settings = store();
    settings->setValue("TestPrefs/count", "twelve");
    settings->setValue("TestPrefs/isFlag", "maybe");
    settings->setValue("TestPrefs/ratio", "");
  }
  // Has to exist before the set is constructed, because the constructor already reads and reports.
  RyQTestWarnings messages;
  TestPrefs prefs(true);
  EXPECT_EQ(5, prefs.myCount);
  EXPECT_TRUE(prefs.myIsFlag);
  // An empty text is no number either: the ratio keeps 0.5 and does not become 0.
  EXPECT_DOUBLE_EQ(0.5, prefs.myRatio);
  // No colour or font was stored at all, which is enough for a debug message each. The ff0000ff in
  // the text is opaque blue, with alpha first.
  EXPECT_EQ(QColor(Qt::blue), prefs.myColor);
  EXPECT_TRUE(messages.debugs().contains(
      "RyQUserPrefs::readColor(/color) failed; returning default ff0000ff"));
  EXPECT_TRUE(messages.debugs().contains("RyQUserPrefs::readFont(/font) error reading"));
}

TEST_F(UserPrefsTest, EntryOperationsReportWhatTheyFound)
{
  TestPrefs prefs(false);
  auto settings = store();
  settings->setValue("/Group/yes", "TRUE");
  settings->setValue("/Group/one", "1");
  settings->setValue("/Group/no", "false");
  settings->setValue("/Group/word", "yes");
  settings->setValue("/Group/num", " 42 ");
  settings->setValue("/Group/list", "a||b|");
  // From here on keys are relative, so "/yes" means Group/yes.
  settings->beginGroup("/Group");

  struct BoolCase
  {
    const char *key;
    bool value;
    bool ok;
  };
  // The fallback passed is true each time. "/word" and "/missing" therefore give true like "/yes",
  // and only ok = false shows that the value is the fallback.
  for (const BoolCase &c : {BoolCase{"/yes", true, true}, BoolCase{"/one", true, true},
                            BoolCase{"/no", false, true}, BoolCase{"/word", true, false},
                            BoolCase{"/missing", true, false}})
  {
    SCOPED_TRACE(c.key);
    // Starts at the opposite of the expected result, so a read that never sets the flag fails the
    // check.
    bool ok = !c.ok;
    EXPECT_EQ(c.value, prefs.readBoolEntry(settings.get(), c.key, true, &ok));
    EXPECT_EQ(c.ok, ok);
  }

  bool ok = false;
  EXPECT_EQ(42, prefs.readNumEntry(settings.get(), "/num", 0, &ok));
  EXPECT_TRUE(ok);
  // "a||b|" splits into "a", "", "b" and ""; the empty pieces are dropped and the read still
  // counts as good.
  EXPECT_EQ(QStringList({"a", "b"}),
            prefs.readListEntry(settings.get(), "/list", QLatin1Char('|'), &ok));
  EXPECT_TRUE(ok);
  EXPECT_TRUE(prefs.readListEntry(settings.get(), "/none", QLatin1Char('|'), &ok).isEmpty());
  EXPECT_FALSE(ok);

  EXPECT_TRUE(prefs.writeEntry(settings.get(), "/plain", QStringList({"p", "", "q"})));
  // Without a separator the list is stored as a list, so the empty element in the middle survives
  // here.
  EXPECT_EQ(QStringList({"p", "", "q"}), prefs.readListEntry(settings.get(), "/plain", &ok));

  EXPECT_TRUE(prefs.removeEntry(settings.get(), "/num"));
  EXPECT_FALSE(settings->contains("/num"));
  EXPECT_FALSE(prefs.removeEntry(settings.get(), "/num")) << "nothing left to remove";
  EXPECT_FALSE(prefs.removeEntry(nullptr, "/num"));
}

TEST_F(UserPrefsTest, SettingsUnderTheFormerDomainAreFoundAndSavedUnderTheCurrentOne)
{
  {
    auto former = store(FORMER_ORGANIZATION);
    former->setValue("TestPrefs/count", 42);
    former->setValue("TestPrefs/name", "former");
    former->setValue("TestPrefs/Sub/items", "old|list");
    auto current = store();
    current->setValue("TestPrefs/name", "current");
  }
  // Constructed before the former domain is named, to show that its entries are ignored by
  // default.
  TestPrefs without(true);
  EXPECT_EQ(5, without.myCount) << "the former domain is not read unless asked";

  RyQUserPrefs::setLegacyOrganization(FORMER_ORGANIZATION);
  TestPrefs prefs(true);
  // The two domains are merged entry by entry: the count is found only under the former one, while
  // the name exists in both and the current one wins.
  EXPECT_EQ(42, prefs.myCount);
  EXPECT_EQ(QString("current"), prefs.myName) << "the current domain comes first";
  EXPECT_EQ(QStringList({"old", "list"}), prefs.myItems);

  prefs.saveState();
  EXPECT_EQ(42, store()->value("TestPrefs/count").toInt());
  EXPECT_EQ(QString("former"), store(FORMER_ORGANIZATION)->value("TestPrefs/name").toString())
      << "the former domain is left as it was";

  RyQUserPrefs::setLegacyOrganization(QString());
  // The save above put 42 under the current domain as well. It has to be removed, or the last
  // check would find it there and prove nothing about the former domain.
  store()->remove("TestPrefs/count");
  TestPrefs off(true);
  EXPECT_EQ(5, off.myCount);
}

TEST_F(UserPrefsTest, OlderLayoutIsReadOnlyWhenTheCurrentOneIsMissing)
{
  {
    auto settings = store();
    settings->setValue("TestPrefs/count", 7);
    settings->setValue("OldPrefs/oldCount", 3);
  }
  TestPrefs prefs(false);
  // Set on a non-persistent object, since a persistent one would have read the store before the
  // switch could be changed.
  prefs.myHasSavedState = false;
  prefs.readState();
  EXPECT_EQ(5, prefs.myCount) << "no saved state and no older layout";
  EXPECT_EQ(0, prefs.myLegacyReads);

  prefs.myLegacyGroup = "/OldPrefs";
  prefs.readState();
  // The 3 comes from OldPrefs/oldCount; the 7 in the current layout is passed over as long as no
  // saved state is claimed.
  EXPECT_EQ(3, prefs.myCount);
  EXPECT_EQ(1, prefs.myLegacyReads);

  prefs.myHasSavedState = true;
  prefs.readState();
  // With a saved state the current layout is used and the older one is not consulted, so the read
  // count stays at one even though its group is still set.
  EXPECT_EQ(7, prefs.myCount);
  EXPECT_EQ(1, prefs.myLegacyReads);
}

TEST_F(UserPrefsTest, StorageNamesComeFromTheGivenFileName)
{
  struct Case
  {
    const char *fileName;
    const char *group;
    const char *file;
    const char *dir;
  };
  // The name is cut after its last slash: "/home/user/cfg/robots" gives the directory
  // "/home/user/cfg/", the file "robots.ini" and the group "/robots". "cfg/" has nothing after the
  // slash, so only the directory is filled.
  const Case cases[] = {
      {"/home/user/cfg/robots", "/robots", "robots.ini", "/home/user/cfg/"},
      {"robots", "/robots", "robots.ini", ""},
      {"cfg/", "", "", "cfg/"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.fileName);
    RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_INI, c.fileName);
    EXPECT_EQ(QString(c.group), TestPrefs::iniGroup());
    EXPECT_EQ(QString(c.file), TestPrefs::iniFileName());
    EXPECT_EQ(QString(c.dir), TestPrefs::iniDirName());
    EXPECT_EQ(1, RyQEnv::getIt()->getSettingsFormat());
  }
  // Without a name the earlier names stay.
  RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_NATIVE, QString());
  EXPECT_EQ(QString("cfg/"), TestPrefs::iniDirName());
  EXPECT_EQ(0, RyQEnv::getIt()->getSettingsFormat());

  RyQTestWarnings messages;
  // An unknown storage type is reported once and leaves the format at the native value set before.
  RyQUserPrefs::setStorage(7, QString());
  EXPECT_EQ(1, messages.warnings().size());
  EXPECT_EQ(0, RyQEnv::getIt()->getSettingsFormat());
}

TEST_F(UserPrefsTest, IniStorageUsesTheOuterGroupAndMigrationReadsIniSavesNative)
{
  RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_INI, "/somewhere/myprefs");
  TestPrefs prefs(false);
  prefs.myCount = 31;
  prefs.saveState();
  ASSERT_FALSE(prefs.isSaveFailed());
  // The file name "myprefs" becomes an outer group around the set's own, so the full key is
  // myprefs/TestPrefs/count.
  EXPECT_EQ(31, store(ORGANIZATION, QSettings::IniFormat)
                    ->value("myprefs/TestPrefs/count")
                    .toInt());
  EXPECT_FALSE(store()->contains("TestPrefs/count"));
  EXPECT_EQ(QString(), RyQEnv::getIt()->getSettingsPath()) << "search path restored";

  TestPrefs readBack(true);
  EXPECT_EQ(31, readBack.myCount);

  // Reading from ini and saving to native moves the settings over.
  RyQUserPrefs::setStorage(RyQUserPrefs::STORAGE_INI_TO_NATIVE, QString());
  // No file name was given with the new storage type, so the earlier names still apply and the
  // read finds the outer group "myprefs".
  TestPrefs migrated(true);
  EXPECT_EQ(31, migrated.myCount);
  migrated.saveState();
  // The native store holds the value without the outer group, which belongs to ini storage only.
  EXPECT_EQ(31, store()->value("TestPrefs/count").toInt());
}

TEST_F(UserPrefsTest, SearchPathThatNamesADirectoryHoldsTheStore)
{
  const QString searchPath = myDir.filePath("search");
  // The directory must exist beforehand, because a search path that names none is ignored.
  ASSERT_TRUE(QDir().mkpath(searchPath));
  RyQEnv::getIt()->setSettingsPath(searchPath);
  TestPrefs prefs(false);
  prefs.myCount = 8;
  prefs.saveState();
  ASSERT_FALSE(prefs.isSaveFailed());
  // Opened by its full path, to show where below the search path the store lies: a directory for
  // the organisation and a file for the application.
  QSettings there(searchPath + "/example.org/PrefsTest.conf", QSettings::NativeFormat);
  EXPECT_EQ(8, there.value("TestPrefs/count").toInt());
  EXPECT_FALSE(store()->contains("TestPrefs/count"));
  EXPECT_EQ(8, TestPrefs(true).myCount);

  // A search path that names no directory is passed over.
  RyQEnv::getIt()->setSettingsPath(myDir.filePath("missing"));
  // A value other than the 8 saved before, so the check below can only match this second save.
  prefs.myCount = 9;
  prefs.saveState();
  EXPECT_EQ(9, store()->value("TestPrefs/count").toInt());
  EXPECT_FALSE(QFile::exists(myDir.filePath("missing")));
}

TEST_F(UserPrefsTest, FailedSaveIsReported)
{
  // A directory where the settings file belongs: nothing can be written,
  // whoever runs the test.
  auto settings = store();
  // Asking QSettings for the name puts the obstacle exactly where the save will look for its file.
  const QString fileName = settings->fileName();
  // Closed before the directory is made, so that no settings object is open on that path
  // meanwhile.
  settings.reset();
  ASSERT_TRUE(QDir().mkpath(fileName));

  RyQTestWarnings messages;
  TestPrefs prefs(false);
  prefs.saveState();
  EXPECT_TRUE(prefs.isSaveFailed());
  // The save as a whole gives one warning, while the failed colour entry is reported as a debug
  // message of its own.
  ASSERT_EQ(1, messages.warnings().size());
  EXPECT_TRUE(messages.warnings().first().startsWith(
      "RyQUserPrefs::saveState() error saving /TestPrefs to "));
  EXPECT_TRUE(messages.debugs().contains("RyQUserPrefs::writeColor(/color, ff0000ff) error saving"));

  // Once the store is writable again, the next save succeeds.
  ASSERT_TRUE(QDir(fileName).removeRecursively());
  prefs.saveState();
  // The failure flag describes the latest save only, so a good one clears it.
  EXPECT_FALSE(prefs.isSaveFailed());
}

TEST_F(UserPrefsTest, NotifyObserversEmitsPrefsChanged)
{
  TestPrefs prefs(false);
  int changes = 0;
  QObject::connect(&prefs, &RyQUserPrefs::prefsChanged, [&changes]() { ++changes; });
  // Neither call emits the signal, so code that wants observers to learn of a read must call
  // notifyObservers() afterwards.
  prefs.readState();
  prefs.saveState();
  EXPECT_EQ(0, changes) << "reading and saving announce nothing by themselves";
  prefs.notifyObservers();
  EXPECT_EQ(1, changes);
}
