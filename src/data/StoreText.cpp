/*
 * Writes the store's integers in two forms, lines of key=value under a header and a compact code,
 * and reads both back. MoveCode packs each key and value into bytes, appends a checksum and spells
 * the result in base 32; DecodeCode undoes those steps in reverse. ReadMove tries the line form
 * first and takes the text for a code only when there is no header. Parse keeps the good lines and
 * lists the bad ones, but ReadMove hands over no values if even one was dropped.
 */
#include "data/StoreText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/MemoryServices.h"

namespace digitfit::StoreText {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kVersionWord = " version ";

// A whole number of decimal digits, nothing else; nothing when it is not one or not an int.
std::optional<int> Integer(std::string_view text) {
  int value = 0;
  // A leading minus is accepted, a plus or a space is not. The end must be reached, so "12a" is
  // refused, and a value outside int sets ec.
  auto [last, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || last != text.data() + text.size()) return std::nullopt;
  return value;
}

// The version that a header line names; 0 when the line is no header.
int HeaderVersion(std::string_view line) {
  if (line.substr(0, std::strlen(kHeader)) != kHeader) return 0;
  line.remove_prefix(std::strlen(kHeader));
  // The bare header, as Format writes it, is version 1. Any other text after it has to be the
  // version word and a number, or the line is no header.
  if (line.empty()) return 1;
  if (line.substr(0, kVersionWord.size()) != kVersionWord) return 0;
  line.remove_prefix(kVersionWord.size());
  // Only digits: "+2" or " 2" are no version.
  if (line.empty() || line[0] < '0' || line[0] > '9') return 0;
  const std::optional<int> version = Integer(line);
  return version && *version >= 1 ? *version : 0;
}

// ---- the code: the values as bytes, a CRC-32 of them, written in Crockford's base 32

constexpr std::string_view kCodePrefix = "DF";
// A character's place is its value. I, L, O and U are left out; FromBase32 reads the first three
// as the digits they resemble.
constexpr std::string_view kDigits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kGroup = 5;
// The keys of the game, by their place here: a code names one in a byte. The order is the code's
// format; a key is only ever added at the end.
constexpr std::array<std::string_view, 35> kKnownKeys = {
    "CURRENT_LEVEL", "TOTAL_COIN",  "ALERT_TYPE",  "SUGGESTIONS", "SOUND_OFF",      "HOWTO_SEEN",
    "BOARD_LEVEL",   "BOARD_CHECK", "BOARD_SLOTS", "BOARD_HINTS", "BOARD_SELECTED",
    // The record of play, the daily puzzle and the boards of a replay and of the daily puzzle.
    "BOARD_TIME", "BOARD_USED_HINTS", "BOARD_USED_SCANS", "TIME_PLAYED", "DAILY_STREAK", "DAILY_BEST_STREAK",
    "DAILY_LAST", "DAILY_COUNT", "REPLAY_BOARD_LEVEL", "REPLAY_BOARD_CHECK", "REPLAY_BOARD_SLOTS", "REPLAY_BOARD_HINTS",
    "REPLAY_BOARD_SELECTED", "REPLAY_BOARD_TIME", "REPLAY_BOARD_USED_HINTS", "REPLAY_BOARD_USED_SCANS",
    "DAILY_BOARD_LEVEL", "DAILY_BOARD_CHECK", "DAILY_BOARD_SLOTS", "DAILY_BOARD_HINTS", "DAILY_BOARD_SELECTED",
    "DAILY_BOARD_TIME", "DAILY_BOARD_USED_HINTS", "DAILY_BOARD_USED_SCANS",
};
// Keys numbered in the store: a byte and the number.
constexpr std::array<std::string_view, 10> kNumberedKeys = {
    "BOARD_SLOT_",  "BOARD_HINT_",  "LEVEL_TIME_",        "LEVEL_HINTS_",       "LEVEL_SCANS_",
    "DAILY_DONE_",  "REPLAY_BOARD_SLOT_", "REPLAY_BOARD_HINT_", "DAILY_BOARD_SLOT_", "DAILY_BOARD_HINT_",
};
// The first byte of a key tells its form: 0 to 34 is a place in kKnownKeys, 0x40 to 0x49 a place
// in kNumberedKeys, 0x7F a key spelled out. The known keys must therefore stay within 64 and the
// numbered ones within 63, or the ranges would meet.
constexpr uint8_t kNumbered = 0x40;
constexpr uint8_t kSpelled = 0x7F;

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  // Taken as unsigned: a negative char would be sign-extended and disturb the upper bits of crc.
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutVarint(std::string& out, uint32_t value) {
  // Low seven bits first, with the top bit set on all but the last byte: 300 becomes 0xAC 0x02.
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

std::optional<uint32_t> TakeVarint(std::string_view& in) {
  uint64_t value = 0;
  // Five bytes carry 35 bits, more than the result holds, so the value is gathered in 64 bits and
  // tested at its last byte. A failure leaves the view partly consumed; callers give up then.
  for (int shift = 0; shift < 35; shift += 7) {
    if (in.empty()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    value |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      if (value > 0xFFFFFFFFu) return std::nullopt;
      return static_cast<uint32_t>(value);
    }
  }
  return std::nullopt;
}

// The number after a numbered key's stem, when the key is the stem and the number written plainly.
std::optional<uint32_t> KeyNumber(const std::string& key, std::string_view stem) {
  if (key.size() <= stem.size() || key.compare(0, stem.size(), stem) != 0) return std::nullopt;
  const std::string_view digits = std::string_view(key).substr(stem.size());
  // TakeKey rebuilds the number with to_string, so "BOARD_SLOT_07" would come back as
  // "BOARD_SLOT_7". Such a key is spelled out instead.
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  // Integer accepts a minus sign, and "-0" would pass the test for negative numbers below.
  if (digits[0] < '0' || digits[0] > '9') return std::nullopt;
  const std::optional<int> n = Integer(digits);
  if (!n || *n < 0) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

void PutKey(std::string& out, const std::string& key) {
  // The shortest form is tried first; a key that fits neither table is still written, with its
  // length and characters.
  for (size_t i = 0; i < kKnownKeys.size(); ++i)
    if (key == kKnownKeys[i]) {
      out.push_back(static_cast<char>(i));
      return;
    }
  for (size_t i = 0; i < kNumberedKeys.size(); ++i)
    if (auto n = KeyNumber(key, kNumberedKeys[i])) {
      out.push_back(static_cast<char>(kNumbered + i));
      PutVarint(out, *n);
      return;
    }
  out.push_back(static_cast<char>(kSpelled));
  PutVarint(out, static_cast<uint32_t>(key.size()));
  out += key;
}

std::optional<std::string> TakeKey(std::string_view& in) {
  if (in.empty()) return std::nullopt;
  const auto token = static_cast<unsigned char>(in.front());
  in.remove_prefix(1);
  if (token < kKnownKeys.size()) return std::string(kKnownKeys[token]);
  if (token >= kNumbered && token < kNumbered + kNumberedKeys.size()) {
    const auto n = TakeVarint(in);
    // KeyNumber yields no number above the int range, so a larger one did not come from PutKey.
    if (!n || *n > static_cast<uint32_t>(INT32_MAX)) return std::nullopt;
    return std::string(kNumberedKeys[token - kNumbered]) + std::to_string(*n);
  }
  if (token != kSpelled) return std::nullopt;
  const auto size = TakeVarint(in);
  if (!size || *size > in.size()) return std::nullopt;
  std::string key(in.substr(0, *size));
  in.remove_prefix(*size);
  return key;
}

std::string Base32(const std::string& bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    // At most four bits wait between bytes, so higher bits left in the buffer are never read; the
    // mask drops them.
    while (bits >= 5) {
      out.push_back(kDigits[(buffer >> (bits - 5)) & 31u]);
      bits -= 5;
    }
  }
  // The last bits are moved to the top of a digit and padded with zeros: the byte 0xFF gives 11111
  // and 11100, "ZW".
  if (bits > 0) out.push_back(kDigits[(buffer << (5 - bits)) & 31u]);
  return out;
}

// Nothing when a character is no digit of the code or the padding bits are not zero.
std::optional<std::string> FromBase32(std::string_view text) {
  std::string bytes;
  uint32_t buffer = 0;
  int bits = 0;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    const size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) return std::nullopt;
    // At most seven bits wait before a digit adds five, so twelve bits keep all that is still
    // needed.
    buffer = ((buffer << 5) | static_cast<uint32_t>(digit)) & 0xFFFu;
    bits += 5;
    if (bits >= 8) {
      bytes.push_back(static_cast<char>((buffer >> (bits - 8)) & 0xFFu));
      bits -= 8;
    }
  }
  if ((buffer & ((1u << bits) - 1u)) != 0) return std::nullopt;
  return bytes;
}

