/*
 * Gathers the registration of the director scripts into one function, which passes the same
 * registry to a function for each stage or group of scripts. Apart from the one type added
 * directly, it knows none of the script classes, so a stage can change its classes without a
 * change here.
 */
#include "game/directors/stage_figure.h"
#include "platform/engine/script_type.h"

namespace cinder {

// Declared here by hand instead of through headers, so each signature has to match its definition.
// A mismatch in name or parameter passes the compiler and shows up only at link time, as a
// function that cannot be found.
void RegisterCutsceneSkip(ScriptRegistry& registry);
void RegisterPracticeDirector(ScriptRegistry& registry);
void RegisterStage01(ScriptRegistry& registry);
void RegisterStage02(ScriptRegistry& registry);
void RegisterStage03(ScriptRegistry& registry);
void RegisterStage04(ScriptRegistry& registry);
void RegisterStage05(ScriptRegistry& registry);
void RegisterStage06(ScriptRegistry& registry);
void RegisterStage07(ScriptRegistry& registry);
void RegisterStage08(ScriptRegistry& registry);
void RegisterStage09(ScriptRegistry& registry);
void RegisterStage10(ScriptRegistry& registry);
void RegisterStage11(ScriptRegistry& registry);
void RegisterStage12(ScriptRegistry& registry);
void RegisterStage13(ScriptRegistry& registry);
void RegisterStage14(ScriptRegistry& registry);
void RegisterStage17(ScriptRegistry& registry);
void RegisterStage22(ScriptRegistry& registry);
void RegisterStage19(ScriptRegistry& registry);
void RegisterStage24(ScriptRegistry& registry);
void RegisterStage28(ScriptRegistry& registry);
void RegisterStage29(ScriptRegistry& registry);
void RegisterStage30(ScriptRegistry& registry);
void RegisterStage31(ScriptRegistry& registry);
void RegisterStage16(ScriptRegistry& registry);
void RegisterStage21(ScriptRegistry& registry);
void RegisterStage15(ScriptRegistry& registry);
void RegisterStage18(ScriptRegistry& registry);
void RegisterStage27(ScriptRegistry& registry);
void RegisterStage25(ScriptRegistry& registry);
void RegisterStage20(ScriptRegistry& registry);
void RegisterStage26(ScriptRegistry& registry);
void RegisterStage23(ScriptRegistry& registry);
void RegisterStage33(ScriptRegistry& registry);
void RegisterStage32(ScriptRegistry& registry);
void RegisterStage34(ScriptRegistry& registry);
void RegisterStage36(ScriptRegistry& registry);
void RegisterStage35(ScriptRegistry& registry);
void RegisterStage37(ScriptRegistry& registry);
void RegisterStage38(ScriptRegistry& registry);
void RegisterStage39(ScriptRegistry& registry);
void RegisterSpecialArena(ScriptRegistry& registry);
void RegisterStage40(ScriptRegistry& registry);
// One call may cover several scripts: this one adds the directors of both shop rooms.
void RegisterShopRooms(ScriptRegistry& registry);
void RegisterStage41(ScriptRegistry& registry);
void RegisterClosingStage(ScriptRegistry& registry);
void RegisterFairground(ScriptRegistry& registry);
void RegisterStageEventRelay(ScriptRegistry& registry);
void RegisterStageProjectiles(ScriptRegistry& registry);

// A new script group needs two entries, a declaration above and a call here. With the declaration
// alone the program still builds, but the group's scripts are not registered through this
// function.
void RegisterDirectorScripts(ScriptRegistry& registry) {
    // Added by its type rather than through a function, which is why its header is included.
    registry.Add<StageFigure>();
    RegisterCutsceneSkip(registry);
    RegisterPracticeDirector(registry);
    RegisterStage01(registry);
    RegisterStage02(registry);
    RegisterStage03(registry);
    RegisterStage04(registry);
    RegisterStage05(registry);
    RegisterStage06(registry);
    RegisterStage07(registry);
    RegisterStage08(registry);
    RegisterStage09(registry);
    RegisterStage10(registry);
    RegisterStage11(registry);
    RegisterStage12(registry);
    RegisterStage13(registry);
    RegisterStage14(registry);
    RegisterStage17(registry);
    RegisterStage22(registry);
    RegisterStage19(registry);
    RegisterStage24(registry);
    RegisterStage28(registry);
    RegisterStage29(registry);
    RegisterStage30(registry);
    RegisterStage31(registry);
    RegisterStage16(registry);
    RegisterStage21(registry);
    RegisterStage15(registry);
    RegisterStage18(registry);
    RegisterStage27(registry);
    RegisterStage25(registry);
    RegisterStage20(registry);
    RegisterStage26(registry);
    RegisterStage23(registry);
    RegisterStage33(registry);
    RegisterStage32(registry);
    // From here the calls leave the order of the declarations: the special arena, the shop rooms
    // and the fairground come before stage 34. Compare the two lists by name, not by position,
    // when checking that nothing was left out.
    RegisterSpecialArena(registry);
    RegisterShopRooms(registry);
    RegisterFairground(registry);
    RegisterStage34(registry);
    RegisterStage36(registry);
    RegisterStage35(registry);
    RegisterStage37(registry);
    RegisterStage38(registry);
    RegisterStage39(registry);
    RegisterStage40(registry);
    RegisterStage41(registry);
    RegisterClosingStage(registry);
    RegisterStageEventRelay(registry);
    RegisterStageProjectiles(registry);
}

}  // namespace cinder
