// The record base: every record stored in a file derives from cRecord and
// declares, per data version, which of its members are stored and in which order.
//
// How to write a record class:
//
//   class cBgmDef : public cRecord {
//    public:
//     std::string m_strName, m_strFile;
//     int32_t m_nTag = 0;
//     int32_t m_nVolume = 0;
//     int16_t m_asPoint[4] = {};
//     cVector<cAnimeFrame> m_vFrame;          // a child list, stored after the body
//
//     cBgmDef() { Reset(); m_nVolume = 100; }  // Reset zeroes what is declared
//
//     void Load(cDataFile& file) override {
//       cRecord::Load(file);                    // the body at the file's version
//       LoadRecordList(file, m_vFrame);         // int32 count, then each child
//       if (file.Version() < 153) m_nTag = 0;   // conversions by file version
//     }
//     void Save(cDataFile& file) override {
//       cRecord::Save(file);                    // always the current layout
//       SaveRecordList(file, m_vFrame);
//     }
//
//    protected:
//     void Declare(int version) override {      // the base clears the tables first
//       AddStrMembers(&m_strName);              // strings in their stored order
//       if (version >= 151) AddMember32(&m_nTag);
//       AddStrMembers(&m_strFile);
//       if (version >= 814) AddMember32(&m_nVolume);
//       AddMember16(m_asPoint, 4);              // an array: first element and count
//     }
//   };
//
// - Plain blocks are stored in the order of the AddMember calls, strings in the
//   order of the AddStrMembers calls; how the two interleave does not matter.
//   Version tests use the argument, never nDataVersion.
// - AddMember8/16/32/64 accept any plain type of that size (int, enum, double...)
//   and refuse others at compile time; bool cannot be stored.
// - A class deriving from a record class extends its Declare by calling the
//   parent's Declare first, then adding its own members.
// - Copying needs nothing: the tables hold offsets into the record, so the
//   default copy construction and assignment of a record class are correct and a
//   copy never refers to the original. Children in cVector/cList copy with it.
// - Files: rec.LoadFile(path) / rec.SaveFile(path) for one record per file;
//   OpenDataFile/CreateDataFile + Load/Save + CloseDataFile for several.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/containers.h"
#include "foundation/record_file.h"

// One declared block of plain data: count elements of elementSize bytes at
// offset bytes from the start of the record that owns the table.
struct MemberEntry {
  ptrdiff_t offset = 0;
  int32_t count = 0;
  int8_t elementSize = 0;
};

// One declared string member (a std::string) at offset bytes into the record.
struct StrEntry {
  ptrdiff_t offset = 0;
};

// The members a record class declares for one data version. Offsets are
// from the record itself, so every record of the class shares one table per
// version: a record holds a pointer to it, not a copy.
struct DeclaredTables {
  cVector<MemberEntry> members;
  cVector<StrEntry> strings;
};

class cRecord {
 public:
  cRecord() = default;
  cRecord(const cRecord&) = default;
  cRecord(cRecord&&) = default;
  // Assignment takes the source's tables, which describe the same members of
  // this record since both are of one class. The class's own fields are then
  // assigned by its (usually default) assignment.
  cRecord& operator=(const cRecord&) = default;
  cRecord& operator=(cRecord&&) = default;
  virtual ~cRecord() = default;

  // An empty hook taking a version; no record class uses it.
  virtual void VersionHook(int version) { (void)version; }
  // Reads the record body (at the file's version, file.Version()). Classes
  // that store more call this first, then read their additions and convert
  // by the file's version.
  virtual void Load(cDataFile& file);
  // Writes the record body in the current layout. Classes that store more call
  // this first, then write their additions.
  virtual void Save(cDataFile& file);

  // Empties the tables, then declares the members of the version.
  void DeclareFor(int version);
  // Declares for the current version, zeroes every block and empties every string.
  void Reset();
  // Copies every declared block and string of the source (of the same class).
  void CopyFrom(cRecord& source);
  // Removes every carriage return from the declared strings (after a Load).
  void StripCR();

  // The fewest bytes a body of this record takes in a file of the version:
  // every block declared there in full, every string empty, and what the
  // class appends at its smallest (empty child lists). Writers always store
  // at least this much, so loaders bound their counts by it. A class that
  // appends to the body adds its part to the base's.
  virtual int64_t MinStoredSize(int version);

  // One record per file: 1 when the file was opened and accepted and its body
  // read without damage; 0 otherwise (an unopened or newer file leaves the
  // record untouched).
  int LoadFile(const std::string& path);
  // 0 while bQuit is set or when anything fails; the old file is then kept.
  int SaveFile(const std::string& path);