std::optional<std::map<std::string, int>> DecodeCode(std::string_view digits) {
  const auto bytes = FromBase32(digits);
  if (!bytes || bytes->size() < 4) return std::nullopt;
  const std::string payload = bytes->substr(0, bytes->size() - 4);
  uint32_t check = 0;
  // The last four bytes are the checksum, highest byte first, as MoveCode appends them. It is
  // compared before any key is read.
  for (size_t i = payload.size(); i < bytes->size(); ++i)
    check = (check << 8) | static_cast<unsigned char>((*bytes)[i]);
  if (check != Crc32(payload)) return std::nullopt;
  std::map<std::string, int> values;
  std::string_view in = payload;
  while (!in.empty()) {
    auto key = TakeKey(in);
    // The value is read only after a key was found, so an empty zigzag covers both failures and
    // the key can be used once it is set.
    auto zigzag = key ? TakeVarint(in) : std::nullopt;
    if (!zigzag || !engine::IsValidPrefKey(*key) || values.count(*key)) return std::nullopt;
    // Undoes the zigzag: 0, 1, 2, 3 become 0, -1, 1, -2. The low bit is the sign, and negating it
    // gives the mask that flips the rest.
    values[*key] = static_cast<int>(static_cast<int64_t>(*zigzag >> 1) ^ -static_cast<int64_t>(*zigzag & 1u));
  }
  return values;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

Reading Parse(const std::string& text) {
  Reading reading;
  // Skipped so that the first line starts with the header's own characters.
  size_t at = text.rfind(kByteOrderMark, 0) == 0 ? kByteOrderMark.size() : 0;
  int number = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // "\r\n" counts as one break, which keeps the line numbers right; a lone '\r' or '\n' is one
    // as well. On a last line without a break, at moves past the end and the loop stops.
    at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (++number == 1) {
      reading.version = HeaderVersion(line);
      reading.header = reading.version > 0;
    }
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(number);
    auto eq = line.find('=');
    if (eq == std::string::npos) {
      reading.dropped.push_back(where + " has no '='");
      continue;
    }
    std::string key = line.substr(0, eq);
    if (!engine::IsValidPrefKey(key)) {
      reading.dropped.push_back(where + " has a bad key");
      continue;
    }
    // Everything after the first '=' is the value, so a second '=' makes it no integer.
    const std::optional<int> value = Integer(std::string_view(line).substr(eq + 1));
    if (!value) {
      reading.dropped.push_back(where + " (" + key + ") has a value that is not an integer");
      continue;
    }
    // A store written by the game never names a key twice: the first is kept.
    if (!reading.values.emplace(key, *value).second) reading.dropped.push_back(where + " gives " + key + " again");
  }
  return reading;
}

