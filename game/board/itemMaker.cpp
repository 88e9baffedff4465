/*
 * Draws a piece id by comparing one random number with running weights and makes a piece of it,
 * where id 0 means no piece.
 */
#include "board/itemMaker.h"

#include <algorithm>

#include "board/mMapItem.h"
#include "core/mMath.h"

engine::RefPtr<itemMaker> itemMaker::create() {
    return engine::makeRef<itemMaker>();
}

int itemMaker::getItemId(const std::vector<int>& ids, const std::vector<float>& weights) {
    const float r = static_cast<float>(mMath::random(10000)) / 10000.0f;
    const std::size_t n = std::min(ids.size(), weights.size());
    // With weights 0.3 and 1.0, r = 0.3 still gives the first id and 0.3001 the second.
    for (std::size_t i = 0; i < n; ++i)
        if (weights[i] >= r) return ids[i];
    return 0;
}

engine::RefPtr<mMapItem> itemMaker::makeItem(const std::vector<int>& ids,
                                             const std::vector<float>& weights) {
    const int id = getItemId(ids, weights);
    return id == 0 ? nullptr : mMapItem::createByID(id);
}
