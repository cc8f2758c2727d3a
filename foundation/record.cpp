#include "foundation/record.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "foundation/fatal.h"
#include "foundation/text.h"

namespace {

// The longest tables each record class has declared so far. A fresh record
// reserves them at once instead of growing its tables entry by entry (a
// definition declares a hundred members and more).
struct TableSizes {
  size_t members = 0;
  size_t strings = 0;
};

// Known before any global record is built, whatever the order of construction.
std::mutex& TableSizesLock() {
  static std::mutex lock;
  return lock;
}

TableSizes& KnownSizes(const std::type_index& type) {
  static std::unordered_map<std::type_index, TableSizes>* sizes =
      new std::unordered_map<std::type_index, TableSizes>;
  return (*sizes)[type];
}

}  // namespace

void cRecord::DeclareFor(int version) {
  ClearMembers();
  if (m_vMember.capacity() != 0) {
    Declare(version);
    return;
  }
  const std::type_index type(typeid(*this));
  {
    std::lock_guard<std::mutex> lock(TableSizesLock());
    const TableSizes& known = KnownSizes(type);
    m_vMember.reserve(known.members);
    m_vStr.reserve(known.strings);
  }
  Declare(version);
  std::lock_guard<std::mutex> lock(TableSizesLock());
  TableSizes& known = KnownSizes(type);
  known.members = std::max(known.members, m_vMember.size());
  known.strings = std::max(known.strings, m_vStr.size());
}

void cRecord::ClearMembers() {
  m_vMember.clear();
  m_vStr.clear();
}

ptrdiff_t cRecord::OffsetOf(const void* member) const {
  ptrdiff_t offset = static_cast<const char*>(member) - reinterpret_cast<const char*>(this);
  // A member lies inside its record; anything else is a pointer to another object.
  assert(offset > -(1 << 24) && offset < (1 << 24));
  return offset;
}

void cRecord::AddBlock(const void* member, int count, int elementSize) {
  m_vMember.push_back({OffsetOf(member), count, static_cast<int8_t>(elementSize)});
}

void cRecord::AddStrMembers(std::string* member, int count) {
  for (int i = 0; i < count; i++) m_vStr.push_back({OffsetOf(member + i)});
}

void cRecord::Reset() {
  DeclareFor(nDataVersion);
  for (const MemberEntry& e : m_vMember)
    std::memset(BytesAt(e.offset), 0, static_cast<size_t>(e.elementSize) * e.count);
  for (const StrEntry& e : m_vStr) StrAt(e.offset).clear();
}

void cRecord::CopyFrom(cRecord& source) {
  DeclareFor(nDataVersion);
  source.DeclareFor(nDataVersion);
  for (int i = 0; i < m_vMember.Count(); i++) {
    const MemberEntry mine = m_vMember[i];
    // A source without blocks only reports: its fallback entry describes nothing.
    const MemberEntry theirs = source.m_vMember.At(i);
    if (source.m_vMember.empty()) continue;
    size_t bytes = std::min(static_cast<size_t>(mine.elementSize) * mine.count,
                            static_cast<size_t>(theirs.elementSize) * theirs.count);
    std::memmove(BytesAt(mine.offset), source.BytesAt(theirs.offset), bytes);
  }
  for (int i = 0; i < m_vStr.Count(); i++) {
    const StrEntry mine = m_vStr[i];
    const StrEntry theirs = source.m_vStr.At(i);
    if (source.m_vStr.empty()) continue;
    StrAt(mine.offset) = source.StrAt(theirs.offset);
  }
}

void cRecord::StripCR() {
  for (const StrEntry& e : m_vStr) {
    std::string& s = StrAt(e.offset);
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  }
}

namespace {

// The entry a stored index reads into: its own, or for a surplus index the
// first one (none when the table is empty). A surplus index takes the fatal
// path, once per file: a damaged file cannot flood the report.
template <typename Entry>
const Entry* EntryFor(cVector<Entry>& table, int32_t index, cDataFile& file) {
  if (index < table.Count()) return &table[index];
  if (file.TakeSurplusReport()) table.At(index);
  return table.empty() ? nullptr : &table[0];
}

}  // namespace

void cRecord::Load(cDataFile& file) {
  DeclareFor(nFileVersion);
  int32_t blocks = file.ReadCount();
  for (int32_t i = 0; i < blocks && !file.Failed(); i++) {
    const MemberEntry* e = EntryFor(m_vMember, i, file);
    if (!e) {
      // Without any declared block the size of the surplus one is unknown,
      // so the rest of the body cannot be read.
      file.Fail();
      break;
    }
    file.Read(BytesAt(e->offset), static_cast<size_t>(e->elementSize) * e->count);
  }
  int32_t strings = file.ReadCount(4);
  for (int32_t i = 0; i < strings && !file.Failed(); i++) {
    // A record without strings reads surplus ones and drops them.
    const StrEntry* e = EntryFor(m_vStr, i, file);
    if (!e) {
      std::string dropped;
      file.ReadString(dropped);
    } else {
      file.ReadString(StrAt(e->offset));
    }
  }
  if (bStripCR) StripCR();
  if (nDataVersion != nFileVersion) DeclareFor(nDataVersion);
}

void cRecord::Save(cDataFile& file) {
  DeclareFor(nDataVersion);
  file.WriteInt32(m_vMember.Count());
  for (const MemberEntry& e : m_vMember)
    file.Write(BytesAt(e.offset), static_cast<size_t>(e.elementSize) * e.count);
  file.WriteInt32(m_vStr.Count());
  for (const StrEntry& e : m_vStr) {
    std::string& s = StrAt(e.offset);
    StrCutAtNul(s);
    file.WriteString(s);
  }
}

int64_t cRecord::MinStoredSize(int version) {
  DeclareFor(version);
  int64_t size = 8;  // the block and string counts
  for (const MemberEntry& e : m_vMember) size += static_cast<int64_t>(e.elementSize) * e.count;
  size += 4 * static_cast<int64_t>(m_vStr.Count());  // each an empty string's length word
  DeclareFor(nDataVersion);
  return size;
}

int cRecord::LoadFile(const std::string& path) {
  std::unique_ptr<cDataFile> file = OpenDataFile(path);
  if (!file) return 0;
  Load(*file);
  return CloseDataFile(file);
}

int cRecord::SaveFile(const std::string& path) {
  if (bQuit) return 0;
  std::unique_ptr<cDataFile> file = CreateDataFile(path);
  if (!file) return 0;
  Save(*file);
  return CloseDataFile(file);
}
