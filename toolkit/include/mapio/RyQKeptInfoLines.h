#ifndef RYQKEPTINFOLINES_H
#define RYQKEPTINFOLINES_H

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class RyArgumentBuilder;

/// The info lines of a map file that a save would not write back as the
/// file held them, kept from the load until the next one: lines in a form
/// of their own (unquoted words, leading zeros, a time without its zero,
/// runs of blanks and tabs), with keys or words the editor does not use,
/// or with more words than a robot reads.
///
/// A line is known by a key that names what it made (a type by its name,
/// a task by its line tag, a route by its name ...): the parser gives it
/// when the line is read (RyQArgInfo::readLineKey), and the save gives the
/// same key to the line it writes for the same thing.  Right after the
/// load every section is written once and each line's written words are
/// learnt (learnWritten); settle() then forgets the lines the editor
/// writes back as they were read anyway.  On a later save, a line for
/// which the editor writes what it wrote right after the load was not
/// edited, whatever road writes its section, and goes back as the file
/// held it (asRead); a line written otherwise was edited, and keeps the
/// keys and words of the line read that the editor does not use
/// (addUnused).
class RyQKeptInfoLines
{
public:
  /// One line as read.
  struct Line
  {
    /// The library map's line while the load runs (until settle()).
    const RyArgumentBuilder *myRead = nullptr;
    /// Its words and its form, once settled.
    std::string myWords;
    std::string myLineAsRead;
    /// Its words the parser did not use, each as it stands on the line.
    std::vector<std::string> myUnused;
    /// For a line of positional words, how many (its keyword included)
    /// the parser read; 0 for a line of key=value pairs.
    size_t myUsedWords = 0;
    /// What the editor writes for what the line made, as the load left it.
    std::string myWritten;
    bool myIsLearnt = false;
  };

  RyQKeptInfoLines();
  ~RyQKeptInfoLines();

  /// Forgets every line.
  void clear();
  /// Notes a line of the section (its name without the colon) as read.
  /// line is the library map's, which must stay as it is until settle();
  /// read is the line as its parser read it (its quoted words joined), and
  /// unused where the words stand that the parser did not use.  Of a line
  /// the file held with more words than a reader takes, the words past
  /// those are unused too, and so is the rest of a word the cut fell in
  /// that the parser did not use.  A later line of the same key replaces
  /// an earlier one.
  void read(const std::string &section, const std::string &key, const RyArgumentBuilder *line,
            const RyArgumentBuilder &read, const std::vector<size_t> &unused, size_t usedWords);
  /// Whether any line of the section is noted.
  bool hasLines(const std::string &section) const;
  /// The words the editor writes, right after the load, for the line of
  /// the key.
  void learnWritten(const std::string &section, const std::string &key,
                    const RyArgumentBuilder &written);
  /// Keeps of the lines noted those a save would not write back as read:
  /// the others, and those the editor did not write, are forgotten.
  void settle();
  /// The line of the key, or null.
  const Line *find(const std::string &section, const std::string &key) const;
  /// Takes over the settled lines of another map's section whose keys
  /// isTaken accepts (a line kept here already stays).
  void copyLines(const RyQKeptInfoLines &other, const std::string &section,
                 const std::function<bool(const std::string &key)> &isTaken);
  /// The number of lines kept, of every section.
  size_t count() const;

  /// A new line of the words and the form the file held.
  static RyArgumentBuilder *asRead(const Line &line);
  /// Appends to an edited line the words of the read line that the editor
  /// does not use: each pair whose key the written line does not give and
  /// each word that is no pair, for a line of pairs; the words past those
  /// read, for a positional line that gives every word the read one did.
  static void addUnused(const Line &read, RyArgumentBuilder *written);

  /// The key of a line named by its keyword and one or two names.
  static std::string nameKey(const std::string &keyword, const std::string &name,
                             const std::string &subName = std::string());
  /// The key of a line of a task (its line tag), the n-th of its keyword
  /// that the task's lines hold (0 for the first), or a line of one of its
  /// parameters (by name); empty for a task of no line (tag 0).
  static std::string taskKey(const std::string &keyword, int tag, int occurrence = 0,
                             const std::string &paramName = std::string());
  /// The number of fields of a line, its quoted words joined as a reader
  /// joins them.
  static size_t fieldCount(const RyArgumentBuilder &line);
  /// The value of a pair of the line (its quoted words joined), or an
  /// empty text when it gives none.
  static std::string pairValue(const RyArgumentBuilder &line, const char *key);

private:
  std::unordered_map<std::string, std::unordered_map<std::string, Line>> mySections;
};

#endif // RYQKEPTINFOLINES_H
