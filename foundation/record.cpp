#include "foundation/record.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "foundation/fatal.h"
#include "foundation/text.h"

const DeclaredTables cRecord::kNoTables;

namespace {

struct TablesKey {
  std::type_index type;
  int version;
  bool operator==(const TablesKey& o) const { return type == o.type && version == o.version; }
};

struct TablesKeyHash {
  size_t operator()(const TablesKey& k) const { return k.type.hash_code() * 31u + static_cast<size_t>(k.version); }
};

// The tables of every class and version declared so far. They live as long
// as the program: records anywhere point into them.
std::mutex& TablesLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<TablesKey, std::unique_ptr<DeclaredTables>, TablesKeyHash>& KnownTables() {
  static auto* known = new std::unordered_map<TablesKey, std::unique_ptr<DeclaredTables>, TablesKeyHash>;
  return *known;
}

}  // namespace

void cRecord::DeclareFor(int version) {
  const TablesKey key{std::type_index(typeid(*this)), version};
  {
    std::lock_guard<std::mutex> lock(TablesLock());
    auto found = KnownTables().find(key);
    if (found != KnownTables().end()) {
      m_pTables = found->second.get();
      return;
    }
  }
  // Declared outside the lock: a class's Declare may make records of its own.
  auto built = std::make_unique<DeclaredTables>();
  m_pBuilding = built.get();
  Declare(version);
  m_pBuilding = nullptr;
  std::lock_guard<std::mutex> lock(TablesLock());
  auto& slot = KnownTables()[key];
  if (!slot) slot = std::move(built);  // another thread may have been first
  m_pTables = slot.get();
}

ptrdiff_t cRecord::OffsetOf(const void* member) const {
  ptrdiff_t offset = static_cast<const char*>(member) - reinterpret_cast<const char*>(this);
  // A member lies inside its record; anything else is a pointer to another object.
  assert(offset > -(1 << 24) && offset < (1 << 24));
  return offset;
}

void cRecord::AddBlock(const void* member, int count, int elementSize) {
  assert(m_pBuilding && "members are added only by Declare");
  m_pBuilding->members.push_back({OffsetOf(member), count, static_cast<int8_t>(elementSize)});
}

void cRecord::AddStrMembers(std::string* member, int count) {
  assert(m_pBuilding && "members are added only by Declare");
  for (int i = 0; i < count; i++) m_pBuilding->strings.push_back({OffsetOf(member + i)});
}

void cRecord::Reset() {
  DeclareFor(nDataVersion);
  for (const MemberEntry& e : MemberTable())
    std::memset(BytesAt(e.offset), 0, static_cast<size_t>(e.elementSize) * e.count);
  for (const StrEntry& e : StrTable()) StrAt(e.offset).clear();
}

void cRecord::CopyFrom(cRecord& source) {
  DeclareFor(nDataVersion);
  source.DeclareFor(nDataVersion);
  for (int i = 0; i < MemberTable().Count(); i++) {
    const MemberEntry mine = MemberTable()[i];
    // A source without blocks only reports: its fallback entry describes nothing.
    const MemberEntry theirs = source.MemberTable().At(i);
    if (source.MemberTable().empty()) continue;
    size_t bytes = std::min(static_cast<size_t>(mine.elementSize) * mine.count,
                            static_cast<size_t>(theirs.elementSize) * theirs.count);
    std::memmove(BytesAt(mine.offset), source.BytesAt(theirs.offset), bytes);
  }
  for (int i = 0; i < StrTable().Count(); i++) {
    const StrEntry mine = StrTable()[i];
    const StrEntry theirs = source.StrTable().At(i);
    if (source.StrTable().empty()) continue;
    StrAt(mine.offset) = source.StrAt(theirs.offset);
  }
}

void cRecord::StripCR() {
  for (const StrEntry& e : StrTable()) {
    std::string& s = StrAt(e.offset);
    s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  }
}

namespace {

// The entry a stored index reads into: its own, or for a surplus index the
// first one (none when the table is empty). A surplus index is a bad index
// of the file (RefuseBadIndex), once per file: a damaged file cannot flood
// the report.
template <typename Entry>
const Entry* EntryFor(const cVector<Entry>& table, int32_t index, cDataFile& file) {
  if (index < table.Count()) return &table[index];
  if (file.TakeSurplusReport()) file.RefuseBadIndex(index, table.Count(), static_cast<int>(sizeof(Entry)));
  return table.empty() ? nullptr : &table[0];
}

}  // namespace

namespace {

// A player's file of this version holds exactly what this version writes: a
// count of another size is another kind of file, or damage.
void CheckPlayerCount(cDataFile& file, int32_t count, int declared) {
  if (file.IsPlayerFile() && file.Version() == nDataVersion && count != declared) file.Fail();
}

}  // namespace

void cRecord::Load(cDataFile& file) {
  DeclareFor(file.Version());
  int32_t blocks = file.ReadCount();
  CheckPlayerCount(file, blocks, MemberTable().Count());
  for (int32_t i = 0; i < blocks && !file.Failed(); i++) {
    const MemberEntry* e = EntryFor(MemberTable(), i, file);
    if (!e) {
      // Without any declared block the size of the surplus one is unknown,
      // so the rest of the body cannot be read.
      file.Fail();
      break;
    }
    file.Read(BytesAt(e->offset), static_cast<size_t>(e->elementSize) * e->count);
  }
  int32_t strings = file.ReadCount(4);
  CheckPlayerCount(file, strings, StrTable().Count());
  for (int32_t i = 0; i < strings && !file.Failed(); i++) {
    // A record without strings reads surplus ones and drops them.
    const StrEntry* e = EntryFor(StrTable(), i, file);
    if (!e) {
      std::string dropped;
      file.ReadString(dropped);
    } else {
      file.ReadString(StrAt(e->offset));
    }
  }
  if (bStripCR) StripCR();
  if (nDataVersion != file.Version()) DeclareFor(nDataVersion);
}

void cRecord::Save(cDataFile& file) {
  DeclareFor(nDataVersion);
  file.WriteInt32(MemberTable().Count());
  for (const MemberEntry& e : MemberTable())
    file.Write(BytesAt(e.offset), static_cast<size_t>(e.elementSize) * e.count);
  file.WriteInt32(StrTable().Count());
  for (const StrEntry& e : StrTable()) {
    std::string& s = StrAt(e.offset);
    StrCutAtNul(s);
    file.WriteString(s);
  }
}

int64_t cRecord::MinStoredSize(int version) {
  DeclareFor(version);
  int64_t size = 8;  // the block and string counts
  for (const MemberEntry& e : MemberTable()) size += static_cast<int64_t>(e.elementSize) * e.count;
  size += 4 * static_cast<int64_t>(StrTable().Count());  // each an empty string's length word
  DeclareFor(nDataVersion);
  return size;
}

int cRecord::LoadFile(const std::string& path) {
  std::unique_ptr<cDataFile> file = OpenDataFile(path);
  if (!file) return 0;
  Load(*file);
  file->ReportBytesLeftOver();
  return CloseDataFile(file);
}

int cRecord::SaveFile(const std::string& path) {
  if (bQuit) return 0;
  std::unique_ptr<cDataFile> file = CreateDataFile(path);
  if (!file) return 0;
  Save(*file);
  return CloseDataFile(file);
}
