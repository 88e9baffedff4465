/*
 * Builds the display of a level from a JSON layout, keeps its numbers current and answers the
 * pause and booster buttons. init() resets the state and fixes the mode; make() keeps that mode's
 * top panel, looks its widgets up by tag and fills the booster slots; setData() then hangs the
 * targets and the boss or girl on those widgets. Lookups can come back null, so the setters store
 * their value first and touch a label only if there is one. The newest display is the one
 * getInstance() returns.
 */
#include "play/mGameUI.h"

#include <cstdio>
#include <string>

#include "board/mBoss.h"
#include "board/mMapBase.h"
#include "board/mMapProps.h"
#include "core/HCSVFile.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mMusic.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIHelper.h"
#include "play/PausePanel.h"
#include "toolkit/BaseParticle.h"

namespace {

mGameUI* g_instance = nullptr;

// Indexed by game mode, so the order must match story 0, challenge 1, timed 2.
const char* const kTopNames[] = {"StoryTop", "ChallengeTop", "NoBrainTop"};
// Slot i of the bottom panel carries tag 2002 + i; slot 3, for example, is 2005.
constexpr int kSlotTag = 2002;
constexpr int kNoneMarkTag = 2075;

// Gives null for a missing root, an unknown tag or a widget of another type, so callers can chain
// lookups and check just the result.
template <class T>
T* seek(engine::ui::Widget* root, int tag) {
    if (!root) return nullptr;
    return dynamic_cast<T*>(engine::ui::UIHelper::seekWidgetByTag(root, tag));
}

}  // namespace

engine::RefPtr<mGameUI> mGameUI::createByType(Game_Type type) {
    auto hud = engine::RefPtr<mGameUI>(new mGameUI());
    if (!hud->init(type)) return nullptr;
    return hud;
}

mGameUI* mGameUI::getInstance() {
    return g_instance;
}

mGameUI::~mGameUI() {
    // A newer display may have replaced this one as the instance, and its pointer must stay.
    if (g_instance == this) g_instance = nullptr;
}

bool mGameUI::init(Game_Type type) {
    g_instance = this;
    m_slots.fill(nullptr);
    m_warning.reset();
    m_top = m_bottom = nullptr;
    m_levelLabel = m_scoreLabel = m_stepLabel = nullptr;
    m_step = m_score = m_level = 0;
    m_stepOver = m_stepShowOver = m_win = m_showOver = m_isInWinLogic = false;
    m_targets.clear();
    m_targetView.clear();
    m_boss.reset();
    m_girl = nullptr;
    m_bossBar = nullptr;
    m_map = nullptr;
    m_timeLeft = 100;
    m_timeTotal = 100;
    m_clockBarLength = 370;
    m_mode = type;
    return BoardHud::init();
}

void mGameUI::onExit() {
    // The view holds plain pointers into the nodes that m_targets owns, so the two lists are
    // emptied together.
    m_targets.clear();
    m_targetView.clear();
    if (g_instance == this) g_instance = nullptr;
    BoardHud::onExit();
}

// --- building ------------------------------------------------------------------------------

