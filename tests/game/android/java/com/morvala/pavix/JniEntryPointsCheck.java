package com.morvala.pavix;

import com.morvala.pavix.wxapi.WXEntryActivity;

// Loads the game's JNI library into a real JVM and calls the entry activity's natives.
//   java -cp ... com.morvala.pavix.JniEntryPointsCheck <library> <expected image path | null>
// Exits 0 when every check holds, 1 (naming the failed check) otherwise.
public class JniEntryPointsCheck {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    public static void main(String[] args) {
        if (args.length != 2) {
            System.err.println("usage: JniEntryPointsCheck <library> <expected path | null>");
            System.exit(2);
        }
        // JNI_OnLoad runs here; a version the JVM does not know would throw.
        System.load(args[0]);

        WXEntryActivity activity = new WXEntryActivity();
        activity.callBackWhenSuccess();
        activity.callBackWhenSuccess();

        String path = activity.getImgPath();
        if (args[1].equals("null")) {
            check(path == null, "getImgPath without the main activity gives null, got " + path);
        } else {
            check(args[1].equals(path), "getImgPath gives " + args[1] + ", got " + path);
        }

        // The natives may be called from any Java thread.
        final String[] fromThread = new String[1];
        Thread other = new Thread(() -> {
            activity.callBackWhenSuccess();
            fromThread[0] = activity.getImgPath();
        });
        other.start();
        try {
            other.join();
        } catch (InterruptedException e) {
            check(false, "interrupted");
        }
        check(path == null ? fromThread[0] == null : path.equals(fromThread[0]),
                "getImgPath from another thread gives the same answer, got " + fromThread[0]);

        System.out.println(failures == 0 ? "JNI entry points: all checks passed" : "JNI entry points: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
