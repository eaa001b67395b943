package org.salon.beauty;

import android.app.Activity;

/**
 * What the game asks of the advertisement networks; the app implements it with the networks it
 * uses (banner, two interstitial networks, rewarded video) and installs it with
 * {@link SalonActivity#setAds}. Every method runs on the UI thread.
 *
 * An implementation reports back through {@link ADBannerManager#bannerShown()} when the banner
 * is visible, and through {@link SalonActivity#cacheRewardDone(boolean, int)} whenever the number
 * of cached rewarded videos changes (false and 0 when none is left).
 */
public interface Ads {
    void attach(Activity activity);

    void detach();

    void showBanner(Activity activity);

    void hideBanner(Activity activity);

    /** The interstitial of the first network ("showChartBoostJNI"). */
    void showInterstitial(Activity activity);

    /** The interstitial of the second network ("showAdmobInterstitialAdJNI"). */
    void showOtherInterstitial(Activity activity);

    void showRewardedVideo(Activity activity);

    /** No advertisements: no banner, no video ever cached, so the game locks nothing. */
    final class None implements Ads {
        @Override
        public void attach(Activity activity) {}

        @Override
        public void detach() {}

        @Override
        public void showBanner(Activity activity) {}

        @Override
        public void hideBanner(Activity activity) {}

        @Override
        public void showInterstitial(Activity activity) {}

        @Override
        public void showOtherInterstitial(Activity activity) {}

        @Override
        public void showRewardedVideo(Activity activity) {}
    }
}
