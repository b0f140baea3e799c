#include "levelgen/lessons.h"

namespace levelgen {

namespace {

std::size_t U(int i) { return static_cast<std::size_t>(i); }
unsigned Bit(Lesson l) { return 1u << static_cast<unsigned>(l); }

std::string SlotName(const Slot& s) {
  return std::string(s.dir == Dir::Across ? "across" : "down") + " at row " + std::to_string(s.row) + ", col " +
         std::to_string(s.col);
}

// The board as the game keeps it: a digit shown per cell, and what each slot holds.
class Board {
 public:
  explicit Board(const Model& m) : m_(m) {
    // A cell shared by two slots takes the id its first slot gave it.
    cells_.resize(U(m.slotCount));
    crossing_.resize(U(m.slotCount));
    int ids = 0;
    for (int s = 0; s < m.slotCount; ++s) {
      cells_[U(s)].assign(U(m.slotLength[U(s)]), -1);
      crossing_[U(s)].assign(U(m.slotLength[U(s)]), -1);
      for (const auto& c : m.crossings[U(s)]) {
        crossing_[U(s)][U(c.pos)] = c.other;
        if (c.other < s) cells_[U(s)][U(c.pos)] = cells_[U(c.other)][U(c.otherPos)];
      }
      for (int& id : cells_[U(s)])
        if (id < 0) id = ids++;
    }
    label_.assign(U(ids), -1);
    filled_.assign(U(m.slotCount), -1);
    entry_.assign(U(m.numberCount), -1);
  }

  // Which slot's solution each number is: the game looks a spelled number up by its entry.
  void SetEntry(int number, int slot) { entry_[U(number)] = slot; }
  bool Used(int number) const {
    for (int f : filled_)
      if (f == number) return true;
    return false;
  }

  void Write(int s, int n) {
    for (int i = 0; i < m_.slotLength[U(s)]; ++i) label_[U(cells_[U(s)][U(i)])] = m_.DigitOf(n, i);
    filled_[U(s)] = n;
  }

  // Only digits that a placed crossing slot holds bind a new number.
  bool Fits(int s, int n) const {
    for (int i = 0; i < m_.slotLength[U(s)]; ++i) {
      const int other = crossing_[U(s)][U(i)];
      const int shown = label_[U(cells_[U(s)][U(i)])];
      if (other >= 0 && filled_[U(other)] >= 0 && shown >= 0 && shown != m_.DigitOf(n, i)) return false;
    }
    return true;
  }

  struct Outcome {
    std::vector<SlotNumber> autoFilled;
    int red = -1;          // the crossing slot painted red, -1 when the placement stands
    std::string spelled;   // what the red slot reads
    bool alreadyPlaced = false;
  };

  // Places n in s and reads every crossing slot it completes, in the order of s's cells:
  // a spelled number whose entry is unplaced goes in by itself; any other reading rejects
  // the placement and stops there.
  Outcome Place(int s, int n) {
    Outcome out = Judge(s, n);
    Write(s, n);
    for (const SlotNumber& f : out.autoFilled) filled_[U(f.slot)] = f.number;
    return out;
  }

  // What Place would do, leaving the board as it is.
  Outcome Judge(int s, int n) const {
    Outcome out;
    for (int i = 0; i < m_.slotLength[U(s)]; ++i) {
      const int e = crossing_[U(s)][U(i)];
      if (e < 0 || filled_[U(e)] >= 0) continue;
      const int shared = cells_[U(s)][U(i)];
      std::string text;
      for (int cell : cells_[U(e)]) {
        const int digit = cell == shared ? m_.DigitOf(n, i) : label_[U(cell)];
        if (digit < 0) break;
        text += static_cast<char>('0' + digit);
      }
      if (static_cast<int>(text.size()) != m_.slotLength[U(e)]) continue;
      const int k = m_.NumberIndex(text);
      const int entry = k >= 0 ? entry_[U(k)] : -1;
      bool entryFilled = entry >= 0 && (entry == s || filled_[U(entry)] >= 0);
      for (const SlotNumber& f : out.autoFilled) entryFilled = entryFilled || f.slot == entry;
      if (k < 0 || entryFilled) {
        out.red = e;
        out.spelled = text;
        out.alreadyPlaced = k >= 0;
        return out;
      }
      out.autoFilled.push_back({e, k});
    }
    return out;
  }

