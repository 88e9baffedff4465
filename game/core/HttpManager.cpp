/*
 * Asks a web server for a page and takes the time from the headers of its answer, behind a wait
 * screen. onEnter builds that screen, createHttpRequest sends the request and keeps its URL, and
 * onHttpRequestCompleted stores the answer's text and raises the receive flag once a Date line has
 * parsed. The flag says that a time can be read, not that the date fields hold it:
 * matchingData2Time_LONG must still be given the text to fill them and return the seconds.
 */
#include "core/HttpManager.h"

#include <ctime>

#include "core/HttpDate.h"
#include "core/TimeServerSetting.h"
#include "core/mData.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelTTF.h"

std::string HttpManager::URL_dateHost = TimeServerSetting::kDefaultUrl;
std::string HttpManager::URL_timePage = "http://www.beijing-time.org/";
std::string HttpManager::URL_spareHost = "http://www.qq.com/";

namespace {

constexpr int kWaitSignZOrder = 2147483647;
constexpr int kBlockerPriority = -2147483647;

// Takes every touch while the manager is shown; it draws nothing.
class WaitTouchBlocker : public engine::Layer {
public:
    static engine::RefPtr<WaitTouchBlocker> create() { return engine::makeRef<WaitTouchBlocker>(); }
    bool init() override {
        if (!Layer::init()) return false;
        setVisible(false);
        setTouchPriority(kBlockerPriority);
        setSwallowsTouches(true);
        setTouchEnabled(true);
        return true;
    }
    bool onTouchBegan(engine::Touch*) override { return true; }
};

}  // namespace

engine::RefPtr<HttpManager> HttpManager::create() {
    return engine::makeRef<HttpManager>();
}

bool HttpManager::init() {
    return LayerColor::initWithColor(engine::Color4B{0, 0, 0, 200});
}

// Halves of the default 640 x 960 put the sign at (320, 480) and the text at (320, 410). A picture
// or label that cannot be created is skipped, and the touch blocker is added all the same.
void HttpManager::onEnter() {
    LayerColor::onEnter();
    if (m_built) return;  // a manager moved to another parent keeps its one wait sign
    m_built = true;
    const float halfW = static_cast<float>(mData::m_WIDTH / 2);
    const float halfH = static_cast<float>(mData::m_HEIGHT / 2);

    if (engine::RefPtr<engine::Sprite> wait = engine::Sprite::create("image/Net_Wait.png")) {
        wait->setPosition(halfW, halfH);
        wait->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(0.5f, 360.0f)).get());
        addChild(wait.get(), kWaitSignZOrder, -1);
    }
    if (engine::RefPtr<engine::LabelTTF> text =
            engine::LabelTTF::create(mData::getText("nihao0"), "宋体", 35)) {
        text->setColor(engine::Color3B{156, 81, 0});
        text->setPosition(halfW, halfH - 70);
        addChild(text.get(), 0, -1);
    }
    addChild(WaitTouchBlocker::create().get(), 0, -1);
}

void HttpManager::createHttpRequest(const std::string& url, const std::string& tag,
                                    engine::Node* /*requester*/) {
    engine::HttpRequest request;
    request.url = url;
    request.tag = tag;
    request.timeoutSeconds = kRequestTimeoutSeconds;
    // The callback holds a bare pointer to this manager; m_requests ties the request to our
    // lifetime and so keeps that pointer valid.
    engine::HttpClient::getInstance().send(
        request, m_requests, [this](engine::HttpClient& client, const engine::HttpResponse& r) {
            onHttpRequestCompleted(client, r);
        });
    // A non-empty stored URL is what makes the completion handler read the headers instead of the
    // body.
    setUrl(url);
}

void HttpManager::onHttpRequestCompleted(engine::HttpClient& /*client*/,
                                         const engine::HttpResponse& response) {
    if (!response.tag.empty()) engine::log("%s completed", response.tag.c_str());
    engine::log("response code: %d", static_cast<int>(response.statusCode));
    if (!response.succeeded) {
        // No network, a timeout or an error page: no time to trust.
        engine::log("HttpManager: no answer from %s (%s)", response.url.c_str(),
                    response.errorText.empty() ? "error status" : response.errorText.c_str());
        setReceive(false);
        return;
    }
    std::string text = getUrl().empty() ? response.body : response.headers;
    // The added terminator makes even an empty answer one character long. That length is the
    // "nothing came" mark which the size test below and matchingData2Time_LONG both look for.
    text.push_back('\0');
    engine::log("%s", text.c_str());
    // Stored before the flag is set, so whoever sees the flag true finds the text in place. A text
    // without a usable Date line is kept too.
    setData(text);
    HttpDateLine line;
    const bool hasDate = text.size() > 1 && parseHttpDateLine(text, line);
    if (!hasDate) engine::log("HttpManager: the answer has no well-formed Date line");
    setReceive(hasDate);
}

int HttpManager::matchingData2Time_LONG(const std::string& text) {
    if (text.size() == 1) return 0;
    HttpDateLine line;
    if (!parseHttpDateLine(text, line)) {
        engine::log("HttpManager: no well-formed Date line to read");
        return 0;
    }
    engine::log("aaaaaaaaaaa");
    engine::log("%s %s %s %s %s %s %s", line.weekday.c_str(), line.day.c_str(),
                line.monthName.c_str(), line.year.c_str(), line.hour.c_str(), line.minute.c_str(),
                line.second.c_str());
    m_year = line.yearValue;
    m_month = line.monthValue;
    m_day = line.dayValue;
    // The hour may pass 23 here, and mktime carries it into the next day: 20:00 GMT on 10 December
    // becomes hour 28, read as 04:00 on the 11th.
    m_hour = line.hourValue + 8;
    m_minute = line.minuteValue;
    m_second = line.secondValue;

    std::tm broken{};
    // std::tm counts years from 1900 and months from 0, so December 2014 is stored as 114 and 11.
    broken.tm_year = m_year - 1900;
    broken.tm_mon = m_month - 1;
    broken.tm_mday = m_day;
    broken.tm_hour = m_hour;
    broken.tm_min = m_minute;
    broken.tm_sec = m_second;
    // Zero has mktime take the fields as standard time, so summer time in the device's zone does
    // not move the result. With the zone at UTC+8, 08:42:25 GMT on 10 December 2014 gives
    // 1418200945.
    broken.tm_isdst = 0;
    const int seconds = static_cast<int>(std::mktime(&broken));
    engine::log("%d", seconds);
    return seconds;
}
