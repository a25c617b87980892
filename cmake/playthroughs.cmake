# The game, played by the bot and by a monkey. Any script error fails a run.
function(add_playthrough name)
    add_test(NAME ${name} COMMAND playtest ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${test_environment}")
endfunction()

add_playthrough(content content)
add_playthrough(campaign_to_3 campaign --to 3)
add_playthrough(campaign_to_14 campaign --to 14)
# The whole game from a fresh save, through the ending and back to the map; the first twenty on the other screens.
# A campaign costs a handful of deaths; dozens mean that a stage has become a trap.
add_playthrough(campaign campaign --most-deaths 30)
foreach(device 3x2 notch tablet)
    add_playthrough(campaign_to_20_${device} campaign --to 20 --device ${device})
endforeach()
# From a save made halfway, at the level the campaign has reached there, and from the same save partly spoiled.
add_playthrough(campaign_from_20 campaign --from 20 --level 23 --to 24)
add_playthrough(campaign_from_20_damaged campaign --from 20 --level 23 --damaged --to 22)
# A level-up that the save keeps for its frame comes on the stage's first one, over the scene's own opening.
add_playthrough(stage_6_level_up_waiting stage 6 --level 4 --exp 586)
add_playthrough(stage_6_level_up_waiting_keys stage 6 --level 4 --exp 586 --keys)
add_playthrough(stage_7_level_up_waiting stage 7 --level 6 --exp 664)
foreach(seed 1 2 3)
    add_playthrough(kills_${seed} --seed ${seed} kills --count 70)
endforeach()

foreach(stage 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30)
    foreach(device wide 3x2 notch tablet)
        add_playthrough(stage_${stage}_${device} stage ${stage} --device ${device})
    endforeach()
endforeach()
# The clockwork terraces.
foreach(stage 32)
    foreach(device wide 3x2 notch tablet)
        add_playthrough(stage_${stage}_${device} stage ${stage} --device ${device})
    endforeach()
endforeach()
# The clockmakers' maze: its summoned and guarding fighters want a hero at the top level.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_31_${device} stage 31 --level 40 --device ${device})
endforeach()
# The gearworks.
foreach(stage 34 35 36)
    foreach(device wide 3x2 notch tablet)
        add_playthrough(stage_${stage}_${device} stage ${stage} --device ${device})
    endforeach()
endforeach()
# The summit observatory.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_37_${device} stage 37 --level 40 --device ${device})
    # The ramparts come after stage 37's clear at the top level, and their knights and brutes want it.
    add_playthrough(stage_38_${device} stage 38 --level 40 --device ${device})
    add_playthrough(stage_39_${device} stage 39 --level 40 --device ${device})
endforeach()
# The hall of hours: the great lamp's four arms and fifty of its keepers' champions.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_40_${device} stage 40 --level 40 --device ${device})
endforeach()
# Stage 33's eighty-odd drudges, club-men and brawlers want a hero at the top level.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_33_${device} stage 33 --level 40 --device ${device})
endforeach()
# The sky road, flown by F.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_41_${device} stage 41 --device ${device})
    add_playthrough(stage_42_${device} stage 42 --progress 42 --device ${device})
    add_playthrough(stage_Ending_${device} stage Ending --progress 42 --device ${device})
endforeach()
# Off the road: the shop rooms and the practice arenas, from a save that has opened them; the bonus stages at the fair.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_1001_${device} stage 1001 --progress 10 --device ${device})
    add_playthrough(stage_1002_${device} stage 1002 --progress 21 --device ${device})
    add_playthrough(stage_1003_${device} stage 1003 --progress 11 --device ${device})
    add_playthrough(stage_ExtraA_${device} stage ExtraA --progress 21 --device ${device})
    add_playthrough(stage_ExtraB_${device} stage ExtraB --progress 21 --device ${device})
endforeach()

# A newcomer: late to react, and only walking and attacking. The first stage without a death, the first three
# from a fresh save (health carries over) with at most one.
foreach(device wide 3x2 notch tablet)
    add_playthrough(stage_1_novice_${device} stage 1 --novice --most-deaths 0 --device ${device})
    add_playthrough(campaign_to_3_novice_${device} campaign --to 3 --novice --most-deaths 1 --device ${device})
    # With the keys alone, the title, the map, its panels and a defeat panel too, from a fresh save.
    add_playthrough(campaign_to_3_keys_${device} campaign --to 3 --keys --most-deaths 1 --device ${device})
endforeach()

foreach(enemy EnemyFighterA EnemyFighterB EnemyFighterC EnemyFighterI EnemyFighterJ EnemyFighterJB EnemyFighterJC EnemyFighterK EnemyFighterM EnemyFighterQ EnemyFighterR EnemyFighterS EnemyFighterO EnemyFighterU EnemyFighterV EnemyUnitA EnemyUnitE EnemyUnitF EnemyFighterF EnemyFighterG EnemyUnitG Boss01 Boss02 Boss03 Boss04 Boss08 Boss05 Boss06 Boss07 Boss09 Boss10 EnemyFighterN EnemyFighterT EnemyUnit12 EnemyUnit09 EnemyUnit11 SpritePartAttacker SpriteBoss SpriteBossB)
    add_playthrough(duel_${enemy} duel ${enemy})
endforeach()
# The mire hand never chases: it must rise beside the hero where he stands, with the bot's hands off the controls.
foreach(seed 2 7)
    add_playthrough(duel_EnemyUnitG_seed_${seed} --seed ${seed} duel EnemyUnitG)
endforeach()
# Met from the skiff.
foreach(enemy EnemyUnit01 EnemyUnit02 EnemyUnit03 EnemyUnit04 EnemyUnit05 EnemyUnit06)
    add_playthrough(duel_${enemy} duel ${enemy})
endforeach()
# The porters walk into the run stage's strike points.
add_playthrough(duel_EnemyUnit10 duel EnemyUnit10)
# The boiler comes in at stage 31, against a hero who has grown with the stages.
add_playthrough(duel_EnemyFighterW duel EnemyFighterW --level 31)
# The Beacon stands in stage 40.
add_playthrough(duel_EnemyUnit07 duel EnemyUnit07 --level 40)

file(GLOB_RECURSE scene_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/scenes/*.yaml")
foreach(file IN LISTS scene_files)
    file(STRINGS "${file}" entries REGEX "^\"?[A-Za-z0-9]+\"?:")
    foreach(entry IN LISTS entries)
        string(REGEX MATCH "[A-Za-z0-9]+" scene "${entry}")
        add_playthrough(monkey_${scene} monkey ${scene} --steps 10000)
    endforeach()
endforeach()

add_test(NAME same_seed_same_game COMMAND "${PROJECT_SOURCE_DIR}/tests/same_seed_same_game" $<TARGET_FILE:playtest>)
set_tests_properties(same_seed_same_game PROPERTIES ENVIRONMENT "${test_environment}")
add_test(NAME playtest_refuses_bad_arguments
         COMMAND "${PROJECT_SOURCE_DIR}/tests/playtest_refuses_bad_arguments" $<TARGET_FILE:playtest>)
