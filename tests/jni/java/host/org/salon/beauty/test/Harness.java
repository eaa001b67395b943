package org.salon.beauty.test;

import org.salon.beauty.ADBannerManager;
import org.salon.beauty.SalonActivity;

/** Loads the library inside the host classes' loader and plays the host's UI thread. */
public final class Harness {
    private Harness() {}

    /**
     * Bound by the test program: makes every host call `rounds` times from inside a native
     * method, as the phone's SDL thread does from its one long native call.
     */
    public static native void callHostFromNative(int rounds);

    public static void loadLibrary(String path) {
        System.load(path);
    }

    /**
     * Reports the banner and the rewarded video from a new Java thread, as the advertisement
     * networks do from the UI thread, and waits for that thread. Returns what the thread threw
     * (an unbound native, say), or null.
     */
    public static String reportFromHostThread(boolean cacheDone, int count)
            throws InterruptedException {
        final String[] failure = {null};
        Thread ui = new Thread(() -> {
            try {
                ADBannerManager.callback();
                SalonActivity.cacheRewardDone(cacheDone, count);
            } catch (Throwable t) {
                failure[0] = t.toString();
            }
        }, "host-ui");
        ui.start();
        ui.join();
        return failure[0];
    }
}
