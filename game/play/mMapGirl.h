#pragma once
// The mascot of the story top panel on levels without a boss: idles, cheers after a wave
// of removals, celebrates a win and despairs when the moves run out. The board picks the
// movements; the mascot chains them as each one completes.
#include <string>

#include "board/BoardHost.h"
#include "engine/armature/Armature.h"
#include "engine/base/Ref.h"

class mMapGirl : public BoardMascot {
public:
    static constexpr const char* kExport = "image/boss/zhurengong.ExportJson";
    static constexpr const char* kTexture = "image/boss/zhurengong.png";

    static engine::RefPtr<mMapGirl> create();
    bool init() override;
    void onExit() override;

    void setMap(engine::Node* board) { m_board = board; }
    const std::string& getAction() const override { return m_action; }
    void setAction(const std::string& movement) override;
    void onArmatureActionOver(engine::Armature* armature, engine::MovementEventType type,
                              const std::string& movement);

    int getWinCount() const { return m_winCount; }
    engine::Armature* getArmature() const { return m_armature; }

private:
    engine::Armature* m_armature = nullptr;  // child
    engine::Node* m_board = nullptr;         // the board owns the display
    std::string m_action;
    int m_winCount = 0;
};
