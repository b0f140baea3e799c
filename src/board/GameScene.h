#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/BoardFace.h"
#include "board/BoardRules.h"
#include "board/Play.h"
#include "board/SavedBoard.h"
#include "board/TxtInput.h"
#include "data/Common.h"
#include "data/Records.h"
#include "engine/Engine.h"
#include "engine/Singleton.h"

namespace engine {
class ZoomView;
}

namespace digitfit {

// Builds an object from a template under a parent and returns it.
using Template = std::function<engine::Object*(engine::Object* parent)>;

// The controller of the game scene: the board, the number panel and every rule of play.
//
// The cell labels are the board's state: the digit a cell shows is its label's text, and the rules
// read it back from there (a slot's text for its crossings, the fit pattern, the hint's hidden cells,
// the board that is saved), as they read a cell's colour from its background; mapInfo holds the
// solution and each cell's CellState, numberLst what each slot holds (filledStr).
//
// The tap gate, touchAllowed, keeps taps on the cells and on the heads-up display's buttons out. It
// is closed by a message (RaiseMessage, a rejected crossing in CheckCrossings), an automatic
// crossing's flash (CheckCrossings), a help or Settings request (GameFace), and for good by the
// completion (CheckCompletion) and by a level that could not be loaded (Start). Whatever closed it
// opens it at its end: the close of a plain message (Alert) or of the help and Settings dialogs
// (Suggestion, Settings), the flash's end (CombinationFlashRoutine), the undo and the clearing
// (UndoFillRoutine, ClearWrongRoutine), the hint's flash (HintFlashRoutine) or a hint with nothing to
// reveal (Hint), a granted reward (RewardSuccess).
class GameScene : public engine::Component {
 public:
  static constexpr engine::Instance<GameScene> Inst{};

  // ---- how long the board's timed routines wait, in seconds
  // A crossing placed on its own shows orange this long, so the player sees what the number completed.
  static constexpr double kCombinationFlashSeconds = 3.0;
  // A refused crossing stays red this long after its message closes, before the placement is taken back.
  static constexpr double kUndoSeconds = 3.0;
  // The wrong slots of a scan stay red a moment after their message closes, before they are emptied.
  static constexpr double kClearSeconds = 1.0;
  // The finished board stays in view this long before the success dialog covers it.
  static constexpr double kCompletionSeconds = 2.0;
  // A revealed cell stands out this long before its background returns.
  static constexpr double kHintFlashSeconds = 2.5;
  // The room for the banner is measured once, after the board's start has settled.
  static constexpr double kBannerCheckSeconds = 4.0;

  // ---- set in the scene
  engine::Object* scrView = nullptr;
  Template contentFramePrefab;
  engine::Object* scrviewContent = nullptr;
  Template cellBtnPrefab;
  engine::Object* frameOfCellBtns = nullptr;
  // The heads-up display and its dialogs, as the board asks things of them.
  engine::Ref<BoardFace> face;

  // ---- state shared by the board's rules
  Grid mapInfo;
  std::vector<NumberEntry> numberLst;
  int rowCount = 11;
  int colCount = 11;
  Coord touchedCoord{-1, -1};
  int selectedIdx = -1;
  int lastFilledIdx = -1;
  std::vector<Color32> lastFilledColors;
  std::vector<int> wrongIdxLst;
  bool bannerReady = false;
  bool touchAllowed = true;
  // The slot that received the rejected number, kept for its undo: the selection can move while
  // the undo waits (a flash that ends reopens the gate).
  int rejectedIdx = -1;
  // How many of the board's timed routines (flashes, undo, clearing, completion) wait. Number taps
  // are refused meanwhile, so each routine resumes on the board it left: an undo takes back exactly
  // the rejected placement, and no flash saves another flash's colour as the one to return to.
  int boardRoutinesWaiting = 0;
  // Set when the level text could not be loaded: the scene has no board.
  bool levelFailed = false;
  // Set when every slot holds a number: the completion is stored at that moment, the board no longer.
  bool levelCompleted = false;

  // ---- the saved board (SavedBoard.h)
  // The store names slots and numbers by their line in the level text (0 for the first number), so a
  // saved board reads the same whatever this session's shuffle of the panel.
  std::vector<LevelLine> levelLines;
  std::vector<int> lineOfEntry;
  int levelIndex = -1;
  int32_t levelFingerprint = 0;
  // A scan found wrong slots, which the close of its message clears: until then the board is kept as
  // the clearing will leave it.
  bool clearingPending = false;
  // The level is left for a fresh start of it (a reset), or the progress it belongs to was replaced
  // (an import): nothing more of this board or its record is stored.
  bool leaving = false;

  // ---- what is played (Play.h), and the record of this play of it (PlayRecord.cpp)
  Play play;
  LevelId levelId;
  // Time played: counted while the board is in play, shown and in front (PlayTimeRuns), on the
  // engine's clock, sampled after every event.
  int64_t playedMicros = 0;
  std::optional<int64_t> countingSince;
  int hintsUsed = 0;
  int scansUsed = 0;
  // What of it the store holds: the record written with the board, and the whole seconds already
  // added to the time played over all.
  int savedMs = 0;
  int accountedMs = 0;
  bool wasInFront = true;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- start-up, board and panel (GameScene.cpp)
  // The stored level brought into range: the level that the game scene plays (Progress::PlayableLevel).
  static int GetCurrentLevel();
  // "level 301", "the daily puzzle of 2027-01-04": what the log and the messages call it.
  std::string LevelName() const;
  std::string InitBoard();
  void BuildNumberPanel(int minLength, int maxLength, const std::string& given);
  void SetOnClick(TxtInput* widget);
  void MarkGivenNumber(const std::string& text);
  TxtInput* FindNumberWidget(const std::string& text) const;
  int PanelRowCount() const;
  int CountRowsOfLength(int start, int length, int count) const;
  void PaintCell(const Coord& coord, const Color32& colour);
  void SetTouchAllowedState(bool value) { touchAllowed = value; }
  bool GetTouchAllowedState() const { return touchAllowed; }
  InputRow* PanelRow(int index) const;

