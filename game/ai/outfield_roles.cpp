// The three roles of the computer's outfield players side by side: everything in which they
// differ is a value in this table.
#include <limits>

#include "game/ai/ai_defender_script.h"
#include "game/ai/ai_midfielder_script.h"
#include "game/ai/ai_striker.h"

namespace sevens {
namespace {

// Gives each kind of outfield player its fixed settings. The three constant tables are filled from
// the small tag, flag and slot arrays above them. The constructors at the end have empty bodies:
// each hands its own table to the shared base AI_OutfieldPlayer, along with the addresses of one
// or two groups of players. A role is therefore tuned by changing values, not by adding branches
// to a subclass.
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

constexpr std::string_view kStrikerTags[] = {"AIStriker"};
constexpr std::string_view kMidfielderTags[] = {"AIMidfiielder"};
// The second tag is spelled exactly as in kMidfielderTags, so change the two together.
constexpr std::string_view kDefenderTags[] = {"AIDefender", "AIMidfiielder"};

// Wide of the ball in the slots' order: left and right ahead of it, then right and left behind.
constexpr FormationSlot kWideSlots[] = {{15, 5}, {-15, 5}, {-15, -5}, {15, -5}};
// Same order as kWideSlots but 5 to the side instead of 15, and without the fourth place, left
// behind the ball. Three slots go with the three entries of kDefenderFlags.
constexpr FormationSlot kDefenderSlots[] = {{5, 5}, {-5, 5}, {-5, -5}};

// These point to static members, so all strikers share one set of flags. Only the pointers are
// const; the flags behind them can still be switched through the table.
bool* const kStrikerFlags[] = {&AI_Striker::Position1Available, &AI_Striker::Position2Available,
                               &AI_Striker::Position3Available, &AI_Striker::Position4Available};
bool* const kMidfielderFlags[] = {
    &AI_MidfielderScript::Position1Available, &AI_MidfielderScript::Position2Available,
    &AI_MidfielderScript::Position3Available, &AI_MidfielderScript::Position4Available};
bool* const kDefenderFlags[] = {&AI_DefenderScript::Position1Available,
                                &AI_DefenderScript::Position2Available,
                                &AI_DefenderScript::Position3Available};

// Designated initialisers must follow the order in which OutfieldRole declares its members, and
// one left out silently takes its default, so a new setting needs a value in all three tables.
const OutfieldRole kStriker{
    .teamTags = kStrikerTags,
    .slotFlags = kStrikerFlags,
    .slots = kWideSlots,
    .handsOverSetPieces = false,
    .chaseRadius = 5,
    .leavesTeamBall = true,
    .chaseReach = 0,
    .chaseZone = {-55, 0},
    .pressTime = 4,
    .calmTime = 3,
    .standOff = 10,
    .chaseTurnsUpright = false,
    .chaseKeepsFacingWithoutDirection = false,
    .setsBackStepSpeed = false,
    .supportAndDribbleNeedPlay = true,
    .supportZone = {-30, 30},
    .supportDropsBackForTeamBall = true,
    .supportFactor = 0.7f,
    .supportHomeAtHomeHeight = false,
    .dribbleHomeAtOwnHeight = false,
    .dribbleTurnsUpright = true,
    .tackledClipHolds = true,
    .passNeedsPlay = true,
    .receiverBeforeWait = true,
    .passImpulse = 250,
    .passSound = true,
    .shotBelowX = -43,
    .shotNeedsPlay = true,
    .clearsWhenPassDelayOver = false,
    .shotLoft = 5,
    .shotImpulse = 150,
    .shotSkippedWhenKicked = false,
    .logsPassDelay = false,
};

// Its chase zone, -30 to 30, overlaps the striker's -55 to 0 between -30 and 0, and the
// defender's, which starts at 28, between 28 and 30. Moving one end can open a gap between roles.
const OutfieldRole kMidfielder{
    .teamTags = kMidfielderTags,
    .slotFlags = kMidfielderFlags,
    .slots = kWideSlots,
    .handsOverSetPieces = true,
    .chaseRadius = 5,
    .leavesTeamBall = true,
    .chaseReach = 0,
    .chaseZone = {-30, 30},
    .pressTime = 4,
    .calmTime = 3,
    .standOff = 10,
    .chaseTurnsUpright = false,
    .chaseKeepsFacingWithoutDirection = true,
    .setsBackStepSpeed = false,
    .supportAndDribbleNeedPlay = true,
    .supportZone = {-30, 30},
    .supportDropsBackForTeamBall = true,
    .supportFactor = 0.7f,
    .supportHomeAtHomeHeight = true,
    .dribbleHomeAtOwnHeight = true,
    .dribbleTurnsUpright = false,
    .tackledClipHolds = false,
    .passNeedsPlay = false,
    .receiverBeforeWait = false,
    .passImpulse = 300,
    .passSound = true,
    .shotBelowX = -32,
    .shotNeedsPlay = false,
    .clearsWhenPassDelayOver = false,
    .shotLoft = 20,
    .shotImpulse = 150,
    .shotSkippedWhenKicked = false,
    .logsPassDelay = false,
};

// Both zones end at infinity, which no finite position reaches, so only the lower end of 28 limits
// them. The chase radius is 60 against 5 for the other roles, and the shot impulse 1500 against
// their 150.
const OutfieldRole kDefender{
    .teamTags = kDefenderTags,
    .slotFlags = kDefenderFlags,
    .slots = kDefenderSlots,
    .handsOverSetPieces = false,
    .chaseRadius = 60,
    .leavesTeamBall = false,
    .chaseReach = 50,
    .chaseZone = {28, kNoLimit},
    .pressTime = 5,
    .calmTime = 4,
    .standOff = 5,
    .chaseTurnsUpright = true,
    .chaseKeepsFacingWithoutDirection = false,
    .setsBackStepSpeed = true,
    .supportAndDribbleNeedPlay = false,
    .supportZone = {28, kNoLimit},
    .supportDropsBackForTeamBall = false,
    .supportFactor = 0.65f,
    .supportHomeAtHomeHeight = true,
    .dribbleHomeAtOwnHeight = false,
    .dribbleTurnsUpright = true,
    .tackledClipHolds = false,
    .passNeedsPlay = false,
    .receiverBeforeWait = false,
    .passImpulse = 300,
    .passSound = false,
    .shotBelowX = 30,
    .shotNeedsPlay = true,
    .clearsWhenPassDelayOver = true,
    .shotLoft = 40,
    .shotImpulse = 1500,
    .shotSkippedWhenKicked = true,
    .logsPassDelay = true,
};

}  // namespace

AI_Striker::AI_Striker() : AI_OutfieldPlayer(kStriker, {&strikers}) {}

AI_MidfielderScript::AI_MidfielderScript() : AI_OutfieldPlayer(kMidfielder, {&midfielders}) {}

// Two groups, in the same order as the two tags in kDefenderTags; the other roles have one tag and
// one group.
AI_DefenderScript::AI_DefenderScript() : AI_OutfieldPlayer(kDefender, {&defenders, &midfielders}) {}

}  // namespace sevens
