#pragma once
// Goods bundles that offers sell, and the goods waiting to be granted. An offer that is
// taken pushes its bundle; mTools::give grants every waiting bundle once, in order, on the
// next frame of the map or of a level.
#include <deque>
#include <optional>

enum GOODS_ID {
    GOODS_JEWEL = 0,
    GOODS_PROP_GHOST = 1,
    GOODS_PROP_LITTLE = 2,
    GOODS_PROP_COLOR = 3,
    GOODS_PROP_CROSS = 4,
    GOODS_PROP_ROCKET = 5,
    GOODS_QUICK_RECOVER = 6,
    GOODS_PACK_LUXURY = 7,
    GOODS_MAX_TILI = 8,
    GOODS_TILI = 9,
    GOODS_PACK_NOVICE = 10,
    GOODS_PACK_NOBLE = 11,
    GOODS_INFINITY = 12,
    GOODS_COUNT = 13
};

// Text-table key of a bundle's tip: "goods_tip_%d" with the bundle's number.
inline constexpr const char* kGoodsTipKeyFormat = "goods_tip_%d";

class PendingGoods {
public:
    // Two offers taken before the next grant are both kept.
    void push(int goodsId) { m_queue.push_back(goodsId); }
    bool empty() const { return m_queue.empty(); }
    std::size_t size() const { return m_queue.size(); }
    std::optional<int> pop() {
        if (m_queue.empty()) return std::nullopt;
        const int id = m_queue.front();
        m_queue.pop_front();
        return id;
    }
    void clear() { m_queue.clear(); }

private:
    std::deque<int> m_queue;
};

extern PendingGoods g_payCode;
