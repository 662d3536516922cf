#ifndef RYQARGINFO_H
#define RYQARGINFO_H

#include <QChar>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RyQArgTaskBuilder.h"

/// The base of every info-line parser of a map file.
///
/// A parser reads the lines of one keyword in one info section ("MapInfo",
/// "MetaInfo", ...).  Argument 0 of a line is the keyword; every later
/// argument is one key=value pair, possibly enclosed in double quotes as a
/// whole.  process() stores the pairs of one line in a table and calls
/// processParams(), which reads them through the typed getters (falling
/// back to the key defaults) and applies them to the map data.
///
/// Written lines use the same grammar: the keyword, then one argument
/// "key=value" in double quotes per pair, each added through the argument
/// list's splitting add so that it reads back as the same arguments once
/// the quoted runs are joined.  Keys and values are 8-bit (Latin-1) texts;
/// keys are compared exactly, case included.
class RyQArgInfo : public RyQArgTaskBuilder
{
public:
  /// Capacity of every argument list a parser writes: one word more than
  /// a robot reads of a line after its section's keyword, so that a line
  /// of too many words is seen as such (and refused) rather than cut.
  static constexpr int ARG_CAPACITY = 513;
  /// The key that names the object a line describes.
  static const QString NAME_KEY;

  RyQArgInfo(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQArgInfo() override;

  RyQArgInfo(const RyQArgInfo &) = delete;
  RyQArgInfo &operator=(const RyQArgInfo &) = delete;

  /// Appends nothing and returns 0; the parsers that write tasks override
  /// it.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQMapData *mapData() override;
  void setMapData(RyQMapData *mapData) override;

  /// The section name without its colon, e.g. "MapInfo".
  virtual QString infoName();
  /// Argument 0 of the lines this parser reads and writes.
  virtual QString keyword();
  /// Reads one line: 0 for a bad call (no line, or nothing after the
  /// keyword), 1 when processParams() accepted it, 2 when it refused it.
  virtual int process(RyArgumentBuilder *arg);
  /// The value of the key on the current line, or its default; ok is true
  /// when the result is not empty.
  virtual QString getParamValue(const QString &key, bool *ok = nullptr);
  /// The value as a decimal integer; 0 with ok false when it is missing or
  /// not a number.
  virtual int getParamInt(const QString &key, bool *ok = nullptr);
  /// The value as a real number; 0 with ok false when missing or bad.
  virtual double getParamDouble(const QString &key, bool *ok = nullptr);
  /// True for "true" in any letter case or "1"; ok tells only whether a
  /// value was found.
  virtual bool getParamBool(const QString &key, bool *ok = nullptr);
  /// Applies the current line; true on success.
  virtual bool processParams() = 0;
  /// The default of the key; ok is true when the key has one, even empty.
  virtual QString getParamDefault(const QString &key, bool *ok = nullptr);
  virtual void setParamDefault(const QString &key, const QString &value);
  virtual void setParamDefault(const QString &key, int value);
  /// The default in the shortest text that reads back as the same value.
  virtual void setParamDefault(const QString &key, double value);
  virtual void setParamDefault(const QString &key, const char *value);
  /// Sets the key's value on the current line without marking it given.
  virtual void setParamValue(const QString &key, const QString &value);
  /// Forgets the values of the last line; the defaults stay.
  virtual void clearParams();
  /// Whether the key appeared on the last line read.
  virtual bool isParamGiven(const QString &key);
  /// Appends the keyword.
  virtual void addKeyword(RyArgumentBuilder *builder);
  /// Appends one pair, "\"key=value\"".
  virtual void addArg(RyArgumentBuilder *builder, const QString &key, const QString &value);
  virtual void addArg(RyArgumentBuilder *builder, const QString &key, int value);
  /// The value in the shortest text that reads back as the same value.
  virtual void addArg(RyArgumentBuilder *builder, const QString &key, double value);
  /// "true" or "false".
  virtual void addArg(RyArgumentBuilder *builder, const QString &key, bool value);

  /// What the line last read made, named for a save to find the line
  /// again (RyQKeptInfoLines); empty when it made nothing a save writes
  /// back.  Set by the parsers that write what they read.
  const std::string &readLineKey() const { return myReadLineKey; }
  /// Where the words of the line last read that the parser did not use
  /// stand on it: for a line of pairs, those whose key it did not ask for
  /// and the words that are no pair; for a positional line, the words past
  /// those it read.
  const std::vector<size_t> &unusedWords() const { return myUnusedWords; }
  /// For a positional line, how many of its words (its keyword included)
  /// the parser read; 0 for a line of pairs.
  size_t usedWordCount() const { return myUsedWordCount; }
  /// Forgets what the last line read made.
  void clearReadLine();

  /// The key of a pair: the text before the first "=" (without an opening
  /// double quote); null when there is no "=" or it comes first.
  static QString argKey(const char *arg);
  /// The value of a pair: the text after the first "=" (without a closing
  /// double quote); null when there is no "=".
  static QString argValue(const char *arg);
  /// The text without one enclosing pair of quote characters.
  static QString unquote(const QString &text, QChar quote = QChar('"'));
  /// The shortest text of a real number that reads back as the same value.
  static QString doubleText(double value);

protected:
  /// Names what the line being read made (readLineKey).
  void setReadLineKey(const std::string &key) { myReadLineKey = key; }
  /// The line being read is positional, and the parser read its first
  /// count words.
  void setUsedWords(const RyArgumentBuilder *args, size_t count);
  /// Notes a key the parser asks for on the line being read.
  void useKey(const std::string &key) { myUsedKeys.insert(key); }
  /// The value the line being read gives the key (empty when none) and
  /// whether it gives one, without counting the key as one the parser
  /// uses: for a look at what the line says beyond what it reads.
  QString lineValue(const QString &key, bool *isGiven = nullptr) const;

  std::string myInfoName;
  std::string myKeyword;
  std::map<std::string, std::string> myParamValues;
  std::map<std::string, bool> myParamGiven;
  std::map<std::string, std::string> myParamDefaults;
  RyQMapData *myMapData;

private:
  std::string myReadLineKey;
  std::vector<size_t> myUnusedWords;
  size_t myUsedWordCount = 0;
  std::set<std::string> myUsedKeys;
};

#endif // RYQARGINFO_H
