#pragma once

#include "engine/Engine.h"
#include "engine/MemoryServices.h"

// An engine with in-memory services, for tests; its scope is entered for the test's life, so that
// the game's static operations reach it between events too.
struct TestEnv : engine::MemoryServiceSet {
  explicit TestEnv(uint64_t seed = 1) : engine::MemoryServiceSet(seed), engine(services()), scope(engine) {}
  engine::Engine engine;
  engine::Engine::Scope scope;
};
