/*
 * Plays sequences built from float tweens and callbacks against hand-stepped time, and checks both
 * the animated values and the order of callbacks. The callbacks append names to the fixture's
 * journal, so its contents show what played and when. Step passes a single frame of the given
 * length while Run cuts the time into sixtieths of a second, so coarse and fine stepping are both
 * covered.
 */
#include <gtest/gtest.h>

#include "tests/engine/tween/TweenFixture.h"

using engine::Ease;
using engine::Sequence;
using engine::Tween;

struct SequenceTest : TweenFixture {
  // Scale up to 1.2 over 0.1 s, back to 1 over 0.2 s, then "x": the usual press pop.
  Sequence Pop(float& scale) {
    // The tweens keep the address of the caller's float, so it must outlive the sequence.
    Sequence s = tweens.CreateSequence();
    s.Append(FloatTo(scale, 1.2f, 0.1f).OnComplete([this] { journal.push_back("up"); }))
        .Append(FloatTo(scale, 1.0f, 0.2f).OnComplete([this] { journal.push_back("down"); }))
        .AppendCallback([this] { journal.push_back("x"); })
        .OnComplete([this] { journal.push_back("done"); });
    return s;
  }
};

TEST_F(SequenceTest, PlaysStepsInOrderAtTheirTimes) {
  float scale = 1.0f;
  Pop(scale);
  Run(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"up"}));
  EXPECT_FLOAT_EQ(scale, 1.2f);
  // At 0.2 s the second step is half way through its 0.2 s, so scale lies strictly between its
  // ends.
  Run(0.1f);
  // Only true if the second step read its start value when it began, at 1.2.
  EXPECT_GT(scale, 1.0f);
  EXPECT_LT(scale, 1.2f);
  Run(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"up", "down", "x", "done"}));
  EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(SequenceTest, OneLongFrameStillPlaysEveryStepInOrder) {
  float scale = 1.0f;
  Sequence s = Pop(scale);
  Step(1.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"up", "down", "x", "done"}));
  EXPECT_FLOAT_EQ(scale, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAndInsertRunAlongside) {
  float a = 0.0f, b = 0.0f;
  Sequence s = tweens.CreateSequence();
  s.Append(FloatTo(a, 1.0f, 1.0f).SetEase(Ease::Linear))
      .Join(FloatTo(b, 1.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [this] { journal.push_back("quarter"); })
      .AppendInterval(0.5f)
      .OnComplete([this] { journal.push_back("done"); });
  // Join starts b together with a, so at 0.25 s a is a quarter through and b, lasting 0.5 s, is
  // half way.
  Step(0.25f);
  EXPECT_NEAR(a, 0.25f, 1e-5f);
  EXPECT_NEAR(b, 0.5f, 1e-5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"quarter"}));
  Step(1.0f);
  EXPECT_EQ(journal.size(), 1u) << "the interval keeps the sequence open until 1.5 s";
  Step(0.25f);
  EXPECT_EQ(journal, (std::vector<std::string>{"quarter", "done"}));
}

TEST_F(SequenceTest, KillStopsOrFinishesTheRest) {
  struct Case {
    bool complete;
    std::vector<std::string> expected;
    float scale;
  };
  // A negative scale means the value is not fixed: it must stay where it was just before Kill.
  const Case cases[] = {{false, {"up"}, -1.0f}, {true, {"up", "down", "x", "done"}, 1.0f}};
  for (const Case& c : cases) {
    journal.clear();
    float scale = 1.0f;
    Sequence s = Pop(scale);
    // 0.15 s is 0.05 s into the second step, so only "up" has been journalled.
    Run(0.15f);
    float before = scale;
    s.Kill(c.complete);
    Run(1.0f);
    EXPECT_EQ(journal, c.expected) << "complete=" << c.complete;
    EXPECT_FLOAT_EQ(scale, c.scale < 0.0f ? before : c.scale) << "complete=" << c.complete;
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, DeadTargetEndsTheWholeSequence) {
  engine::ObjectId cube = Spawn();
  float scale = 1.0f;
  Sequence s = tweens.CreateSequence();
  s.Append(FloatTo(scale, 2.0f, 0.5f).SetTarget(cube))
      .AppendCallback([this] { journal.push_back("x"); })
      .OnComplete([this] { journal.push_back("done"); });
  Step(0.25f);
  Destroy(cube);
  Step(1.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RefusesTweensThatAlreadyRun) {
  float x = 0.0f;
  Tween running = FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear);
  Step(0.25f);
  Sequence s = tweens.CreateSequence();
  s.Append(running);
  EXPECT_TRUE(engine::Log::Contains("cannot join"));
  // A refused tween still advances: 0.25 + 0.25 gives 0.5.
  Step(0.25f);
  EXPECT_NEAR(x, 0.5f, 1e-5f) << "the tween keeps running on its own";
}
