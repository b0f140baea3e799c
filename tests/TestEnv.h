/*
 * Joins an engine to in-memory services a test can inspect. The services are declared before the
 * engine, so they outlive it and its pointers stay valid.
 */
#pragma once

#include "engine/Engine.h"
#include "engine/MemoryServices.h"

// An engine with in-memory services, for tests.
struct TestEnv {
  explicit TestEnv(uint64_t seed = 1) : random(seed), engine(Services()) {}
  engine::Services Services() {
    return {&prefs, &log, &random, &resources, &audio, &urls, &screen};
  }
  engine::MemoryPrefs prefs;
  engine::MemoryLog log;
  engine::Pcg32 random;
  engine::MemoryResources resources;
  engine::RecordingAudio audio;
  engine::RecordingUrlOpener urls;
  engine::FixedScreen screen;
  engine::Engine engine;
};
