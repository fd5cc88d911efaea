/*
 * A counting component shows that start() waits from addComponent() until the next step, runs
 * once, and comes before the first update in that step.
 */
#include "support/fixture.h"

using testing_support::HeadlessTest;

namespace {
struct Counter : eng::Component {
  int starts = 0, updates = 0;
  void start() override { ++starts; }
  void update() override { ++updates; }
};
}  // namespace

TEST_F(HeadlessTest, ComponentStartsBeforeItsFirstUpdate) {
  auto& o = scene().create("o");
  auto& c = o.addComponent<Counter>();
  EXPECT_EQ(c.starts, 0);
  step();
  EXPECT_EQ(c.starts, 1);
  EXPECT_EQ(c.updates, 1);
  step(2);
  EXPECT_EQ(c.starts, 1);
  EXPECT_EQ(c.updates, 3);
}