 private:
  const Model& m_;
  std::vector<std::vector<int>> cells_;
  std::vector<std::vector<int>> crossing_;  // per slot and position: the crossing slot there, or -1
  std::vector<int> label_;
  std::vector<int> filled_;
  std::vector<int> entry_;
};

}  // namespace

std::string LessonName(Lesson lesson) {
  switch (lesson) {
    case Lesson::Placing: return "placing a number where only it fits";
    case Lesson::AutoFill: return "a crossing that completes a number fills itself";
    case Lesson::Tempting: return "a tempting number that fits but breaks a crossing";
    case Lesson::Crossings: return "several candidates that only the crossings decide";
    case Lesson::Subset: return "a subset: k slots share k numbers";
    case Lesson::Trial: return "a trial: an assumption that breaks";
  }
  return "?";
}

Lessons FindLessons(const Model& model, const std::vector<GradeStep>& path, bool withDetail) {
  Lessons seen;
  auto note = [&](Lesson l, int step, auto&& detail) {
    LessonSeen& s = seen[U(static_cast<int>(l))];
    if (s.step != 0) return;
    s.step = step;
    if (withDetail) s.detail = detail();
  };
  auto name = [&](int slot) { return SlotName(model.slots[U(slot)]); };
  auto number = [&](int n) { return model.numbers[U(n)]; };

  Board board(model);
  if (model.givenSlot >= 0) board.SetEntry(model.givenNumber, model.givenSlot);
  for (const GradeStep& step : path)
    if (step.tier == 0) {
      board.SetEntry(step.number, step.slot);
      for (const SlotNumber& f : step.autoFilled) board.SetEntry(f.number, f.slot);
    }
  if (model.givenSlot >= 0) board.Write(model.givenSlot, model.givenNumber);

  for (std::size_t j = 0; j < path.size(); ++j) {
    const GradeStep& step = path[j];
    const int at = static_cast<int>(j) + 1;
    switch (step.tier) {
      case 1:
        note(Lesson::Crossings, at, [&] {
          return "no single is left; a pass over the crossings narrows " + std::to_string(step.narrowed) + " slot" +
                 (step.narrowed == 1 ? "" : "s");
        });
        continue;
      case 2:
        note(Lesson::Subset, at, [&] {
          return std::string(step.hidden ? "hidden" : "naked") + " subset of " + std::to_string(step.subset) +
                 " among the " + std::to_string(step.length) + "-digit numbers";
        });
        continue;
      case 3:
        note(Lesson::Trial, at, [&] {
          return "assuming " + number(step.number) + " " + name(step.slot) + " breaks after " +
                 std::to_string(step.trial.depth) + " rounds; it is struck (" + std::to_string(step.trial.candidates) +
                 " candidates, " + std::to_string(step.trial.tried) + " assumptions followed)";
        });
        continue;
      default:
        break;
    }
    note(Lesson::Placing, at, [&] { return number(step.number) + " " + name(step.slot); });
    if (seen[U(static_cast<int>(Lesson::Tempting))].step == 0) {
      for (int m = 0; m < model.numberCount; ++m) {
        if (m == step.number || static_cast<int>(model.numbers[U(m)].size()) != model.slotLength[U(step.slot)] ||
            board.Used(m) || !board.Fits(step.slot, m))
          continue;
        const Board::Outcome o = board.Judge(step.slot, m);
        if (o.red < 0) continue;
        note(Lesson::Tempting, at, [&] {
          return number(m) + " fits " + name(step.slot) + " but makes " + name(o.red) + " read " + o.spelled + ", " +
                 (o.alreadyPlaced ? "a number already placed" : "no number of the level") + " (the answer is " +
                 number(step.number) + ")";
        });
        break;
      }
    }
    const Board::Outcome o = board.Place(step.slot, step.number);
    if (!o.autoFilled.empty())
      note(Lesson::AutoFill, at, [&] {
        std::string filled;
        for (const SlotNumber& f : o.autoFilled) filled += (filled.empty() ? "" : ", ") + number(f.number) + " " + name(f.slot);
        return "placing " + number(step.number) + " " + name(step.slot) + " completes and fills " + filled;
      });
  }
  return seen;
}

LessonPlan LessonPlanFor(int index) {
  using L = Lesson;
  // One new thing per level, each kept once it has come; the ones still to come stay out,
  // so that each is met first where it is taught.
  static constexpr L teaches[kTeachingLevels] = {L::Placing,   L::AutoFill, L::Tempting, L::Crossings, L::Crossings,
                                                 L::Subset,    L::Subset,   L::Trial,    L::Trial,     L::Trial};
  LessonPlan plan;
  if (index < 0 || index >= kTeachingLevels) return plan;
  plan.teaches = teaches[index];
  for (int l = 0; l < kLessonCount; ++l) {
    const L lesson = static_cast<L>(l);
    if (l <= static_cast<int>(plan.teaches)) plan.needs |= Bit(lesson);
    else plan.forbids |= Bit(lesson);
  }
  // A trial level may or may not meet a subset on the way; it is taught two levels before.
  if (plan.teaches == L::Trial) plan.needs &= ~Bit(L::Subset);
  return plan;
}

std::vector<std::string> LessonFaults(int index, const Lessons& seen) {
  std::vector<std::string> faults;
  const LessonPlan plan = LessonPlanFor(index);
  for (int l = 0; l < kLessonCount; ++l) {
    const Lesson lesson = static_cast<Lesson>(l);
    const bool happens = seen[U(l)].step != 0;
    if ((plan.needs & Bit(lesson)) && !happens) faults.push_back("never shows " + LessonName(lesson));
    if ((plan.forbids & Bit(lesson)) && happens)
      faults.push_back("shows " + LessonName(lesson) + " (step " + std::to_string(seen[U(l)].step) +
                       ") before the level that teaches it");
  }
  return faults;
}

}  // namespace levelgen
