#pragma once

#include <string>

// The fixture level (tests/fixtures/levels/Data/lst_0.txt, 12 x 12) holds, given first:
//   A 1234 row 0 cols 0-3 (given)   B 1456 col 0 rows 0-3   C 3789 col 2 rows 0-3
//   G 203  col 1 rows 0-2           M 407  row 1 cols 0-2   K 538  row 2 cols 0-2
//   D 6092 row 3 cols 0-3           E 2468 col 3 rows 3-6   F 812  row 6 cols 3-5
//   N 518  row 9 cols 0-2           Q 201  row 9 cols 5-7   S 558  row 11 cols 9-11
// so that placing K completes G, and 518 or 558 in K makes G spell another number or none.

// Every number of the fixture placed in its own slot, from the game scene to the completing tap:
// G after the columns fills M and K as crossings, whose flash the wait lets end.
inline const std::string kSolveFixture =
    "tap cell 0 0\ntap number 1456\n"
    "tap cell 0 2\ntap number 3789\n"
    "tap cell 0 1\ntap number 203\n"
    "wait 3.1\n"
    "tap cell 3 3\ntap number 6092\n"
    "tap cell 4 3\ntap number 2468\n"
    "tap cell 6 4\ntap number 812\n"
    "tap cell 9 0\ntap number 518\n"
    "tap cell 9 5\ntap number 201\n"
    "tap cell 11 9\ntap number 558";