  const cVector<MemberEntry>& Members() const { return m_pTables->members; }
  const cVector<StrEntry>& Strings() const { return m_pTables->strings; }

 protected:
  // Registers the members stored at the version by AddMember8..64 and
  // AddStrMembers calls. The tables are empty when it is called. It runs once
  // per class and version; what it declares depends on the version alone.
  virtual void Declare(int version) { (void)version; }

  template <typename T>
  void AddMember8(T* member, int count = 1) {
    CheckPlain<T, 1>();
    AddBlock(member, count, 1);
  }
  template <typename T>
  void AddMember16(T* member, int count = 1) {
    CheckPlain<T, 2>();
    AddBlock(member, count, 2);
  }
  template <typename T>
  void AddMember32(T* member, int count = 1) {
    CheckPlain<T, 4>();
    AddBlock(member, count, 4);
  }
  template <typename T>
  void AddMember64(T* member, int count = 1) {
    CheckPlain<T, 8>();
    AddBlock(member, count, 8);
  }
  // count string members in a row (an array of std::string when above 1).
  void AddStrMembers(std::string* member, int count = 1);

 private:
  template <typename T, size_t Size>
  static constexpr void CheckPlain() {
    static_assert(sizeof(T) == Size, "member size does not match AddMember");
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> &&
                      !std::is_same_v<std::remove_cv_t<T>, bool>,
                  "only plain values can be stored");
  }
  void AddBlock(const void* member, int count, int elementSize);
  ptrdiff_t OffsetOf(const void* member) const;
  char* BytesAt(ptrdiff_t offset) { return reinterpret_cast<char*>(this) + offset; }
  std::string& StrAt(ptrdiff_t offset) { return *reinterpret_cast<std::string*>(BytesAt(offset)); }

  const cVector<MemberEntry>& MemberTable() const { return m_pTables->members; }
  const cVector<StrEntry>& StrTable() const { return m_pTables->strings; }

  // The shared tables of the version last declared (empty before).
  const DeclaredTables* m_pTables = &kNoTables;
  // While Declare runs: the tables being built.
  DeclaredTables* m_pBuilding = nullptr;

  static const DeclaredTables kNoTables;
};

// The smallest stored body of a T in a file of the version (MinStoredSize),
// worked out once per version on a default T.
template <typename T>
int64_t MinBodySize(int version) {
  thread_local int known = INT_MIN;
  thread_local int64_t size = 0;
  if (known != version) {
    T scratch;
    size = scratch.MinStoredSize(version);
    known = version;
  }
  return size;
}

// Loads one element of a list (or an optional part) whose body is stored in
// at least minSize bytes (MinBodySize). A file that ends before it, or a body
// that takes fewer bytes, fails the file: every element a file makes has its
// own bytes, so that no file makes more than its size allows.
template <typename T>
void LoadElement(cDataFile& file, T& element, int64_t minSize) {
  if (file.Failed()) return;
  if (file.BytesLeft() < minSize) {
    file.Fail();
    return;
  }
  const int64_t start = file.Position();
  element.Load(file);
  if (file.Position() - start < minSize) file.Fail();
}

// Reads a child list: an int32 count, then each child's body. The list is
// emptied and gets one copy of the prototype per child, each then loaded
// (LoadElement). A count that the rest of the file cannot hold at the
// children's smallest stored size fails the file, and so does a child that
// is cut short: the list then keeps the children read so far.
template <typename List>
void LoadRecordList(cDataFile& file, List& list,
                    const typename List::value_type& prototype = typename List::value_type()) {
  using T = typename List::value_type;
  // The old children and their storage go: a record made with default
  // children would otherwise keep room for them beside what the file holds.
  list = List();
  const int64_t minSize = MinBodySize<T>(file.Version());
  int32_t count = file.ReadCount(minSize);
  if constexpr (requires { list.reserve(count); }) list.reserve(count);
  for (int32_t i = 0; i < count && !file.Failed(); i++) {
    if (file.BytesLeft() < minSize) {
      file.Fail();
      break;
    }
    list.push_back(prototype);
    LoadElement(file, list.back(), minSize);
    if (file.Failed()) list.pop_back();
  }
}

// Writes a child list: an int32 count, then each child's body.
template <typename List>
void SaveRecordList(cDataFile& file, List& list) {
  file.WriteInt32(static_cast<int32_t>(list.size()));
  for (auto& child : list) child.Save(file);
}
