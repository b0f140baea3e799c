#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace digitfit {

// Each dialog is a component on its own screen object: shown by activating the object, hidden by
// deactivating it. Handlers are attached once, when the component starts; the scene builds the
// dialogs hidden, so the first show really shows them.

// Notices that no message dialog has shown to its end: posted while no game scene was up (the
// title has none), or still shown or waiting when their scene was unloaded. The next game scene
// shows them once it has started.
struct WaitingNotices {
  std::vector<std::string> texts;
};

// The message dialog.
class Alert : public engine::Component {
 public:
  engine::Text* txtAlert = nullptr;
  engine::Button* btnClose = nullptr;
  void Start() override;
  void ShowAlert(const std::string& text);
  // A message that closes as a plain one whatever the store holds: the game's own notices, raised
  // without a type of their own (a level that could not be loaded).
  void ShowNotice(const std::string& text);
  // A notice that waits its turn and touches nothing on the board (a save that failed): shown at
  // once when the dialog is free, else once the message on screen is closed. A message raised over
  // it goes first, and the notice comes back after.
  void PostNotice(const std::string& text);
  // A posted notice that is no longer true goes, whether it waits or shows.
  void Withdraw(const std::string& text);
  void CloseOnClick();
  // A notice not closed yet outlives its scene (a reset or the next level loads the scene again in
  // the event that posted it): it goes back to the engine's waiting notices.
  void OnDestroy() override;

 private:
  // Longer than any message of the board's.
  static constexpr size_t kLongMessage = 100;
  // Shows the next posted notice, or hides the dialog when none waits.
  void ShowNextPosted();
  void SetMessage(const std::string& text);

  bool notice_ = false;
  bool posted_ = false;  // the text on screen is a posted notice
  std::deque<std::string> waiting_;
  float messageSize_ = 0.0f;  // the message's size as the scene set it
};

// The level-completed dialog.
class Success : public engine::Component {
 public:
  engine::Text* txtContent = nullptr;
  engine::Button* btnNext = nullptr;
  engine::Button* btnRate = nullptr;
  // The time the level took ("TIME 1:05"), and the best for a level played again.
  engine::Text* txtTime = nullptr;
  engine::Text* txtCoins = nullptr;
  void Start() override;
  void SetTxtContent(const std::string& text);
  void SetTime(const std::string& text);
  // The coins the level earned, the line gone when it earned none.
  void SetCoins(int coins);
  // Whether next goes on to the next level ("NEXT LEVEL"), or back to the title ("DONE") after a
  // level played again or a day's puzzle.
  void SetGoesOn(bool goesOn);
  void NextOnClick();
  void RateOnClick();

 private:
  bool goesOn_ = true;
};

// The help dialog: an offer with OK and close.
class Suggestion : public engine::Component {
 public:
  engine::Text* txtTitle = nullptr;
  engine::Text* txtContent = nullptr;
  engine::Button* btnClose = nullptr;
  engine::Button* btnOk = nullptr;
  void Start() override;
  void SetInfo(const std::string& title, const std::string& content);
  void CloseOnClick();
  void OkOnClick();
};

class Settings : public engine::Component {
 public:
  engine::Button* btnClose = nullptr;
  engine::Button* btnResetGame = nullptr;
  engine::Button* btnMoreCoin = nullptr;
  engine::Button* btnRate = nullptr;
  engine::Text* txtTotalCoin = nullptr;
  void Start() override;
  void CloseOnClick();
  void ResetGameOnClick();
  void MoreCoinOnClick();
  void RateOnClick();

  // "Move progress": the saved game carried to another device (MoveDialog.h).
  engine::Button* btnMove = nullptr;
  void MoveOnClick();

  // The sound on or off: the button shows which, and a tap turns it over (its click, when on, first).
  engine::Button* btnSound = nullptr;
  void SoundOnClick();
  void ShowSound();

  // The player's record (StatsDialog.h), over Settings until it is closed.
  engine::Button* btnStats = nullptr;
  void StatsOnClick();
};

}  // namespace digitfit
