#pragma once
// Network time: one HTTP GET whose response "Date:" line gives the current time. While it
// waits the manager is a dim full-screen layer with a spinning wait sign and a text, and
// no touch gets past it. Its requester polls it every frame (getReceive) and counts its
// own waiting time in it (getTime/setTime), giving up after 5 s. One manager serves one
// request; a response that comes after the manager has gone is dropped.
//
// Only a real answer counts: a transport error, a status other than 2xx or a header
// without a well-formed "Date:" line leave receive false.
#include <string>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequestOwner.h"
#include "engine/scene/Layer.h"

class HttpManager : public engine::LayerColor {
public:
    // Both the URL and the tag of every time request; set at launch from the setting.
    static std::string URL_dateHost;
    // Other public servers with a "Date:" header; nothing asks them.
    static std::string URL_timePage;
    static std::string URL_spareHost;

    // How long the client itself waits before it drops a request.
    static constexpr float kRequestTimeoutSeconds = 10.0f;

    static engine::RefPtr<HttpManager> create();
    bool init() override;
    void onEnter() override;

    // Sends the GET; the requester is not used.
    void createHttpRequest(const std::string& url, const std::string& tag, engine::Node* requester);
    void onHttpRequestCompleted(engine::HttpClient& client, const engine::HttpResponse& response);
    // Seconds since the epoch of the text's "Date:" line with 8 hours added, through the
    // local-time conversion. 0 for a text of length 1 and for a text without a well-formed
    // line (the date fields are then left as they were).
    int matchingData2Time_LONG(const std::string& text);

    virtual const std::string& getUrl() const { return m_url; }
    virtual void setUrl(const std::string& url) { m_url = url; }
    virtual bool getReceive() const { return m_receive; }
    virtual void setReceive(bool receive) { m_receive = receive; }
    virtual const std::string& getData() const { return m_data; }
    virtual void setData(const std::string& data) { m_data = data; }
    virtual float getTime() const { return m_time; }
    virtual void setTime(float time) { m_time = time; }

    // The last parsed line; m_hour has 8 added and is not wrapped (8 to 31).
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_second = 0;
    int m_minute = 0;

    HttpManager() = default;

private:
    std::string m_url;
    bool m_receive = false;
    std::string m_data;
    float m_time = 0;
    bool m_built = false;
    // Cancels our request when we go, so its answer never reaches a dead manager.
    engine::HttpRequestOwner m_requests;
};
