#ifndef RYNOCASETABLE_H
#define RYNOCASETABLE_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// A byte as strcasecmp folds it in the C locale: A to Z lower-cased,
/// every other byte (UTF-8's among them) kept.
inline char ryNoCaseByte(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The first length bytes of a name as a look-up without regard to case
/// keys it; a null name is the empty one.
inline std::string ryNoCaseKey(const char *name, size_t length)
{
  std::string key(name != nullptr ? name : "", name != nullptr ? length : 0);
  for (char &c : key)
    c = ryNoCaseByte(c);
  return key;
}

inline std::string ryNoCaseKey(const char *name)
{
  return ryNoCaseKey(name, name != nullptr ? std::char_traits<char>::length(name) : 0);
}

/// Names looked up without regard to case (strcasecmp's in the C locale:
/// only A to Z fold), each with a value.
///
/// Made for tables that a peer fills record by record, up to hundreds of
/// thousands of names: the slots are one flat array holding a part of each
/// name's hash beside its place, so that a look-up reads one slot and, only
/// when that part matches, one entry; growing walks the entries in order
/// rather than chasing a node for each. The hash is keyed by a number
/// chosen when the process starts, so that a peer cannot choose names that
/// all land on one slot.
///
/// Entries stay in the order they were added and are never taken out (the
/// table is cleared as a whole). A pointer to an entry holds until the next
/// insert.
template <typename V>
class RyNoCaseTable
{
public:
  struct Entry
  {
    /// The name lower-cased (A to Z only).
    std::string key;
    V value;
  };

  /// The entry of the name, or null.
  Entry *find(const char *name)
  {
    const Probe probe = probeFor(name);
    return probe.entry;
  }
  const Entry *find(const char *name) const
  {
    return const_cast<RyNoCaseTable *>(this)->find(name);
  }

  /// The entry of the name; one is added with the value when there was
  /// none (added says which).
  Entry *insert(const char *name, const V &value, bool *added)
  {
    Probe probe = probeFor(name);
    *added = probe.entry == nullptr;
    if (!*added)
      return probe.entry;
    if ((myEntries.size() + 1) * 2 > mySlots.size())
    {
      grow();
      probe = probeFor(name);
    }
    myEntries.push_back(Entry{ryNoCaseKey(name, probe.length), value});
    mySlots[probe.slot] = (probe.hash & HASH_PART) | myEntries.size();
    return &myEntries.back();
  }

  size_t size() const { return myEntries.size(); }
  bool empty() const { return myEntries.empty(); }
  Entry &at(size_t index) { return myEntries[index]; }
  const Entry &at(size_t index) const { return myEntries[index]; }
  /// The place of an entry given by find or insert.
  size_t indexOf(const Entry *entry) const
  {
    return static_cast<size_t>(entry - myEntries.data());
  }

  /// Forgets every name and gives back the memory.
  void clear()
  {
    std::vector<Entry>().swap(myEntries);
    std::vector<uint64_t>().swap(mySlots);
  }

private:
  // A slot: the upper half of the name's hash beside the entry's place
  // plus one (zero: empty).
  static constexpr uint64_t HASH_PART = 0xffffffff00000000ULL;
  static constexpr uint64_t PLACE_PART = 0x00000000ffffffffULL;

  struct Probe
  {
    Entry *entry = nullptr;
    size_t slot = 0;
    size_t length = 0;
    uint64_t hash = 0;
  };

  static uint64_t mix(uint64_t h)
  {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

  static uint64_t seed()
  {
    // Chosen once per process: where the stack and the code lie and the
    // clock's count differ from run to run.
    static const uint64_t value = [] {
      int local = 0;
      const uint64_t s = reinterpret_cast<uintptr_t>(&local) ^
                         (reinterpret_cast<uintptr_t>(&seed) << 17) ^
                         static_cast<uint64_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count());
      return mix(s) | 1;
    }();
    return value;
  }

  /// The lower-cased name's hash, eight bytes at a time, and its length.
  static uint64_t hashOf(const char *name, size_t *length)
  {
    uint64_t h = seed();
    uint64_t word = 0;
    size_t n = 0;
    for (; name[n] != '\0'; ++n)
    {
      word = (word << 8) | static_cast<unsigned char>(ryNoCaseByte(name[n]));
      if ((n & 7) == 7)
      {
        h = mix(h ^ word);
        word = 0;
      }
    }
    *length = n;
    return mix(h ^ word ^ (static_cast<uint64_t>(n) << 56));
  }

  static bool sameName(const std::string &key, const char *name, size_t length)
  {
    if (key.size() != length)
      return false;
    for (size_t i = 0; i < length; ++i)
      if (key[i] != ryNoCaseByte(name[i]))
        return false;
    return true;
  }

  Probe probeFor(const char *name)
  {
    if (name == nullptr)
      name = "";
    Probe probe;
    probe.hash = hashOf(name, &probe.length);
    if (mySlots.empty())
      return probe;
    const size_t mask = mySlots.size() - 1;
    for (size_t i = static_cast<size_t>(probe.hash) & mask;; i = (i + 1) & mask)
    {
      const uint64_t slot = mySlots[i];
      if (slot == 0)
      {
        probe.slot = i;
        return probe;
      }
      if ((slot & HASH_PART) == (probe.hash & HASH_PART))
      {
        Entry &entry = myEntries[(slot & PLACE_PART) - 1];
        if (sameName(entry.key, name, probe.length))
        {
          probe.entry = &entry;
          probe.slot = i;
          return probe;
        }
      }
    }
  }

  void grow()
  {
    const size_t size = mySlots.empty() ? 16 : mySlots.size() * 2;
    std::vector<uint64_t>(size, 0).swap(mySlots);
    myEntries.reserve(size / 2);
    const size_t mask = size - 1;
    for (size_t e = 0; e < myEntries.size(); ++e)
    {
      size_t length = 0;
      const uint64_t hash = hashOf(myEntries[e].key.c_str(), &length);
      size_t i = static_cast<size_t>(hash) & mask;
      while (mySlots[i] != 0)
        i = (i + 1) & mask;
      mySlots[i] = (hash & HASH_PART) | (e + 1);
    }
  }

  std::vector<Entry> myEntries;
  /// A power of two long, at most half of them full.
  std::vector<uint64_t> mySlots;
};

#endif
