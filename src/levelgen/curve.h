#pragma once

#include <array>
#include <string>
#include <vector>

#include "levelgen/grader.h"

namespace levelgen {

inline constexpr int kLevelCount = 300;
// Levels 1 to 10 teach; each of them opens with a move a new player can see.
inline constexpr int kTeachingLevels = 10;
// Every seventh level rests at kRestPermille of the curve.
inline constexpr int kRestEvery = 7;
inline constexpr int kRestPermille = 775;

// The level (0-based index) that brings each technique in: its one new idea. The two levels after
// it practise it (a rest level excepted), and no level before it needs it.
int IntroIndex(Technique t);

// What one level aims at. Any index past the shipped levels gets the top of the curve, resting on
// the same rhythm.
struct Target {
  int index = 0;
  int rows = 12;     // the board the grid grows in (it is cut to its shape, at least 12 x 12)
  int cols = 12;
  int numbers = 6;   // slots the grid grows to
  int cells = 18;    // white cells it should have, within a tenth
  int effort = 0;    // the curve's effort for this level, its rest dip included
  int effortLo = 0;  // the band a level must land in: 5% about the curve
  int effortHi = 0;
  int aimLo = 0;     // the narrower band the generator climbs toward: 2% about the curve
  int aimHi = 0;
  bool rest = false;
  unsigned allowed = 0;   // Flag(technique) of every technique the level may need
  unsigned required = 0;  // ... and of those it must need
  int minLookAhead = 0;   // T4 moves at least: past the teaching levels the climb comes from look-ahead
  int minHardest = -1;    // a technique at least this hard (HarderThan) is needed; -1: any
  bool visibleStart = false;  // the first move is of tier T1 or T2
  bool oneSlotPerLength = false;  // besides the given number's, one slot of each length
  int familyPermille = 0;  // how often a slot shares a same-length neighbour's digit pattern
  std::array<int, 5> lengthWeights{};  // how often the grid takes a slot of 3, 4, 5, 6, 7 cells
  // The work the generator may spend: grids tried, and changes tried on each.
  int attempts = 0;
  int iterations = 0;
};

Target TargetFor(int index);

// What a level made on the device aims at for a point of the curve: the same promises as the level
// shipped there, but taking the first grid in its 5% band and searching no longer than for a level
// past the shipped ones (past them, this is TargetFor).
Target DeviceTarget(int index);

// The curve's own effort at index, before any rest.
int CurveEffort(int index);

// Faults of a level's grade against its target, one line each; empty when on target.
std::vector<std::string> TargetFaults(const Target& target, const Grade& grade);

}  // namespace levelgen
