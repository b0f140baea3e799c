#pragma once

#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "ui/DialogRoots.h"

namespace digitfit {

// A scene's dialogs, in one table that the scene's builder, the back key and digitfit-sim's
// protocol (its names DIALOG.BUTTON, `where DIALOG`, `state.dialogs`) all go through: the game
// scene's (GameDialogs) and the title's (TitleDialogs). The rows stand in the order the dialogs
// stack, bottom first: one built later is drawn over those before it, and the back key presses the
// close button of the topmost one shown. A new dialog is a row here and its builder (DialogData.cpp).
struct DialogRow {
  struct NamedButton {
    std::string_view name;  // the protocol's BUTTON in DIALOG.BUTTON
    engine::Button* (*get)(engine::Object* root);
  };
  struct NamedText {
    std::string_view name;  // its field in state.dialogs.DIALOG
    engine::Text* (*get)(engine::Object* root);
  };

  std::string_view name;               // the protocol's DIALOG
  engine::Object* DialogRoots::*root;  // where the scene's face holds the dialog's screen object
  engine::Object* (*build)(engine::Engine& e);  // builds the screen object, hidden unless it opens at start
  std::string_view close;  // the button the back key presses; empty: the back key passes the dialog by
  std::vector<NamedButton> buttons;
  std::vector<NamedText> texts;
  // It talks about cells of the board: it stands clear of the board, which its shade leaves undimmed.
  bool clearOfBoard = false;

  engine::Object* Root(const DialogRoots& face) const { return face.*root; }
  bool Shown(const DialogRoots& face) const { return Root(face) && Root(face)->activeInHierarchy(); }
  // One of its buttons by name, nothing when it has none of that name.
  engine::Button* Button(const DialogRoots& face, std::string_view button) const;
};

// A dialog's window on its full-screen backdrop: the part the player sees, which `where` reports.
inline constexpr const char* kDialogWindow = "Window";

const std::vector<DialogRow>& GameDialogs();
const std::vector<DialogRow>& TitleDialogs();
// The row named so in a table (the game scene's by default), nothing for a name no dialog has.
const DialogRow* FindDialog(std::string_view name);
const DialogRow* FindDialog(const std::vector<DialogRow>& table, std::string_view name);

// The scene on screen: its face and its table; nothing in a scene without dialogs.
struct SceneDialogs {
  DialogRoots* face = nullptr;
  const std::vector<DialogRow>* table = nullptr;
  explicit operator bool() const { return face && table; }
};
SceneDialogs DialogsOf(engine::Engine& e);

}  // namespace digitfit
