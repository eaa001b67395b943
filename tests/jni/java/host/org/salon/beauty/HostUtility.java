package org.salon.beauty;

import org.salon.beauty.test.CallLog;

/** The test stand-in for the host's utility class: every call is written to the call log. */
public final class HostUtility {
    private HostUtility() {}

    public static void showAdmobJNI() {
        CallLog.add("HostUtility.showAdmobJNI");
    }

    public static void hideAdmobJNI() {
        CallLog.add("HostUtility.hideAdmobJNI");
    }

    public static void showChartBoostJNI() {
        CallLog.add("HostUtility.showChartBoostJNI");
    }

    public static void showAdmobInterstitialAdJNI() {
        CallLog.add("HostUtility.showAdmobInterstitialAdJNI");
    }

    public static void showMessage() {
        CallLog.add("HostUtility.showMessage");
    }

    public static String getSDPictures() {
        CallLog.add("HostUtility.getSDPictures");
        return CallLog.picturePath;
    }

    public static void savePrintScreen() {
        CallLog.add("HostUtility.savePrintScreen");
    }

    public static void sharePrintScreen() {
        CallLog.add("HostUtility.sharePrintScreen");
    }

    public static void sendEmailPrintScreen() {
        CallLog.add("HostUtility.sendEmailPrintScreen");
    }
}
