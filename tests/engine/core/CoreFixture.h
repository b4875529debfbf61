#pragma once
// A bare world stepped frame by frame, for engine core tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

struct Recorder;
struct CoreFixture : ::testing::Test {
  CoreFixture() { engine::Time::Reset(); }

  void Step(float dt = 1.0f / 60.0f) {
    engine::Time::BeginFrame(dt);
    world.RunStarts();
    world.RunUpdates();
    world.RunRoutines();
    world.RunLateUpdates();
    world.RunGui();
    world.FlushDestroyed();
    scenes.ApplyPendingLoad(world);
  }

  std::vector<std::string> j;  // lifecycle journal; declared first so it outlives the world
  engine::World world;
  engine::SceneManager scenes;
};

// Writes each lifecycle call as "name:Hook" into a shared journal.
struct Recorder : engine::Behaviour {
  Recorder(std::vector<std::string>& journal, std::string tag) : journal(journal), tag(std::move(tag)) {}
  void Awake() override { journal.push_back(tag + ":Awake"); }
  void Start() override { journal.push_back(tag + ":Start"); }
  void Update() override { journal.push_back(tag + ":Update"); }
  void LateUpdate() override { journal.push_back(tag + ":LateUpdate"); }
  void OnDestroy() override { journal.push_back(tag + ":OnDestroy"); }
  std::vector<std::string>& journal;
  std::string tag;
};
