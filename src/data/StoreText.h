#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// The saved game as text, the same on every platform: the desktop's store file, the browser's
// stored copy, the file a player saves to move the progress, and the short code that carries it.
namespace digitfit::StoreText {

// The first line of every store. A later version of the store adds " version N" to it.
inline constexpr const char* kHeader = "# digitfit preferences";
// The version this game writes and the newest it reads.
inline constexpr int kVersion = 1;
// No store is larger; a larger text is not read.
inline constexpr size_t kMaxBytes = size_t{1} << 20;

// A store's text read line by line: CR, LF and CR LF all end a line, and a UTF-8 byte-order mark
// before the header is skipped. A bad line (no '=', a key that is no plain word, a value that is no
// 32-bit integer, a key already given) is dropped; the others are kept.
struct Reading {
  bool header = false;  // the text begins with the store's header line, of any version
  int version = 0;      // the header's version; 0 without a header
  std::map<std::string, int> values;
  std::vector<std::string> dropped;  // "line N ...", one for each bad line
};
Reading Parse(const std::string& text);
std::string Format(const std::map<std::string, int>& values);

// The store as a short code to copy: "DF1-" and groups of letters and digits that ignore case
// and the marks between them, with a check that finds a changed or missing character.
std::string MoveCode(const std::map<std::string, int>& values);

// What a player hands the game to take over progress from elsewhere: a code, or a store's text
// (the file a copy of the game saved, or the desktop's store file).
struct Move {
  enum class Verdict {
    Ok,
    Damaged,    // a code or store text with a fault: a changed character, a bad line, cut short
    NotAStore,  // neither a code nor a store
    Newer,      // a code or store of a later version of the game
  };
  Verdict verdict = Verdict::NotAStore;
  std::map<std::string, int> values;
};
Move ReadMove(const std::string& text);

}  // namespace digitfit::StoreText
