/*
 * Holds a packed file in memory and turns its entries back into text on request. Open walks the
 * header and the index once, checks that the entry sizes add up to exactly the bytes that follow,
 * and only then fills index_, so LoadText can slice data_ by the stored offsets. A text entry
 * comes back as its bytes. A level entry goes through DecodeLevel, which checks its contents
 * itself, since Open looks only at kinds and sizes.
 */
#include "data/LevelPack.h"

#include <algorithm>
#include <vector>

namespace digitfit {

namespace {

constexpr std::string_view kMagic = "DFLP";
constexpr uint8_t kVersion = 1;
constexpr uint8_t kText = 0;
constexpr uint8_t kLevel = 1;
// Far beyond any level the game loads (its loader refuses sizes over 100): the decoder's grid stays small.
constexpr uint64_t kMaxSide = 255;

// Reads the pack's unsigned LEB128 integers; every read past the end or overlong fails the reader.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  // Seven bits a byte, the lowest group first: 0xAC 0x02 gives 0x2C + (2 << 7) = 300. After ten
  // bytes without an end the loop gives up.
  bool Varint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= data_.size()) return false;
      const auto byte = static_cast<uint8_t>(data_[at_++]);
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (byte < 0x80) return true;
    }
    return false;
  }
  bool Byte(uint8_t& value) {
    if (at_ >= data_.size()) return false;
    value = static_cast<uint8_t>(data_[at_++]);
    return true;
  }
  bool Bytes(size_t n, std::string_view& out) {
    // Compared with what is left, not as at_ + n, which could wrap for a huge n.
    if (n > data_.size() - at_) return false;
    out = data_.substr(at_, n);
    at_ += n;
    return true;
  }
  size_t at() const { return at_; }
  size_t left() const { return data_.size() - at_; }

 private:
  std::string_view data_;
  size_t at_ = 0;
};

}  // namespace

bool LevelPack::Open(std::string bytes, std::string& error) {
  data_ = std::move(bytes);
  // Cleared before the first check: a failed Open leaves no entries whose offsets refer to the
  // replaced bytes.
  index_.clear();
  Reader in(data_);
  std::string_view magic;
  uint8_t version = 0;
  if (!in.Bytes(kMagic.size(), magic) || magic != kMagic) {
    error = "not a pack of resources";
    return false;
  }
  if (!in.Byte(version) || version != kVersion) {
    error = "a pack of version " + std::to_string(version) + ", not " + std::to_string(kVersion);
    return false;
  }
  uint64_t count = 0;
  // Each index entry takes several bytes, so a count above the bytes left cannot be true; this
  // also bounds the loop.
  if (!in.Varint(count) || count > in.left()) {
    error = "the pack's index is cut short";
    return false;
  }
  std::vector<std::pair<std::string, Entry>> entries;
  uint64_t total = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t nameSize = 0;
    uint64_t size = 0;
    std::string_view name;
    Entry entry;
    // The size is capped at one more than what is left before the cast. Where size_t has 32 bits,
    // a huge size would otherwise be cut to a small one and pass; the capped value still makes
    // Bytes fail.
    if (!in.Varint(nameSize) || !in.Bytes(static_cast<size_t>(std::min<uint64_t>(nameSize, in.left() + 1)), name) ||
        !in.Byte(entry.codec) || !in.Varint(size)) {
      error = "the pack's index is cut short";
      return false;
    }
    if (entry.codec != kText && entry.codec != kLevel) {
      error = "the pack's entry " + std::string(name) + " is of an unknown kind";
      return false;
    }
    entry.size = static_cast<size_t>(size);
    // The size is tested alone first, so neither term of the sum exceeds the pack's length and the
    // addition cannot wrap.
    if (size > data_.size() || (total += size) > data_.size()) {
      error = "the pack is cut short";
      return false;
    }
    entries.emplace_back(std::string(name), entry);
  }
  if (total != in.left()) {
    error = total > in.left() ? "the pack is cut short" : "the pack has bytes after its last entry";
    return false;
  }
  // The data starts where the index ends, so offsets are known only now. Entries lie back to back
  // in index order; of two with one name, the later wins.
  size_t offset = in.at();
  for (auto& [name, entry] : entries) {
    entry.offset = offset;
    offset += entry.size;
    index_[name] = entry;
  }
  return true;
}

std::optional<std::string> LevelPack::LoadText(const std::string& path) {
  auto it = index_.find(path);
  if (it == index_.end()) return std::nullopt;
  const std::string_view data = std::string_view(data_).substr(it->second.offset, it->second.size);
  // Cut one byte past the limit: a longer entry is not copied whole, yet its result still measures
  // as too long.
  if (it->second.codec == kText) return std::string(data.substr(0, engine::kMaxResourceBytes + 1));
  std::string text;
  if (!DecodeLevel(data, text)) return std::nullopt;
  return text;
}

bool LevelPack::DecodeLevel(std::string_view data, std::string& text) {
  Reader in(data);
  uint64_t rows = 0;
  uint64_t cols = 0;
  uint64_t lines = 0;
  // A line's head takes at least three bytes (row, column, shape), so this bounds the vector
  // allocated below.
  if (!in.Varint(rows) || !in.Varint(cols) || !in.Varint(lines) || rows < 1 || cols < 1 || rows > kMaxSide ||
      cols > kMaxSide || lines > in.left() / 3)
    return false;
  struct Line {
    uint64_t row, col;
    int cells;
    bool vertical;
  };
  std::vector<Line> heads(static_cast<size_t>(lines));
  for (Line& line : heads) {
    uint8_t shape = 0;
    if (!in.Varint(line.row) || !in.Varint(line.col) || !in.Byte(shape)) return false;
    line.cells = shape & 0x7F;
    line.vertical = (shape & 0x80) != 0;
    // The last cell's index along the line. The sum can wrap for a length of 0 or a huge start,
    // but the tests before its use refuse both.
    const uint64_t last = (line.vertical ? line.row : line.col) + static_cast<uint64_t>(line.cells) - 1;
    if (line.cells < 2 || line.row >= rows || line.col >= cols || last >= (line.vertical ? rows : cols))
      return false;
  }
  // Each cell's digit + 10 * state, from the first line that gives it; -1 until then.
  std::vector<int> known(static_cast<size_t>(rows * cols), -1);
  text = std::to_string(rows) + "," + std::to_string(cols);
  for (const Line& line : heads) {
    text += '\n';
    for (int i = 0; i < line.cells; ++i) {
      const uint64_t r = line.row + (line.vertical ? static_cast<uint64_t>(i) : 0);
      const uint64_t c = line.col + (line.vertical ? 0 : static_cast<uint64_t>(i));
      int& value = known[static_cast<size_t>(r * cols + c)];
      // A cell where lines cross has one byte in the data, read by the first line to reach it;
      // later lines reuse it.
      if (value < 0) {
        uint8_t byte = 0;
        // The byte is digit + 10 * state: 17 is digit 7 in state 1.
        if (!in.Byte(byte) || byte >= 20) return false;
        value = byte;
      }
      if (i > 0) text += '|';
      text += std::to_string(r) + ',' + std::to_string(c) + ',' + static_cast<char>('0' + value % 10) + ',' +
              static_cast<char>('0' + value / 10);
    }
    // Checked after each line, because lines over known cells use up no cell bytes and could
    // otherwise lengthen the text unchecked.
    if (text.size() > engine::kMaxResourceBytes) return false;
  }
  return in.left() == 0;
}

}  // namespace digitfit
