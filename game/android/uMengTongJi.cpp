/*
 * Forwards each call to the bridge in place and drops the result, so callers cannot tell whether
 * it was delivered.
 */
#include "android/uMengTongJi.h"

#include "android/JavaBridge.h"

void uMengTongJi::levelStart(int level) {
    javaBridge().levelStart(level);
}

void uMengTongJi::levelFailed(int level) {
    javaBridge().levelFailed(level);
}

void uMengTongJi::levelFinish(int level) {
    javaBridge().levelFinish(level);
}

void uMengTongJi::eventTongJi(const std::string& eventId) {
    javaBridge().event(eventId);
}