  // ---- selection (Selection.cpp)
  void CellOnClick(int row, int col);
  void SelectSlotAt(int row, int col);
  // Lights a slot, and the panel rows of its length, when no slot is selected.
  void SelectSlot(int idx);
  void MarkPanelForLength(int length, bool show);
  void ScrollPanelToRow(int rowIndex);
  void HighlightRows(int start, int length, int count);
  void UnhighlightRows(int start, int length, int count);

  // ---- placement and crossings (Placement.cpp)
  void NumberOnClick(TxtInput* widget);
  void PlaceNumber(engine::Object* widgetObject, TxtInput* widget);
  std::string BuildFitPattern(const std::vector<Coord>& cells, int direction) const;
  void WriteDigits(const std::vector<Coord>& cells, const std::string& number);
  void MarkNumberUsed(engine::Object* widgetObject, TxtInput* widget);
  void ReleaseNumberWidget(const std::string& number);
  void CheckCrossings(const std::vector<Coord>& cells, int direction);
  static std::string ReadSlotText(const Grid& grid, const std::vector<Coord>& cells);
  static std::vector<Color32> ReadCellColors(const Grid& grid, const std::vector<Coord>& cells);
  static void PaintCells(Grid& grid, const std::vector<Coord>& cells, const Color32& colour);
  void AutoFillCrossing(int index, const std::string& text);
  void CombinationFlashRoutine(double seconds, const std::vector<Coord>& cells, const std::vector<Color32>& colours);

  // ---- undo and clearing (UndoClear.cpp)
  void StopLastFill();
  void ClearThemAll();
  // Empties the player's digits from the cells of the slot that no placed crossing slot holds.
  void ClearUnheldCells(int slotIdx);
  static void ClearPlayerCell(Grid& grid, int row, int col);
  static void RestoreCellColors(Grid& grid, const std::vector<Coord>& cells, const std::vector<Color32>& colours);

  // ---- completion (Completion.cpp)
  void CheckCompletion();
  // "YOU'VE COMPLETED THE LEVEL 12/300.", past the shipped levels without "/300".
  static std::string CompletedLine(int levelIndex);

  // ---- the record of play (PlayRecord.cpp)
  // Whether this moment counts as played: a board in play, not covered by a dialog, the game in front.
  bool PlayTimeRuns() const;
  // Brings the time played up to the engine's clock (after every event).
  void FollowPlayTime();
  int64_t PlayedMicros() const;
  int PlayedMs() const;
  // The record's keys beside the board's, and the time played over all, into the store's memory.
  void SaveRecord(engine::IPrefs& prefs, const BoardKeys& keys);
  void RestoreRecord(const SavedProgress& saved);
  // Stores the record as it stands now (going to the background, leaving the board).
  void KeepPlayTime();
  // The whole seconds of this play not yet in the time played over all.
  int UnaccountedSeconds() const;
  // Reset: the level starts afresh, its board and record dropped (the time it took stays counted).
  void ResetLevel();

  // ---- the saved board (SavedBoard.cpp)
  // Notes the level as loaded, in the order of its text, before the list is shuffled.
  void NoteLevelLines(int level, const std::vector<NumberEntry>& inTextOrder);
  // Puts back the board saved for this level, when one fits it; drops one that does not.
  void RestoreBoard();
  // Which entry of the shuffled list each line of the level text became.
  void MatchLevelLines();
  // The saved board on this board: revealed digits, placed numbers struck in the panel, the selection.
  void ApplySavedBoard(const SavedProgress& saved);
  // Stores the board at rest: a rejected placement as its undo, a scan's wrong slots as their
  // clearing, will leave it.
  void SaveBoard();
  void DropSavedBoard();
  BoardKeys boardKeys() const { return {play.BoardPrefix()}; }

  // ---- hint and scan (HintScan.cpp)
  void Hint();
  void RevealCell(CellInfo& cell, int digit);
  void ScanForWrongFillIns();
  std::vector<Coord> CollectHintCandidates() const;

  // ---- banner and reward (GameScene.cpp)
  void ShowBanner();
  void HideBanner();
  void RewardSuccess();

  // ---- the board's zoom (BoardZoom.cpp)
  engine::ZoomView* BoardZoom() const;
  void SetUpBoardZoom();
  // While the board is zoomed in, moves it as little as brings the cells into view.
  void KeepCellsInView(const std::vector<Coord>& cells);

  // ---- cell widgets (GameScene.cpp)
  static engine::Image* CellBackground(const CellInfo& cell);
  static engine::Text* CellLabel(const CellInfo& cell);

 private:
  void RaiseMessage(const char* message, AlertType type);
  void StartBoardRoutine(double seconds, std::function<void()> body);
  void PaintRows(int start, int length, int count, const Color32& background, const Color32& text);
  void ShowAlert(const std::string& text);
  void BannerCheckRoutine();
  void UndoFillRoutine();
  void ClearWrongRoutine();
  void LevelCompleteRoutine(const std::string& line, const std::string& time, int coins);
  void HintFlashRoutine(engine::Object* cellButton, Color32 kept);
};

}  // namespace digitfit
