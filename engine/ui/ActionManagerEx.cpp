// Timeline actions by layout file and name.
#include "engine/ui/ActionManagerEx.h"

#include "engine/actions/Repeat.h"
#include "engine/base/Log.h"
#include "engine/ui/TimelineAction.h"
#include "engine/ui/UIHelper.h"

namespace engine::ui {

namespace {

// Keeps the root widget and timeline data of a layout file together with handles to the actions
// started from it, and plays or stops those by name. GUIReader binds a layout once it is built. A
// play finds the binding, stops an earlier run of the same name, starts an action on the widget of
// a track and records its handle for a later stop. The root is a raw pointer, so forgetRoot() has
// to run before a bound root is destroyed.
std::string lastPart(const std::string& file) {
    auto slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

}  // namespace

// The last key over all tracks sets the length: tracks that end at frames 30 and 90 give 90.
// Without tracks or keys it is 0.
int TimelineActionData::lengthInFrames() const {
    int n = 0;
    for (const auto& t : tracks)
        for (const auto& k : t.keys) n = std::max(n, k.frame);
    return n;
}

ActionManagerEx& ActionManagerEx::getInstance() {
    static ActionManagerEx instance;
    return instance;
}

void ActionManagerEx::bind(const std::string& file, Widget* root,
                           std::vector<TimelineActionData> actions) {
    // Goes by the exact name, unlike find(), so two paths with the same last part keep separate
    // bindings.
    Binding& b = m_files[file];
    b.root = root;
    b.actions = std::move(actions);
    b.running.clear();
}

void ActionManagerEx::forgetRoot(const Widget* root) {
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (it->second.root == root)
            it = m_files.erase(it);
        else
            ++it;
    }
}

// An exact name wins. Otherwise last parts are compared: with "a/win.json" and "b/win.json" bound,
// "win.json" gets "a/win.json", the first in map order.
const ActionManagerEx::Binding* ActionManagerEx::find(const std::string& file) const {
    auto it = m_files.find(file);
    if (it != m_files.end()) return &it->second;
    // By the last part of the name, either way round.
    std::string part = lastPart(file);
    for (const auto& [name, binding] : m_files)
        if (lastPart(name) == part) return &binding;
    return nullptr;
}

ActionManagerEx::Binding* ActionManagerEx::find(const std::string& file) {
    return const_cast<Binding*>(static_cast<const ActionManagerEx*>(this)->find(file));
}

const TimelineActionData* ActionManagerEx::findAction(const Binding& b, const std::string& action) {
    for (const auto& a : b.actions)
        if (a.name == action) return &a;
    return nullptr;
}

bool ActionManagerEx::hasAction(const std::string& file, const std::string& action) const {
    const Binding* b = find(file);
    return b && findAction(*b, action);
}

float ActionManagerEx::getActionDuration(const std::string& file, const std::string& action) const {
    const Binding* b = find(file);
    const TimelineActionData* a = b ? findAction(*b, action) : nullptr;
    // 120 frames at 60 fps last 2 seconds. GUIReader refuses an fps of 0 or less, which keeps this
    // division valid.
    return a ? a->lengthInFrames() / a->fps : 0.0f;
}

bool ActionManagerEx::playActionByName(const std::string& file, const std::string& action) {
    Binding* b = find(file);
    if (!b || !b->root) {
        log("ActionManagerEx: no loaded layout \"%s\" to play \"%s\" in", file.c_str(),
            action.c_str());
        return false;
    }
    const TimelineActionData* data = findAction(*b, action);
    if (!data) {
        log("ActionManagerEx: layout \"%s\" has no action \"%s\"", file.c_str(), action.c_str());
        return false;
    }
    // Earlier handles of this name go first, so a replay does not run twice on a widget. data
    // stays valid because a stop changes only the running list.
    stopActionByName(file, action);
    int frames = data->lengthInFrames();
    for (const TimelineTrack& track : data->tracks) {
        Widget* w = track.tag != kNodeTagInvalid ? UIHelper::findWidgetByTag(b->root, track.tag)
                                                 : UIHelper::findWidgetByName(b->root, track.name);
        if (!w) {
            log("ActionManagerEx: action \"%s\" of \"%s\" moves a missing widget (%s%d)",
                action.c_str(), file.c_str(), track.name.c_str(), track.tag);
            continue;
        }
        RefPtr<Action> run = TimelineAction::create(track, frames, data->fps);
        if (!run) continue;
        if (data->loop && frames > 0)
            run = RepeatForever::create(static_cast<ActionInterval*>(run.get()));
        w->runAction(run);
        // For a loop the handle is the RepeatForever wrapper, since that is what the node was
        // given and what it must be asked to stop.
        b->running.push_back({action, run});
    }
    return true;
}

void ActionManagerEx::stopActionByName(const std::string& file, const std::string& action) {
    Binding* b = find(file);
    if (!b) return;
    std::vector<Running> keep;
    for (auto& r : b->running) {
        if (r.action != action) {
            keep.push_back(r);
            continue;
        }
        // An action whose node has gone (or which ended) has no target any more.
        if (Node* target = r.handle->getTarget()) target->stopAction(r.handle);
    }
    b->running.swap(keep);
}

void ActionManagerEx::releaseActions() {
    m_files.clear();
}

}  // namespace engine::ui
