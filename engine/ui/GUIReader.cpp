// The layout reader. Faults inside the parser are exceptions that end at the face as one
// log line and null.
#include "engine/ui/GUIReader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ActionManagerEx.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LabelBMFont.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextField.h"

namespace engine::ui {

namespace {

using nlohmann::json;

// Turns a JSON layout into a widget tree and hands its timeline actions to ActionManagerEx. The
// small typed readers return a fallback or an empty optional for an absent key and throw
// LayoutError for a wrong type. On top of them readActions() builds the timelines, while
// readWidget() makes one widget through makeWidget(), applies the common properties and calls
// itself for the children. widgetFromJsonText() runs these in order, catches what they throw and
// binds the actions only once the whole tree exists.
struct LayoutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Adds the widget's name to a message when it has one. It tests the type itself instead of calling
// text(), which would throw again while an error is being put together.
std::string where(const json& w) {
    auto name = w.find("name");
    if (name != w.end() && name->is_string())
        return " (widget \"" + name->get<std::string>() + "\")";
    return "";
}

// An explicit null counts as absent, so "size": null gives the default. find() on a value that is
// not an object finds nothing, so that case gives null too. The pointer refers into the document
// and is valid only as long as that lives.
const json* member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() || it->is_null() ? nullptr : &*it;
}

// Being noreturn, it lets functions with a result, such as image() and hAlign(), end in a call to
// it without a return after it.
[[noreturn]] void fail(const json& w, const std::string& what) {
    throw LayoutError(what + where(w));
}

float number(const json& w, const char* key, float fallback) {
    const json* v = member(w, key);
    if (!v) return fallback;
    // Takes whole and fractional numbers alike, but not a number in quotes: 20 and 20.5 pass, "20"
    // throws.
    if (!v->is_number()) fail(w, std::string("\"") + key + "\" is not a number");
    return v->get<float>();
}

int integer(const json& w, const char* key, int fallback) {
    const json* v = member(w, key);
    if (!v) return fallback;
    // Tests how the number is written, not its value: 3 passes, 3.0 throws.
    if (!v->is_number_integer()) fail(w, std::string("\"") + key + "\" is not an integer");
    return v->get<int>();
}

bool boolean(const json& w, const char* key, bool fallback) {
    const json* v = member(w, key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(w, std::string("\"") + key + "\" is not true or false");
    return v->get<bool>();
}

std::string text(const json& w, const char* key, const std::string& fallback = "") {
    const json* v = member(w, key);
    if (!v) return fallback;
    if (!v->is_string()) fail(w, std::string("\"") + key + "\" is not a string");
    return v->get<std::string>();
}

// An empty result means the key is absent. That is unambiguous because callers ask for 2 or 4
// numbers, so an empty list in the file already fails the count.
std::vector<float> numbers(const json& w, const char* key, std::size_t count) {
    const json* v = member(w, key);
    if (!v) return {};
    if (!v->is_array() || v->size() != count)
        fail(w,
             std::string("\"") + key + "\" is not a list of " + std::to_string(count) + " numbers");
    std::vector<float> out;
    for (const json& n : *v) {
        if (!n.is_number())
            fail(w, std::string("\"") + key + "\" holds something that is not a number");
        out.push_back(n.get<float>());
    }
    return out;
}

std::optional<Vec2> vec2(const json& w, const char* key) {
    auto n = numbers(w, key, 2);
    if (n.empty()) return std::nullopt;
    return Vec2(n[0], n[1]);
}

std::optional<Size> size(const json& w, const char* key) {
    auto n = numbers(w, key, 2);
    if (n.empty()) return std::nullopt;
    // Only sizes refuse negative numbers; vec2() lets them through, since positions and scales may
    // be below 0.
    if (n[0] < 0 || n[1] < 0) fail(w, std::string("\"") + key + "\" is negative");
    return Size(n[0], n[1]);
}

std::optional<Rect> rect(const json& w, const char* key) {
    auto n = numbers(w, key, 4);
    if (n.empty()) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

// Shared by colours and opacity. 0 and 255 pass, while 256, -1 and 0.5 throw, so the cast to eight
// bits loses nothing for them.
std::uint8_t channel(const json& w, const json& v) {
    if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 255)
        fail(w, "a colour channel or opacity is not an integer 0-255");
    return static_cast<std::uint8_t>(v.get<int>());
}

std::optional<Color3B> color(const json& w, const char* key) {
    const json* v = member(w, key);
    if (!v) return std::nullopt;
    // Exactly three channels: a list with a fourth value for alpha is refused, as opacity has its
    // own key.
    if (!v->is_array() || v->size() != 3) fail(w, std::string("\"") + key + "\" is not [r, g, b]");
    return Color3B{channel(w, (*v)[0]), channel(w, (*v)[1]), channel(w, (*v)[2])};
}

std::optional<std::uint8_t> opacity(const json& w, const char* key) {
    const json* v = member(w, key);
    if (!v) return std::nullopt;
    return channel(w, *v);
}

struct ImageRef {
    std::string name;
    TextureResType type = TextureResType::Local;
};

// "path.png" (a file), {"file": "path.png"} or {"frame": "name.png"}.
std::optional<ImageRef> image(const json& w, const char* key) {
    const json* v = member(w, key);
    if (!v) return std::nullopt;
    if (v->is_string()) return ImageRef{v->get<std::string>(), TextureResType::Local};
    if (v->is_object()) {
        // "file" is looked at first, so it wins when both keys are there. If it is not a string,
        // "frame" still gets its turn.
        if (const json* f = member(*v, "file"); f && f->is_string())
            return ImageRef{f->get<std::string>(), TextureResType::Local};
        if (const json* f = member(*v, "frame"); f && f->is_string())
            return ImageRef{f->get<std::string>(), TextureResType::Plist};
    }
    fail(w, std::string("\"") + key + "\" is not a file name or {\"file\"|\"frame\": name}");
}

TextHAlignment hAlign(const json& w) {
    // An absent key means left, but an unknown word throws, so a misspelt "centre" is reported and
    // not quietly laid out to the left.
    std::string a = text(w, "hAlign", "left");
    if (a == "left") return TextHAlignment::LEFT;
    if (a == "center") return TextHAlignment::CENTER;
    if (a == "right") return TextHAlignment::RIGHT;
    fail(w, "unknown \"hAlign\" \"" + a + "\"");
}

TextVAlignment vAlign(const json& w) {
    std::string a = text(w, "vAlign", "top");
    if (a == "top") return TextVAlignment::TOP;
    if (a == "center") return TextVAlignment::CENTER;
    if (a == "bottom") return TextVAlignment::BOTTOM;
    fail(w, "unknown \"vAlign\" \"" + a + "\"");
}

// Shared by panels and scroll views. "backgroundOpacity" is read only beside a "backgroundColor";
// alone it has no effect and is not even checked for its type.
void readPanel(Layout* panel, const json& w) {
    if (auto c = color(w, "backgroundColor")) {
        panel->setBackGroundColorType(LayoutBackGroundColorType::Solid);
        panel->setBackGroundColor(*c);
        panel->setBackGroundColorOpacity(opacity(w, "backgroundOpacity").value_or(255));
    }
    if (auto insets = rect(w, "capInsets")) panel->setBackGroundImageCapInsets(*insets);
    panel->setBackGroundImageScale9Enabled(boolean(w, "scale9", false));
    if (auto img = image(w, "backgroundImage")) panel->setBackGroundImage(img->name, img->type);
    // The fallback is the widget's current setting, so an absent key keeps whatever a panel or
    // scroll view starts with.
    panel->setClippingEnabled(boolean(w, "clipping", panel->isClippingEnabled()));
}

// Builds the widget for "kind" and reads the keys that belong to that kind alone. Position, size,
// colour and children come later in readWidget(). Keys that are not looked up here or there are
// ignored without a message.
RefPtr<Widget> makeWidget(const json& w) {
    std::string kind = text(w, "kind");
    if (kind == "panel") {
        auto panel = Layout::create();
        readPanel(panel, w);
        return panel;
    }
    if (kind == "scrollview") {
        auto scroll = ScrollView::create();
        readPanel(scroll, w);
        std::string dir = text(w, "direction", "vertical");
        if (dir == "vertical")
            scroll->setDirection(ScrollViewDir::Vertical);
        else if (dir == "horizontal")
            scroll->setDirection(ScrollViewDir::Horizontal);
        else if (dir == "both")
            scroll->setDirection(ScrollViewDir::Both);
        else
            fail(w, "unknown scroll \"direction\" \"" + dir + "\"");
        scroll->setBounceEnabled(boolean(w, "bounce", false));
        return scroll;
    }
    if (kind == "image") {
        auto view = ImageView::create();
        if (auto insets = rect(w, "capInsets")) view->setCapInsets(*insets);
        if (auto img = image(w, "image")) view->loadTexture(img->name, img->type);
        view->setScale9Enabled(boolean(w, "scale9", false));
        return view;
    }
    if (kind == "button") {
        auto button = Button::create();
        if (auto insets = rect(w, "capInsets")) button->setCapInsets(*insets);
        // Slicing must be set before the normal picture is loaded: loadTextureNormal() takes the
        // picture's size only while slicing is off. A sliced button gets its size from "size"
        // later.
        button->setScale9Enabled(boolean(w, "scale9", false));
        if (auto img = image(w, "normal")) button->loadTextureNormal(img->name, img->type);
        if (auto img = image(w, "pressed")) button->loadTexturePressed(img->name, img->type);
        if (auto img = image(w, "disabled")) button->loadTextureDisabled(img->name, img->type);
        button->setPressedActionEnabled(boolean(w, "pressedZoom", false));
        // Without a title object the button keeps the empty text and font from its init(). Inside
        // one, absent keys take the defaults given here.
        if (const json* t = member(w, "title")) {
            if (!t->is_object()) fail(w, "\"title\" is not an object");
            button->setTitleFontName(text(*t, "font", "Arial"));
            button->setTitleFontSize(number(*t, "size", 20));
            button->setTitleColor(color(*t, "color").value_or(Color3B::WHITE));
            button->setTitleText(text(*t, "text"));
        }
        return button;
    }
    if (kind == "label") {
        auto label = Label::create();
        label->setFontName(text(w, "font", "Arial"));
        label->setFontSize(number(w, "fontSize", 20));
        if (auto area = size(w, "areaSize")) label->setTextAreaSize(*area);
        label->setTextHorizontalAlignment(hAlign(w));
        label->setTextVerticalAlignment(vAlign(w));
        label->setText(text(w, "text"));
        return label;
    }
    if (kind == "bmlabel") {
        auto label = LabelBMFont::create();
        // An absent "fnt" is passed on as an empty name; it is not an error of the layout.
        label->setFntFile(text(w, "fnt"));
        label->setText(text(w, "text"));
        return label;
    }
    if (kind == "loadingbar") {
        auto bar = LoadingBar::create();
        if (auto img = image(w, "image")) bar->loadTexture(img->name, img->type);
        std::string dir = text(w, "direction", "left");
        if (dir == "left")
            bar->setDirection(LoadingBarType::Left);
        else if (dir == "right")
            bar->setDirection(LoadingBarType::Right);
        else
            fail(w, "unknown bar \"direction\" \"" + dir + "\"");
        int percent = integer(w, "percent", 100);
        // Both ends count: 0 and 100 pass, 101 throws and rejects the whole layout.
        if (percent < 0 || percent > 100) fail(w, "\"percent\" is not 0-100");
        bar->setPercent(percent);
        return bar;
    }
    if (kind == "textfield") {
        auto field = TextField::create();
        field->setFontName(text(w, "font", "Arial"));
        field->setFontSize(number(w, "fontSize", 20));
        field->setPlaceHolder(text(w, "placeholder"));
        int max = integer(w, "maxLength", 0);
        // An absent "maxLength", 0 or a negative number leaves the limit off; 12 turns it on.
        field->setMaxLengthEnabled(max > 0);
        field->setMaxLength(max);
        field->setPasswordEnabled(boolean(w, "password", false));
        if (auto area = size(w, "areaSize")) field->setTextAreaSize(*area);
        field->setText(text(w, "text"));
        return field;
    }
    // A missing "kind" reads as an empty string and gets its own message, which says more than an
    // unknown kind of "".
    if (kind.empty()) fail(w, "a widget has no \"kind\"");
    fail(w, "unknown widget kind \"" + kind + "\"");
}

RefPtr<Widget> readWidget(const json& w) {
    if (!w.is_object()) throw LayoutError("a widget is not an object");
    RefPtr<Widget> widget = makeWidget(w);
    widget->setName(text(w, "name"));
    // Set only when present, so that a widget without one keeps its initial tag and is not found
    // under tag 0.
    if (member(w, "tag")) widget->setTag(integer(w, "tag", 0));
    if (auto a = vec2(w, "anchor")) widget->setAnchorPoint(*a);
    std::string kind = text(w, "kind");
    // Runs after makeWidget(), so an explicit size replaces the one taken from a picture. Both
    // label kinds skip it; a "label" has "areaSize" for its text area instead.
    if (auto s = size(w, "size"); s && kind != "label" && kind != "bmlabel") widget->setSize(*s);
    if (kind == "scrollview") {
        if (auto inner = size(w, "innerSize"))
            static_cast<ScrollView*>(widget.get())->setInnerContainerSize(*inner);
    }
    if (auto p = vec2(w, "position")) widget->setPosition(*p);
    // One number scales both axes, a pair scales them apart: 0.5 gives half size, [1, 2] doubles
    // the height only. Anything else throws in vec2().
    if (const json* s = member(w, "scale")) {
        if (s->is_number()) {
            widget->setScale(s->get<float>());
        } else if (auto v = vec2(w, "scale")) {
            widget->setScale(v->x, v->y);
        }
    }
    widget->setRotation(number(w, "rotation", 0));
    widget->setVisible(boolean(w, "visible", true));
    widget->setLocalZOrder(integer(w, "z", 0));
    if (auto c = color(w, "color")) widget->setColor(*c);
    if (auto o = opacity(w, "opacity")) widget->setOpacity(*o);
    // The fallback is the kind's own setting: a button takes touches from its init() and keeps
    // doing so unless the file says false.
    widget->setTouchEnabled(boolean(w, "touchEnabled", widget->isTouchEnabled()));
    widget->setEnabled(boolean(w, "enabled", true));
    if (const json* children = member(w, "children")) {
        if (!children->is_array()) fail(w, "\"children\" is not a list");
        for (const json& c : *children) {
            RefPtr<Widget> child = readWidget(c);
            // The child has read its own "z" by now; it is passed on so that adding it keeps that
            // order. A fault in a nested child throws through all levels, so no partial tree is
            // returned.
            widget->addChild(child, child->getLocalZOrder());
        }
    }
    return widget;
}

TimelineKey readKey(const json& k) {
    if (!k.is_object()) throw LayoutError("a timeline key is not an object");
    TimelineKey key;
    // The fallback of -1 makes a missing frame fail the same test as a negative one. Frame 0 is
    // valid.
    key.frame = integer(k, "frame", -1);
    if (key.frame < 0) fail(k, "a timeline key has no frame of 0 or more");
    // Properties the key does not mention stay unset, which differs from setting them to 0 or to a
    // default: a key with only a position says nothing about rotation or opacity.
    key.position = vec2(k, "position");
    if (const json* s = member(k, "scale")) {
        if (s->is_number())
            key.scale = Vec2(s->get<float>(), s->get<float>());
        else
            key.scale = vec2(k, "scale");
    }
    if (member(k, "rotation")) key.rotation = number(k, "rotation", 0);
    if (auto o = opacity(k, "opacity")) key.opacity = *o;
    if (member(k, "visible")) key.visible = boolean(k, "visible", true);
    std::string easing = text(k, "easing", "linear");
    auto e = armatureEasingFromName(easing);
    if (!e) fail(k, "unknown easing \"" + easing + "\"");
    key.easing = *e;
    return key;
}

std::vector<TimelineActionData> readActions(const json& root) {
    std::vector<TimelineActionData> out;
    const json* actions = member(root, "actions");
    if (!actions) return out;
    if (!actions->is_array()) throw LayoutError("\"actions\" is not a list");
    for (const json& a : *actions) {
        if (!a.is_object()) throw LayoutError("an action is not an object");
        TimelineActionData data;
        data.name = text(a, "name");
        if (data.name.empty()) throw LayoutError("an action has no name");
        data.loop = boolean(a, "loop", false);
        data.fps = number(a, "fps", 60);
        // Frames are divided by fps to get seconds, so 0 or less has to be refused here.
        if (!(data.fps > 0)) throw LayoutError("action \"" + data.name + "\" has no fps above 0");
        const json* tracks = member(a, "tracks");
        if (tracks && !tracks->is_array())
            throw LayoutError("the tracks of \"" + data.name + "\" are not a list");
        if (tracks) {
            for (const json& t : *tracks) {
                if (!t.is_object()) throw LayoutError("a track is not an object");
                TimelineTrack track;
                if (member(t, "tag")) track.tag = integer(t, "tag", 0);
                track.name = text(t, "widget");
                // A track needs a tag or a widget name. When it has both, playActionByName()
                // searches by tag and does not try the name.
                if (track.tag == kNodeTagInvalid && track.name.empty())
                    throw LayoutError("a track of \"" + data.name + "\" names no widget");
                const json* keys = member(t, "keys");
                if (!keys || !keys->is_array())
                    throw LayoutError("a track of \"" + data.name + "\" has no list of keys");
                for (const json& k : *keys) track.keys.push_back(readKey(k));
                // Keys may stand in any order in the file. The stable sort keeps file order among
                // equal frames: 30, 0, 30 becomes 0, then the first 30, then the second.
                std::stable_sort(
                    track.keys.begin(), track.keys.end(),
                    [](const TimelineKey& x, const TimelineKey& y) { return x.frame < y.frame; });
                data.tracks.push_back(std::move(track));
            }
        }
        // An action without tracks is kept as well. It has length 0, and playing it succeeds
        // without moving anything.
        out.push_back(std::move(data));
    }
    return out;
}

}  // namespace

GUIReader& GUIReader::getInstance() {
    static GUIReader instance;
    return instance;
}

RefPtr<Widget> GUIReader::widgetFromJsonFile(const std::string& file) {
    auto bytes = FileUtils::getInstance().getFileData(file);
    if (!bytes) {
        log("GUIReader: cannot read the layout \"%s\"", file.c_str());
        return nullptr;
    }
    return widgetFromJsonText(*bytes, file);
}

// The file name is used for messages, for the root's layout file and as the key of the binding;
// nothing is read from it here. Text that did not come from a file therefore still needs a name of
// its own, or it replaces the binding of another layout with that name.
RefPtr<Widget> GUIReader::widgetFromJsonText(const std::string& content, const std::string& file) {
    RefPtr<Widget> root;
    std::vector<TimelineActionData> actions;
    try {
        json doc = json::parse(content);
        if (!doc.is_object()) throw LayoutError("the file is not an object");
        const json* sheets = member(doc, "spriteSheets");
        if (sheets && !sheets->is_array()) throw LayoutError("\"spriteSheets\" is not a list");
        const json* top = member(doc, "root");
        if (!top) throw LayoutError("the file has no \"root\" widget");
        // Read before the sprite sheets, so a fault in the actions ends the load before anything
        // has been added to the shared frame cache.
        actions = readActions(doc);
        if (sheets)
            for (const json& s : *sheets) {
                if (!s.is_string()) throw LayoutError("a sprite sheet is not a file name");
                // The sheets come before the widgets because pictures may name their frames. If
                // the widgets then fail, sheets already added are not taken out again here.
                SpriteFrameCache::getInstance().addSpriteFramesWithFile(s.get<std::string>());
            }
        root = readWidget(*top);
    } catch (const std::exception& e) {
        log("GUIReader: %s is no layout: %s", file.c_str(), e.what());
        return nullptr;
    }
    root->setLayoutFile(file);
    // The binding does not own the root; the returned reference does, and the caller must hold it
    // or add it to a parent.
    ActionManagerEx::getInstance().bind(file, root, std::move(actions));
    return root;
}

}  // namespace engine::ui