void mGameUI::make() {
    // The sheet's frames are loaded before the layout is read, so widgets that name a frame can
    // find it.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("image/ui/gameui.plist");
    switch (m_mode) {
        case Game_Type_Story:
            mData::m_CurMode = 0;
            mData::setPresentProp(mData::m_CurSelLevel);
            break;
        case Game_Type_Challenge:
            mData::m_CurMode = 1;
            break;
        case Game_Type_Time:
            mData::m_CurMode = 2;
            break;
    }

    m_group = engine::ui::TouchGroup::create();
    m_group->setTouchPriority(-129);
    auto root = engine::ui::GUIReader::getInstance().widgetFromJsonFile("image/ui/gameui.json");
    if (!root) {
        engine::log("mGameUI: no layout \"image/ui/gameui.json\"; the display stays empty");
        addChild(m_group.get());
        // The panels, slots and labels found during the build stay null, and the methods below
        // that check for them go on working without a picture.
        return;
    }
    root->setTouchEnabled(false);

    // A mode outside 0 to 2 falls back to the story panel, which keeps the index within the three
    // names.
    const int modeIndex = m_mode >= 0 && m_mode <= 2 ? static_cast<int>(m_mode) : 0;
    for (int i = 0; i < 3; ++i) {
        auto* panel = engine::ui::UIHelper::seekWidgetByName(root.get(), kTopNames[i]);
        if (!panel) continue;
        if (i == modeIndex) {
            m_top = panel;
        } else {
            panel->removeFromParent();
        }
    }
    m_bottom = engine::ui::UIHelper::seekWidgetByName(root.get(), "Bottom");
    for (int i = 0; i < kSlots; ++i) {
        // Without a bottom panel the lookup returns null and the slot stays empty.
        m_slots[i] = seek<engine::ui::Widget>(m_bottom, kSlotTag + i);
        if (m_slots[i]) m_slots[i]->addTouchEventListener(this, &mGameUI::OnButtonUp);
    }

    // The mode's builder searches m_top and m_bottom and changes the slots, so it has to run after
    // they are found.
    switch (m_mode) {
        case Game_Type_Story:
            makeStory();
            break;
        case Game_Type_Challenge:
            makeChallenge();
            break;
        case Game_Type_Time:
            makeTimed();
            break;
    }

    m_group->addWidget(root.get());
    addChild(m_group.get());
    if (m_top) {
        // Anchored at its top edge, the panel hangs from the top of the screen whatever its
        // height; getBoxPosition() relies on this.
        m_top->setAnchorPoint(engine::Vec2(0.5f, 1));
        m_top->setPosition(
            engine::Vec2(mData::m_WIDTH / 2.0f, static_cast<float>(mData::m_HEIGHT)));
        if (m_mode == Game_Type_Story) m_top->setTouchEnabled(false);
    }
    if (m_bottom) {
        m_bottom->setAnchorPoint(engine::Vec2(0, 0));
        m_bottom->setPosition(engine::Vec2(0, 0));
        m_bottom->setTouchEnabled(false);
    }

    // The ids must be read first, because the icons are chosen from them.
    readPropIds();
    setPropsIcon();
}

void mGameUI::makeStory() {
    m_itemBox = seek<engine::ui::ImageView>(m_top, 1804);
    m_bear = seek<engine::ui::ImageView>(m_top, 1805);
    m_pause = seek<engine::ui::Widget>(m_top, 1800);
    if (m_pause) m_pause->addTouchEventListener(this, &mGameUI::OnButtonUp);
    m_levelLabel = seek<engine::ui::LabelBMFont>(m_top, 1803);
    m_stepLabel = seek<engine::ui::LabelBMFont>(m_top, 1801);
    m_scoreLabel = seek<engine::ui::LabelBMFont>(m_top, 1802);
    // The labels have only just been found, so the stored numbers are written again to make them
    // show.
    setScore(m_score);
    setLevel(m_level);
    // The tutorial level has no way out.
    if (mData::m_CurSelLevel == 0 && m_pause) {
        m_pause->setVisible(false);
        m_pause->setTouchEnabled(false);
    }
}

void mGameUI::makeChallenge() {
    if (auto* bg = seek<engine::ui::ImageView>(m_bottom, 2000))
        bg->loadTexture("image/ui/cgame_bg.png");
    // This picture is a frame of a loaded sheet, while the background above is a file of its own.
    if (auto* bar = seek<engine::ui::ImageView>(m_bottom, 2001))
        bar->loadTexture("cgame_bar.png", engine::ui::TextureResType::Plist);
    m_bear = seek<engine::ui::ImageView>(m_top, 1753);
    if (m_bear) m_bear->setPosition(m_bear->getPosition() - engine::Vec2(0, 10));
    m_pause = seek<engine::ui::Widget>(m_top, 1700);
    if (m_pause) m_pause->addTouchEventListener(this, &mGameUI::OnButtonUp);
    m_scoreLabel = seek<engine::ui::LabelBMFont>(m_top, 1701);
    if (m_top) {
        // The moves label is looked up inside the "box" widget, so without that widget it stays
        // null and setStep() just stores the number.
        if (auto* box = engine::ui::UIHelper::seekWidgetByName(m_top, "box"))
            m_stepLabel = seek<engine::ui::LabelBMFont>(box, 1702);
    }
    m_levelLabel = seek<engine::ui::LabelBMFont>(m_top, 1703);
    setScore(m_score);
    setLevel(m_level);
}

