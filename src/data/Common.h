#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Records.h"
#include "engine/Geometry.h"

namespace engine {
class Engine;
}

namespace digitfit {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
  bool operator==(const Color32&) const = default;
};

// The engine holds colours as fractions; the game works in bytes.
engine::Color ToColor(const Color32& c);
Color32 ToColor32(const engine::Color& c);

// The game's shared constants and stateless operations. This header holds what the data layer
// defines; the layers above add their own operations to the namespace (ui/AudioPlay.h the sound and
// the store page, ads/Ads.h the rewards and ads), so each is declared where it is defined.
namespace Common {
  // ---- colours
  inline constexpr Color32 alertColor{255, 0, 0, 255};
  inline constexpr Color32 combColor32{255, 157, 0, 255};
  inline constexpr Color32 blackColor{0, 0, 0, 255};
  inline constexpr Color32 hlCellColor{0, 255, 0, 255};
  inline constexpr Color32 oriCellColor{255, 255, 255, 255};
  inline constexpr Color32 hintColor{0, 0, 255, 255};
  inline constexpr Color32 initColor{136, 24, 183, 255};
  inline constexpr Color32 strHLColor{0, 0, 0, 255};
  inline constexpr Color32 strNormalColor{255, 255, 255, 255};
  inline constexpr Color32 strBgNormalColor{195, 195, 195, 70};
  inline constexpr Color32 strBgHLColor{255, 255, 255, 255};
  inline constexpr Color32 strHintColor{0, 0, 255, 255};

  // ---- numbers, keys, prices
  inline constexpr int NUM_FRAME_ROW = 4;
  inline constexpr int MAX_LEVEL = 300;
  inline constexpr const char* KEY_CURR_LEVEL = "CURRENT_LEVEL";
  inline constexpr const char* KEY_ALERT_TYPE = "ALERT_TYPE";
  inline constexpr const char* KEY_TOTAL_COIN = "TOTAL_COIN";
  inline constexpr const char* KEY_SUGGESTION = "SUGGESTIONS";
  // 1 once the player turned the sound off (absent or 0: on).
  inline constexpr const char* KEY_SOUND_OFF = "SOUND_OFF";
  // 1 once the first level's guide was closed: it shows only once.
  inline constexpr const char* KEY_HOWTO_SEEN = "HOWTO_SEEN";
  // 1 once the browser's player was told how to keep the progress where the browser may purge it.
  inline constexpr const char* KEY_STORAGE_ADVISED = "STORAGE_ADVISED";
  inline constexpr int COIN_PER_HINT = 50;
  inline constexpr int COIN_PER_SCAN = 100;
  inline constexpr int COIN_PER_REWARD = 150;
  inline constexpr int COIN_PER_LEVEL_SUCCESS = 5;
  // The game's page in the app store; a build setting.
  extern const std::string aUrl;

  // ---- texts of the message dialog
  inline constexpr const char* HL_FIRST = "PLEASE HIGHLIGHT A SEQUENCE OF CELLS FIRST!";
  inline constexpr const char* NOT_FIT = "SORRY! THIS NUMBER IS NOT FIT HERE.";
  inline constexpr const char* FILLED_ALREADY = "THIS NUMBER WAS FILLED ALREADY. LET CHOOSE ANOTHER NUMBER.";
  inline constexpr const char* WRONG_COMBINATION =
      "CANNOT COMPLETE THIS CAUSE IT MAKE NUMBERS (IN RED) THAT DO/DOES NOT EXIST IN THE LEVEL.";
  inline constexpr const char* WRONG_COMBINATION_STR_FILLED =
      "CANNOT COMPLETE THIS CAUSE IT MAKE NUMBERS (IN RED) THAT FILLED ALREADY!";
  // The game's notices about its store.
  inline constexpr const char* SAVE_FAILED = "PROGRESS COULD NOT BE SAVED.";
  inline constexpr const char* STORE_REFUSED = "THE SAVED GAME COULD NOT BE OPENED. PROGRESS WILL NOT BE SAVED.";
  inline constexpr const char* STORE_IN_USE = "THE GAME IS ALREADY OPEN. PROGRESS IN THIS COPY WILL NOT BE SAVED.";
  inline constexpr const char* STORE_TAKEN_OVER = "THE GAME WAS CLOSED IN THE OTHER TAB. THIS TAB NOW SAVES YOUR PROGRESS.";
  inline constexpr const char* STORAGE_ADVICE =
      "THIS BROWSER MAY CLEAR YOUR PROGRESS. TO KEEP IT, ADD THE GAME TO YOUR HOME SCREEN.";
  inline constexpr const char* STORE_NO_FOLDER = "THERE IS NO FOLDER TO SAVE THE GAME IN. PROGRESS WILL NOT BE SAVED.";
  inline constexpr const char* STORE_SET_ASIDE = "THE SAVED GAME WAS DAMAGED, SO THE GAME STARTS AFRESH.";
  inline constexpr const char* STORE_LINES_DROPPED = "PART OF THE SAVED GAME WAS DAMAGED AND IS LOST.";
  // Followed by where the store as it was is kept.
  inline constexpr const char* STORE_KEPT_AS = " THE OLD FILE IS KEPT AS ";

