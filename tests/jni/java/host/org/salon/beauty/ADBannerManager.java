package org.salon.beauty;

/** The test stand-in for the host's banner manager: only its native report. */
public final class ADBannerManager {
    private ADBannerManager() {}

    /** The banner is on screen. */
    public static native void callback();
}
