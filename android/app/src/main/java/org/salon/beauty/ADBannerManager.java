package org.salon.beauty;

/**
 * The banner advertisement. The ad network calls {@link #bannerShown()} on the UI thread once
 * the banner is on screen; the game then moves its menu below it.
 */
public final class ADBannerManager {
    private ADBannerManager() {}

    /** For the app's banner listener: the banner is visible. */
    public static void bannerShown() {
        callback();
    }

    /** "callback" "()V", native: the banner is on screen (any thread). */
    public static native void callback();
}
