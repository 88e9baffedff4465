#pragma once
// The device's data-connection check.
class mNet {
public:
    mNet() = delete;

    // The Java side's answer; true when it has no way to tell, so that a shell without
    // the check counts as connected.
    static bool isLinkNet();
};