// The timed mode has no boosters, so the slots are hidden and closed to touch. The level and moves
// labels stay null from init(), which makes setLevel() and setStep() store their values without
// showing them.
void mGameUI::makeTimed() {
    if (auto* bg = seek<engine::ui::ImageView>(m_bottom, 2000))
        bg->loadTexture("image/ui/vorlex_bg2.png");
    if (auto* bar = seek<engine::ui::ImageView>(m_bottom, 2001))
        bar->loadTexture("vorlex_bar.png", engine::ui::TextureResType::Plist);
    for (auto* slot : m_slots) {
        if (!slot) continue;
        slot->setVisible(false);
        slot->setTouchEnabled(false);
    }
    if (m_bottom) {
        if (auto* deco = engine::ui::UIHelper::seekWidgetByName(m_bottom, "decoration"))
            deco->setVisible(true);
    }
    m_clockIcon = seek<engine::ui::Widget>(m_top, 1602);
    m_pause = seek<engine::ui::Widget>(m_top, 1600);
    if (m_pause) m_pause->addTouchEventListener(this, &mGameUI::OnButtonUp);
    m_clockLabel = seek<engine::ui::Label>(m_top, 1601);
    m_scoreLabel = seek<engine::ui::LabelBMFont>(m_top, 1603);
    if (m_clockIcon) {
        m_clockIconStart = m_clockIcon->getPosition();
        // One swing takes 0.3 + 0.2 + 0.1 = 0.6 seconds and ends upright, so the loop repeats
        // without a jump.
        m_clockIcon->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(0.3f, 15),
                                     engine::RotateTo::create(0.2f, 8.5f),
                                     engine::RotateTo::create(0.1f, 0))
                .get()));
    }
}

void mGameUI::readPropIds() {
    // Cleared first, so a table that cannot be opened leaves the slots empty instead of keeping
    // old ids.
    m_propIds.fill(0);
    // The loaded board's level goes before the selected one, because the timed mode draws a board
    // without changing the selection.
    const int level = m_map ? m_map->level : mData::m_CurSelLevel;
    HCSVFile table;
    if (!table.openFile("data/ItemList")) return;
    m_propIds = propIdsOfRow(table, level, m_mode);
}

// An id outside 1-10 would index past the booster arrays, so it becomes an empty slot.
std::array<int, mGameUI::kSlots> mGameUI::propIdsOfRow(const HCSVFile& table, int row,
                                                       Game_Type mode) {
    std::array<int, kSlots> ids{};
    for (int i = 0; i < kSlots; ++i) {
        // The row is the level and the column is the slot. Zero is a normal empty slot and passes
        // without a log line, while an id such as 11 is logged and then left at zero.
        const int id = mMath::charToInt(table.getData(row, i));
        if (id == 0) continue;
        if (id < 1 || id > 10) {
            engine::log(
                "mGameUI: booster id %d of level %d slot %d is not a booster; the slot stays empty",
                id, row, i);
            continue;
        }
        ids[i] = id;
    }
    // No extra moves can be used or offered in a challenge.
    if (mode == Game_Type_Challenge) ids[kSlots - 1] = 0;
    return ids;
}

// Caps the text so that it fits the slot: 99 shows as "x99", while 100 shows as "x99+" with the
// scale kept for counts over 99. A null node or one that is no bitmap label is ignored.
void mGameUI::showPropCount(engine::Node* label, int count) {
    auto* text = dynamic_cast<engine::LabelBMFont*>(label);
    if (!text) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%d%s", count > 99 ? 99 : count, count > 99 ? "+" : "");
    text->setString(buf);
    text->setScaleX(count > 99 ? kCountScaleOver99 : kCountScale);
}

