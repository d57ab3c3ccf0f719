#include "game/content/clips.h"

namespace sevens::content {
namespace {

// A shot or pass swings the leg through in about half a second and the follow-through ends it;
// the throw-in holds the ball overhead a little longer. Lengths are tuned to the routines that
// wait on them (a pass or shot kicks 0.3 s into its clip).
constexpr ClipSpec kOutfield[] = {
    {"reposo", 2.0f, true},       {"corriendo", 0.7f, true}, {"tiro", 0.9f, false},
    {"pase", 0.8f, false},        {"entrada", 1.2f, false},  {"saque_esquina", 1.4f, false},
    {"saque_banda", 1.2f, false},
};

constexpr ClipSpec kKeeper[] = {
    {"reposo", 2.0f, true},
    {"corriendo", 0.7f, true},
    {"saque_esquina", 1.4f, false},
    {"portero_despeje_lateral_izquierdo_raso", 1.1f, false},
    {"portero_despeje_lateral_izquierdo_alto", 1.1f, false},
    {"portero_despeje_lateral_derecho_raso", 1.1f, false},
    {"portero_despeje_lateral_derecho_alto", 1.1f, false},
    {"portero_parada_frontal_rasa", 1.0f, false},
    {"portero_levanta_balon", 1.5f, false},
    {"portero_guardia_izquierda", 0.6f, true},
    {"portero_guardia_derecha", 0.6f, true},
    {"portero_guardia_reposo", 1.6f, true},
};

constexpr ClipSpec kCelebration[] = {
    {"Anim_Soccer_happy_run_and_hand_move", 2.0f, false},
    {"Anim_Soccer_happy_after_running", 1.2f, false},
    {"Anim_Soccer_happy_after_running_02", 1.5f, false},
};

constexpr ClipSpec kCrowd[] = {
    {"idle", 3.0f, false},        {"applause", 2.0f, false},     {"applause2", 2.4f, false},
    {"celebration", 1.8f, false}, {"celebration2", 2.2f, false}, {"celebration3", 2.6f, false},
};

}  // namespace

std::span<const ClipSpec> OutfieldClips() { return kOutfield; }
std::span<const ClipSpec> KeeperClips() { return kKeeper; }
std::span<const ClipSpec> CelebrationClips() { return kCelebration; }
std::span<const ClipSpec> CrowdClips() { return kCrowd; }

}  // namespace sevens::content
