#pragma once
// What a scene change asks for: the scene to build next, and what to do once it is there.
// Every change after the logo goes through the loading scene with these two numbers. Both
// sit on an int so that any number a caller passes is a value the loading scene can check.

// The scene the loading scene builds.
enum SCENE_ID : int {
    SCENE_COVER = 2,
    SCENE_MAP = 3,
    SCENE_GAME_LEVEL = 4,      // the level scene, story mode
    SCENE_GAME_CHALLENGE = 5,  // the level scene, challenge mode
    SCENE_GAME_NOBRAIN = 6,    // the level scene, timed mode
};

// What happens besides the change.
enum PAGE_ID : int {
    PAGE_NONE = -1,
    PAGE_LEVEL_INFO = 2,   // the level information panel opens over the map
    PAGE_FIRST_LEVEL = 3,  // the level scene plays level 0, the tutorial
};

// True for the five scene numbers that exist.
inline bool isKnownSceneId(int id) {
    return id >= SCENE_COVER && id <= SCENE_GAME_NOBRAIN;
}
