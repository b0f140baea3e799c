#pragma once

#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "ui/GameFace.h"

namespace digitfit {

// The game scene's dialogs, in one table that the scene's builder, the back key and digitfit-sim's
// protocol (its names DIALOG.BUTTON, `where DIALOG`, `state.dialogs`) all go through. The rows stand
// in the order the dialogs stack, bottom first: one built later is drawn over those before it, and
// the back key presses the close button of the topmost one shown. A new dialog is a row here and its
// builder (DialogData.cpp).
struct DialogRow {
  struct NamedButton {
    std::string_view name;  // the protocol's BUTTON in DIALOG.BUTTON
    engine::Button* (*get)(engine::Object* root);
  };
  struct NamedText {
    std::string_view name;  // its field in state.dialogs.DIALOG
    engine::Text* (*get)(engine::Object* root);
  };

  std::string_view name;            // the protocol's DIALOG
  engine::Object* GameFace::*root;  // where the face holds the dialog's screen object
  engine::Object* (*build)(engine::Engine& e);  // builds the screen object, hidden unless it opens at start
  std::string_view close;  // the button the back key presses; empty: the back key passes the dialog by
  std::vector<NamedButton> buttons;
  std::vector<NamedText> texts;
  // It talks about cells of the board: it stands clear of the board, which its shade leaves undimmed.
  bool clearOfBoard = false;

  engine::Object* Root(const GameFace& face) const { return face.*root; }
  bool Shown(const GameFace& face) const { return Root(face) && Root(face)->activeInHierarchy(); }
  // One of its buttons by name, nothing when it has none of that name.
  engine::Button* Button(const GameFace& face, std::string_view button) const;
};

// A dialog's window on its full-screen backdrop: the part the player sees, which `where` reports.
inline constexpr const char* kDialogWindow = "Window";

const std::vector<DialogRow>& GameDialogs();
// The row named so, nothing for a name no dialog has.
const DialogRow* FindDialog(std::string_view name);

}  // namespace digitfit