// Slot children stand relative to the slot's centre, where the layout's pictures are.
void mGameUI::setPropsIcon() {
    for (int i = 0; i < kSlots; ++i) {
        engine::ui::Widget* slot = m_slots[i];
        if (!slot) continue;
        // Half the slot's size is its middle, from which the icon and the count are offset by 20
        // up and 20 down.
        const engine::Vec2 centre(slot->getContentSize().width / 2,
                                  slot->getContentSize().height / 2);
        auto icon = engine::ui::ImageView::create();
        engine::Node* mark = slot->getChildByTag(kNoneMarkTag);
        if (mark) mark->setVisible(false);
        const int id = m_propIds[i];
        if (id == 0) {
            icon->loadTexture("image/prop/lock.png");
            icon->setPosition(centre);
            // An empty slot shows the lock and takes no touch; OnButtonUp() turns id 0 away as
            // well.
            slot->setTouchEnabled(false);
        } else {
            icon->loadTexture("image/prop/prop" + std::to_string(id) + ".png");
            icon->setPosition(centre + engine::Vec2(0, 20));
            // Ids start at 1 and the arrays at 0, so id 3 reads index 2. The number shown is the
            // sum of both stocks, and propIdsOfRow() has already kept the id within 1 to 10.
            const int count = mData::m_zPropNum[id - 1] + mData::m_zPresentProp[id - 1];
            auto label = engine::LabelBMFont::create("", "image/ui/yellow_number.fnt");
            label->setScale(0.7f);
            label->setAnchorPoint(engine::Vec2(0.5f, 1));
            label->setPosition(centre - engine::Vec2(0, 20));
            label->setName("PropNum");
            showPropCount(label.get(), count);
            slot->addChild(label.get(), 1);
        }
        icon->setScale(0.8f);
        // Depth -1 puts the picture behind the slot's own content, while the count at depth 1
        // stays in front.
        slot->addChild(icon.get(), -1);
    }
}

// --- data ------------------------------------------------------------------------------------

void mGameUI::setData(const std::vector<_SingelTarget>& targets, int moves, _BossData boss) {
    if (auto* scene = engine::Director::getInstance().getRunningScene())
        scene->pauseSchedulerAndActions();
    m_step = moves;
    setStep(moves);
    m_targets.clear();
    m_targets.reserve(2);
    m_targetView.clear();

    // Targets, boss and girl belong to the story; in the other modes the call just sets the moves
    // and starts the music.
    if (m_mode == Game_Type_Story) {
        for (const auto& t : targets) {
            auto node = mTargetNode::create();
            node->make(t.id, t.count, boss.id != 0);
            // m_targets keeps the node alive, and m_targetView lists the same nodes as plain
            // pointers in the same order.
            m_targets.push_back(node);
            m_targetView.push_back(node.get());
        }
        // Half the gap between neighbours: two targets stand 70 apart side by side, three put a
        // pair above a single one, four form a square.
        const float d = 35;
        std::vector<engine::Vec2> offsets;
        switch (m_targets.size()) {
            case 1:
                offsets = {{0, 0}};
                break;
            case 2:
                offsets = {{-d, 0}, {d, 0}};
                break;
            case 3:
                offsets = {{-d, d}, {d, d}, {0, -d}};
                break;
            case 4:
                offsets = {{-d, d}, {d, d}, {-d, -d}, {d, -d}};
                break;
            default:
                break;
        }
        engine::Vec2 centre;
        if (m_itemBox)
            centre = engine::Vec2(m_itemBox->getContentSize().width / 2,
                                  m_itemBox->getContentSize().height / 2);
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            // Beyond four targets there is no offset table, so the nodes are all placed at the
            // centre of the box.
            const engine::Vec2 off = i < offsets.size() ? offsets[i] : engine::Vec2(0, 0);
            m_targets[i]->setPosition(centre + off);
            // Without a box the targets have no parent and are not drawn, but m_targets still
            // holds them for counting.
            if (m_itemBox) m_itemBox->addChild(m_targets[i].get());
        }

        // The bear's place in the layout decides where the boss or the girl stands; a fixed point
        // serves when the layout has no bear.
        const engine::Vec2 bearPos = m_bear ? m_bear->getPosition() : engine::Vec2(320, 100);
        if (boss.id >= 1) {
            auto bossNode = mMapBoss::createBoss(boss);
            if (bossNode) {
                bossNode->setMap(m_map);
                // The bear is hidden once its replacement exists, so a boss that cannot be made
                // leaves the bear in view.
                if (m_bear) m_bear->setVisible(false);
                const engine::Vec2 home = bearPos - engine::Vec2(0, 23);
                bossNode->setPosition(home);
                // The start position equals the place just set, 23 below the bear's.
                bossNode->setStartPos(home);
                if (m_top) m_top->addChild(bossNode.get(), -2);
                m_boss = bossNode;
            } else {
                engine::log("mGameUI: no boss %d; the level plays without one", boss.id);
            }
            auto bar = BossDataBar::create();
            bar->setPosition(engine::Vec2(320, 50));
            // Depth -1 draws the health bar in front of the boss at -2 and still behind the
            // panel's content at depth 0 and above.
            if (m_top) m_top->addChild(bar.get(), -1);
            m_bossBar = bar.get();
        } else {
            auto girl = mMapGirl::create();
            if (girl) {
                girl->setMap(m_map);
                if (m_bear) m_bear->setVisible(false);
                // The girl is set 48 below the bear's position, lower than a boss would be.
                girl->setPosition(bearPos - engine::Vec2(0, 48));
                if (m_top) m_top->addChild(girl.get(), -2);
                m_girl = girl.get();
            }
        }
    }
    mMusic::playBg(std::to_string(2 + mMath::random(2)) + ".mp3", true, false);
}

