package org.salon.beauty;

import org.salon.beauty.test.CallLog;

/** The test stand-in for the host's activity: its one bridge method and its native report. */
public final class SalonActivity {
    private SalonActivity() {}

    public static void showCBRewardJNI() {
        CallLog.add("SalonActivity.showCBRewardJNI");
    }

    /** Whether a rewarded video is ready, and how many the host holds. */
    public static native void cacheRewardDone(boolean cacheDone, int count);
}
