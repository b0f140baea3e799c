#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace digitfit {

// One number widget of the panel: a button whose first image is its background.
class TxtInput : public engine::Component {
 public:
  engine::Text* txt = nullptr;
  std::string originalStr;
  engine::Object* lineMark = nullptr;  // drawn over the number while it is placed
  bool isChosen = false;

  void SetTxt(const std::string& text) { txt->SetText(text); }
  std::string GetTxt() const { return txt->text(); }
  void LineMarkToggle(bool show) { lineMark->SetActive(show); }
  void SetChosenState(bool value) { isChosen = value; }
  bool GetChosenState() const { return isChosen; }
  engine::Image* Background() const { return object()->GetComponentInChildren<engine::Image>(); }
};

// One panel row: its number widgets in display order.
class InputRow : public engine::Component {
 public:
  std::vector<TxtInput*> rowLst;
};

}  // namespace digitfit
