package org.salon.beauty.test;

/**
 * A host utility class that gets the bridge wrong in every way a real one could: a method
 * missing, one not static, wrong signatures, one that throws; sharePrintScreen alone is right.
 */
public final class IncompleteUtility {
    private IncompleteUtility() {}

    // no showAdmobJNI at all

    public void hideAdmobJNI() {
        CallLog.add("IncompleteUtility.hideAdmobJNI");
    }

    public static void showMessage(int code) {
        CallLog.add("IncompleteUtility.showMessage");
    }

    public static int getSDPictures() {
        CallLog.add("IncompleteUtility.getSDPictures");
        return 0;
    }

    public static void savePrintScreen() {
        CallLog.add("IncompleteUtility.savePrintScreen");
        throw new IllegalStateException("no picture to save");
    }

    public static void sharePrintScreen() {
        CallLog.add("IncompleteUtility.sharePrintScreen");
    }
}
