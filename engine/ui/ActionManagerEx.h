#pragma once
// The timeline actions of the loaded layouts, by layout file and action name. Loading a
// layout binds its actions to that layout's root widget (a later load of the same file
// binds them to the new root); the binding ends when the root goes. A file is named as it
// was loaded ("image/ui/storywin.json") or by its last part ("storywin.json").
#include <map>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/ui/TimelineData.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ActionManagerEx {
public:
    static ActionManagerEx& getInstance();

    void bind(const std::string& file, Widget* root, std::vector<TimelineActionData> actions);
    void forgetRoot(const Widget* root);
    // Starts the action on the bound layout's widgets (again from its start if it runs).
    // False and a log line when the file, its root or the action is unknown; a track whose
    // widget is missing is logged and skipped.
    bool playActionByName(const std::string& file, const std::string& action);
    void stopActionByName(const std::string& file, const std::string& action);
    bool hasAction(const std::string& file, const std::string& action) const;
    // Seconds the action lasts (one lap of a looping one); 0 when unknown.
    float getActionDuration(const std::string& file, const std::string& action) const;
    void releaseActions();

private:
    struct Running {
        std::string action;
        RefPtr<Action> handle;
    };
    struct Binding {
        Widget* root = nullptr;
        std::vector<TimelineActionData> actions;
        std::vector<Running> running;
    };
    const Binding* find(const std::string& file) const;
    Binding* find(const std::string& file);
    static const TimelineActionData* findAction(const Binding& b, const std::string& action);

    std::map<std::string, Binding> m_files;
};

}  // namespace engine::ui
