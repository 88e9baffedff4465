#pragma once
// The heads-up display of a level: score, moves or clock, level number, the targets or
// the boss with its health bar, the mascot, the six booster slots and the pause button.
// It also holds the end-of-level flags the board raises; its per-frame step turns them
// into the end menus. One per level, reached through getInstance() while it is in a scene.
#include <array>
#include <vector>

#include "board/BoardHost.h"
#include "board/BoardTypes.h"
#include "board/mBoss.h"
#include "core/HCSVFile.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/Widget.h"
#include "play/BossDataBar.h"
#include "play/mMapGirl.h"
#include "play/mTargetNode.h"

class mGameUI : public BoardHud {
public:
    static constexpr int kSlots = 6;
    // x-scales of a booster count label: up to 99, and above 99 with its "+".
    static constexpr float kCountScale = 0.7f;
    static constexpr float kCountScaleOver99 = 0.45f;

    static engine::RefPtr<mGameUI> createByType(Game_Type type);
    static mGameUI* getInstance();

    virtual bool init(Game_Type type);
    ~mGameUI() override;
    void onExit() override;

    // --- BoardHud --------------------------------------------------------------------------
    void setMap(mMapBase* board) override { m_map = board; }
    void make() override;
    void setData(const std::vector<_SingelTarget>& targets, int moves, _BossData boss) override;
    void tick(float dt) override;
    int getStep() const override { return m_step; }
    void setStep(int moves) override;
    void setScore(int score) override;
    void stopShake() override;
    void setStepOver(bool on) override { m_stepOver = on; }
    bool getStepOver() const override { return m_stepOver; }
    void setStep_ShowOver(bool on) override { m_stepShowOver = on; }
    bool getStep_ShowOver() const override { return m_stepShowOver; }
    void setWin(bool on) override { m_win = on; }
    void setIsInWinLogic(bool on) override { m_isInWinLogic = on; }
    engine::Node* getTop() override { return m_top; }
    BoardBoss* getBoss() const override { return m_boss.get(); }
    BoardMascot* getGirl() const override { return m_girl; }
    const std::vector<BoardTargetCounter*>& getTargetNodes() const override { return m_targetView; }
    // While the extra-moves booster still launches its projectiles the moves are not spent.
    bool isAddingMoves() const override;

    // --- the display's own -----------------------------------------------------------------
    virtual engine::ui::ImageView* getItemBox() const { return m_itemBox; }
    virtual void setItemBox(engine::ui::ImageView* box) { m_itemBox = box; }
    virtual engine::ui::ImageView* getBear() const { return m_bear; }
    virtual void setBear(engine::ui::ImageView* bear) { m_bear = bear; }
    virtual bool getWin() const { return m_win; }
    virtual bool getShowOver() const { return m_showOver; }
    virtual void setShowOver(bool on) { m_showOver = on; }
    virtual bool getIsInWinLogic() const { return m_isInWinLogic; }

    void setLevel(int level);
    int getLevel() const { return m_level; }
    int getScore() const { return m_score; }
    Game_Type getMode() const { return m_mode; }
    engine::ui::Widget* getBottom() const { return m_bottom; }
    engine::Rect getCenterRect() const;
    engine::Vec2 getBoxPosition() const;
    // 0 to 3 stars for the score; also fills the star split.
    unsigned getStar();
    const std::vector<int>& getStarSplit() const { return m_starSplit; }

    // The booster ids of the six slots (0 = empty), as the level's row of the item list
    // gives them; in a challenge the sixth is dropped.
    const std::array<int, kSlots>& getPropIds() const { return m_propIds; }
    // The six booster ids of a row of the item list for a mode.
    static std::array<int, kSlots> propIdsOfRow(const HCSVFile& table, int row, Game_Type mode);
    bool hasSixthBooster() const { return m_propIds[kSlots - 1] != 0; }
    engine::ui::Widget* getSlot(int i) const { return i >= 0 && i < kSlots ? m_slots[i] : nullptr; }
    void setPropsIcon();

    BossDataBar* getBossBar() const { return m_bossBar; }
    engine::ui::LabelBMFont* getStepLabel() const { return m_stepLabel; }
    engine::ui::LabelBMFont* getScoreLabel() const { return m_scoreLabel; }
    engine::ui::Label* getClockLabel() const { return m_clockLabel; }
    engine::ui::Widget* getClockIcon() const { return m_clockIcon; }
    engine::Vec2 getClockIconStart() const { return m_clockIconStart; }
    float getClockLeft() const { return m_timeLeft; }
    engine::Node* getWarningParticle() const { return m_warning.get(); }
    engine::ui::Widget* getPauseButton() const { return m_pause; }

    void OnButtonUp(engine::Ref* sender, engine::ui::TouchEventType type);

    // The pause menu freezes the level while it is open and releases it when it closes.
    void onPause();
    void onResume();
    static void _nodePauseSchedulerAndActions(engine::Node* node);
    static void _nodeResumeSchedulerAndActions(engine::Node* node);

    // Shows "x%d%s" for a booster count on a slot's count label.
    static void showPropCount(engine::Node* label, int count);

private:
    void makeStory();
    void makeChallenge();
    void makeTimed();
    void readPropIds();
    void refreshPropCounts(bool withGifts);
    void tickStory(float dt);
    void tickChallenge(float dt);
    void tickTimed(float dt);
    void removeWarning();

    std::array<engine::ui::Widget*, kSlots> m_slots{};  // in the bottom panel
    engine::RefPtr<engine::ParticleSystem> m_warning;
    engine::ui::Widget* m_top = nullptr;
    engine::ui::Widget* m_bottom = nullptr;
    engine::ui::LabelBMFont* m_levelLabel = nullptr;
    engine::ui::LabelBMFont* m_scoreLabel = nullptr;
    engine::ui::LabelBMFont* m_stepLabel = nullptr;
    std::vector<int> m_starSplit;
    int m_score = 0;
    int m_level = 0;
    Game_Type m_mode = Game_Type_Story;
    BossDataBar* m_bossBar = nullptr;  // child of the top panel
    std::vector<engine::RefPtr<mTargetNode>> m_targets;
    std::vector<BoardTargetCounter*> m_targetView;
    engine::RefPtr<mMapBoss> m_boss;
    mMapGirl* m_girl = nullptr;  // child of the top panel
    mMapBase* m_map = nullptr;   // the board holds the display
    engine::ui::ImageView* m_itemBox = nullptr;
    engine::ui::ImageView* m_bear = nullptr;
    engine::ui::Label* m_clockLabel = nullptr;
    engine::ui::Widget* m_clockIcon = nullptr;
    engine::ui::Widget* m_pause = nullptr;
    engine::Vec2 m_clockIconStart;
    float m_timeLeft = 100;
    float m_timeTotal = 100;
    float m_clockBarLength = 370;
    int m_step = 0;
    bool m_stepOver = false;
    bool m_stepShowOver = false;
    bool m_win = false;
    bool m_showOver = false;
    bool m_isInWinLogic = false;
    float m_countScale = kCountScale;
    float m_countScaleOver99 = kCountScaleOver99;
    std::array<int, kSlots> m_propIds{};
    engine::RefPtr<engine::ui::TouchGroup> m_group;
};