std::string Format(const std::map<std::string, int>& values) {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) text += key + "=" + std::to_string(value) + "\n";
  return text;
}

std::string MoveCode(const std::map<std::string, int>& values) {
  std::string payload;
  for (const auto& [key, value] : values) {
    PutKey(payload, key);
    const auto v = static_cast<uint32_t>(value);
    // Zigzag keeps small negative values short: -2 is 0xFFFFFFFE, shifted 0xFFFFFFFC, flipped 3.
    // Without it every negative value would take five bytes.
    PutVarint(payload, (v << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
  }
  const uint32_t check = Crc32(payload);
  for (int shift = 24; shift >= 0; shift -= 8) payload.push_back(static_cast<char>((check >> shift) & 0xFFu));
  const std::string digits = Base32(payload);
  std::string code = std::string(kCodePrefix) + std::to_string(kVersion);
  // The mark before the first group is needed, not just for looks: ReadMove finds the end of the
  // version by it, since the digits after it may be decimal too. An empty map has checksum 0 and
  // gives the groups 00000 and 00.
  for (size_t i = 0; i < digits.size(); i += kGroup) code += "-" + digits.substr(i, kGroup);
  return code;
}

Move ReadMove(const std::string& text) {
  Move move;
  // Too long a text, or one that resembles neither form, returns the Move as it was constructed,
  // with its verdict not set here.
  if (text.size() > kMaxBytes) return move;
  const std::string trimmed = Trimmed(text);
  const Reading reading = Parse(trimmed);
  if (reading.header) {
    // The version is tested before the dropped lines: a later version may have lines that Parse
    // cannot read, and that should report Newer, not Damaged.
    if (reading.version > kVersion) {
      move.verdict = Move::Verdict::Newer;
    } else if (!reading.dropped.empty()) {
      move.verdict = Move::Verdict::Damaged;
    } else {
      move.verdict = Move::Verdict::Ok;
      move.values = reading.values;
    }
    return move;
  }
  // A code: its prefix, its version, then its digits with any marks between them.
  std::string digits;
  for (char c : trimmed)
    if (c != '-' && c != ' ' && c != '\t' && c != '\r' && c != '\n') digits.push_back(c);
  if (digits.size() < kCodePrefix.size() + 1 || (digits[0] != 'D' && digits[0] != 'd') ||
      (digits[1] != 'F' && digits[1] != 'f') || digits[2] < '0' || digits[2] > '9')
    return move;
  // The version's digits run up to the first mark after the prefix.
  const size_t mark = trimmed.find('-');
  // Taken from the trimmed text, as digits no longer has the marks. Without a '-' it is empty,
  // Integer gives nothing and the verdict is Damaged.
  const std::string versionText =
      mark == std::string::npos ? "" : Trimmed(trimmed.substr(kCodePrefix.size(), mark - kCodePrefix.size()));
  const std::optional<int> version = Integer(versionText);
  if (!version || *version < 1) {
    move.verdict = Move::Verdict::Damaged;
    return move;
  }
  if (*version > kVersion) {
    move.verdict = Move::Verdict::Newer;
    return move;
  }
  // Skips the version by its written length, not its value, so "01" passes over two characters.
  auto values = DecodeCode(std::string_view(digits).substr(kCodePrefix.size() + versionText.size()));
  move.verdict = values ? Move::Verdict::Ok : Move::Verdict::Damaged;
  if (values) move.values = std::move(*values);
  return move;
}

}  // namespace digitfit::StoreText