// --- labels ----------------------------------------------------------------------------------

void mGameUI::setScore(int score) {
    // Stored even without a label, so that the mode's builder can write it once the label is
    // found.
    m_score = score;
    if (m_scoreLabel) m_scoreLabel->setText(std::to_string(score));
}

void mGameUI::setLevel(int level) {
    m_level = level;
    if (m_levelLabel) m_levelLabel->setText(std::to_string(level));
}

void mGameUI::stopShake() {
    if (!m_stepLabel) return;
    // Stopping the actions freezes the label wherever the swing had got to, so size and angle are
    // put back by hand.
    m_stepLabel->stopAllActions();
    m_stepLabel->setScale(1);
    m_stepLabel->setRotation(0);
}

void mGameUI::removeWarning() {
    if (!m_warning) return;
    m_warning->removeFromParent();
    // Dropping the reference also tells setStep() that no warning is up, so a new one can be made
    // the next time moves run low.
    m_warning.reset();
}

// Between 1 and 5 moves the label pulses and a particle trail circles the last booster slot; at 0
// or from 6 up both stop. Going from 6 to 5 starts them, 5 to 4 keeps the trail and restarts the
// pulse, and a gain from 3 to 8 clears both. Without a label the method returns before any of
// this.
void mGameUI::setStep(int moves) {
    m_step = moves;
    if (!m_stepLabel) return;
    m_stepLabel->setText(std::to_string(moves));
    if (moves >= 1 && moves <= 5) {
        engine::ui::Widget* sixth = m_slots[kSlots - 1];
        // One trail at a time, and just when hasSixthBooster() holds and the slot's widget was
        // found.
        if (!m_warning && hasSixthBooster() && sixth) {
            const engine::Vec2 c = sixth->getPosition();
            // The trail runs a little inside the slot: one of 100 x 120 centred on (50, 60) gives
            // corners from (5, 10) to (95, 110).
            const engine::Size s(sixth->getContentSize().width - 10,
                                 sixth->getContentSize().height - 20);
            auto path = engine::PointArray::create(5);
            path->addControlPoint(engine::Vec2(c.x - s.width / 2, c.y - s.height / 2));
            path->addControlPoint(engine::Vec2(c.x + s.width / 2, c.y - s.height / 2));
            path->addControlPoint(engine::Vec2(c.x + s.width / 2, c.y + s.height / 2));
            path->addControlPoint(engine::Vec2(c.x - s.width / 2, c.y + s.height / 2));
            // The fifth point repeats the first and closes the loop.
            path->addControlPoint(engine::Vec2(c.x - s.width / 2, c.y - s.height / 2));
            m_warning = BaseParticle::pointArrayMove(1.0f, path.get());
            if (m_warning) {
                m_warning->setPosition(engine::Vec2(0, 0));
                addChild(m_warning.get(), 1);
            }
        }
        // The old loops have to end first, or each move spent would pile another pair on the
        // label.
        m_stepLabel->stopAllActions();
        m_stepLabel->setScale(1.2f);
        // The pulse takes 0.6 + 1.0 = 1.6 seconds, and the tilt below 0.1 + 0.2 + 0.1 + 1.2 = 1.6
        // as well, so the two loops keep in step.
        m_stepLabel->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(0.6f, 1),
                                     engine::ScaleTo::create(1.0f, 1.4f))
                .get()));
        m_stepLabel->runAction(engine::RepeatForever::create(
            engine::Sequence::create(
                engine::RotateTo::create(0.1f, -30), engine::RotateTo::create(0.2f, 30),
                engine::RotateTo::create(0.1f, 0), engine::DelayTime::create(1.2f))
                .get()));
    } else {
        stopShake();
        removeWarning();
    }
    // During the win logic the label stays still, even when the count passes through 5 to 1.
    if (m_isInWinLogic) stopShake();
}

