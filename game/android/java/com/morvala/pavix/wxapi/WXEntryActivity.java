package com.morvala.pavix.wxapi;

// The WeChat entry activity's two native methods, as the game's library exports them. On
// the phone this class is the activity WeChat returns to; here it only carries the natives.
public class WXEntryActivity {
    // The share went through.
    public native void callBackWhenSuccess();

    // Full path of the share card, or null when the main activity cannot be reached.
    public native String getImgPath();
}
