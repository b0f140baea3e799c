#pragma once

#include <map>
#include <string>

#include "engine/Engine.h"

namespace digitfit {

// Settings' "move progress": the saved game carried to another device or browser, and back. It shows
// the store as a short code, which the player copies, or saves it as a file (the store file's own
// text, which the desktop game reads too); a code pasted or a file chosen elsewhere is imported
// once the player has seen what it replaces (level and coins) and said yes. What cannot be
// imported (damaged, not a saved game, of a newer version) is refused with a notice, and nothing
// changes.
class MoveProgress : public engine::Component {
 public:
  static constexpr const char* kFileName = "digitfit-progress.txt";
  static constexpr const char* kFieldEmpty = "PASTE A CODE OR CHOOSE A FILE";
  // What the player is told.
  static constexpr const char* kCopied = "THE CODE IS COPIED. PASTE IT INTO THE GAME ON THE OTHER DEVICE.";
  static constexpr const char* kNotCopied = "THE CODE COULD NOT BE COPIED. WRITE IT DOWN INSTEAD.";
  static constexpr const char* kSavedTo = "THE FILE IS SAVED TO ";  // and where
  static constexpr const char* kNotSaved = "THE FILE COULD NOT BE SAVED.";
  static constexpr const char* kNothingPasted = "PASTE A CODE OR CHOOSE A FILE FIRST.";
  static constexpr const char* kDamaged = "THIS CODE OR FILE IS DAMAGED. NOTHING WAS CHANGED.";
  static constexpr const char* kNotAStore = "THIS IS NOT A SAVED GAME. NOTHING WAS CHANGED.";
  static constexpr const char* kNewer = "THIS SAVED GAME IS FROM A NEWER VERSION. NOTHING WAS CHANGED.";
  static constexpr const char* kNotSaving = "THIS COPY CANNOT SAVE, SO NOTHING WAS IMPORTED.";
  static constexpr const char* kImported = "PROGRESS IMPORTED.";

  engine::Text* txtCode = nullptr;  // the store as a code
  engine::Button* btnCopy = nullptr;
  engine::Button* btnExport = nullptr;  // saves the store as a file
  engine::Button* btnPaste = nullptr;   // the field: a tap asks for a code or a file
  engine::Text* txtField = nullptr;     // what was pasted or chosen, as the field shows it
  engine::Button* btnImport = nullptr;
  engine::Button* btnClose = nullptr;

  void Start() override;
  // Opens the dialog (from Settings) with the code of the store as it is now.
  void Open();
  void CopyOnClick();
  void ExportOnClick();
  void PasteOnClick();
  void ImportOnClick();
  // Back to the Settings dialog.
  void CloseOnClick();
  // The text the player pasted or chose goes into the field.
  void Paste(const std::string& text);

  // What the field shows of a text.
  static std::string FieldText(const std::string& text);
  // The question before an import: the level and coins it replaces, and those it brings.
  static std::string ReplaceQuestion(const std::map<std::string, int>& now, const std::map<std::string, int>& imported);

 private:
  void Notice(const std::string& text);
  void Replace(const std::map<std::string, int>& values);

  std::string field_;
};

// How often this engine's store was replaced by an import: the progress then moves by the player's
// choice, not by play (the checks of play read it).
struct StoreImports {
  int count = 0;
};

// What a front end hands over that the player pasted or chose: it goes into the move dialog's field
// when that dialog is shown; false, and it is dropped, otherwise. Runs inside an event of the engine.
bool PasteText(engine::Engine& engine, const std::string& text);

}  // namespace digitfit
