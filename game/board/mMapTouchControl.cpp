#include "board/mMapTouchControl.h"

engine::RefPtr<mMapTouchControl> mMapTouchControl::create() {
    return engine::makeRef<mMapTouchControl>();
}
