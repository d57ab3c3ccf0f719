/*
 * Checks where the computer's outfield players choose to go: their support slots, the zones they
 * work in, who chases the ball, and how they react to a held ball or a set piece. Tests place the
 * ball and players and call Begin, and only then set an owner or a flag and read targetPosition,
 * movement or enabled components. Slots are handed out from state that outlives a scene, so table
 * rows that add players start with Fresh; otherwise earlier rows would use the slots up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/setpieces/o_corner_kick_handler.h"
#include "game/setpieces/opponent_foul_handler.h"
#include "tests/game/ai/ai_world.h"

namespace sevens {
namespace {

class OutfieldTest : public AiWorld {};

// A player's place relative to the ball when supporting, z first: {15, 5} is 15 units along z and
// 5 along x.
struct Offsets {
  int z, x;
  bool operator==(const Offsets&) const = default;
};

Offsets OffsetsOf(const AI_OutfieldPlayer& p) { return {p.zOffset, p.xOffset}; }

// Fresh is left out on purpose here: each load replaces the strikers but not the count of slots
// taken. Two loads of two use up the four slots, and the third pair gets {0, 0}.
TEST_F(OutfieldTest, LaterScenesTakeTheSlotsStillFree) {
  // Two strikers per load, as every half of a match brings.
  engine->RegisterScene("Half", [this](Engine&) {
    // The goal has to exist before the strikers, because AddStriker copies the current goal
    // pointer into each of them.
    AddGoal();
    AddBall({0, 0, 0});
    AddStriker({10, 0, 5});
    AddStriker({10, 0, -5});
  });
  const std::vector<Offsets> halves[] = {
      {{15, 5}, {-15, 5}}, {{-15, -5}, {15, -5}}, {{0, 0}, {0, 0}}};
  for (const auto& expected : halves) {
    ASSERT_TRUE(engine->LoadSceneImmediately("Half"));
    Begin();
    std::vector<Offsets> got;
    for (AI_Striker* s : engine->FindObjectsOfType<AI_Striker>()) got.push_back(OffsetsOf(*s));
    EXPECT_EQ(got, expected);
  }
}

// Each role gets one player more than it has slots, five for four or four for the defenders'
// three, so the last one shows the {0, 0} fallback. Adding the roles together shows that they do
// not draw on each other's slots.
TEST_F(OutfieldTest, EachRoleHasItsOwnSlots) {
  AddBall({0, 0, 0});
  std::vector<AI_OutfieldPlayer*> strikers, midfielders, defenders;
  for (int i = 0; i < 5; ++i) strikers.push_back(AddStriker({10, 0, i * 3.0f}));
  for (int i = 0; i < 5; ++i) midfielders.push_back(AddMidfielder({20, 0, i * 3.0f}));
  for (int i = 0; i < 4; ++i) defenders.push_back(AddDefender({30, 0, i * 3.0f}));
  Begin();
  const struct {
    const char* role;
    const std::vector<AI_OutfieldPlayer*>& players;
    std::vector<Offsets> expected;
  } roles[] = {
      {"striker", strikers, {{15, 5}, {-15, 5}, {-15, -5}, {15, -5}, {0, 0}}},
      {"midfielder", midfielders, {{15, 5}, {-15, 5}, {-15, -5}, {15, -5}, {0, 0}}},
      {"defender", defenders, {{5, 5}, {-5, 5}, {-5, -5}, {0, 0}}},
  };
  for (const auto& r : roles) {
    SCOPED_TRACE(r.role);
    std::vector<Offsets> got;
    for (AI_OutfieldPlayer* p : r.players) got.push_back(OffsetsOf(*p));
    EXPECT_EQ(got, r.expected);
  }
}

enum class Role { Striker, Midfielder, Defender };

class RoleTest : public OutfieldTest {
 protected:
  AI_OutfieldPlayer* Add(Role role, Vec3 at) {
    switch (role) {
      case Role::Striker: return AddStriker(at);
      case Role::Midfielder: return AddMidfielder(at);
      case Role::Defender: return AddDefender(at);
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return nullptr;
  }
};

// Both the chase (the player alone in its role goes for the free ball) and the support run (a
// team-mate nearer the ball goes for it) follow the ball only strictly inside their zone.
TEST_F(RoleTest, ZonesAreOpenAtTheirBoundaries) {
  const struct {
    Role role;
    bool supporting;
    float ballX;
    bool followsBall;
  } cases[] = {
      {Role::Striker, false, 0, false},      {Role::Striker, false, -0.5f, true},
      {Role::Striker, false, -54.5f, true},  {Role::Striker, true, 30, false},
      {Role::Striker, true, 29.5f, true},    {Role::Midfielder, false, 30, false},
      {Role::Midfielder, false, -30, false}, {Role::Midfielder, false, 29.5f, true},
      {Role::Midfielder, true, -30, false},  {Role::Midfielder, true, -29.5f, true},
      {Role::Defender, false, 28, false},    {Role::Defender, false, 28.5f, true},
      {Role::Defender, true, 28, false},     {Role::Defender, true, 28.5f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "role " << static_cast<int>(c.role) << " supporting "
                                    << c.supporting << " ball x " << c.ballX);
    Fresh();
    const Vec3 ballAt{c.ballX, 0, 6};
    AddBall(ballAt);
    // About 12.4 units from the ball, while the team-mate of a supporting row stands one unit from
    // it and so becomes the chaser. A player that does not follow the ball keeps this starting
    // point as its target.
    const Vec3 home{c.ballX + 3, 0, -6};
    AI_OutfieldPlayer* player = Add(c.role, home);
    if (c.supporting) Add(c.role, ballAt + Vec3{1, 0, 0});
    Begin();
    Frame();
    Vec3 expected = home;
    if (c.followsBall) {
      // For a supporting striker with slot {15, 5} and the ball at x = 29.5, z = 6, the target is
      // x = 34.5, z = 21.
      expected = c.supporting ? Vec3{c.ballX + player->xOffset, 0, 6.0f + player->zOffset} : ballAt;
    }
    EXPECT_NEAR(player->targetPosition.x, expected.x, 1e-4);
    EXPECT_NEAR(player->targetPosition.z, expected.z, 1e-4);
  }
}

TEST_F(OutfieldTest, SupportKeepsTheBallsLineNearTheTouchlines) {
  // Slots 1 and 2 stand 15 units to either side of the ball; the third player goes for it.
  AI_MidfielderScript* left = AddMidfielder({10, 0, 20});
  AI_MidfielderScript* right = AddMidfielder({10, 0, -20});
  AI_MidfielderScript* chaser = AddMidfielder({1, 0, 0});
  AddBall({0, 0, 0});
  Begin();
  ASSERT_EQ(left->zOffset, 15);
  ASSERT_EQ(right->zOffset, -15);
  // From 22 units off the centre line the z offset is dropped: 21.9 + 15 gives 36.9, but at 22 the
  // target stays at 22.
  const struct {
    float ballZ;
    AI_MidfielderScript* supporter;
    float targetZ;
  } cases[] = {
      {21.9f, left, 36.9f},
      {22, left, 22},
      {-21.9f, right, -36.9f},
      {-22, right, -22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ballZ);
    ball->transform().setPosition({0, 0, c.ballZ});
    // The chaser moves along with the ball to stay one unit from it; otherwise a supporter could
    // become the nearest and chase instead.
    chaser->transform().setPosition({1, 0, c.ballZ});
    Frame();
    EXPECT_NEAR(c.supporter->targetPosition.z, c.targetZ, 1e-4);
  }
}

// The second striker wins when it is nearer, and also at 10.5 against 10, half a unit further. At
// 11 against 10 the gap is exactly one unit and the first keeps the chase.
TEST_F(OutfieldTest, AnyPlayerUpToOneUnitFurtherTakesOverTheChase) {
  const struct {
    float first, second;
    int chaser;
  } cases[] = {
      {10.0f, 10.5f, 1},
      {10.5f, 10.0f, 1},
      {10.0f, 11.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " and " << c.second);
    Fresh();
    AddBall({0, 0, 0});
    // On different axes from a ball at the origin, so each coordinate is the distance itself.
    AI_Striker* strikers[] = {AddStriker({c.first, 0, 0}), AddStriker({0, 0, c.second})};
    Begin();
    for (AI_Striker* s : strikers) {
      EXPECT_EQ(s->ControllablePlayer().get(), &strikers[c.chaser]->gameObject());
    }
  }
}

TEST_F(RoleTest, OnlyTheDefenderGoesForATeamMatesBall) {
  const struct {
    Role role;
    Vec3 at;
    bool chases;
  } cases[] = {
      {Role::Striker, {-20, 0, 0}, false},
      {Role::Midfielder, {0, 0, 0}, false},
      {Role::Defender, {40, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    Fresh();
    AddBall(c.at);
    // Of the same team by name only, so the role's own chaser is the player under test.
    GameObject* mate = engine->CreateObject("ComputerTeamPlayer");
    mate->transform().setPosition(c.at);
    // A 3-4-5 triangle puts the player 5 units from the ball, leaving room for a chase to show as
    // movement.
    AI_OutfieldPlayer* player = Add(c.role, c.at + Vec3{4, 0, 3});
    Begin();
    ball->ownerPlayer = mate;
    ASSERT_TRUE(player->TeamHasTheBall());
    const Vec3 before = player->transform().position();
    Run(0.5);
    EXPECT_EQ(Distance(player->transform().position(), before) > 0.5f, c.chases);
  }
}

// A calm phase comes first, with the target standOff units from the ball in x, then a press with
// the target on the ball, then calm again. The striker is sampled at 2.9, 3.1, 6.9 and 7.1 s, with
// its target x at -10, -20, -20 and -10.
TEST_F(RoleTest, PressAndCalmPhasesAgainstAHeldBall) {
  const struct {
    Role role;
    Vec3 ballAt;
    float calm, press, standOff;
  } cases[] = {
      {Role::Striker, {-20, 0, 0}, 3, 4, 10},
      {Role::Defender, {40, 0, 0}, 4, 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    Fresh();
    AddBall(c.ballAt);
    GameObject* opponent = AddUserPlayer(c.ballAt);
    AI_OutfieldPlayer* player = Add(c.role, c.ballAt + Vec3{3, 0, 2});
    Begin();
    ball->ownerPlayer = opponent;
    // Standing still, so that only the target tells the phase.
    player->moveSpeed = 0;
    const struct {
      double at;
      bool pressing;
    } timeline[] = {
        {c.calm - 0.1, false},
        {c.calm + 0.1, true},
        {c.calm + c.press - 0.1, true},
        {c.calm + c.press + 0.1, false},
    };
    const double start = Now();
    for (const auto& t : timeline) {
      SCOPED_TRACE(t.at);
      // Run takes a duration, so each sample is measured from start and frame rounding does not
      // add up.
      Run(start + t.at - Now());
      const float ballX = ball->transform().position().x;
      EXPECT_NEAR(player->targetPosition.x, t.pressing ? ballX : ballX + c.standOff, 1e-3);
      EXPECT_EQ(player->Attack, t.pressing);
    }
  }
}

TEST_F(RoleTest, SetPiecesStopOpenPlay) {
  const struct {
    // A pointer to member, so one loop can raise a different flag in each row.
    bool GameManager::*flag;
    Role role;
    bool handsToThrowIn, handsToCorner;
  } cases[] = {
      {&GameManager::OpponentMadeFoul, Role::Midfielder, true, false},
      {&GameManager::PlayerMadeFoul, Role::Midfielder, true, false},
      {&GameManager::PlayerGotCornerKick, Role::Midfielder, false, true},
      {&GameManager::OpponentGotCornerKick, Role::Midfielder, false, true},
      {&GameManager::OpponentMadeFoul, Role::Striker, false, false},
      {&GameManager::PlayerGotCornerKick, Role::Defender, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.role) << " " << c.handsToThrowIn << c.handsToCorner);
    Fresh();
    AddBall({30, 0, 10});
    AI_OutfieldPlayer* player = Add(c.role, {32, 0, 0});
    // Both handlers start disabled, so one found enabled after the frame was switched on by the
    // hand-over.
    auto* throwIn = player->gameObject().AddComponent<OpponentFoulHandler>();
    auto* corner = player->gameObject().AddComponent<OCornerKickHandler>();
    throwIn->setEnabled(false);
    corner->setEnabled(false);
    Begin();
    record->*c.flag = true;
    const Vec3 before = player->transform().position();
    // The set-piece components play from the next frame on; this is the hand-over alone.
    Frame();
    EXPECT_EQ(throwIn->enabled(), c.handsToThrowIn);
    EXPECT_EQ(corner->enabled(), c.handsToCorner);
    EXPECT_EQ(player->enabled(), c.role != Role::Midfielder);
    // The midfielder has disabled itself, so the checks on standing still apply only to the other
    // roles.
    if (c.role == Role::Midfielder) continue;
    Run(0.5);
    EXPECT_EQ(player->transform().position(), before);
    EXPECT_TRUE(Playing(*player, "reposo"));
    const Vec3 toBall = (ball->transform().position() - before).Normalized();
    // The player starts facing -x and the ball lies about 79° from that, so it must have turned;
    // 0.999 allows about 2.6° of error.
    EXPECT_GT(Dot(player->transform().forward(), toBall), 0.999f);
  }
}

}  // namespace
}  // namespace sevens
