package com.morvala.pavix;

// Stands in for the main activity: the library only looks for its static methods.
public class pavix {
    private static final pavix instance = new pavix();

    public static pavix getInstance() {
        return instance;
    }

    public static boolean getIsDataLink() {
        return true;
    }

    public static void registerWeiXin(String appId) {}

    public static void sendMsgToTimeLine(String path) {}
}