  // ---- preference store
  int GetInt(const std::string& key);
  // Stores the value and saves the store at once (see SaveStore). False when the save failed: the
  // value stays in the store's memory and the next save writes it again.
  bool SetInt(const std::string& key, int value);
  // Saves the store; while a StoreBatch is open, the batch's end saves instead (true meanwhile). False
  // when the save failed; the first failure after saves that landed goes to the engine's
  // SaveFailureHandler.
  bool SaveStore();
  // What a save came to, for the SaveFailureHandler: SaveStore's own, or a write that the platform
  // finished after the save returned (the browser's copy in the page's storage).
  void SaveOutcome(bool saved);
  // Every change of the coin total: read, add the wallet's amount, write. The total stops at 0 and
  // at the top of the int range instead of wrapping round. (GetInt reads a stored total below 0 as 0.)
  void AddCoins(int amount);

  // ---- levels and number lists
  // Loads the level text at path into grid, rows and cols. Nothing, with the reason in error
  // (naming the resource and the line), when the text is missing or breaks the format.
  std::optional<std::vector<NumberEntry>> GetLevelInfo(const std::string& path, Grid& grid, int& rows,
                                                       int& cols, std::string* error = nullptr);
  // The same on a text already in hand; name is used in the error.
  std::optional<std::vector<NumberEntry>> ParseLevelText(const std::string& text, const std::string& name,
                                                         Grid& grid, int& rows, int& cols,
                                                         std::string* error = nullptr);
  void InitMapInfo(Grid& grid, int rows, int cols);
  void MessLst(std::vector<NumberEntry>& list, float fraction);
  std::vector<NumberEntry> GetLstInOrder(const std::vector<NumberEntry>& list);
  std::vector<std::string> GetStrsByLength(const std::vector<NumberEntry>& list, int length);
  int RndInt(int min, int max);
}  // namespace Common

// The writes made while a batch is open reach storage together, in one save when the engine's
// outermost batch closes: what one step of play changes (a hint's price and the digit it revealed,
// a completion's coins and next level) is never stored in part.
class StoreBatch {
 public:
  StoreBatch();
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  engine::Engine& engine_;
};

// Told of every change of a value that Common writes, whoever asked for it (the game's rules or a
// front end's own write), so that what shows a stored value follows it. The game installs it in
// each engine.
struct StoreWriteHandler {
  std::function<void(const std::string& key, int before, int after)> changed;
};

// What a failed save does in the game: the game installs it in each engine, as the data layer
// shows nothing itself. It is told once for each spell of failures, not at every failed save.
struct SaveFailureHandler {
  std::function<void()> failed;
  bool failing = false;  // the last save failed
};

// Digit strings compare case-insensitively: both sides lowered, then compared.
bool SameDigits(const std::string& a, const std::string& b);
std::string Lowered(const std::string& s);

}  // namespace digitfit
