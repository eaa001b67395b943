package org.salon.beauty;

import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game's activity. SDL's activity loads libSDL2.so, libSDL2_mixer.so and libsalon.so
 * (whose JNI_OnLoad binds the two natives of the bridge) and runs the game's SDL_main on its own
 * thread, which is the engine's main thread: every bridge call arrives on it.
 *
 * Bridge methods called by the game: {@link #showCBRewardJNI()}. Native report to the game:
 * {@link #cacheRewardDone(boolean, int)}.
 */
public class SalonActivity extends SDLActivity {
    private static final String TAG = "salon";
    /** The unpacked game assets, inside the app's own files. */
    private static final String ASSET_FOLDER = "game-assets";

    private static SalonActivity instance;
    private static Ads ads = new Ads.None();

    /** The running activity, or null. */
    public static SalonActivity getInstance() {
        return instance;
    }

    /** The advertisement networks; the app installs its own before the activity starts. */
    public static void setAds(Ads networks) {
        ads = networks != null ? networks : new Ads.None();
    }

    static Ads ads() {
        return ads;
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        instance = this;
        // The engine reads its pictures, scene files and sounds by path: they are copied out of
        // the APK once per install or update, before SDL starts the game's thread.
        unpackAssets();
        super.onCreate(savedInstanceState);
        ads.attach(this);
    }

    @Override
    protected void onDestroy() {
        ads.detach();
        if (instance == this) instance = null;
        super.onDestroy();
    }

    @Override
    protected String[] getLibraries() {
        // The last one is the library with SDL_main.
        return new String[] {"SDL2", "SDL2_mixer", "salon"};
    }

    @Override
    protected String[] getArguments() {
        return new String[] {assetFolder().getAbsolutePath()};
    }

    // ---- called by the game (on the game's thread) ----

    /** "showCBRewardJNI" "()V": plays the rewarded video reported as cached. */
    public static void showCBRewardJNI() {
        final SalonActivity activity = instance;
        if (activity == null) return;
        activity.runOnUiThread(() -> ads.showRewardedVideo(activity));
    }

    // ---- reported to the game (from any thread; the game queues it for its main thread) ----

    /** "cacheRewardDone" "(ZI)V": whether a rewarded video is ready, and how many are held. */
    public static native void cacheRewardDone(boolean cacheDone, int count);

    private File assetFolder() {
        return new File(getFilesDir(), ASSET_FOLDER);
    }

    private void unpackAssets() {
        File folder = assetFolder();
        File stamp = new File(folder, ".version");
        String version;
        try {
            // Changes with every install and update of the app.
            version = String.valueOf(
                    getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (android.content.pm.PackageManager.NameNotFoundException e) {
            version = "unknown";
        }
        if (version.equals(readStamp(stamp))) return;
        try {
            copyAssetTree("assets", folder);
            try (OutputStream out = new FileOutputStream(stamp)) {
                out.write(version.getBytes("UTF-8"));
            }
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the game's assets", e);
        }
    }

    private static String readStamp(File stamp) {
        try (InputStream in = new java.io.FileInputStream(stamp)) {
            byte[] bytes = new byte[32];
            int n = in.read(bytes);
            return n > 0 ? new String(bytes, 0, n, "UTF-8") : null;
        } catch (IOException e) {
            return null;
        }
    }

    /** Copies the APK's asset folder `from` (and everything under it) to `to`. */
    private void copyAssetTree(String from, File to) throws IOException {
        String[] children = getAssets().list(from);
        if (children == null || children.length == 0) {
            to.getParentFile().mkdirs();
            try (InputStream in = getAssets().open(from);
                    OutputStream out = new FileOutputStream(to)) {
                byte[] buffer = new byte[64 * 1024];
                int n;
                while ((n = in.read(buffer)) > 0) out.write(buffer, 0, n);
            }
            return;
        }
        to.mkdirs();
        for (String child : children) copyAssetTree(from + "/" + child, new File(to, child));
    }
}