bool mGameUI::isAddingMoves() const {
    // The board and its booster bar may both be absent, which counts as not adding moves.
    return m_map && m_map->propBar && m_map->propBar->isAddingMoves();
}

engine::Rect mGameUI::getCenterRect() const {
    const float topH = m_top ? m_top->getContentSize().height : 0;
    const float bottomY = m_bottom ? m_bottom->getPosition().y : 0;
    const float bottomH = m_bottom ? m_bottom->getContentSize().height : 0;
    // The space left between the two panels: with a height of 960, a top panel of 200 and a bottom
    // panel of 150 at y 0, it starts at 150 and is 610 high. A missing panel counts as 0. The
    // level scene fits the board into this area.
    return engine::Rect(0, bottomY + bottomH, 640, mData::m_HEIGHT - topH - bottomH);
}

engine::Vec2 mGameUI::getBoxPosition() const {
    const float topH = m_top ? m_top->getContentSize().height : 0;
    const engine::Vec2 box = m_itemBox ? m_itemBox->getPosition() : engine::Vec2();
    // The box's y is measured from the lower edge of the top panel, which lies at the screen
    // height less the panel's height: 960 - 200 + 80 = 840. The x is passed on unchanged.
    return engine::Vec2(box.x, mData::m_HEIGHT - topH + box.y);
}

// --- buttons ---------------------------------------------------------------------------------

void mGameUI::OnButtonUp(engine::Ref* sender, engine::ui::TouchEventType type) {
    // The press gives the sound and the release does the work, so a touch that ends in another way
    // has no effect beyond the click.
    if (type == engine::ui::TOUCH_EVENT_BEGAN) {
        mMusic::playEffect("sfx_button.mp3");
        return;
    }
    if (type != engine::ui::TOUCH_EVENT_ENDED) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    const int tag = widget->getTag();
    // The pause buttons of the timed, challenge and story panels, which share this one handler.
    if (tag == 1600 || tag == 1700 || tag == 1800) {
        PausePanel::open(*this);
        return;
    }
    if (tag >= kSlotTag && tag < kSlotTag + kSlots) {
        // Boosters wait while pieces move, while a check for runs is pending and once the win
        // sequence has begun. A display without a board skips this test.
        if (m_map && (m_map->isMoving() || m_map->needCheckDelete || m_map->winStep > 0)) return;
        // The tag gives the slot number, so 2004 reads the id of slot 2.
        const int id = m_propIds[tag - kSlotTag];
        if (id == 0) return;
        // attachTo() may give no bar, and the press is then dropped.
        if (mMapProps* bar = mMapProps::attachTo(this, m_map, m_propIds))
            bar->pressSlot(tag - kSlotTag);
    }
}
