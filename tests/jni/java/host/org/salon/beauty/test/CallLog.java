package org.salon.beauty.test;

import java.util.ArrayList;
import java.util.List;

/** Every host call the test classes receive, as "Class.method@thread", in call order. */
public final class CallLog {
    private CallLog() {}

    private static final List<String> calls = new ArrayList<>();

    /** What getSDPictures hands out; null is a host without a picture folder. */
    public static volatile String picturePath = "/sdcard/Pictures/salon.png";

    public static synchronized void add(String call) {
        calls.add(call + "@" + Thread.currentThread().getName());
    }

    /** The calls so far, and a fresh log. */
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static void setPicturePath(String path) {
        picturePath = path;
    }
}
